#pragma once

#include "UserList.h"

#include <QString>
#include <QStringList>
#include <optional>

// The rules of the "User Accounts" dialog over the account list: adding, editing and deleting
// accounts with their private directories, and writing the list when the dialog closes.
namespace security {

// An account as the account dialog shows and edits it. A stored password is never shown: the
// dialog starts with an empty password box and changes the password only when one is typed.
struct AccountForm {
    QString name;
    QString userId;
    QString password;
    bool passwordTyped = false;
    bool hasPassword = false;
    QString directoryName; // empty for a new account
    std::uint8_t status = Active;
    std::uint8_t accessRights = ReadAndWrite;
};

class UserAccounts {
public:
    static constexpr int kNameLength = 40;
    static constexpr int kUserIdLength = 10;
    static constexpr int kPasswordLength = 10;

    UserAccounts(QString dataRootDirectory, QString programDirectory);

    // The account names in alphabetical order.
    QStringList names() const;
    // Whether an account number is left for a new account; says so when none is.
    bool numberLeft() const;
    AccountForm newForm() const { return {}; }
    std::optional<AccountForm> formFor(const QString& name) const;

    // Why the form cannot be stored, or an empty text. `editedName` is the name of the account
    // being edited, empty for a new one.
    QString problemWith(const AccountForm& form, const QString& editedName) const;

    // Adds the account under the lowest free number and makes its directories; says why when
    // nothing was added, and warns when the directories could not be made.
    bool add(const AccountForm& form);
    bool edit(const QString& name, const AccountForm& form);
    // Asks twice, the second time for a typed "YES"; then removes the account and deletes its
    // files. True when it was removed.
    bool remove(const QString& name);

    // Writes the list over what the file holds now. False (after saying so) when it could not
    // be written.
    bool save();

    const TUserList& list() const { return m_users; }

private:
    QString m_dataRoot;
    QString m_programDirectory;
    TUserList m_users;
};

} // namespace security
