/*
 * Tests for finding or creating the shared data directory, its backup directory, per-user private
 * directories and the default data root, then for the start-up choices of whether a log-in is
 * needed and which database to reopen. Each directory test works in a fresh TempDir while
 * ScriptedMessages records every message shown, so a test can check that none or exactly one
 * appeared. An existing directory is found whatever its letter case and returned as spelled on
 * disk; a missing one gets a fixed spelling ("DATA", "BACKUP", or "data" with a four-digit
 * number).
 */
#include "Directories.h"

#include "ScriptedMessages.h"
#include "StartupDecisions.h"
#include "TempDir.h"

#include <QStandardPaths>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Converts through std::string, the same way the expectations build their paths.
QString qpath(const fs::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace

TEST(Directories, DataAndBackupDirectoriesAreCreatedWhenMissing) {
    TempDir root;
    ScriptedMessages messages;
    // No data directory exists yet, so "DATA" is returned and EnsureDataDirectories then creates
    // it with "BACKUP" inside.
    const QString data = dataDirectoryOf(qpath(root.path()));
    EXPECT_EQ(data, qpath(root / "DATA"));
    EXPECT_TRUE(EnsureDataDirectories(data));
    EXPECT_TRUE(fs::is_directory(root / "DATA" / "BACKUP"));
    EXPECT_EQ(backupDirectoryOf(data), qpath(root / "DATA" / "BACKUP"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST(Directories, ExistingDirectoriesAreFoundWhateverTheirLetterCase) {
    TempDir root;
    ScriptedMessages messages;
    fs::create_directories(root / "data" / "Backup");
    fs::create_directory(root / "Data0007");
    const QString data = dataDirectoryOf(qpath(root.path()));
    EXPECT_EQ(data, qpath(root / "data"));
    EXPECT_TRUE(EnsureDataDirectories(data));
    // The root still holds only the two directories made above, so nothing was created under
    // another spelling.
    EXPECT_EQ(std::distance(fs::directory_iterator(root.path()), fs::directory_iterator()), 2);
    EXPECT_EQ(backupDirectoryOf(data), qpath(root / "data" / "Backup"));
    // The number is padded to four digits; 7 finds the existing "Data0007" as spelled, while 12
    // has none and gets "data0012".
    EXPECT_EQ(privateDirectoryOf(qpath(root.path()), 7), qpath(root / "Data0007"));
    EXPECT_EQ(privateDirectoryOf(qpath(root.path()), 12), qpath(root / "data0012"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST(Directories, ABackupDirectoryThatCannotBeMadeIsWarnedAbout) {
    TempDir root;
    ScriptedMessages messages;
    fs::create_directory(root / "DATA");
    // A plain file named BACKUP stands where the directory should go, so creating it fails, the
    // call returns false and one warning is shown.
    std::ofstream(root / "DATA" / "BACKUP") << "a file in the way";
    EXPECT_FALSE(EnsureDataDirectories(qpath(root / "DATA")));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].kind, platform::MessageKind::Warning);
    EXPECT_EQ(messages.shown()[0].text, "Could not Create Data Directory!");
}

TEST(Directories, TheSharedDataDirectoryIsRecognisedWhateverTheLetterCase) {
    // The comparison ignores letter case and a trailing slash, but a longer name that only starts
    // like the shared directory does not match.
    EXPECT_TRUE(IsSharedDataDirectory("/srv/lark/data", "/srv/lark/DATA"));
    EXPECT_TRUE(IsSharedDataDirectory("/srv/lark/DATA/", "/srv/lark/DATA"));
    EXPECT_FALSE(IsSharedDataDirectory("/srv/lark/data0001", "/srv/lark/DATA"));
}

TEST(Directories, AnInstalledProgramKeepsItsDataInTheUsersDataDirectory) {
    TempDir program;
    // A writable program directory with no "installed" file is its own data root.
    EXPECT_EQ(defaultDataRootDirectory(qpath(program.path())), qpath(program.path()));

    TempDir userData;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    // QStandardPaths places the application's data location under XDG_DATA_HOME on this platform,
    // so the test points it at a temporary directory and restores the old value at the end.
    qputenv("XDG_DATA_HOME", userData.path().string().c_str());
    const QString root = defaultDataRootDirectory(qpath(program / "not-writable"));
    EXPECT_EQ(root, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    EXPECT_TRUE(root.startsWith(qpath(userData.path())));
    // The returned root is created if it did not exist.
    EXPECT_TRUE(fs::is_directory(root.toStdString()));
    // An installation's program directory is the system's even where this user may write.
    std::ofstream(program / "installed") << "installed copy\n";
    EXPECT_EQ(defaultDataRootDirectory(qpath(program.path())), root);
    // Every check above is an EXPECT, which never leaves the test early, so this restore always
    // runs.
    qputenv("XDG_DATA_HOME", previous);
}

// In these cases password mode 0 with a non-empty single-user password needs a log-in, any other
// mode or an empty password does not, and a user count above 0 needs one either way.
TEST(StartupDecisions, LogInIsNeededOnlyWithAPasswordInForceOrSeveralUsers) {
    struct Case {
        int passwordMode;
        const char* password;
        int usersCount;
        bool needed;
    };
    for (const Case& c :
         {Case{1, "", 0, false}, Case{1, "secret", 0, false}, Case{0, "", 0, false},
          Case{0, "secret", 0, true}, Case{1, "", 1, true}, Case{0, "secret", 1, true}}) {
        SecurityOptions security;
        security.passwordMode = static_cast<std::int16_t>(c.passwordMode);
        security.singleUserPassword = c.password;
        security.usersCount = static_cast<std::int16_t>(c.usersCount);
        EXPECT_EQ(isLoginNeeded(security), c.needed)
            << c.passwordMode << " '" << c.password << "' " << c.usersCount;
    }
}

// The stored database is reopened only with initialDataFile set to 1 and both a file name and a
// directory stored, else "data.dbf" in the private directory is used; a directory outside the root
// (even one only sharing its leading characters) keeps the file name but moves to the private
// directory; supervisors and access mode 2 keep the shared directory; access mode 3 loses the
// shared one, even in lower case, but keeps a directory under its own private one.
TEST(StartupDecisions, TheLastUsedDatabaseIsReopenedOnlyWhereTheUserMayUseIt) {
    const QString root = "/srv/lark";
    const QString data = "/srv/lark/DATA";
    const QString privateDir = "/srv/lark/data0003";
    struct Case {
        const char* label;
        int initialDataFile;
        const char* fileName;
        const char* directory;
        bool supervisor;
        int accessMode;
        const char* expectedFile;
        QString expectedDirectory;
    };
    const QList<Case> cases = {
        {"option off", 0, "data_2.dbf", "/srv/lark/DATA", true, 1, "data.dbf", privateDir},
        {"supervisor", 1, "data_2.dbf", "/srv/lark/DATA", true, 1, "data_2.dbf", data},
        {"outside the root", 1, "data_2.dbf", "/elsewhere", true, 1, "data_2.dbf", privateDir},
        {"only a prefix of the root", 1, "data_2.dbf", "/srv/lark2/DATA", true, 1, "data_2.dbf",
         privateDir},
        {"no file name", 1, "", "/srv/lark/DATA", true, 1, "data.dbf", privateDir},
        {"no directory", 1, "data_2.dbf", "", true, 1, "data.dbf", privateDir},
        {"user with public access", 1, "data_2.dbf", "/srv/lark/DATA", false, 2, "data_2.dbf",
         data},
        {"user without public access, shared", 1, "data_2.dbf", "/srv/lark/data", false, 3,
         "data.dbf", privateDir},
        {"user without public access, private", 1, "data_4.dbf", "/srv/lark/data0003/old", false, 3,
         "data_4.dbf", "/srv/lark/data0003/old"},
    };
    for (const Case& c : cases) {
        GeneralOptions stored;
        stored.initialDataFile = static_cast<std::int16_t>(c.initialDataFile);
        stored.lastDatabaseFileName = c.fileName;
        stored.databaseDirectory = c.directory;
        LoginState login;
        login.supervisor = c.supervisor;
        login.accessMode = static_cast<std::int16_t>(c.accessMode);
        // Takes the stored options, the log-in, the root, the shared data directory and the user's
        // private directory, and returns the file name and directory to open.
        const InitialDatabase chosen = chooseInitialDatabase(stored, login, root, data, privateDir);
        EXPECT_EQ(chosen.fileName, c.expectedFile) << c.label;
        EXPECT_EQ(chosen.directory, c.expectedDirectory) << c.label;
    }
}
