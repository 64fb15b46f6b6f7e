#pragma once

#include <QString>

// The directories the program works in. Each one that exists is spelled as on disk, found
// whatever its letter case.
struct Directories {
    QString programDirectory;
    // In use this run: the configured data root, or the program directory when that cannot
    // be reached.
    QString dataRootDirectory;
    QString dataDirectory;     // shared: public databases and the supervisor's settings
    QString settingsDirectory; // fixed by the log-in for the whole run
    QString databaseDirectory; // where the open database lives
};

Directories& directories();

QString dataDirectoryOf(const QString& dataRootDirectory);
QString backupDirectoryOf(const QString& dataDirectory);
// A user's private directory: "data" and the user number in four digits.
QString privateDirectoryOf(const QString& dataRootDirectory, int userNumber);

// Whether the program directory belongs to an installation (it carries the marker file the
// install step puts there): such a directory is never written, even by a user who could.
bool isInstalledProgramDirectory(const QString& programDirectory);

// The data root directory before any options file names one: the program directory, or,
// when the program directory cannot be written (an installed program), the user's data
// directory, created so that a first start can make its data directory there.
QString defaultDataRootDirectory(const QString& programDirectory);

// The data root directory to use this run: the configured one, or the program directory when
// the configured one cannot be reached (a network share that is down, a removed disk). The
// configured one stays in the security options, so the next start tries it again.
QString effectiveDataRootDirectory(const QString& configured, const QString& programDirectory);

// Whether two paths name the same directory (both cleaned, and resolved when they exist).
bool sameDirectory(const QString& a, const QString& b);
bool isReachableDirectory(const QString& path);

// Makes the data directory and its backup directory when they are missing. Warns and answers
// false when the backup directory cannot be made; the start-up goes on.
bool EnsureDataDirectories(const QString& dataDirectory);

// Whether `path` is the shared data directory, regardless of letter case.
bool IsSharedDataDirectory(const QString& path, const QString& dataDirectory);
