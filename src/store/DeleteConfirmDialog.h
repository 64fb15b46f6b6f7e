#pragma once

#include <QDialog>

class QLineEdit;

// "Confirm Action": a deletion goes ahead only when the user types YES. The entry takes at
// most three characters and turns them to upper case as they are typed; OK with anything
// else ends the dialog as cancelled.
class TDeleteDlg1 : public QDialog {
    Q_OBJECT
public:
    TDeleteDlg1(const QString& caption, const QString& firstLine, const QString& warning,
                QWidget* parent = nullptr);

    // Shows the dialog; true when YES was typed and confirmed.
    static bool Confirm(QWidget* parent, const QString& caption, const QString& firstLine,
                        const QString& warning);
    static bool isConfirmation(const QString& entry) { return entry == "YES"; }

    QLineEdit* entry() const { return m_entry; }
    void accept() override;

private:
    QLineEdit* m_entry = nullptr;
};
