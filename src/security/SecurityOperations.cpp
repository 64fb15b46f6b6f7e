/*
 * Runs the log-in, the security check and the password change, joining the decisions of Login and
 * PasswordHash to the prompts, the user list on disk and the run's global state. LoginGate resets
 * loginState, then sets it and the database directory from an accepted result. SecurityCheck and
 * ChangePassword read that state, so LoginGate has to run first. The user list is reloaded from
 * disk at each use instead of being kept.
 */
#include "SecurityOperations.h"

#include "AccountDirectories.h"
#include "Directories.h"
#include "Login.h"
#include "Options.h"
#include "PasswordHash.h"
#include "SecurityPrompts.h"
#include "StartupDecisions.h"
#include "UserList.h"
#include "platform/Messages.h"

#include <QDir>

namespace security {

namespace {

constexpr int kNewPasswordHelpTopic = 27;
// The password dialog takes 20 characters; longer stored values compare on as many.
constexpr int kComparedPasswordLength = 20;

const QString kIncorrectLogin = QStringLiteral("Incorrect Login!");

// Reads a fresh list from disk on every call, so changes saved since the last read are seen.
TUserList loadUsers() {
    TUserList users;
    users.LoadUsers(directories().dataRootDirectory, directories().programDirectory);
    return users;
}

QString missingSettingsMessage() {
    return QStringLiteral(
               "The security settings of this installation (the file \"options.dat\" in %1) "
               "are missing or damaged, but user accounts exist. Nobody can log in until the "
               "System Supervisor restores that file.")
        .arg(QDir::toNativeSeparators(directories().programDirectory));
}

// Asks for the old password when one is set; true when it was typed right.
bool oldPasswordConfirmed(const QString& stored) {
    if (stored.isEmpty())
        return true;
    const auto typed = securityPrompts().password("Enter Your Old Password:", 0);
    if (!typed)
        return false;
    // Plain values from earlier versions hold at most 20 characters, so the typed text is cut to
    // 20, and so is a plain stored value. A 25-character typed password therefore matches a plain
    // value equal to its first 20 characters. A hash is checked against the cut typed text as
    // well.
    const QString compared = typed->left(kComparedPasswordLength);
    const bool right = isPasswordHash(stored)
                           ? passwordMatches(stored, compared)
                           : passwordMatches(stored.left(kComparedPasswordLength), compared);
    if (!right)
        platform::error("Wrong Password!");
    return right;
}

// The new password typed twice alike, or nothing.
std::optional<QString> newPassword() {
    const auto first = securityPrompts().password("Enter New Password:", kNewPasswordHelpTopic);
    if (!first)
        return std::nullopt;
    const auto again = securityPrompts().password("Reenter New Password:", kNewPasswordHelpTopic);
    if (!again)
        return std::nullopt;
    if (*again != *first) {
        platform::error("Reentered Password is different!");
        return std::nullopt;
    }
    return first;
}

} // namespace

bool LoginGate(SecurityFileState securityFile) {
    Directories& dirs = directories();
    const SecurityOptions& security = securityOptions();
    loginState() = LoginState();
    // Without a whole security file, the existence of any listed account blocks startup, because
    // the options that would govern its log-in are not known.
    if (securityFile != SecurityFileState::Whole && loadUsers().count() > 0) {
        platform::error(missingSettingsMessage());
        return false;
    }
    // A missing file with no accounts, or options that need no log-in, start the run with the
    // default LoginState.
    if (securityFile == SecurityFileState::Missing || !isLoginNeeded(security))
        return true;

    const auto typed = securityPrompts().logIn(loginLayout(security));
    const TUserList users = loadUsers();
    const LoginResult result =
        typed ? LogIn(security, users.users(), *typed, dirs.dataRootDirectory, dirs.dataDirectory)
              : LoginResult{};
    if (result.outcome == LoginOutcome::Rejected) {
        platform::error(kIncorrectLogin);
        return false;
    }
    // State and directory are set before the deactivation check, but false is still returned for a
    // deactivated account.
    loginState() = result.state;
    dirs.databaseDirectory = result.databaseDirectory;
    if (result.outcome == LoginOutcome::Deactivated) {
        platform::error(
            "Your acount has been disactivated! Please, contact the System Supervisor.");
        return false;
    }
    // A private directory made on another station, or removed since, is made again.
    if (!result.state.supervisor) {
        const int index = users.FindByUserID(result.state.userId);
        if (index >= 0 && !createAccountDirectories(dirs.dataRootDirectory, users.user(index)))
            platform::warning("Could not create data directory!");
    }
    return true;
}

bool SecurityCheck() {
    const SecurityOptions& security = securityOptions();
    // With passwords off, or with no supervisor password set, the check passes without a prompt,
    // even for listed users.
    if (!passwordsRequired(security) || security.singleUserPassword.isEmpty())
        return true;
    const auto typed = securityPrompts().logIn(securityCheckLayout(security, loginState()));
    if (!typed)
        return false;
    if (verifiesUser(security, loadUsers().users(), loginState(), *typed))
        return true;
    platform::error(kIncorrectLogin);
    return false;
}

void ChangePassword() {
    const Directories& dirs = directories();
    SecurityOptions& security = securityOptions();
    const LoginState& login = loginState();
    TUserList users;
    int account = -1;
    if (!login.supervisor) {
        users.LoadUsers(dirs.dataRootDirectory, dirs.programDirectory);
        account = users.FindByUserID(login.userId);
        if (account < 0) {
            platform::error("Your user account is no longer in the user list; the password "
                            "cannot be changed.");
            return;
        }
    }
    const QString stored =
        login.supervisor ? security.singleUserPassword : users.user(account).password;
    if (!oldPasswordConfirmed(stored))
        return;
    const auto chosen = newPassword();
    if (!chosen)
        return;
    if (login.supervisor) {
        // Only the in-memory options change here; this function writes no options file.
        security.singleUserPassword = storedPassword(*chosen);
    } else {
        users.user(account).password = storedPassword(*chosen);
        // The user list is written at once. On failure the changed password is dropped together
        // with the local list.
        if (!users.SaveUsers(dirs.dataRootDirectory, dirs.programDirectory)) {
            platform::error("Could not save the user list! The password was not changed.");
            return;
        }
    }
    platform::information("New Password accepted!");
    // Setting password mode 0 turns passwords on, since any mode but 1 requires them.
    if (!passwordsRequired(security) &&
        platform::confirm(
            "Do you want to activate the Password System next time you start the program?"))
        security.passwordMode = 0;
}

} // namespace security
