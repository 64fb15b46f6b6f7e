/*
 * Tests the security layer. LogIn takes the security options, the account list and the typed
 * credentials, and returns an outcome, a login state (supervisor flag, access mode, user, private
 * directory) and the database directory to open. Layout functions decide what the login and
 * security-check dialogs ask for, and verifiesUser checks a later security check against the
 * logged-in user. The rights functions derive read-only and maintenance rules from that state and
 * the chosen directory. Account directory helpers keep a damaged stored name inside the account's
 * own directory and delete only the account's files.
 */
#include "Login.h"

#include "AccountDirectories.h"
#include "PasswordHash.h"
#include "Rights.h"
#include "TempDir.h"
#include "_Login.h"

#include <QLineEdit>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>

using namespace security;
namespace fs = std::filesystem;

namespace {

// Account directories are expected under kRoot, and kData is the public database directory
// returned when no account directory applies.
const QString kRoot = "/srv/lark";
const QString kData = "/srv/lark/DATA";

// Ann's password is stored hashed, Bob's and Carl's in plain form, and Dora has none. Carl is
// deactivated and Dora has no access of her own.
QList<TUserRec> accounts() {
    return {
        {1, "Ann Archer", "ann", storedPassword("annpw"), "data0001", Active, ReadAndWrite},
        // Written by an earlier version: the password as it is.
        {2, "Bob Brown", "bob", "bobpw", "data0002", Active, ReadOnly},
        {3, "Carl Cole", "carl", "carlpw", "data0003", NotActive, ReadAndWrite},
        {4, "Dora Dunn", "dora", "", "data0004", Active, NoAccess},
    };
}

// As the cases below use them: usersCount 0 is a one-user system. passwordMode 1 turns passwords
// off and any other value keeps them on. publicRights 0 keeps each account's rights, while 1, 2
// and 3 force access mode 1 (read and write), 2 (read only) or 3 (none).
SecurityOptions options(int usersCount, int passwordMode, int publicRights,
                        const QString& supervisorPassword) {
    SecurityOptions o;
    o.usersCount = static_cast<std::int16_t>(usersCount);
    o.passwordMode = static_cast<std::int16_t>(passwordMode);
    o.publicAccessRights = static_cast<std::int16_t>(publicRights);
    o.singleUserPassword = supervisorPassword;
    return o;
}

} // namespace

// Each case lists the expected outcome, supervisor flag, access mode and directory. A rejected
// log-in always gets kData. A deactivated one still gets its account directory and the outcome
// Deactivated, so the caller can tell it from a wrong password.
TEST(LogIn, DecidesWhoMayInWithWhichDirectoryAndRights) {
    const QString supervisorHash = storedPassword("boss");
    struct Case {
        const char* label;
        SecurityOptions security;
        const char* userId;
        const char* password;
        LoginOutcome outcome;
        bool supervisor;
        int accessMode;
        QString directory;
    };
    const auto A = LoginOutcome::Accepted;
    const auto R = LoginOutcome::Rejected;
    const auto D = LoginOutcome::Deactivated;
    const QString ann = kRoot + "/data0001";
    for (const Case& c : {
             Case{"one user, right password", options(0, 0, 0, supervisorHash), "Supervisor",
                  "boss", A, true, 1, kData},
             Case{"one user, wrong password", options(0, 0, 0, supervisorHash), "Supervisor",
                  "Boss", R, false, 1, kData},
             Case{"one user, earlier version's password", options(0, 0, 0, "boss"), "Supervisor",
                  "boss", A, true, 1, kData},
             Case{"passwords off: the supervisor needs none", options(1, 1, 0, supervisorHash),
                  "Supervisor", "", A, true, 1, kData},
             Case{"passwords off: a user needs none", options(1, 1, 0, ""), "ann", "whatever", A,
                  false, 1, ann},
             Case{"a user with the right password", options(1, 0, 0, ""), "ann", "annpw", A, false,
                  1, ann},
             Case{"a user with a wrong password", options(1, 0, 0, ""), "ann", "bobpw", R, false, 1,
                  kData},
             Case{"user IDs compare exactly", options(1, 0, 0, ""), "Ann", "annpw", R, false, 1,
                  kData},
             Case{"an unknown user", options(1, 0, 0, ""), "zed", "", R, false, 1, kData},
             Case{"read-only account, earlier password", options(1, 0, 0, ""), "bob", "bobpw", A,
                  false, 2, kRoot + "/data0002"},
             Case{"an account without a password", options(1, 0, 0, ""), "dora", "", A, false, 3,
                  kRoot + "/data0004"},
             Case{"a deactivated account", options(1, 0, 0, ""), "carl", "carlpw", D, false, 1,
                  kRoot + "/data0003"},
             Case{"public rights 'none' override the account's", options(1, 0, 3, ""), "ann",
                  "annpw", A, false, 3, ann},
             Case{"public rights 'read only' override the account's", options(1, 0, 2, ""), "ann",
                  "annpw", A, false, 2, ann},
             Case{"public rights 'read and write' override the account's", options(1, 0, 1, ""),
                  "dora", "", A, false, 1, kRoot + "/data0004"},
             Case{"a damaged password mode still asks for passwords", options(1, 7, 0, ""), "ann",
                  "wrong", R, false, 1, kData},
         }) {
        const LoginResult result =
            LogIn(c.security, accounts(), {c.userId, c.password}, kRoot, kData);
        EXPECT_EQ(result.outcome, c.outcome) << c.label;
        EXPECT_EQ(result.state.supervisor, c.supervisor) << c.label;
        EXPECT_EQ(result.state.accessMode, c.accessMode) << c.label;
        EXPECT_EQ(result.databaseDirectory, c.directory) << c.label;
        // User ID and private directory are only filled in for an accepted or deactivated ordinary
        // user.
        if (c.outcome != R && !c.supervisor) {
            EXPECT_EQ(result.state.userId, c.userId) << c.label;
            EXPECT_EQ(result.state.privateDirectory, c.directory) << c.label;
        }
    }
}

// A one-user system fixes the user ID to "Supervisor" and asks only for the password. With
// passwords off only the user ID is asked. The security check asks for both and fills in the
// current user's ID.
TEST(LogIn, AsksOnlyThePasswordOnAOneUserSystemAndOnlyTheUserIdWithPasswordsOff) {
    const LoginLayout oneUser = loginLayout(options(0, 0, 0, "x"));
    EXPECT_EQ(oneUser.caption, "Login");
    EXPECT_FALSE(oneUser.askUserId);
    EXPECT_EQ(oneUser.userId, "Supervisor");
    EXPECT_TRUE(oneUser.askPassword);

    const LoginLayout passwordsOff = loginLayout(options(1, 1, 0, ""));
    EXPECT_TRUE(passwordsOff.askUserId);
    EXPECT_FALSE(passwordsOff.askPassword);

    LoginState ann;
    ann.supervisor = false;
    ann.userId = "ann";
    const LoginLayout check = securityCheckLayout(options(1, 0, 0, "x"), ann);
    EXPECT_EQ(check.caption, "Security Check");
    EXPECT_TRUE(check.askUserId && check.askPassword);
    EXPECT_EQ(check.userId, "ann");
}

// Only the logged-in user with their own password, or the supervisor with the supervisor password,
// passes. Another valid account is refused.
TEST(LogIn, TheCheckAcceptsOnlyTheCurrentUserOrTheSupervisor) {
    LoginState ann;
    ann.supervisor = false;
    ann.userId = "ann";
    ann.accessMode = 1;
    const SecurityOptions security = options(1, 0, 0, storedPassword("boss"));
    struct Case {
        const char* userId;
        const char* password;
        bool verified;
    };
    for (const Case& c :
         {Case{"ann", "annpw", true}, Case{"ann", "bobpw", false}, Case{"bob", "bobpw", false},
          Case{"Supervisor", "boss", true}, Case{"Supervisor", "annpw", false}})
        EXPECT_EQ(verifiesUser(security, accounts(), ann, {c.userId, c.password}), c.verified)
            << c.userId << " " << c.password;

    // An account deactivated since the log-in no longer passes.
    LoginState carl = ann;
    carl.userId = "carl";
    // The check reads the account list again, so Carl's inactive state there fails him even with
    // the right password.
    EXPECT_FALSE(verifiesUser(security, accounts(), carl, {"carl", "carlpw"}));
}

// Read-only mode applies only to a read-only account working in the public directory. The
// directory match ignores letter case and a trailing slash. In its own directory the same account
// may do maintenance. Only the supervisor manages the public databases.
TEST(Rights, ReadOnlyModeIsReadOnlyRightsOnThePublicDatabases) {
    struct Case {
        const char* label;
        bool supervisor;
        int accessMode;
        QString directory;
        bool readOnly;
        bool maintenance;
        bool publicAccess;
    };
    for (const Case& c : {
             Case{"supervisor", true, 1, kData, false, true, true},
             Case{"read and write, public", false, 1, kData, false, false, true},
             Case{"read only, public", false, 2, kData, true, false, true},
             Case{"read only, public, other letter case", false, 2, "/srv/lark/data/", true, false,
                  true},
             Case{"read only, own directory", false, 2, kRoot + "/data0002", false, true, true},
             Case{"no public access, own directory", false, 3, kRoot + "/data0004", false, true,
                  false},
         }) {
        LoginState login;
        login.supervisor = c.supervisor;
        login.accessMode = static_cast<std::int16_t>(c.accessMode);
        EXPECT_EQ(IsReadOnlyMode(login, c.directory, kData), c.readOnly) << c.label;
        EXPECT_EQ(MaintenanceAllowed(login, c.directory, kData), c.maintenance) << c.label;
        EXPECT_EQ(HasPublicAccess(login), c.publicAccess) << c.label;
        EXPECT_EQ(ManagesPublicDatabases(login), c.supervisor) << c.label;
    }
    // An access rights value outside the known ones falls back to no public access.
    EXPECT_EQ(accessModeFor(0, 9), NoPublicAccess);
}

// A stored name of the form data plus this account's number, in either case, is kept. Anything
// else, such as an empty name, a parent reference or an absolute path, becomes "data0005", the
// name for account 5.
TEST(AccountDirectories, ADamagedDirectoryNameNeverLeadsOutOfTheAccountsOwn) {
    for (const char* stored : {"data0005", "DATA0005"}) {
        TUserRec user{5, "E", "e", "", stored};
        EXPECT_EQ(accountDirectoryName(user), stored);
    }
    for (const char* damaged : {"DATA", "..", "../outside", "data0005/..", "", "/etc"}) {
        TUserRec user{5, "E", "e", "", damaged};
        EXPECT_EQ(accountDirectoryName(user), "data0005") << damaged;
    }
}

// The account gets data files, a BACKUP copy, a reports subdirectory and two symbolic links
// pointing outside. Deletion removes the data files and BACKUP but keeps reports.
TEST(AccountDirectories, DeletingRemovesOnlyTheAccountsFilesAndNeverFollowsALink) {
    TempDir base;
    const fs::path root = base / "root";
    const fs::path outside = base / "outside";
    fs::create_directories(outside / "BACKUP");
    const auto touch = [](const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    };
    touch(outside / "keep.dbf");
    touch(outside / "BACKUP" / "keep.bak");
    const QString qroot = QString::fromStdString(root.string());

    // An account with files, a backup, a directory of its own and links leading out.
    const TUserRec ann{1, "Ann", "ann", "", "data0001"};
    ASSERT_TRUE(createAccountDirectories(qroot, ann));
    const fs::path annDir = root / "data0001";
    touch(annDir / "data.dbf");
    touch(annDir / "BACKUP" / "data.dbf");
    touch(annDir / "reports" / "mine.rpt");
    fs::create_symlink(outside / "keep.dbf", annDir / "link.dbf");
    fs::create_directory_symlink(outside, annDir / "linked");
    removeAccountDirectories(qroot, ann);
    EXPECT_FALSE(fs::exists(annDir / "data.dbf"));
    EXPECT_FALSE(fs::exists(annDir / "BACKUP"));
    EXPECT_TRUE(fs::exists(annDir / "reports" / "mine.rpt"));

    // An account directory that is itself a link to elsewhere: nothing there is touched.
    const TUserRec bob{2, "Bob", "bob", "", "data0002"};
    // Bob's account directory is a link to the outside directory, so removal must not act on
    // anything it points to. The checks at the end show both outside files survive.
    fs::create_directory_symlink(outside, root / "data0002");
    removeAccountDirectories(qroot, bob);

    EXPECT_TRUE(fs::exists(outside / "keep.dbf"));
    EXPECT_TRUE(fs::exists(outside / "BACKUP" / "keep.bak"));
}

// The user ID edit is hidden on a one-user system but credentials() still reports "Supervisor".
// The password is masked and limited to 20 characters, and the user ID to 10.
TEST(LogIn, TheDialogShowsWhatTheLayoutAsksAndHidesThePassword) {
    TLoginDlg oneUser(loginLayout(options(0, 0, 0, "x")));
    EXPECT_TRUE(oneUser.userIdEdit()->isHidden());
    EXPECT_EQ(oneUser.passwordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(oneUser.passwordEdit()->maxLength(), 20);
    QTest::keyClicks(oneUser.passwordEdit(), "boss");
    EXPECT_EQ(oneUser.credentials().userId, "Supervisor");
    EXPECT_EQ(oneUser.credentials().password, "boss");

    TLoginDlg passwordsOff(loginLayout(options(1, 1, 0, "")));
    EXPECT_FALSE(passwordsOff.userIdEdit()->isHidden());
    EXPECT_EQ(passwordsOff.userIdEdit()->maxLength(), 10);
    EXPECT_TRUE(passwordsOff.passwordEdit()->isHidden());
}
