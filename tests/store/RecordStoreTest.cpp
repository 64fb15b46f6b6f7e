/*
 * Exercises RecordStore against real dBASE-style tables in the fixture's data directory. Each test
 * opens a store through the fixture, adds records through a record cursor, then checks the files
 * on disk, the master table's counter and the messages the fixture recorded. The cases cover
 * first-time creation, record numbering, recovery from a damaged or missing memo, index or master
 * file, refusal to touch a table another cursor holds exclusively, and numbering shared with
 * forked processes and an outside loading tool. They also cover making room for a new sort tag.
 * Answers to questions are queued in m_messages before the call that asks them.
 */
#include "StoreFixture.h"
#include "TemplateLayout.h"
#include "dbase/TableOps.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace store;
namespace fs = std::filesystem;
using dbase::Cursor;
using dbase::OpenMode;

namespace {

// Expected warning for a table that could not be opened; the tests compare it exactly, so it must
// match the store's wording, including the upper-case name of the first bad file.
const QString kNewDatabaseWarning =
    "Could not Open the database! A new database will be created. The original file (if "
    "existed) was renamed to BAD$$$.DBF.";

// Overwrites the first 64 bytes of an existing file in place with one repeated byte so its header
// can no longer be read; opening for both input and output does not truncate, so the file keeps
// its length, and a missing file makes the writes fail without creating anything.
void damage(const fs::path& file) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(0);
    const std::string junk(64, '\x7F');
    f.write(junk.data(), junk.size());
}

} // namespace

TEST_F(StoreFixture, FirstOpenCreatesTheDatabaseWithMasterAndCopyTables) {
    auto store = openStore();
    ASSERT_TRUE(m_opened);
    EXPECT_EQ(m_messages.texts(), QStringList{kNewDatabaseWarning});
    EXPECT_TRUE(dbase::tableExists(data(), "data.dbf"));
    EXPECT_EQ(RecordStore::RecordCount(store->copy()), 1u);
    EXPECT_TRUE(store->copy().tags().empty());
    ASSERT_TRUE(store->master().findKey({"data.dbf"}));
    EXPECT_EQ(store->master().text(kMasterName), "data.dbf");
    // The counter starts at 1, so the first record added gets number 2, as the next test shows.
    EXPECT_EQ(store->master().number(kMasterCounter), 1);
    EXPECT_EQ(RecordStore::RecordCount(store->browse()), 0u);
    EXPECT_EQ(store->browse().activeTag(), "IDX0");

    // A second run opens what the first made, without a word.
    store.reset();
    store = openStore();
    EXPECT_TRUE(m_opened);
    // Only the warning from the first open is in the list, so the second open added no message.
    EXPECT_EQ(m_messages.shown().size(), 1);
}

TEST_F(StoreFixture, NewRecordsAreNumberedFromTwoAndTheCounterFollows) {
    auto store = openStore();
    auto card = openCard(*store);
    addRecord(*store, *card, "Anvil");
    addRecord(*store, *card, "Bellows");
    EXPECT_EQ(numbersIn(data(), "data.dbf"), (std::set<long>{2, 3}));
    ASSERT_TRUE(store->master().findKey({"data.dbf"}));
    // The counter holds the last number handed out: after records 2 and 3 it reads 3.
    EXPECT_EQ(store->master().number(kMasterCounter), 3);

    // A blank record that is abandoned uses no number.
    card->append();
    // Cancelling the appended blank must not advance the counter, so Chisel gets 4 rather than 5.
    card->cancel();
    addRecord(*store, *card, "Chisel");
    EXPECT_EQ(numbersIn(data(), "data.dbf"), (std::set<long>{2, 3, 4}));
}

TEST_F(StoreFixture, GoToRecordPastTheEndLeavesTheCursorAtTheEnd) {
    auto store = openStore();
    auto card = openCard(*store);
    for (const char* name : {"a", "b", "c"})
        addRecord(*store, *card, name);
    Cursor& browse = store->browse();
    // GoToRecord counts positions from zero in browse order: position 1 of a, b, c is b.
    ASSERT_TRUE(RecordStore::GoToRecord(browse, 1));
    EXPECT_EQ(browse.text(kFirstUserColumn), "b");
    // A position beyond the last of the three records still returns true and leaves the cursor at
    // the end.
    ASSERT_TRUE(RecordStore::GoToRecord(browse, 7));
    EXPECT_TRUE(browse.atEnd());
    Cursor closed(data(), "data.dbf");
    // A cursor that was never opened makes GoToRecord return false, even for position 0.
    EXPECT_FALSE(RecordStore::GoToRecord(closed, 0));
}

TEST_F(StoreFixture, MissingMemoFileKeepsTheOldTableUnderAFreeBadName) {
    { openStore(); }
    // Without its memo file the table cannot be opened, so the store moves it to a bad name and
    // creates a fresh one; the warning count is two because the first open also gave it.
    fs::remove(data() / "data.dbt");
    { openStore(); }
    ASSERT_TRUE(m_opened);
    EXPECT_TRUE(dbase::tableExists(data(), "bad$$$.dbf"));
    EXPECT_EQ(m_messages.texts().count(kNewDatabaseWarning), 2);

    // A second failure must pick bad$$$1 instead of overwriting bad$$$.dbf, after which
    // freeBadName reports bad$$$2 as the next unused name.
    fs::remove(data() / "data.dbt");
    { openStore(); }
    // The earlier damaged table is not overwritten.
    EXPECT_TRUE(dbase::tableExists(data(), "bad$$$.dbf"));
    EXPECT_TRUE(dbase::tableExists(data(), "bad$$$1.dbf"));
    EXPECT_EQ(freeBadName(data()), "bad$$$2");
    // The warning names the file the damaged table went to.
    EXPECT_EQ(m_messages.texts().last(),
              "Could not Open the database! A new database will be created. The original file (if "
              "existed) was renamed to BAD$$$1.DBF.");
}

TEST_F(StoreFixture, DamagedOrMissingIndexIsRebuiltSilently) {
    {
        auto store = openStore();
        auto card = openCard(*store);
        for (const char* name : {"a", "b"})
            addRecord(*store, *card, name);
    }
    // The count is taken after the records are added, so the loop can check that neither rebuild
    // shows a message.
    const int before = static_cast<int>(m_messages.shown().size());
    // The first pass corrupts the index file in place and the second removes it; both must leave
    // two records and two tags.
    for (bool remove : {false, true}) {
        if (remove)
            fs::remove(data() / "data.mdx");
        else
            damage(data() / "data.mdx");
        auto store = openStore();
        ASSERT_TRUE(m_opened);
        EXPECT_EQ(m_messages.shown().size(), before);
        EXPECT_EQ(RecordStore::RecordCount(store->browse()), 2u);
        EXPECT_EQ(store->browse().tags().size(), 2u);
    }
}

TEST_F(StoreFixture, ATableHeldByAnotherStationIsNeverRepairedOrReplaced) {
    { openStore(); }
    Cursor other(data(), "data.dbf");
    // Holding the table exclusively makes the store's open fail, and answering No to the retry
    // question ends the attempt.
    other.open(OpenMode::Exclusive);
    m_messages.answerNext(platform::MessageAnswer::No);
    auto store = openStore();
    EXPECT_FALSE(m_opened);
    // The two messages are the first-open warning and the retry question; no bad$$$ copy appears,
    // so a table locked elsewhere is not treated as damaged.
    ASSERT_EQ(m_messages.shown().size(), 2);
    EXPECT_EQ(m_messages.texts().last(), "Cannot open the file: data.dbf\rRetry?");
    EXPECT_FALSE(dbase::tableExists(data(), "bad$$$.dbf"));
}

TEST_F(StoreFixture, DamagedMasterIsKeptAsideAndNumberingContinues) {
    {
        auto store = openStore();
        auto card = openCard(*store);
        for (const char* name : {"a", "b", "c"})
            addRecord(*store, *card, name);
    }
    // Only the master is damaged, not the data table; after records 2, 3 and 4 the next record
    // still gets 5 once the master has been set aside.
    damage(data() / "master.dbf");
    m_messages.answerNext(platform::MessageAnswer::No); // "Retry?" for the damaged master
    auto store = openStore();
    ASSERT_TRUE(m_opened);
    EXPECT_TRUE(dbase::tableExists(data(), "bad$$$.dbf"));
    auto card = openCard(*store);
    addRecord(*store, *card, "d");
    EXPECT_EQ(numbersIn(data(), "data.dbf"), (std::set<long>{2, 3, 4, 5}));
}

TEST_F(StoreFixture, TwoProcessesAddingAtOnceNeverShareARecordNumber) {
    { openStore(); }
    constexpr int kEach = 150;
    pid_t children[2];
    for (pid_t& child : children) {
        // Each child builds its own RecordStore after fork and leaves with _exit, skipping the
        // test framework's exit handling; status 3 marks a failed open and 4 an exception.
        child = fork();
        if (child == 0) {
            int status = 0;
            try {
                RecordStore store(program());
                store.CreateCursors(data(), "data.dbf");
                if (!store.OpenDatabase())
                    _exit(3);
                auto card = store.createRecordCursor();
                store.attachHooks(*card);
                card->open(OpenMode::Shared);
                for (int i = 0; i < kEach; ++i) {
                    card->append();
                    card->setText(kFirstUserColumn, "item");
                    card->post();
                }
            } catch (...) {
                status = 4;
            }
            _exit(status);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        // WIFEXITED must hold, so a child killed by a signal fails the test; the parent then
        // expects 300 distinct numbers from 2 to 301, none shared and none skipped.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    const auto numbers = numbersIn(data(), "data.dbf");
    EXPECT_EQ(numbers.size(), 2u * kEach);
    EXPECT_EQ(*numbers.begin(), 2);
    EXPECT_EQ(*numbers.rbegin(), 2 * kEach + 1);
}

TEST_F(StoreFixture, AFullIndexGivesUpItsOldestSortTagForANewOrder) {
    auto store = openStore();
    auto card = openCard(*store);
    for (const char* name : {"pliers", "Anvil", "mallet"})
        addRecord(*store, *card, name);
    // Both store cursors are closed so the exclusive open below can succeed.
    card->close();
    store->browse().close();
    {
        Cursor table(data(), "data.dbf");
        table.open(OpenMode::Exclusive);
        // Adds IDX2 to IDX46, with key prefixes of 2 to 46 characters, bringing the index to the
        // 47 tags the test treats as full.
        for (int n = 2; n < 47; ++n)
            table.addTag("IDX" + std::to_string(n),
                         "UPPER(SUBSTR(ITEMNAME, 1, " + std::to_string(n) + "))", false);
        ASSERT_EQ(table.tags().size(), 47u);
    }
    store->sortOrder().order = {kFirstUserColumn, 0, 0, 0};
    // With the index full, ApplySortOrder drops the oldest sort tag, IDX2, and names the new tag
    // IDX47; IDX0 and IDX1 stay.
    ASSERT_TRUE(store->ApplySortOrder());
    // IDX2 made room, and "IDX46" is taken, so the new tag gets the next free number.
    std::vector<std::string> names;
    for (const auto& tag : store->browse().tags())
        names.push_back(tag.name);
    EXPECT_EQ(names.size(), 47u);
    EXPECT_EQ(std::count(names.begin(), names.end(), "IDX2"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "IDX0"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "IDX1"), 1);
    EXPECT_EQ(store->browse().activeTag(), "IDX47");
    std::vector<std::string> order;
    for (store->browse().first(); !store->browse().atEnd(); store->browse().next())
        order.push_back(store->browse().text(kFirstUserColumn));
    // The new order ignores case, so Anvil sorts before mallet and pliers.
    EXPECT_EQ(order, (std::vector<std::string>{"Anvil", "mallet", "pliers"}));
}

TEST_F(StoreFixture, WithoutExclusiveUseAMissingTagFailsAndTheOldOrderStays) {
    auto store = openStore();
    Cursor otherStation(data(), "data.dbf");
    // A shared open by another cursor stands for a second station and blocks the exclusive use
    // that creating a tag needs.
    otherStation.open(OpenMode::Shared);
    // Saving first lets the failed apply fall back to the prior order, which here is the zero
    // state.
    store->sortOrder().SaveSortOrder();
    store->sortOrder().order = {kFirstUserColumn, 1, 0, 0};
    EXPECT_FALSE(store->ApplySortOrder());
    EXPECT_EQ(m_messages.texts().last(),
              "Unable to create Index!\rDatabase may be used by someone else - this function "
              "requires Exclusive Database Use.");
    EXPECT_EQ(store->browse().activeTag(), "IDX0");
    EXPECT_EQ(store->sortOrder().order, SortColumns{});
    // An order whose tag exists still works while the other station stays.
    store->sortOrder().order = {};
    EXPECT_TRUE(store->ApplySortOrder());
}

namespace {

// Runs the table tool as a user would from a shell: `dbftool load TABLE FILE.csv`.
void loadWithTool(const fs::path& table, const std::string& csv) {
    // The CSV is written beside the table, and the tool path comes from the DBFTOOL macro; both
    // paths are wrapped in single quotes for the shell.
    const fs::path file = table.parent_path() / "rows.csv";
    {
        std::ofstream out(file, std::ios::binary);
        out << csv;
    }
    const std::string command =
        std::string(DBFTOOL) + " load '" + table.string() + "' '" + file.string() + "' >/dev/null";
    // A non-zero shell status records a fatal failure and returns from this helper only; the
    // calling test keeps running.
    ASSERT_EQ(std::system(command.c_str()), 0);
}

} // namespace

TEST_F(StoreFixture, RecordsLoadedByAnotherProgramNeverShareANumberWithNewOnes) {
    { openStore(); }
    // The tool loads records 2 and 3 while the master counter still reads 1, and reopening raises
    // the counter to 3, so the next new record is 4.
    loadWithTool(data() / "data.dbf", "RECNO,ITEMNAME\n2,Loaded\n3,Loaded too\n");
    auto store = openStore();
    ASSERT_TRUE(store->master().findKey({"data.dbf"}));
    EXPECT_EQ(store->master().number(kMasterCounter), 3);
    auto card = openCard(*store);
    addRecord(*store, *card, "New");
    EXPECT_EQ(numbersIn(data(), "data.dbf"), (std::set<long>{2, 3, 4}));

    // Loaded while the program runs: the next number is checked against them too.
    loadWithTool(data() / "data.dbf", "RECNO,ITEMNAME\n5,Late\n6,Later\n");
    // Records 5 and 6 arrived after the store opened, yet Newer gets 7, so the number is checked
    // against the table on each add, not only at open.
    addRecord(*store, *card, "Newer");
    EXPECT_EQ(numbersIn(data(), "data.dbf"), (std::set<long>{2, 3, 4, 5, 6, 7}));
}
