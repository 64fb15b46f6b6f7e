#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

// "Select File": the dBASE tables of the exchange directory and the name to use, typed or
// picked from the list. OK takes a name only when it can name a table.
class TSelectFileDlg : public QDialog {
    Q_OBJECT
public:
    TSelectFileDlg(const QString& directory, QWidget* parent = nullptr);

    // The help topic follows the window title: an export's when it holds "Export", else an
    // import's.
    QString fileName() const;

    QListWidget* files() const { return m_files; }
    QLineEdit* nameEdit() const { return m_name; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* helpButton() const { return m_help; }

private:
    void updateOk();
    int helpTopic() const;

    QListWidget* m_files;
    QLineEdit* m_name;
    QPushButton* m_ok;
    QPushButton* m_help;
};
