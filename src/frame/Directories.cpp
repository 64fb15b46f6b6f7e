/*
 * Works out the program's directory paths: the data, backup and private directories derived from a
 * data root, and the data root to start with and to use this run. It also checks whether a
 * directory exists, can be entered or can be written. Derived paths go through
 * platform::resolvePath. The shared Directories record is created empty on first use and filled by
 * its callers.
 */
#include "Directories.h"

#include "SettingsFile.h"
#include "platform/FileLookup.h"
#include "platform/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

QString resolved(const QString& path) {
    return QString::fromStdString(platform::resolvePath(path.toStdString()).string());
}

QString canonicalOrClean(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so such a path is only cleaned.
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

bool isWritableDirectory(const QString& path) {
    if (!QFileInfo(path).isDir())
        return false;
    // Writability is tested by creating a temporary file in the directory; QTemporaryFile removes
    // that file when it goes out of scope.
    QTemporaryFile probe(joinPath(path, "write-probe-XXXXXX"));
    return probe.open();
}

} // namespace

Directories& directories() {
    static Directories dirs;
    return dirs;
}

QString dataDirectoryOf(const QString& dataRootDirectory) {
    return resolved(joinPath(dataRootDirectory, "DATA"));
}

QString backupDirectoryOf(const QString& dataDirectory) {
    return resolved(joinPath(dataDirectory, "BACKUP"));
}

QString privateDirectoryOf(const QString& dataRootDirectory, int userNumber) {
    // The number is padded with zeros to four digits, so user 7 gives data0007; a number with more
    // digits is written in full.
    return resolved(
        joinPath(dataRootDirectory, QString("data%1").arg(userNumber, 4, 10, QChar('0'))));
}

bool isInstalledProgramDirectory(const QString& programDirectory) {
    return QFileInfo::exists(joinPath(programDirectory, "installed"));
}

QString defaultDataRootDirectory(const QString& programDirectory) {
    if (!isInstalledProgramDirectory(programDirectory) && isWritableDirectory(programDirectory))
        return programDirectory;
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(userData);
    return userData;
}

bool sameDirectory(const QString& a, const QString& b) {
    return canonicalOrClean(a) == canonicalOrClean(b);
}

bool isReachableDirectory(const QString& path) {
    const QFileInfo info(resolved(path));
    // isExecutable on a directory means it can be entered; an empty path counts as unreachable.
    return !path.isEmpty() && info.isDir() && info.isExecutable();
}

QString effectiveDataRootDirectory(const QString& configured, const QString& programDirectory) {
    return isReachableDirectory(configured) ? resolved(configured) : programDirectory;
}

bool EnsureDataDirectories(const QString& dataDirectory) {
    const QString backupDirectory = backupDirectoryOf(dataDirectory);
    // A reachable backup directory implies that its data directory exists too, so nothing is made.
    // mkpath also creates missing parents and succeeds when the directory is already there.
    if (isReachableDirectory(backupDirectory))
        return true;
    QDir().mkpath(resolved(dataDirectory));
    if (QDir().mkpath(backupDirectoryOf(dataDirectory)))
        return true;
    platform::warning("Could not Create Data Directory!");
    return false;
}

bool IsSharedDataDirectory(const QString& path, const QString& dataDirectory) {
    // Unlike sameDirectory, this compares cleaned text only, without resolving the paths on disk.
    return QDir::cleanPath(path).compare(QDir::cleanPath(dataDirectory), Qt::CaseInsensitive) == 0;
}
