/*
 * Keeps a snapshot of the security options as read at start. When saving, it lays only the fields
 * this run changed over a fresh read of the file, so values another station wrote meanwhile
 * survive. readSecurityOptionsAtStart must run first to take the snapshot, and
 * SaveChangedSecurityOptions renews it after each write.
 */
#include "SecurityOptionsStore.h"

#include "Options.h"
#include "PasswordHash.h"

namespace security {

namespace {

SecurityOptions g_asRead;
bool g_noFileAtStart = true;

// Copies one field into target only when now differs from asRead. For example, a password read as
// P1 and still P1 here leaves in target the P2 that another station wrote.
template <typename Field>
void takeIfChanged(Field SecurityOptions::*field, const SecurityOptions& asRead,
                   const SecurityOptions& now, SecurityOptions& target) {
    if (now.*field != asRead.*field)
        target.*field = now.*field;
}

} // namespace

SecurityFileState readSecurityOptionsAtStart(const QString& programDirectory) {
    const SecurityFileState state = ReadSecurityOptions(programDirectory, securityOptions());
    g_asRead = securityOptions();
    g_noFileAtStart = state == SecurityFileState::Missing;
    return state;
}

bool SaveChangedSecurityOptions(const QString& programDirectory) {
    if (!saveSecurityOptionChanges(programDirectory, g_asRead, securityOptions(), g_noFileAtStart))
        return false;
    // Renewed so that a second save in the same run writes nothing unless the options change
    // again.
    g_asRead = securityOptions();
    g_noFileAtStart = false;
    return true;
}

bool saveSecurityOptionChanges(const QString& programDirectory, const SecurityOptions& asRead,
                               const SecurityOptions& now, bool noFileAtStart) {
    if (now == asRead && !noFileAtStart)
        return false;
    // onDisk starts from the snapshot and is then overlaid with the file's current contents, so
    // unchanged fields take whatever the file holds now.
    SecurityOptions onDisk = asRead;
    ReadSecurityOptions(programDirectory, onDisk);
    takeIfChanged(&SecurityOptions::passwordMode, asRead, now, onDisk);
    takeIfChanged(&SecurityOptions::publicAccessRights, asRead, now, onDisk);
    takeIfChanged(&SecurityOptions::dataRootDirectory, asRead, now, onDisk);
    takeIfChanged(&SecurityOptions::usersCount, asRead, now, onDisk);
    takeIfChanged(&SecurityOptions::singleUserPassword, asRead, now, onDisk);
    onDisk.singleUserPassword = upgradedPassword(onDisk.singleUserPassword);
    SaveSecurityOptions(programDirectory, onDisk);
    return true;
}

} // namespace security
