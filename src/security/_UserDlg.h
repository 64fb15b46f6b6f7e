#pragma once

#include "UserAccounts.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;

// "User Account": one account's name, user ID, password (shown as "*"), data directory
// (read-only, hidden for a new account), status and rights on the public files. OK stays
// off while the name or the user ID is empty, and a form the check refuses keeps the dialog
// open after saying why.
class TUserDlg : public QDialog {
    Q_OBJECT
public:
    // Answers why a form cannot be stored, or an empty text.
    using Check = std::function<QString(const security::AccountForm&)>;

    TUserDlg(const security::AccountForm& form, Check check, QWidget* parent = nullptr);

    security::AccountForm form() const;
    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* userIdEdit() const { return m_userId; }
    QLineEdit* passwordEdit() const { return m_password; }
    QLineEdit* directoryEdit() const { return m_directory; }
    QButtonGroup* statusGroup() const { return m_status; }
    QButtonGroup* rightsGroup() const { return m_rights; }
    QPushButton* okButton() const { return m_ok; }

    void accept() override;

private:
    void updateOk();

    security::AccountForm m_form;
    Check m_check;
    QLineEdit* m_name;
    QLineEdit* m_userId;
    QLineEdit* m_password;
    QLineEdit* m_directory;
    QButtonGroup* m_status;
    QButtonGroup* m_rights;
    QPushButton* m_ok = nullptr;
};
