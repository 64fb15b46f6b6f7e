#pragma once

#include "Login.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Login" at start-up, "Security Check" before a destructive command: the user ID (at most 10
// characters) and the password (at most 20, shown as "*"), as the layout asks.
class TLoginDlg : public QDialog {
    Q_OBJECT
public:
    explicit TLoginDlg(const security::LoginLayout& layout, QWidget* parent = nullptr);

    security::Credentials credentials() const;
    QLineEdit* userIdEdit() const { return m_userId; }
    QLineEdit* passwordEdit() const { return m_password; }
    QPushButton* okButton() const { return m_ok; }

private:
    QLineEdit* m_userId;
    QLineEdit* m_password;
    QPushButton* m_ok;
};
