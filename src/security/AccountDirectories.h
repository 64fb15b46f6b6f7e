#pragma once

#include "UserList.h"

#include <QString>

// Each account's private directory in the data root directory, with its "BACKUP"
// subdirectory.
namespace security {

// The account's directory name when it is one this program gives ("data" and four digits);
// otherwise the one its number gives, so that a damaged list never points anywhere else (the
// shared "DATA" directory, a parent directory).
QString accountDirectoryName(const TUserRec& user);
// The account's directory, spelled as on disk when it exists.
QString accountDirectory(const QString& dataRootDirectory, const TUserRec& user);

// Makes the directory and its "BACKUP" subdirectory; true when both exist afterwards.
bool createAccountDirectories(const QString& dataRootDirectory, const TUserRec& user);

// Deletes the files of the account's "BACKUP" subdirectory and of its directory, then the two
// directories when they are empty. Nothing else is touched: other subdirectories stay, and no
// symbolic link is followed, so nothing outside the data root is ever removed. Failures are
// left as they are.
void removeAccountDirectories(const QString& dataRootDirectory, const TUserRec& user);

} // namespace security
