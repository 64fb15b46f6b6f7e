/*
 * Resolves each account's directory under the data root, and creates or removes it together with
 * its BACKUP subdirectory. accountDirectoryName picks the name and settingsFilePath builds the
 * path. Removal goes through std::filesystem with error codes, so no step throws. It checks each
 * entry's link status rather than following links.
 */
#include "AccountDirectories.h"

#include "SettingsFile.h"
#include "platform/FileLookup.h"

#include <QDir>
#include <QRegularExpression>
#include <filesystem>

namespace security {

namespace {

namespace fs = std::filesystem;

fs::path toPath(const QString& path) {
    return fs::path(path.toStdString());
}

// A directory itself, not a link to one.
bool isRealDirectory(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::directory;
}

void removeFilesIn(const fs::path& directory) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        std::error_code ignored;
        if (entry.symlink_status(ignored).type() == fs::file_type::regular)
            fs::remove(entry.path(), ignored);
    }
}

} // namespace

// The pattern is anchored at both ends, so only a name like "Data0042" is kept as written. Names
// such as "DATA" or "../data0001" fail the match and are replaced by
// directoryNameFor(user.number).
QString accountDirectoryName(const TUserRec& user) {
    static const QRegularExpression given("^data[0-9]{4}$",
                                          QRegularExpression::CaseInsensitiveOption);
    return given.match(user.directoryName).hasMatch() ? user.directoryName
                                                      : directoryNameFor(user.number);
}

QString accountDirectory(const QString& dataRootDirectory, const TUserRec& user) {
    return settingsFilePath(dataRootDirectory, accountDirectoryName(user));
}

bool createAccountDirectories(const QString& dataRootDirectory, const TUserRec& user) {
    const QString directory = accountDirectory(dataRootDirectory, user);
    // The first result is not checked: mkpath on the BACKUP path also makes any missing parents,
    // so the second result covers both directories.
    QDir().mkpath(directory);
    return QDir().mkpath(settingsFilePath(directory, "BACKUP"));
}

void removeAccountDirectories(const QString& dataRootDirectory, const TUserRec& user) {
    const fs::path account = toPath(accountDirectory(dataRootDirectory, user));
    // Returns at once for a missing path or a symbolic link, so a link planted in the data root
    // never steers removal elsewhere.
    if (!isRealDirectory(account))
        return;
    std::error_code ignored;
    if (const auto backup = platform::findEntry(account, "BACKUP");
        backup && isRealDirectory(*backup)) {
        removeFilesIn(*backup);
        fs::remove(*backup, ignored);
    }
    // Only regular files go. Subdirectories and links stay, so the non-recursive fs::remove below
    // quietly fails whenever anything is left.
    removeFilesIn(account);
    fs::remove(account, ignored);
}

} // namespace security
