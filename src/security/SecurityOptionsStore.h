#pragma once

#include "OptionsFiles.h"

#include <QString>

// The security options over a run: read once at start, written at the end only when this run
// changed them. Other stations share the file, so a station must never write back what it
// merely read: that would undo a password the supervisor changed meanwhile on another one.
namespace security {

// Reads the security options into the program's options (whose data root directory holds the
// default) and remembers them as read.
SecurityFileState readSecurityOptionsAtStart(const QString& programDirectory);

// Writes the options that this run changed over what the files hold now; with no file at
// start, writes them all, so that a new installation gets its file. A password still in an
// earlier version's form is hashed on the way. True when the files were written.
bool SaveChangedSecurityOptions(const QString& programDirectory);

// The same with the options as read and as they are now given.
bool saveSecurityOptionChanges(const QString& programDirectory, const SecurityOptions& asRead,
                               const SecurityOptions& now, bool noFileAtStart);

} // namespace security
