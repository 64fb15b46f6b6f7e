/*
 * Runs Startup::prepare on fresh temporary program directories and checks the directories, options
 * and login it leaves. Other tests check the shutdown marker that checkLastShutdown and finish
 * write. The option and login objects are global, so tests reset them to defaults first, and reset
 * the login state afterwards.
 */
#include "Startup.h"

#include "Directories.h"
#include "Options.h"
#include "OptionsFiles.h"
#include "Product.h"
#include "ScriptedMessages.h"
#include "ScriptedPrompts.h"
#include "SettingsFile.h"
#include "TempDir.h"
#include "UserList.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Converts a filesystem path to the QString form the Startup functions take.
QString pathOf(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// Gives an empty array when the file cannot be opened, so a missing marker never equals the
// expected content.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(Startup, FirstStartMakesTheDataDirectoriesAndTheDefaultDatabaseChoice) {
    TempDir program;
    ScriptedMessages messages;
    generalOptions() = GeneralOptions();
    securityOptions() = SecurityOptions();
    ASSERT_TRUE(Startup::prepare(pathOf(program.path())));
    EXPECT_TRUE(QDir(pathOf(program / "DATA")).exists());
    EXPECT_TRUE(QDir(pathOf(program / "DATA" / "BACKUP")).exists());
    EXPECT_EQ(directories().settingsDirectory, directories().dataDirectory);
    EXPECT_EQ(directories().databaseDirectory, directories().dataDirectory);
    EXPECT_EQ(generalOptions().lastDatabaseFileName, "data.dbf");
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST(Startup, AKilledRunIsReportedAtTheNextStart) {
    TempDir program;
    ScriptedMessages messages;
    installProductParameters(larkspanProduct());
    // The product parameters installed above supply the program name and help topic of the message
    // checked below.
    ASSERT_TRUE(Startup::prepare(pathOf(program.path())));
    const QString marker = directories().settingsDirectory + "/shut.dat";

    Startup::checkLastShutdown(); // no marker yet: a first start is clean
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(contentOf(marker), "#10*");

    Startup::checkLastShutdown(); // the run above never finished
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.texts().first(),
              "Norvantis Larkspan was not Closed normally!\rIt is STRONGLY recommended that you "
              "Restore the last used database from your backup. For more information click on "
              "Help.");
    EXPECT_EQ(messages.shown().first().helpTopic, 123);

    // finish writes a different marker content, compared below as raw bytes.
    Startup::finish();
    EXPECT_EQ(contentOf(marker), "@a$)");
}

TEST(Startup, AListedUserWorksInHisPrivateDirectoryAndAMissingSecurityFileLetsNobodyIn) {
    TempDir program;
    ScriptedMessages messages;
    ScriptedPrompts prompts;
    generalOptions() = GeneralOptions();
    securityOptions() = SecurityOptions();
    SecurityOptions multiUser;
    multiUser.usersCount = 1;
    multiUser.passwordMode = 0;
    // Options with one user and password mode 0, written where prepare reads them.
    ASSERT_TRUE(writeWholeFile(pathOf(program / "options.dat"), encodeSecurityOptions(multiUser)));
    security::TUserList users;
    users.AddUser("Bob Brown", "bob", security::ReadOnly, security::Active, "bobpw");
    ASSERT_TRUE(users.SaveUsers(pathOf(program.path()), pathOf(program.path())));

    // The scripted log-in answers the prompt prepare shows; the first listed user works in
    // data0001.
    prompts.typeLogIn("bob", "bobpw");
    ASSERT_TRUE(Startup::prepare(pathOf(program.path())));
    EXPECT_EQ(directories().settingsDirectory, pathOf(program / "data0001"));
    EXPECT_EQ(directories().databaseDirectory, pathOf(program / "data0001"));
    EXPECT_EQ(loginState().accessMode, 2);
    EXPECT_TRUE(messages.shown().isEmpty());

    // Without the options file, prepare fails and shows one message.
    QFile::remove(pathOf(program / "options.dat"));
    EXPECT_FALSE(Startup::prepare(pathOf(program.path())));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.texts().first().contains("missing or damaged"));
    // Resets the login state so later tests start logged out.
    loginState() = LoginState();
}

TEST(Startup, TheLastDatabaseOpensAgainOnlyWhileItsTableIsThere) {
    struct Case {
        const char* stored;
        const char* fileOnDisk; // relative to the program directory
        const char* opened;
    };
    // The first case expects the stored lower-case name to find the upper-case file. The third
    // stores a name with a directory part; it falls back to data.dbf although a file exists at
    // that path.
    const Case cases[] = {
        {"data_2.dbf", "DATA/DATA_2.DBF", "data_2.dbf"},
        {"data_2.dbf", nullptr, "data.dbf"},         // deleted since, perhaps by another station
        {"../data_2.dbf", "data_2.dbf", "data.dbf"}, // no plain file name: a damaged file
    };
    for (const Case& c : cases) {
        TempDir program;
        ScriptedMessages messages;
        generalOptions() = GeneralOptions();
        securityOptions() = SecurityOptions();
        QDir().mkpath(pathOf(program / "DATA"));
        if (c.fileOnDisk)
            ASSERT_TRUE(writeWholeFile(pathOf(program / c.fileOnDisk), "table"));
        GeneralOptions stored;
        stored.lastDatabaseFileName = c.stored;
        stored.databaseDirectory = pathOf(program / "DATA");
        // Saved in DATA, the data directory of a fresh program directory, which is where prepare
        // looks.
        SaveGeneralOptions(pathOf(program / "DATA"), stored);

        ASSERT_TRUE(Startup::prepare(pathOf(program.path()))) << c.stored;
        EXPECT_EQ(generalOptions().lastDatabaseFileName, c.opened) << c.stored;
        // In every case the database directory ends up as the data directory.
        EXPECT_EQ(directories().databaseDirectory, directories().dataDirectory) << c.stored;
        EXPECT_TRUE(messages.shown().isEmpty()) << c.stored;
    }
}
