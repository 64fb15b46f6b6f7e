#pragma once

#include "Options.h"

#include <QString>
#include <cstdint>

// What the user logged in may do. The shared data directory holds the public databases; each
// listed user also has a private directory of his own, where he may do everything.
namespace security {

// Access modes of the log-in.
enum AccessMode : std::int16_t { FullAccess = 1, ReadOnlyAccess = 2, NoPublicAccess = 3 };

// The access mode of a listed user: the public files rights option (1 read and write, 2 read
// only, 3 none) for every user when it is set, else the account's own rights plus one. An
// unknown account code counts as no access.
std::int16_t accessModeFor(std::int16_t publicAccessRights, std::uint8_t accountRights);

// Read-only mode: read-only rights while the open database is in the shared data directory.
// Records are shown read-only and every command that writes the database is off.
bool IsReadOnlyMode(const LoginState& login, const QString& databaseDirectory,
                    const QString& dataDirectory);
// The same for this run's log-in and open database.
bool IsReadOnlyMode();

// The maintenance commands: never in read-only mode; on public databases for the supervisor
// only.
bool MaintenanceAllowed(const LoginState& login, const QString& databaseDirectory,
                        const QString& dataDirectory);
bool MaintenanceAllowed();

// Whether the user may open public databases at all.
bool HasPublicAccess(const LoginState& login);
// Only the supervisor creates, changes and deletes public databases.
bool ManagesPublicDatabases(const LoginState& login);

} // namespace security
