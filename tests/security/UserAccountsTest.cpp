// The "User Accounts" rules over a real account list, and the two dialogs as a user sees them.
#include "UserAccounts.h"

#include "PasswordHash.h"
#include "ScriptedMessages.h"
#include "ScriptedPrompts.h"
#include "TempDir.h"
#include "UserListFixture.h"
#include "_UserDlg.h"
#include "_UserLst.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>

using namespace security;
namespace fs = std::filesystem;

namespace {

// Turns a std::filesystem path into the QString form that UserAccounts and the dialogs take.
QString qpath(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// Each test starts with two accounts on disk: Zed, number 1, with "zedpw", and Ann, number 2, with
// no password. Zed is stored first, so Ann coming first in names() shows that the names are
// sorted.
class Accounts : public ::testing::Test {
protected:
    Accounts() {
        fs::create_directories(program);
        fs::create_directories(root);
        userfile::write(root / "users.lst",
                        userfile::list({{1, "Zed Zorn", "zed", "zedpw", "data0001", 0, 0},
                                        {2, "Ann Archer", "ann", "", "data0002", 0, 1}}));
    }

    // passwordTyped follows whether a password was given, so a form built without one leaves a
    // stored password alone when it is used for an edit.
    AccountForm form(const QString& name, const QString& userId, const QString& password = {}) {
        AccountForm f;
        f.name = name;
        f.userId = userId;
        f.password = password;
        f.passwordTyped = !password.isEmpty();
        return f;
    }

    TUserList stored() const {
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

} // namespace

// add gives Bob the next number, 3, names his directory data0003 after it and creates that
// directory with BACKUP at once. The list file itself waits for save.
TEST_F(Accounts, ANewAccountGetsItsNumberDirectoriesAndAHashedPassword) {
    UserAccounts accounts(qpath(root), qpath(program));
    EXPECT_EQ(accounts.names(), QStringList({"Ann Archer", "Zed Zorn"}));
    AccountForm bob = form("Bob Brown", "bob", "bobpw");
    bob.accessRights = ReadOnly;
    ASSERT_TRUE(accounts.add(bob));
    EXPECT_EQ(accounts.names(), QStringList({"Ann Archer", "Bob Brown", "Zed Zorn"}));
    EXPECT_TRUE(fs::is_directory(root / "data0003" / "BACKUP"));
    EXPECT_TRUE(messages.shown().isEmpty());

    // Nothing reaches the file before the dialog closes.
    EXPECT_EQ(stored().count(), 2);
    // save writes every account, so Zed's plain "zedpw" is hashed on the way.
    ASSERT_TRUE(accounts.save());
    const TUserList users = stored();
    const TUserRec& added = users.user(users.FindByName("Bob Brown"));
    EXPECT_EQ(added.number, 3);
    EXPECT_EQ(added.directoryName, "data0003");
    EXPECT_EQ(added.accessRights, ReadOnly);
    EXPECT_TRUE(passwordMatches(added.password, "bobpw"));
    // Saving also hashed the earlier version's password of the first account.
    EXPECT_TRUE(isPasswordHash(users.user(0).password));
    EXPECT_TRUE(passwordMatches(users.user(0).password, "zedpw"));
}

TEST_F(Accounts, AFormIsRefusedWithAReasonTheUserCanAct) {
    UserAccounts accounts(qpath(root), qpath(program));
    struct Case {
        const char* name;
        const char* userId;
        const char* editing;
        bool refused;
    };
    // The refused cases are an empty name, a blank user ID, the reserved ID Supervisor, and a name
    // or ID another account already has, including Zed's ID while Ann is being edited. Ann's own
    // name and ID pass while she is being edited, because the account named in editing is left out
    // of the duplicate checks.
    for (const Case& c :
         {Case{"", "x", "", true}, Case{"X", " ", "", true}, Case{"Y", "Supervisor", "", true},
          Case{"Ann Archer", "x", "", true}, Case{"New", "ann", "", true},
          Case{"New", "new", "", false}, Case{"Ann Archer", "ann", "Ann Archer", false},
          Case{"Ann A.", "zed", "Ann Archer", true}})
        EXPECT_EQ(!accounts.problemWith(form(c.name, c.userId), c.editing).isEmpty(), c.refused)
            << c.name << " / " << c.userId;
}

TEST_F(Accounts, EditingKeepsThePasswordUnlessANewOneIsTyped) {
    UserAccounts accounts(qpath(root), qpath(program));
    // formFor reports that Zed has a password but does not return it. An unchanged form therefore
    // carries an empty password with passwordTyped false, and edit keeps the stored hash, while an
    // empty password typed on purpose clears it.
    const auto zed = accounts.formFor("Zed Zorn");
    ASSERT_TRUE(zed.has_value());
    EXPECT_TRUE(zed->hasPassword);
    EXPECT_TRUE(zed->password.isEmpty());

    AccountForm renamed = *zed;
    renamed.name = "Zed Zorn-Ziegler";
    renamed.status = NotActive;
    ASSERT_TRUE(accounts.edit("Zed Zorn", renamed));
    AccountForm cleared = *accounts.formFor("Ann Archer");
    cleared.password = "";
    cleared.passwordTyped = true;
    ASSERT_TRUE(accounts.edit("Ann Archer", cleared));
    ASSERT_TRUE(accounts.save());

    const TUserList users = stored();
    const TUserRec& edited = users.user(users.FindByUserID("zed"));
    EXPECT_EQ(edited.name, "Zed Zorn-Ziegler");
    EXPECT_EQ(edited.status, NotActive);
    EXPECT_TRUE(passwordMatches(edited.password, "zedpw"));
    EXPECT_EQ(users.user(users.FindByUserID("ann")).password, "");
}

TEST_F(Accounts, DeletionAsksTwiceAndNeedsYesTypedExactly) {
    UserAccounts accounts(qpath(root), qpath(program));
    fs::create_directories(root / "data0002" / "BACKUP");
    std::ofstream(root / "data0002" / "data.dbf") << "x";

    // Removal needs Yes to the question and then YES typed exactly. No, or "yes" in lower case,
    // leaves both the account and its directory with its files in place, while success deletes
    // data0002 as a whole.
    messages.answerNext(platform::MessageAnswer::No);
    EXPECT_FALSE(accounts.remove("Ann Archer"));
    messages.answerNext(platform::MessageAnswer::Yes);
    prompts.typeText("yes");
    EXPECT_FALSE(accounts.remove("Ann Archer"));
    EXPECT_EQ(accounts.names().size(), 2);
    EXPECT_TRUE(fs::exists(root / "data0002" / "data.dbf"));

    messages.answerNext(platform::MessageAnswer::Yes);
    prompts.typeText("YES");
    EXPECT_TRUE(accounts.remove("Ann Archer"));
    EXPECT_EQ(messages.texts().last(), "Delete Selected User and his Data?");
    EXPECT_EQ(prompts.textsAsked.last(), "Confirm User Deletion / Type in YES:");
    EXPECT_EQ(accounts.names(), QStringList{"Zed Zorn"});
    EXPECT_FALSE(fs::exists(root / "data0002"));
}

TEST_F(Accounts, NewSaysSoWhenEveryNumberIsTaken) {
    QList<userfile::Item> all;
    // Every number from 1 to kMaxNumber is filled except the multiples of 256, yet numberLeft is
    // false, so those multiples are not available as numbers. add refuses, and the refusal text is
    // shown twice.
    for (int n = 1; n <= TUserList::kMaxNumber; ++n)
        if (n % 256 != 0)
            all << userfile::Item{n, "u" + QByteArray::number(n), "u" + QByteArray::number(n), "",
                                  "data" + QByteArray::number(n).rightJustified(4, '0')};
    userfile::write(root / "users.lst", userfile::list(all));
    UserAccounts accounts(qpath(root), qpath(program));
    EXPECT_FALSE(accounts.numberLeft());
    EXPECT_FALSE(accounts.add(form("One More", "more")));
    EXPECT_EQ(
        messages.texts(),
        QStringList(2, "All account numbers are in use: no more user accounts can be added."));
}

TEST_F(Accounts, TheAccountDialogShowsPasswordsAsStarsAndStaysOpenForARefusedForm) {
    AccountForm existing = form("Ann Archer", "ann");
    existing.hasPassword = true;
    existing.directoryName = "data0002";
    existing.accessRights = ReadOnly;
    // The dialog takes the form and a check that returns a reason, or an empty string when the
    // form is fine. accept closes the dialog only on an empty result; otherwise it shows the
    // reason and the result stays Rejected.
    TUserDlg dialog(existing, [](const AccountForm& f) {
        return f.userId == "taken" ? QString("Another account has this user ID.") : QString();
    });
    EXPECT_EQ(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
    // An existing password is shown as an empty field of at most 10 characters and counts as typed
    // only once keys are entered.
    EXPECT_TRUE(dialog.passwordEdit()->text().isEmpty());
    EXPECT_EQ(dialog.passwordEdit()->maxLength(), 10);
    EXPECT_TRUE(dialog.directoryEdit()->isReadOnly());
    EXPECT_EQ(dialog.directoryEdit()->text(), "data0002");
    EXPECT_EQ(dialog.rightsGroup()->checkedId(), ReadOnly);
    EXPECT_EQ(dialog.statusGroup()->checkedId(), Active);

    // With the user ID empty, OK is disabled and accept leaves the dialog open.
    dialog.userIdEdit()->clear();
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    QTest::keyClicks(dialog.userIdEdit(), "taken");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(messages.texts(), QStringList{"Another account has this user ID."});

    dialog.userIdEdit()->setText("ann2");
    QTest::keyClicks(dialog.passwordEdit(), "s3cret");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const AccountForm chosen = dialog.form();
    EXPECT_EQ(chosen.userId, "ann2");
    EXPECT_TRUE(chosen.passwordTyped);
    EXPECT_EQ(chosen.password, "s3cret");

    // A new account has no directory yet, so that field is hidden, and OK stays disabled until a
    // name and an ID are entered.
    TUserDlg fresh(AccountForm{}, {});
    EXPECT_TRUE(fresh.directoryEdit()->isHidden());
    EXPECT_FALSE(fresh.okButton()->isEnabled());
}

TEST_F(Accounts, TheListDialogShowsNamesInOrderAndWritesTheListWhenClosed) {
    TUserLstDlg dialog(qpath(root), qpath(program));
    ASSERT_EQ(dialog.userList()->count(), 2);
    EXPECT_EQ(dialog.userList()->item(0)->text(), "Ann Archer");

    // New: fill the account dialog as a user would.
    QTimer::singleShot(0, [] {
        auto* account = qobject_cast<TUserDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(account, nullptr);
        QTest::keyClicks(account->nameEdit(), "Bob Brown");
        QTest::keyClicks(account->userIdEdit(), "bob");
        account->accept();
    });
    dialog.NewClick();
    EXPECT_EQ(dialog.userList()->currentItem()->text(), "Bob Brown");
    // Close writes the list, so Bob reaches users.lst only at this point.
    dialog.closeButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_GE(stored().FindByName("Bob Brown"), 0);
}
