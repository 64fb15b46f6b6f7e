/*
 * Works on a TUserList loaded from the data root or the program directory and applies the account
 * dialog's rules and messages. It keeps the private directories in step: they are made on add,
 * deleted on remove and made again for accounts the save renumbered. Edits stay in memory until
 * save merges them with the file as it is then.
 */
#include "UserAccounts.h"

#include "AccountDirectories.h"
#include "Login.h"
#include "PasswordHash.h"
#include "SecurityPrompts.h"
#include "platform/Messages.h"

#include <algorithm>

namespace security {

namespace {

const QString kNoNumberLeft =
    QStringLiteral("All account numbers are in use: no more user accounts can be added.");

// A failure only warns, and the account stays added.
void makeDirectories(const QString& dataRoot, const TUserRec& user) {
    if (!createAccountDirectories(dataRoot, user))
        platform::warning("Could not create data directory!");
}

} // namespace

UserAccounts::UserAccounts(QString dataRootDirectory, QString programDirectory)
    : m_dataRoot(std::move(dataRootDirectory)), m_programDirectory(std::move(programDirectory)) {
    m_users.LoadUsers(m_dataRoot, m_programDirectory);
}

QStringList UserAccounts::names() const {
    QStringList names;
    for (const TUserRec& user : m_users.users())
        names << user.name;
    // Locale-aware, so the order follows the user's language rather than character codes.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::localeAwareCompare(a, b) < 0;
    });
    return names;
}

bool UserAccounts::numberLeft() const {
    if (TUserList::freeNumber(m_users.users()))
        return true;
    platform::error(kNoNumberLeft);
    return false;
}

std::optional<AccountForm> UserAccounts::formFor(const QString& name) const {
    const int index = m_users.FindByName(name);
    if (index < 0)
        return std::nullopt;
    const TUserRec& user = m_users.user(index);
    AccountForm form;
    form.name = user.name;
    form.userId = user.userId;
    // Only whether a password exists leaves the list; the form's password stays empty.
    form.hasPassword = !user.password.isEmpty();
    form.directoryName = user.directoryName;
    form.status = user.status;
    form.accessRights = user.accessRights;
    return form;
}

QString UserAccounts::problemWith(const AccountForm& form, const QString& editedName) const {
    if (form.name.trimmed().isEmpty() || form.userId.trimmed().isEmpty())
        return "Please enter the name and the user ID.";
    if (form.userId == kSupervisorId)
        return "The user ID \"Supervisor\" belongs to the System Supervisor. Please choose "
               "another one.";
    for (const TUserRec& user : m_users.users()) {
        // The account being edited is skipped by its old name, so keeping its own name or ID is no
        // clash; with an empty editedName nothing is skipped. Example: editing "Ann" to "Anna"
        // still clashes with another "Anna".
        if (user.name == editedName && !editedName.isEmpty())
            continue;
        if (user.name == form.name)
            return "There is already an account with this name.";
        if (user.userId == form.userId)
            return "Another account has this user ID. Please choose another one.";
    }
    return {};
}

bool UserAccounts::add(const AccountForm& form) {
    switch (
        m_users.AddUser(form.name, form.userId, form.accessRights, form.status, form.password)) {
    case TUserList::AddResult::DuplicateName:
        platform::error("There is already an account with this name.");
        return false;
    case TUserList::AddResult::NoNumberLeft:
        platform::error(kNoNumberLeft);
        return false;
    case TUserList::AddResult::Added:
        break;
    }
    // AddUser appends, so the new account is the last one.
    makeDirectories(m_dataRoot, m_users.user(m_users.count() - 1));
    return true;
}

bool UserAccounts::edit(const QString& name, const AccountForm& form) {
    const int index = m_users.FindByName(name);
    if (index < 0)
        return false;
    TUserRec& user = m_users.user(index);
    user.name = form.name;
    user.userId = form.userId;
    // An untouched password box keeps the stored password; the number and the directory name never
    // change here.
    if (form.passwordTyped)
        user.password = storedPassword(form.password);
    user.status = form.status;
    user.accessRights = form.accessRights;
    return true;
}

bool UserAccounts::remove(const QString& name) {
    const int index = m_users.FindByName(name);
    if (index < 0 || !platform::confirm("Delete Selected User and his Data?"))
        return false;
    const auto typed = securityPrompts().text("Confirm User Deletion", "Type in YES:");
    // Cancelling, or typing anything but exactly YES (such as "yes"), keeps the account.
    if (!typed || *typed != "YES")
        return false;
    // Copied before deletion, since the removed record is still needed for its directories.
    const TUserRec removed = m_users.user(index);
    m_users.DeleteUser(index);
    removeAccountDirectories(m_dataRoot, removed);
    return true;
}

bool UserAccounts::save() {
    TUserList::SaveReport report;
    if (!m_users.SaveUsers(m_dataRoot, m_programDirectory, &report)) {
        platform::error("Could not save the user list (\"users.lst\")! Check that the data "
                        "root directory can be written to.");
        return false;
    }
    // A renumbered account has a directory name for its new number, so its directories are made
    // under that name.
    for (const std::uint16_t number : report.renumbered) {
        const auto moved = std::find_if(m_users.users().cbegin(), m_users.users().cend(),
                                        [number](const TUserRec& u) { return u.number == number; });
        if (moved != m_users.users().cend())
            makeDirectories(m_dataRoot, *moved);
    }
    // Accounts that found no free number in the merge are named here, yet the save itself still
    // counts as done.
    if (!report.notAdded.isEmpty())
        platform::error(kNoNumberLeft + "\r" + "Not added: " + report.notAdded.join(", "));
    return true;
}

} // namespace security
