#pragma once

#include "Options.h"

#include <QString>

// Decisions of the start-up that depend only on the options and the log-in.

// No log-in is needed on a one-user system without a password, or whose password is off.
bool isLoginNeeded(const SecurityOptions& security);

struct InitialDatabase {
    QString fileName;
    QString directory;
};

// Which database to open at start: the last used one (as the general options file stored it)
// when that option is on and the user may use it, else "data.dbf" in the directory the log-in
// chose. A stored directory is taken only inside the data root directory; a user without
// rights to public files (access mode 3) is never taken back into the shared data directory.
InitialDatabase chooseInitialDatabase(const GeneralOptions& stored, const LoginState& login,
                                      const QString& dataRootDirectory,
                                      const QString& dataDirectory, const QString& loginDirectory);
