#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Edit Database Information": a database's name and description, and the file it lives in.
// Without a file name it is "Create New Database". OK waits for a name.
class TEditDbDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kNameLength = 60;
    static constexpr int kDescriptionLength = 250;

    TEditDbDlg(const QString& name, const QString& description, const QString& fileName,
               QWidget* parent = nullptr);

    QString name() const;
    QString description() const;

    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* descriptionEdit() const { return m_description; }
    QLineEdit* fileNameEdit() const { return m_fileName; }
    QPushButton* okButton() const { return m_ok; }

private:
    QLineEdit* m_name;
    QLineEdit* m_description;
    QLineEdit* m_fileName;
    QPushButton* m_ok;
};
