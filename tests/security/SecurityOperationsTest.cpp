// The log-in at start-up, the check before destructive commands, the password change and the
// security options over a run, on a real installation in a temporary directory.
#include "SecurityOperations.h"

#include "Directories.h"
#include "OptionsFiles.h"
#include "PasswordHash.h"
#include "ScriptedMessages.h"
#include "ScriptedPrompts.h"
#include "SecurityOptionsStore.h"
#include "SettingsFile.h"
#include "TempDir.h"
#include "UserList.h"
#include "UserListFixture.h"

#include <gtest/gtest.h>

using namespace security;
namespace fs = std::filesystem;

namespace {

// Turns a std::filesystem path into the QString form that the directory and option functions take.
QString qpath(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// Gives each test a fresh installation under a temporary directory: a program directory, a data
// root with DATA/BACKUP, and three accounts in the root's users.lst. The process-wide directories,
// log-in state and security options are pointed at these directories.
class Installation : public ::testing::Test {
protected:
    Installation() {
        fs::create_directories(program);
        fs::create_directories(root / "DATA" / "BACKUP");
        Directories& dirs = directories();
        dirs.programDirectory = qpath(program);
        dirs.dataRootDirectory = qpath(root);
        dirs.dataDirectory = qpath(root / "DATA");
        dirs.databaseDirectory = dirs.dataDirectory;
        // The log-in state and the security options are process-wide, so each test starts from
        // their defaults and the destructor resets them again. Without that, one test's log-in
        // would carry over into the next.
        loginState() = LoginState();
        securityOptions() = SecurityOptions();
        securityOptions().dataRootDirectory = qpath(root);
        // Bob's directory data0002 does not exist yet; the first log-in test shows that log-in
        // creates it together with its BACKUP folder.
        userfile::write(root / "users.lst",
                        userfile::list({{1, "Ann Archer", "ann", "annpw", "data0001", 0, 0},
                                        {2, "Bob Brown", "bob", "bobpw", "data0002", 0, 1},
                                        {3, "Carl Cole", "carl", "", "data0003", 1, 0}}));
    }
    ~Installation() override {
        loginState() = LoginState();
        securityOptions() = SecurityOptions();
    }

    // The security options as the program directory's file holds them, read back at start.
    SecurityFileState startWith(const SecurityOptions& options) {
        // Writes the encoded options as the program directory's file and clears the in-memory
        // options, so the state returned by the read, which LoginGate takes, comes from the file.
        writeWholeFile(qpath(program / "options.dat"), encodeSecurityOptions(options));
        securityOptions() = SecurityOptions();
        securityOptions().dataRootDirectory = qpath(program);
        return readSecurityOptionsAtStart(qpath(program));
    }

    // Builds options for a multi-user installation on the fixture's data root with supervisor
    // password "boss". Mode 0 is the one the log-in tests use with prompts, and mode 1 is the one
    // in which SecurityCheck asks nothing.
    SecurityOptions multiUser(int passwordMode = 0) const {
        SecurityOptions o;
        o.usersCount = 1;
        o.passwordMode = static_cast<std::int16_t>(passwordMode);
        o.dataRootDirectory = qpath(root);
        o.singleUserPassword = "boss";
        return o;
    }

    // Loads the account list as a new reader would, so the result shows what reached the file
    // rather than what any object holds in memory.
    TUserList storedUsers() const {
        TUserList users;
        users.LoadUsers(qpath(root), qpath(program));
        return users;
    }

    TempDir base;
    fs::path program = base / "program";
    fs::path root = base / "root";
    ScriptedMessages messages;
    ScriptedPrompts prompts;
};

const QString kIncorrectLogin = "Incorrect Login!";

} // namespace

// After Bob's log-in, the database directory moves from DATA to his own data0002, so later data
// access goes to his private directory; one prompt asks for both the ID and the password.
TEST_F(Installation, AUserLogsIntoHisPrivateDirectoryWithHisRights) {
    const SecurityFileState state = startWith(multiUser());
    ASSERT_EQ(state, SecurityFileState::Whole);
    prompts.typeLogIn("bob", "bobpw");
    ASSERT_TRUE(LoginGate(state));
    EXPECT_TRUE(messages.shown().isEmpty());
    ASSERT_EQ(prompts.logInsAsked.size(), 1);
    EXPECT_TRUE(prompts.logInsAsked[0].askUserId && prompts.logInsAsked[0].askPassword);
    EXPECT_FALSE(loginState().supervisor);
    EXPECT_EQ(loginState().userId, "bob");
    EXPECT_EQ(loginState().accessMode, 2);
    EXPECT_EQ(directories().databaseDirectory, qpath(root / "data0002"));
    EXPECT_TRUE(fs::is_directory(root / "data0002" / "BACKUP"));
}

// Each failure returns false after exactly one message. A wrong password and an unknown ID get the
// same text, and Carl is refused because of his account's state even though his empty password
// matches.
TEST_F(Installation, AFailedLogInEndsTheProgramWithItsReason) {
    struct Case {
        const char* userId;
        const char* password;
        const char* message;
    };
    for (const Case& c :
         {Case{"ann", "bobpw", "Incorrect Login!"}, Case{"zed", "", "Incorrect Login!"},
          Case{"carl", "",
               "Your acount has been disactivated! Please, contact "
               "the System Supervisor."}}) {
        // The newest ScriptedMessages is the one that records, so each case sees only its own
        // messages.
        ScriptedMessages failed;
        prompts.typeLogIn(c.userId, c.password);
        EXPECT_FALSE(LoginGate(startWith(multiUser())));
        EXPECT_EQ(failed.texts(), QStringList{c.message}) << c.userId;
    }
    // No log-in is queued, so the prompt is cancelled, and a cancelled prompt counts as an
    // incorrect log-in.
    ScriptedMessages cancelled;
    EXPECT_FALSE(LoginGate(startWith(multiUser())));
    EXPECT_EQ(cancelled.texts(), QStringList{kIncorrectLogin});
}

TEST_F(Installation, NoLogInWithoutPasswordOrAccountsInForce) {
    SecurityOptions oneUser;
    oneUser.passwordMode = 0;
    // Mode 0 with no accounts and no supervisor password lets the user in as supervisor without a
    // prompt, on the shared DATA directory.
    EXPECT_TRUE(LoginGate(startWith(oneUser)));
    EXPECT_TRUE(prompts.logInsAsked.isEmpty());
    EXPECT_TRUE(loginState().supervisor);
    EXPECT_EQ(directories().databaseDirectory, directories().dataDirectory);

    // One-user system with a password: only the password is asked.
    oneUser.singleUserPassword = "boss";
    prompts.typeLogIn("Supervisor", "boss");
    EXPECT_TRUE(LoginGate(startWith(oneUser)));
    ASSERT_EQ(prompts.logInsAsked.size(), 1);
    EXPECT_FALSE(prompts.logInsAsked[0].askUserId);
    EXPECT_TRUE(loginState().supervisor);
}

// When accounts exist on disk, a missing options file, one cut to 5 bytes or one a single byte
// short refuses start-up before any prompt. Removing or damaging the file therefore does not
// switch protection off.
TEST_F(Installation, AMissingOrDamagedSecurityFileWithAccountsLetsNobodyIn) {
    const QByteArray whole = encodeSecurityOptions(multiUser());
    for (const QByteArray& file : {QByteArray(), whole.left(5), whole.left(whole.size() - 1)}) {
        fs::remove(program / "options.dat");
        if (!file.isEmpty())
            writeWholeFile(qpath(program / "options.dat"), file);
        securityOptions() = SecurityOptions();
        securityOptions().dataRootDirectory = qpath(root);
        ScriptedMessages refused;
        // The fixture's messages would otherwise collect one refusal per case, so each case makes
        // its own recorder.
        EXPECT_FALSE(LoginGate(readSecurityOptionsAtStart(qpath(program)))) << file.size();
        ASSERT_EQ(refused.shown().size(), 1);
        EXPECT_TRUE(refused.texts().first().contains("missing or damaged"));
        EXPECT_TRUE(prompts.logInsAsked.isEmpty());
    }
    // Without accounts, a missing file is a first start.
    fs::remove(program / "options.dat");
    fs::remove(root / "users.lst");
    EXPECT_TRUE(LoginGate(readSecurityOptionsAtStart(qpath(program))));
}

// Mode 1 turns the check off even when a supervisor password is set, and mode 0 with an empty
// password leaves nothing to verify.
TEST_F(Installation, ASecurityCheckWithPasswordsOffAsksNothing) {
    securityOptions() = multiUser(1);
    EXPECT_TRUE(SecurityCheck());
    securityOptions() = multiUser(0);
    securityOptions().singleUserPassword.clear();
    EXPECT_TRUE(SecurityCheck());
    EXPECT_TRUE(prompts.logInsAsked.isEmpty());
}

TEST_F(Installation, ASecurityCheckOnlyVerifiesAndNeverSwitchesTheUser) {
    startWith(multiUser());
    prompts.typeLogIn("ann", "annpw");
    // The file was already read by startWith, so LoginGate is given SecurityFileState::Whole
    // directly.
    ASSERT_TRUE(LoginGate(SecurityFileState::Whole));
    const LoginState before = loginState();
    const QString database = directories().databaseDirectory;

    // Another user's right password does not pass, and leaves the log-in as it was.
    prompts.typeLogIn("bob", "bobpw");
    EXPECT_FALSE(SecurityCheck());
    EXPECT_EQ(messages.texts(), QStringList{kIncorrectLogin});
    // The check's prompt is captioned "Security Check" and comes filled with the logged-in ID, and
    // a different ID typed there is refused.
    EXPECT_EQ(prompts.logInsAsked.last().caption, "Security Check");
    EXPECT_EQ(prompts.logInsAsked.last().userId, "ann");
    prompts.typeLogIn("ann", "annpw");
    EXPECT_TRUE(SecurityCheck());
    // While Ann is logged in, the supervisor name with the supervisor password also passes. With
    // no queued answer, the next check counts as cancelled.
    prompts.typeLogIn("Supervisor", "boss");
    EXPECT_TRUE(SecurityCheck());
    EXPECT_FALSE(SecurityCheck()); // cancelled

    EXPECT_EQ(loginState().userId, before.userId);
    EXPECT_EQ(loginState().accessMode, before.accessMode);
    EXPECT_EQ(loginState().supervisor, before.supervisor);
    EXPECT_EQ(loginState().privateDirectory, before.privateDirectory);
    EXPECT_EQ(directories().databaseDirectory, database);
}

// The prompts come in the order old, new, repeat. A wrong old password ends after the first prompt
// and a mismatched repeat after the third, and neither attempt changes the stored "boss".
TEST_F(Installation, TheSupervisorChangesHisPasswordAfterTypingTheOldOne) {
    securityOptions() = multiUser(1);
    prompts.typePassword("wrong");
    ChangePassword();
    EXPECT_EQ(messages.texts(), QStringList{"Wrong Password!"});
    prompts.typePassword("boss");
    prompts.typePassword("new one");
    prompts.typePassword("new on");
    ChangePassword();
    EXPECT_EQ(messages.texts().last(), "Reentered Password is different!");
    EXPECT_EQ(securityOptions().singleUserPassword, "boss");

    // A successful supervisor change shows a confirmation and then a question. Answering Yes to
    // the question leaves passwordMode at 0, the mode in which the next start asks for the
    // password.
    messages.answerNext(platform::MessageAnswer::Ok);
    messages.answerNext(platform::MessageAnswer::Yes);
    prompts.typePassword("boss");
    prompts.typePassword("new one");
    prompts.typePassword("new one");
    ChangePassword();
    // mid(4) skips the prompts of the two failed attempts before this one: one prompt for the
    // first and three for the second.
    EXPECT_EQ(
        prompts.passwordsAsked.mid(4),
        QStringList({"Enter Your Old Password:", "Enter New Password:", "Reenter New Password:"}));
    // mid(2) skips "Wrong Password!" and "Reentered Password is different!" from the earlier
    // attempts.
    EXPECT_EQ(messages.texts().mid(2),
              QStringList({"New Password accepted!", "Do you want to activate the Password "
                                                     "System next time you start the program?"}));
    const QString stored = securityOptions().singleUserPassword;
    EXPECT_TRUE(isPasswordHash(stored));
    EXPECT_TRUE(passwordMatches(stored, "new one"));
    EXPECT_EQ(securityOptions().passwordMode, 0);
}

// A user's change is written to users.lst at once without losing what is already on disk. Dora,
// added from another station after Ann logged in, is still there, which gives four accounts.
TEST_F(Installation, AUsersNewPasswordIsWrittenAtOnceBesideAnotherStationsNewAccount) {
    startWith(multiUser());
    prompts.typeLogIn("ann", "annpw");
    ASSERT_TRUE(LoginGate(SecurityFileState::Whole));
    // Another station adds an account meanwhile.
    TUserList other = storedUsers();
    other.AddUser("Dora Dunn", "dora", 0, 0, "");
    ASSERT_TRUE(other.SaveUsers(qpath(root), qpath(program)));

    prompts.typePassword("annpw");
    prompts.typePassword("fresh");
    prompts.typePassword("fresh");
    ChangePassword();
    EXPECT_EQ(messages.texts(), QStringList{"New Password accepted!"});
    const TUserList users = storedUsers();
    ASSERT_EQ(users.count(), 4);
    const QString stored = users.user(users.FindByUserID("ann")).password;
    EXPECT_TRUE(isPasswordHash(stored));
    EXPECT_TRUE(passwordMatches(stored, "fresh"));
    EXPECT_GE(users.FindByUserID("dora"), 0);
}

// Only the fields this run changed are written, over the file's current content. With no change
// the call returns false and leaves the other station's file untouched byte for byte, and a
// changed public-rights field does not undo the password written elsewhere.
TEST_F(Installation, SecurityOptionsAreWrittenOnlyWithThisRunsChanges) {
    const SecurityOptions asRead = multiUser();
    startWith(asRead);
    // The supervisor changes the password on another station meanwhile.
    SecurityOptions elsewhere = asRead;
    elsewhere.singleUserPassword = storedPassword("changed elsewhere");
    SaveSecurityOptions(qpath(program), elsewhere);
    const auto theirFile = readWholeFile(qpath(program / "options.dat"));

    // A run that changed nothing writes nothing.
    EXPECT_FALSE(SaveChangedSecurityOptions(qpath(program)));
    EXPECT_EQ(readWholeFile(qpath(program / "options.dat")), theirFile);

    // A run that changed the public rights writes them, and keeps the other's password.
    securityOptions().publicAccessRights = 2;
    EXPECT_TRUE(SaveChangedSecurityOptions(qpath(program)));
    SecurityOptions now;
    ASSERT_EQ(ReadSecurityOptions(qpath(program), now), SecurityFileState::Whole);
    EXPECT_EQ(now.publicAccessRights, 2);
    EXPECT_TRUE(passwordMatches(now.singleUserPassword, "changed elsewhere"));
}

TEST_F(Installation, AnEarlierPlainPasswordIsHashedWhenTheOptionsAreWritten) {
    SecurityOptions asRead = multiUser();
    SecurityOptions changed = asRead;
    changed.usersCount = 0;
    SaveSecurityOptions(qpath(program), asRead);
    // The function takes the options as they were read and as they are now. Writing the changed
    // usersCount also turns the plain "boss" from multiUser into a hash.
    ASSERT_TRUE(saveSecurityOptionChanges(qpath(program), asRead, changed, false));
    SecurityOptions now;
    ReadSecurityOptions(qpath(program), now);
    EXPECT_EQ(now.usersCount, 0);
    EXPECT_TRUE(isPasswordHash(now.singleUserPassword));
    EXPECT_TRUE(passwordMatches(now.singleUserPassword, "boss"));

    // A new installation gets its file although nothing changed.
    fs::remove(program / "options.dat");
    fs::remove(root / "options.dat");
    // The last argument, true, makes the function write the file for a new installation even
    // though both option sets are equal.
    EXPECT_TRUE(
        saveSecurityOptionChanges(qpath(program), SecurityOptions(), SecurityOptions(), true));
    EXPECT_TRUE(fs::exists(program / "options.dat"));
}
