/*
 * Drives the security option pages and the SecuritySettings behind them, then checks what confirm
 * writes back into the security and general options and which questions it asks on the way.
 * SecurityPages builds its pages from a SecurityOptions and exposes its button groups, so the
 * tests click as a user would and read the outcome through settings(). Questions are answered in
 * order from the answers queued on a ScriptedMessages.
 */
#include "SecuritySettings.h"

#include "ScriptedMessages.h"
#include "SecurityPages.h"
#include "TempDir.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace security;

TEST(SecuritySettings, AOneUserSystemShowsReadAndWriteRightsAndSeveralUsersTheAccountsOwn) {
    SecurityOptions options;
    options.usersCount = 1;
    options.publicAccessRights = 2;
    SecurityPages pages(options);
    std::unique_ptr<QWidget> securityPage(pages.createSecurityPage());
    std::unique_ptr<QWidget> usersPage(pages.createUsersPage());
    EXPECT_TRUE(pages.userAccountsButton()->isEnabled());
    EXPECT_EQ(pages.rightsGroup()->checkedId(), 2);

    // Button 0 chooses one user: it disables the accounts button and the rights box, and fixes the
    // rights at 1, which settings() reports as well.
    pages.usersGroup()->button(0)->click();
    EXPECT_FALSE(pages.userAccountsButton()->isEnabled());
    EXPECT_FALSE(pages.rightsGroup()->button(0)->parentWidget()->isEnabled());
    EXPECT_EQ(pages.rightsGroup()->checkedId(), 1);
    EXPECT_EQ(pages.settings().publicAccessRights(), 1);

    // Back to several users: the accounts' own rights count, not the one-user placeholder.
    pages.usersGroup()->button(1)->click();
    EXPECT_TRUE(pages.userAccountsButton()->isEnabled());
    // The earlier 2 is not restored when going back; the group shows 0 until the user picks again.
    EXPECT_EQ(pages.rightsGroup()->checkedId(), 0);
    pages.rightsGroup()->button(3)->click();
    EXPECT_EQ(pages.settings().publicAccessRights(), 3);
}

TEST(SecuritySettings, ConfirmingAsksAboutPasswordsAndANewDataRoot) {
    TempDir newRoot;
    const QString newRootPath = QString::fromStdString(newRoot.path().string());
    struct Case {
        const char* label;
        int oldUsers;
        int newUsers;
        int passwordMode;
        QString root;
        QList<platform::MessageAnswer> answers;
        int expectedMode;
        QString expectedRoot;
        int expectedInitialFile;
        int messageCount;
    };
    using A = platform::MessageAnswer;
    // Each row gives the old and new users count, the starting passwordMode, the chosen root, the
    // queued answers, then the expected mode, root, initialDataFile and message count. Moving to
    // several users asks about passwords only when they are off (mode 1), and Yes turns them on
    // (mode 0). A new root that is a directory asks once; Yes adopts it, sets initialDataFile to 0
    // and shows a second message. A path that is not a directory shows one message and keeps /old.
    for (const Case& c : {
             Case{"to multi-user, protect: yes", 0, 1, 1, "/old", {A::Yes}, 0, "/old", 1, 1},
             Case{"to multi-user, protect: no", 0, 1, 1, "/old", {A::No}, 1, "/old", 1, 1},
             Case{"to multi-user with passwords on", 0, 1, 0, "/old", {}, 0, "/old", 1, 0},
             Case{"multi-user before already", 1, 1, 1, "/old", {}, 1, "/old", 1, 0},
             Case{"new root: no", 0, 0, 1, newRootPath, {A::No}, 1, "/old", 1, 1},
             Case{"new root: yes", 0, 0, 1, newRootPath, {A::Yes}, 1, newRootPath, 0, 2},
             Case{"a root that is no directory",
                  0,
                  0,
                  1,
                  newRootPath + "/missing",
                  {},
                  1,
                  "/old",
                  1,
                  1},
         }) {
        ScriptedMessages messages;
        for (A answer : c.answers)
            messages.answerNext(answer);
        SecurityOptions security;
        security.usersCount = static_cast<std::int16_t>(c.oldUsers);
        security.passwordMode = static_cast<std::int16_t>(c.passwordMode);
        security.dataRootDirectory = "/old";
        GeneralOptions general;
        // Choices are held in SecuritySettings until confirm copies them into both option sets.
        SecuritySettings settings(security);
        settings.chooseUsersCount(c.newUsers);
        settings.chooseDataRootDirectory(c.root);
        settings.confirm(security, general);
        EXPECT_EQ(security.usersCount, c.newUsers) << c.label;
        EXPECT_EQ(security.passwordMode, c.expectedMode) << c.label;
        EXPECT_EQ(security.dataRootDirectory, c.expectedRoot) << c.label;
        EXPECT_EQ(general.initialDataFile, c.expectedInitialFile) << c.label;
        EXPECT_EQ(messages.shown().size(), c.messageCount) << c.label;
    }
}

// A logged-in non-supervisor is refused by mayOpen and by runSecurityOptions, and the refusal text
// appears twice. A default LoginState counts as supervisor.
TEST(SecuritySettings, OnlyTheSupervisorReachesThePages) {
    ScriptedMessages messages;
    loginState().supervisor = false;
    EXPECT_FALSE(SecurityPages::mayOpen());
    runSecurityOptions(nullptr);
    EXPECT_EQ(
        messages.texts(),
        QStringList(2, "You have to be logged in as Supervisor to access this options page!"));
    loginState() = LoginState();
    EXPECT_TRUE(SecurityPages::mayOpen());
}
