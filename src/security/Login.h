#pragma once

#include "Options.h"
#include "UserList.h"

#include <QString>

// The log-in decision: who may in, with which directory and rights.
namespace security {

inline const QString kSupervisorId = QStringLiteral("Supervisor");

struct Credentials {
    QString userId;
    QString password;
};

// What the log-in dialog asks. In a one-user system the user ID is the supervisor's and
// hidden; in a multi-user system the user ID is asked, and the password unless passwords are
// off.
struct LoginLayout {
    QString caption;
    bool askUserId = true;
    bool askPassword = true;
    QString userId;
};

// Passwords are off only with password mode 1; any other value asks for them.
bool passwordsRequired(const SecurityOptions& security);

LoginLayout loginLayout(const SecurityOptions& security);
// The check before a destructive command, offering the current user's ID.
LoginLayout securityCheckLayout(const SecurityOptions& security, const LoginState& current);

enum class LoginOutcome { Accepted, Rejected, Deactivated };

struct LoginResult {
    LoginOutcome outcome = LoginOutcome::Rejected;
    LoginState state;
    // Where the user's databases and settings live: the data directory for the supervisor,
    // the private directory for a listed user.
    QString databaseDirectory;
};

LoginResult LogIn(const SecurityOptions& security, const QList<TUserRec>& users,
                  const Credentials& typed, const QString& dataRootDirectory,
                  const QString& dataDirectory);

// The check before a destructive command: true when `typed` names the user logged in (or the
// supervisor) with the right password and that account is still active. It changes nothing.
bool verifiesUser(const SecurityOptions& security, const QList<TUserRec>& users,
                  const LoginState& current, const Credentials& typed);

} // namespace security
