#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Password": one password (at most 20 characters, shown as "*") typed under a prompt such as
// "Enter New Password:".
class TPasswDlg : public QDialog {
    Q_OBJECT
public:
    TPasswDlg(const QString& prompt, int helpTopic, QWidget* parent = nullptr);

    QString password() const;
    QLineEdit* passwordEdit() const { return m_password; }

private:
    QLineEdit* m_password;
};
