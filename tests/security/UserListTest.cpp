/*
 * Checks the user list against files built byte by byte with the userfile helpers, so what
 * LoadUsers reads and SaveUsers writes is mostly judged by raw bytes. File tests run in a fresh
 * TempDir with a root and a program subdirectory, and pass both paths to LoadUsers and SaveUsers.
 * Stored passwords are checked with passwordMatches and isPasswordHash instead of against fixed
 * bytes. freeNumber and merge are static and are tested on records in memory, without any file.
 */
#include "UserList.h"

#include "PasswordHash.h"
#include "Scrambler.h"
#include "TempDir.h"
#include "UserListFixture.h"

#include <gtest/gtest.h>

using namespace security;
namespace fs = std::filesystem;

namespace {

QString qpath(const fs::path& path) {
    return QString::fromStdString(path.string());
}

class UserListFile : public ::testing::Test {
protected:
    // userfile::write opens the file with QFile, which does not create missing directories, so
    // both must exist before a test writes into root or program.
    UserListFile() {
        fs::create_directories(root);
        fs::create_directories(program);
    }

    // Each call makes a new list from what is on disk at that moment. The result of LoadUsers is
    // dropped here, so tests that check success or a partial load call LoadUsers themselves.
    TUserList load() {
        TUserList users;
        users.LoadUsers(qpath(root), qpath(program));
        return users;
    }

    TempDir base;
    // root and program are built from base, which works only because base is declared first and
    // members are initialised in declaration order.
    fs::path root = base / "root";
    fs::path program = base / "program";
};

// Only the number is set on each record, and the cast keeps the low 16 bits of each int.
QList<TUserRec> numberedList(const QList<int>& numbers) {
    QList<TUserRec> users;
    for (int n : numbers) {
        TUserRec user;
        user.number = static_cast<std::uint16_t>(n);
        users << user;
    }
    return users;
}

// The numbers 1, 2 and 7 leave a gap, and one name holds a byte above 0x7F, so loading must
// convert the name's encoding and keep the file order. The second account's status byte 1 is read
// back as NotActive, and the third account's rights byte 2 as NoAccess.
const QList<userfile::Item> kAccounts = {
    {1, "Ann Archer", "ann", "", "data0001", 0, 0},
    {2, "Zo\xEB Zeller", "zoe", "", "data0002", 1, 1}, // Windows-1252 for "Zoë"
    {7, "Carl Cole", "carl", "", "DATA0007", 0, 2},
};

} // namespace

// user(i) follows the order of the file, so user(1) is the account numbered 2. SaveUsers must
// write all three accounts whether the file on disk is gone or damaged, giving back exactly the
// bytes the fixture built.
TEST_F(UserListFile, ReadsTheAccountsAndWritesThemBackByteForByte) {
    const QByteArray original = userfile::list(kAccounts);
    userfile::write(root / "users.lst", original);
    TUserList users = load();
    ASSERT_EQ(users.count(), 3);
    EXPECT_EQ(users.user(1).number, 2);
    EXPECT_EQ(users.user(1).name, QString::fromUtf8("Zoë Zeller"));
    EXPECT_EQ(users.user(1).userId, "zoe");
    EXPECT_EQ(users.user(1).status, NotActive);
    EXPECT_EQ(users.user(2).directoryName, "DATA0007");
    EXPECT_EQ(users.user(2).accessRights, NoAccess);

    // A file gone or damaged when the list is written loses none of the accounts.
    fs::remove(root / "users.lst");
    ASSERT_TRUE(users.SaveUsers(qpath(root), qpath(program)));
    // Comparing hex with spaces makes a failure print the differing bytes in readable form.
    EXPECT_EQ(userfile::read(root / "users.lst").toHex(' '), original.toHex(' '));
    // Nine bytes are the list tag, the two number bytes, the name's length byte and five bytes of
    // "Ann Archer", so the file now ends inside the first account.
    userfile::write(root / "users.lst", original.left(9));
    ASSERT_TRUE(users.SaveUsers(qpath(root), qpath(program)));
    EXPECT_EQ(userfile::read(root / "users.lst").toHex(' '), original.toHex(' '));
}

// Passwords written as plain scrambled text are readable after loading. Saving must replace each
// non-empty one with a hash and leave every other byte unchanged.
TEST_F(UserListFile, HashesAnEarlierVersionsPasswordsWhenWrittenAndLeavesEveryOtherByte) {
    QList<userfile::Item> accounts = kAccounts;
    accounts[0].password = "alpha";
    accounts[2].password = "gamma1234";
    userfile::write(root / "users.lst", userfile::list(accounts));
    TUserList users = load();
    // Right after loading, before any save, the plain password already passes passwordMatches.
    EXPECT_TRUE(passwordMatches(users.user(0).password, "alpha"));
    ASSERT_TRUE(users.SaveUsers(qpath(root), qpath(program)));

    // Read back with the list itself, then rebuild the file by hand with the hashes it
    // holds in the password slots: everything else must be as it was.
    const TUserList written = load();
    ASSERT_EQ(written.count(), 3);
    for (int i : {0, 2}) {
        const QString hash = written.user(i).password;
        EXPECT_TRUE(isPasswordHash(hash)) << hash.toStdString();
        EXPECT_TRUE(passwordMatches(hash, accounts[i].password));
        // The hash goes back into the expected item as its Latin-1 bytes, so userfile::list
        // scrambles it like any other string and the rebuilt file can be compared byte for byte.
        accounts[i].password = hash.toLatin1();
    }
    // The empty password of the middle account is not hashed.
    EXPECT_EQ(written.user(1).password, "");
    EXPECT_EQ(userfile::read(root / "users.lst").toHex(' '), userfile::list(accounts).toHex(' '));
}

// With no users.lst in root, the upper-case USERS.LST in program is read, but SaveUsers writes to
// root under the lower-case name. With neither file present, the list loads empty.
TEST_F(UserListFile, IsReadFromTheProgramDirectoryWhileTheRootHasNoneAndWrittenToTheRoot) {
    userfile::write(program / "USERS.LST", userfile::list(kAccounts));
    TUserList users = load();
    ASSERT_EQ(users.count(), 3);
    ASSERT_TRUE(users.SaveUsers(qpath(root), qpath(program)));
    EXPECT_EQ(userfile::read(root / "users.lst"), userfile::list(kAccounts));

    fs::remove(program / "USERS.LST");
    fs::remove(root / "users.lst");
    EXPECT_EQ(load().count(), 0);
}

// Number 512 is written low byte first, so its item starts with a zero byte, the same byte that
// ends the list. The reader must still take it as an account.
TEST_F(UserListFile, ReadsAccountsWhoseNumberBeginsWithAZeroByteAndKeepsThoseBeforeDamage) {
    QList<userfile::Item> accounts = kAccounts;
    accounts.insert(1, {512, "Bea Bauer", "bea", "", "data0512", 0, 0});
    const QByteArray file = userfile::list(accounts);
    userfile::write(root / "users.lst", file);
    TUserList users;
    EXPECT_TRUE(users.LoadUsers(qpath(root), qpath(program)));
    ASSERT_EQ(users.count(), 4);
    EXPECT_EQ(users.user(1).number, 512);
    EXPECT_EQ(users.user(3).userId, "carl");

    // Cut inside the third account: the two before it stay.
    const qsizetype cut =
        1 + userfile::item(accounts[0]).size() + userfile::item(accounts[1]).size() + 5;
    // The cut lies five bytes into the third account: its two number bytes, the name's length byte
    // and two name bytes. LoadUsers then reports failure but keeps Ann and Bea.
    userfile::write(root / "users.lst", file.left(cut));
    EXPECT_FALSE(users.LoadUsers(qpath(root), qpath(program)));
    ASSERT_EQ(users.count(), 2);
    EXPECT_EQ(users.user(1).userId, "bea");
}

// Traced cases: no users gives 1, and {1, 3} gives the gap 2. With 1 to 255 all taken, 256 is
// skipped because its low byte is zero, so the result is 257. When every number up to kMaxNumber
// except the multiples of 256 is taken, nothing is left and the result is nullopt.
TEST(UserNumbers, TakeTheLowestFreeNumberButNeverOneWithALowZeroByte) {
    QList<int> upTo255;
    for (int n = 1; n <= 255; ++n)
        upTo255 << n;
    EXPECT_EQ(TUserList::freeNumber({}), 1);
    EXPECT_EQ(TUserList::freeNumber(numberedList({1, 3})), 2);
    EXPECT_EQ(TUserList::freeNumber(numberedList(upTo255)), 257);

    QList<int> all;
    for (int n = 1; n <= TUserList::kMaxNumber; ++n)
        if (n % 256 != 0)
            all << n;
    EXPECT_EQ(TUserList::freeNumber(numberedList(all)), std::nullopt);
}

// Deleting B frees number 2, and adding B again takes that number and the directory name data0002.
// A second add under the same name is refused even with another user id. The plain password given
// to AddUser is stored as a hash.
TEST_F(UserListFile, ANewAccountAfterADeletionTakesTheFreedNumberAndItsDirectoryName) {
    userfile::write(root / "users.lst", userfile::list({{1, "A", "a", "", "data0001"},
                                                        {2, "B", "b", "", "data0002"},
                                                        {3, "C", "c", "", "data0003"}}));
    TUserList users = load();
    users.DeleteUser(users.FindByName("B"));
    EXPECT_EQ(users.AddUser("B", "b", ReadOnly, Active, "pw"), TUserList::AddResult::Added);
    EXPECT_EQ(users.AddUser("B", "b2", ReadOnly, Active, ""), TUserList::AddResult::DuplicateName);
    const TUserRec& added = users.user(users.FindByName("B"));
    EXPECT_EQ(added.number, 2);
    EXPECT_EQ(added.directoryName, "data0002");
    EXPECT_EQ(added.accessRights, ReadOnly);
    EXPECT_TRUE(isPasswordHash(added.password));
    EXPECT_TRUE(passwordMatches(added.password, "pw"));
}

// merge compares base with this station's list (mine) and with the other station's list (theirs).
// Where both sides added an account numbered 3, theirs keeps it, and mine's Dora moves to 4 with
// directory data0004; this move is reported in renumbered. A deletion on either side wins over an
// edit on the other, and an account added there on a number freed here is kept.
TEST(UserListMerge, KeepsTheOtherStationsChangesBesideThisOnes) {
    const TUserRec ann{1, "Ann", "ann", "", "data0001"};
    const TUserRec bob{2, "Bob", "bob", "", "data0002"};
    TUserRec annEdited = ann;
    annEdited.accessRights = ReadOnly;
    TUserRec bobEdited = bob;
    bobEdited.status = NotActive;
    const TUserRec carl{3, "Carl", "carl", "", "data0003"};
    const TUserRec dora{3, "Dora", "dora", "", "data0003"};
    const TUserRec eve{2, "Eve", "eve", "", "data0002"};
    TUserRec doraMoved = dora;
    doraMoved.number = 4;
    doraMoved.directoryName = "data0004";

    struct Case {
        const char* label;
        QList<TUserRec> mine;
        QList<TUserRec> theirs;
        QList<TUserRec> expected;
        QList<std::uint16_t> renumbered;
    };
    const QList<TUserRec> base{ann, bob};
    for (const Case& c : {
             Case{"no change anywhere", base, base, base, {}},
             Case{"both added one: the later takes the next number",
                  {ann, bob, dora},
                  {ann, bob, carl},
                  {ann, bob, carl, doraMoved},
                  {4}},
             Case{"edited here, deleted there: stays deleted", {annEdited, bob}, {bob}, {bob}, {}},
             Case{"deleted here, edited there", {ann}, {ann, bobEdited}, {ann}, {}},
             Case{"edited on each side, different accounts",
                  {annEdited, bob},
                  {ann, bobEdited},
                  {annEdited, bobEdited},
                  {}},
             Case{"deleted here, number reused there for a new account",
                  {ann},
                  {ann, eve},
                  {ann, eve},
                  {}},
         }) {
        // merged.users is compared as an ordered list, so the moved account must come after the
        // others.
        const TUserList::Merged merged = TUserList::merge(base, c.mine, c.theirs);
        EXPECT_EQ(merged.users, c.expected) << c.label;
        EXPECT_EQ(merged.report.renumbered, c.renumbered) << c.label;
    }
}

// Both lists load the same one-account file and each adds an account without seeing the other. The
// first save stores Bob as 2. The second save merges with the file, moves Cid to 3 with directory
// data0003, and reports 3 in report.renumbered.
TEST_F(UserListFile, TwoStationsAddingAtOnceBothKeepTheirAccounts) {
    userfile::write(root / "users.lst", userfile::list({{1, "Ann", "ann", "", "data0001"}}));
    TUserList first = load();
    TUserList second = load();
    first.AddUser("Bob", "bob", ReadAndWrite, Active, "");
    second.AddUser("Cid", "cid", ReadOnly, Active, "");
    ASSERT_TRUE(first.SaveUsers(qpath(root), qpath(program)));
    TUserList::SaveReport report;
    ASSERT_TRUE(second.SaveUsers(qpath(root), qpath(program), &report));
    EXPECT_EQ(report.renumbered, QList<std::uint16_t>{3});

    const TUserList stored = load();
    ASSERT_EQ(stored.count(), 3);
    EXPECT_EQ(stored.user(stored.FindByName("Bob")).number, 2);
    EXPECT_EQ(stored.user(stored.FindByName("Cid")).number, 3);
    EXPECT_EQ(stored.user(stored.FindByName("Cid")).directoryName, "data0003");
}
