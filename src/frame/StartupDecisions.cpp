/*
 * Start-up choices computed only from option structs and the log-in state. chooseInitialDatabase
 * begins with the default file name in the log-in directory and takes the stored last database
 * only once every check passes.
 */
#include "StartupDecisions.h"

#include "Directories.h"

namespace {

constexpr std::int16_t kNoPublicAccess = 3;

// Inside the root itself or below it; "/data/shop2" is not inside "/data/shop".
bool isInsideDirectory(const QString& path, const QString& root) {
    QString prefix = root;
    while (prefix.endsWith('/'))
        prefix.chop(1);
    return path == prefix || path.startsWith(prefix + '/');
}

} // namespace

bool isLoginNeeded(const SecurityOptions& security) {
    // No log-in is needed only when the password is off (mode 1 or no single-user password) and
    // also no users are defined.
    const bool passwordOff = security.passwordMode == 1 || security.singleUserPassword.isEmpty();
    return !(passwordOff && security.usersCount == 0);
}

InitialDatabase chooseInitialDatabase(const GeneralOptions& stored, const LoginState& login,
                                      const QString& dataRootDirectory,
                                      const QString& dataDirectory, const QString& loginDirectory) {
    // Every early return hands back this default pair.
    InitialDatabase chosen{GeneralOptions().lastDatabaseFileName, loginDirectory};
    if (stored.initialDataFile != 1 || stored.lastDatabaseFileName.isEmpty() ||
        stored.databaseDirectory.isEmpty())
        return chosen;
    const bool mayUsePublicFiles = login.supervisor || login.accessMode != kNoPublicAccess;
    if (!mayUsePublicFiles && IsSharedDataDirectory(stored.databaseDirectory, dataDirectory))
        return chosen;
    chosen.fileName = stored.lastDatabaseFileName;
    // The stored file name is kept even when its directory is refused: with root "/data/shop", a
    // stored "/data/shop2" keeps the log-in directory.
    if (isInsideDirectory(stored.databaseDirectory, dataRootDirectory))
        chosen.directory = stored.databaseDirectory;
    return chosen;
}
