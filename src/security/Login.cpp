/*
 * Decides log-ins and security checks from the security options and the user list. LogIn handles
 * kSupervisorId separately and checks only the single-user password. For anyone else it finds the
 * listed user, checks his password, and derives his private directory and access mode.
 * verifiesUser repeats the password part without building any state. With passwords off, any typed
 * password passes, but the user ID must still be known.
 */
#include "Login.h"

#include "AccountDirectories.h"
#include "PasswordHash.h"
#include "Rights.h"

#include <algorithm>

namespace security {

namespace {

// Takes the first entry whose ID matches exactly and case-sensitively. The returned pointer points
// into `users` and is valid only as long as that list.
const TUserRec* findUser(const QList<TUserRec>& users, const QString& userId) {
    const auto found = std::find_if(users.cbegin(), users.cend(),
                                    [&userId](const TUserRec& u) { return u.userId == userId; });
    return found == users.cend() ? nullptr : &*found;
}

bool isSupervisorPassword(const SecurityOptions& security, const QString& typed) {
    return !passwordsRequired(security) || passwordMatches(security.singleUserPassword, typed);
}

bool isAccountPassword(const SecurityOptions& security, const TUserRec& user,
                       const QString& typed) {
    return !passwordsRequired(security) || passwordMatches(user.password, typed);
}

} // namespace

bool passwordsRequired(const SecurityOptions& security) {
    return security.passwordMode != 1;
}

LoginLayout loginLayout(const SecurityOptions& security) {
    LoginLayout layout;
    layout.caption = "Login";
    // With no listed users only the supervisor can log in, so the ID is filled in rather than
    // asked. askPassword keeps its default true here, even when passwords are off.
    if (security.usersCount == 0) {
        layout.askUserId = false;
        layout.userId = kSupervisorId;
    } else {
        layout.askPassword = passwordsRequired(security);
    }
    return layout;
}

LoginLayout securityCheckLayout(const SecurityOptions& security, const LoginState& current) {
    LoginLayout layout = loginLayout(security);
    layout.caption = "Security Check";
    if (layout.askUserId)
        layout.userId = current.userId;
    return layout;
}

LoginResult LogIn(const SecurityOptions& security, const QList<TUserRec>& users,
                  const Credentials& typed, const QString& dataRootDirectory,
                  const QString& dataDirectory) {
    LoginResult result;
    result.state.supervisor = false;
    result.state.accessMode = FullAccess;
    result.databaseDirectory = dataDirectory;
    // The supervisor keeps FullAccess and the data directory as his database directory. A wrong
    // password returns the default outcome, Rejected.
    if (typed.userId == kSupervisorId) {
        if (isSupervisorPassword(security, typed.password)) {
            result.outcome = LoginOutcome::Accepted;
            result.state.supervisor = true;
            result.state.userId = kSupervisorId;
        }
        return result;
    }
    const TUserRec* user = findUser(users, typed.userId);
    if (!user || !isAccountPassword(security, *user, typed.password))
        return result;
    result.state.userId = user->userId;
    result.state.privateDirectory = accountDirectory(dataRootDirectory, *user);
    result.state.accessMode = accessModeFor(security.publicAccessRights, user->accessRights);
    result.databaseDirectory = result.state.privateDirectory;
    // A deactivated account still gets its user ID, directory and access mode filled in; the
    // caller decides what to do with them.
    result.outcome = user->isActive() ? LoginOutcome::Accepted : LoginOutcome::Deactivated;
    return result;
}

bool verifiesUser(const SecurityOptions& security, const QList<TUserRec>& users,
                  const LoginState& current, const Credentials& typed) {
    if (typed.userId == kSupervisorId)
        return isSupervisorPassword(security, typed.password);
    // A supervisor session can be confirmed only with the supervisor's ID, and a user's session
    // only with his own ID. So another account's password never passes the check.
    if (current.supervisor || typed.userId != current.userId)
        return false;
    const TUserRec* user = findUser(users, typed.userId);
    return user && user->isActive() && isAccountPassword(security, *user, typed.password);
}

} // namespace security
