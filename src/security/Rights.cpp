/*
 * Turns the public rights option and an account's rights into an access mode. It then answers
 * rights questions from three things: that mode, the supervisor flag, and whether the open
 * database lies in the shared data directory. The forms without parameters use this run's login
 * state and directories.
 */
#include "Rights.h"

#include "Directories.h"
#include "UserList.h"

namespace security {

std::int16_t accessModeFor(std::int16_t publicAccessRights, std::uint8_t accountRights) {
    // A public option from 1 to 3 overrides every account. Otherwise an account code up to
    // NoAccess maps to that code plus one, and anything higher maps to NoPublicAccess.
    if (publicAccessRights >= FullAccess && publicAccessRights <= NoPublicAccess)
        return publicAccessRights;
    if (accountRights > NoAccess)
        return NoPublicAccess;
    return static_cast<std::int16_t>(accountRights + 1);
}

bool IsReadOnlyMode(const LoginState& login, const QString& databaseDirectory,
                    const QString& dataDirectory) {
    return login.accessMode == ReadOnlyAccess &&
           IsSharedDataDirectory(databaseDirectory, dataDirectory);
}

bool IsReadOnlyMode() {
    const Directories& dirs = directories();
    return IsReadOnlyMode(loginState(), dirs.databaseDirectory, dirs.dataDirectory);
}

bool MaintenanceAllowed(const LoginState& login, const QString& databaseDirectory,
                        const QString& dataDirectory) {
    if (IsReadOnlyMode(login, databaseDirectory, dataDirectory))
        return false;
    // Outside the shared directory every user may run maintenance; inside it only the supervisor
    // may.
    return login.supervisor || !IsSharedDataDirectory(databaseDirectory, dataDirectory);
}

bool MaintenanceAllowed() {
    const Directories& dirs = directories();
    return MaintenanceAllowed(loginState(), dirs.databaseDirectory, dirs.dataDirectory);
}

bool HasPublicAccess(const LoginState& login) {
    return login.supervisor || login.accessMode != NoPublicAccess;
}

bool ManagesPublicDatabases(const LoginState& login) {
    return login.supervisor;
}

} // namespace security
