#pragma once

#include "SecuritySettings.h"

#include <QObject>

class QAbstractButton;
class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

// The options dialog's "Security" and "Users" pages over one set of security settings: the
// password mode, the public files rights, the data root directory, the users count and the
// way to the user accounts. The pages are made here; the dialog that holds them owns them.
class SecurityPages : public QObject {
    Q_OBJECT
public:
    explicit SecurityPages(const SecurityOptions& options, QObject* parent = nullptr);

    // Each made once, with no parent; the caller places it.
    QWidget* createSecurityPage();
    QWidget* createUsersPage();

    security::SecuritySettings& settings() { return m_settings; }
    QButtonGroup* passwordGroup() const { return m_password; }
    QButtonGroup* rightsGroup() const { return m_rights; }
    QButtonGroup* usersGroup() const { return m_users; }
    QLineEdit* dataRootEdit() const { return m_dataRoot; }
    QPushButton* userAccountsButton() const { return m_accounts; }

    // Whether the user logged in may see these pages; warns when not.
    static bool mayOpen();

private:
    void showState();

    security::SecuritySettings m_settings;
    QButtonGroup* m_password = nullptr;
    QButtonGroup* m_rights = nullptr;
    QGroupBox* m_rightsBox = nullptr;
    QLineEdit* m_dataRoot = nullptr;
    QButtonGroup* m_users = nullptr;
    QPushButton* m_accounts = nullptr;
};

// The options dialog as far as this version has it: the "Security" and "Users" pages, for the
// supervisor only. "&Close" stores the choices into this run's options.
void runSecurityOptions(QWidget* parent);
