/*
 * Checks that checkTable reports damage to a table, its memo file or its index as exact messages
 * naming the record and column. Each case starts from the same three-record items.dbf, patches
 * bytes at offsets worked out from the field layout, and compares the whole problem list. Two more
 * tests show that editing a shared memo ends the sharing, and that a unique tag counts as complete
 * when each key has an entry.
 */
#include "dbase/TableCheck.h"

#include "TableTestSupport.h"
#include "TempDir.h"
#include "dbase/DbError.h"
#include "dbase/MdxIndex.h"

#include <functional>
#include <gtest/gtest.h>

using namespace dbase;
using namespace tabletest;

namespace {

// Offsets in the fixture: NAME C10, QTY N8.2, BORN D, NOTES M; records start at
// 32 + 4 * 32 + 1 = 161 and are 1 + 10 + 8 + 8 + 10 = 37 bytes long.
constexpr std::size_t kFirstRecord = 161;
constexpr std::size_t kRecordLength = 37;
// Offsets within a record count the one-byte deleted flag: QTY lies at 1 + 10 = 11, BORN at 11 + 8
// = 19 and NOTES at 19 + 8 = 27.
constexpr std::size_t kQty = 11;
constexpr std::size_t kBorn = 19;
constexpr std::size_t kNotes = 27;

// Record numbers start at 1, so recordAt(1) is 161 and recordAt(2) is 161 + 37 = 198.
std::size_t recordAt(std::uint32_t record) {
    return kFirstRecord + (record - 1) * kRecordLength;
}

class TableCheckTest : public ::testing::Test {
protected:
    // Each record gets QTY 1.5, the leap-day date 20240229 and a 600-byte memo of its name's first
    // letter.
    void SetUp() override {
        createTable(dir.path(), "items.dbf",
                    {column("NAME", ColumnKind::Character, 10),
                     column("QTY", ColumnKind::Numeric, 8, 2), column("BORN", ColumnKind::Date, 8),
                     column("NOTES", ColumnKind::Memo, 10)},
                    true);
        Cursor cursor(dir.path(), "items.dbf");
        cursor.open(OpenMode::Exclusive);
        cursor.addTag("BYNAME", "UPPER(NAME)", false);
        for (const char* name : {"one", "two", "three"}) {
            cursor.append();
            cursor.setText(0, name);
            cursor.setNumber(1, 1.5);
            cursor.setDate(2, "20240229");
            cursor.setText(3, std::string(600, name[0]));
            cursor.post();
        }
    }

    // Runs a fresh check on each call, so it sees the files as they are at that moment.
    std::vector<std::string> problems() { return checkTable(dir.path(), "items.dbf").problems; }
    std::filesystem::path dbf() const { return dir / "items.dbf"; }

    TempDir dir;
};

// What a cursor would refuse, check reports, each problem naming its record and column.
TEST_F(TableCheckTest, ReportsEverythingACursorWouldRefuse) {
    struct Case {
        const char* what;
        const char* file;
        std::size_t offset;
        std::string bytes;
        std::vector<std::string> problems;
    };
    // Each patch is exactly as wide as the field it overwrites, 8 bytes for QTY and BORN and 10
    // for NOTES, so neighbouring fields stay intact; 20230229 fails because 2023 has no 29
    // February.
    const std::vector<Case> cases = {
        {"number that does not read",
         "items.dbf",
         recordAt(2) + kQty,
         "  1x.50 ",
         {"Record 2, column QTY: holds no number: \"1x.50\""}},
        {"impossible date",
         "items.dbf",
         recordAt(1) + kBorn,
         "20230229",
         {"Record 1, column BORN: holds no valid date: \"20230229\""}},
        {"deleted flag",
         "items.dbf",
         recordAt(3),
         "#",
         {"record 3: the deleted flag is neither blank nor \"*\"",
          "tag BYNAME: entry for record 3, which is not a live record"}},
        // The memos of records 1, 2 and 3 lie at blocks 1, 3 and 5, two blocks each.
        {"memo pointer that is no number",
         "items.dbf",
         recordAt(1) + kNotes,
         "      1x  ",
         {"Record 1, column NOTES: the memo field of items.dbf holds no block number"}},
        {"two records on one memo",
         "items.dbf",
         recordAt(3) + kNotes,
         "         1",
         {"record 1 (NOTES) and record 3 (NOTES) share memo block 1: changing one would "
          "change the other"}},
        // The first memo's length grows over the block where the second one starts.
        {"a memo reaching into another",
         "items.dbt",
         512 + 4,
         std::string("\xE4\x05\0\0", 4),
         {"the memo of record 2 (NOTES) at block 3 lies inside the memo of record 1 (NOTES)"}},
    };
    const std::string table = readFile(dbf());
    const std::string memos = readFile(dir / "items.dbt");
    // Both files are restored from the saved bytes before each patch, so every case sees only its
    // own damage.
    for (const Case& c : cases) {
        writeFile(dbf(), table);
        writeFile(dir / "items.dbt", memos);
        patchFile(dir / c.file, c.offset, c.bytes);
        EXPECT_EQ(problems(), c.problems) << c.what;
    }
}

TEST_F(TableCheckTest, EditingAMemoThatAnotherRecordSharesLeavesTheOtherOneAlone) {
    // That shared block is the single problem the check reports here.
    patchFile(dbf(), recordAt(3) + kNotes, "         1"); // record 3 now shows record 1's memo
    ASSERT_EQ(problems().size(), 1u);
    {
        Cursor cursor(dir.path(), "items.dbf");
        cursor.open();
        cursor.last();
        cursor.edit();
        cursor.setText(3, "three's own");
        cursor.post();
        cursor.first();
        // Posting record 3's new memo must not write over block 1: record 1 keeps its 600 letters
        // o, and the check afterwards finds no shared block.
        EXPECT_EQ(cursor.text(3), std::string(600, 'o'));
    }
    EXPECT_EQ(problems(), std::vector<std::string>{});
}

TEST_F(TableCheckTest, AUniqueTagHoldsOneEntryPerKey) {
    {
        Cursor cursor(dir.path(), "items.dbf");
        cursor.open();
        cursor.append();
        // Record 4 gets no memo, QTY or date, and the clean check below shows that blank fields
        // are accepted.
        cursor.setText(0, "TWO"); // the same key as record 2
        cursor.post();
    }
    TagInfo unique;
    unique.name = "ONCE";
    unique.expression = "UPPER(NAME)";
    unique.keyLength = 10;
    unique.unique = true;
    {
        MdxIndex index(dir / "items.mdx", true);
        // The ONCE tag is written directly through MdxIndex with entries for all four records, and
        // the check finds nothing wrong although records 2 and 4 share the key TWO.
        index.addTag(unique,
                     {{"ONE       ", 1}, {"TWO       ", 2}, {"THREE     ", 3}, {"TWO       ", 4}});
    }
    EXPECT_EQ(problems(), std::vector<std::string>{});

    // A key no entry stands for is a real gap.
    {
        MdxIndex index(dir / "items.mdx", true);
        index.remove(1, {"THREE     ", 3});
    }
    EXPECT_EQ(problems(), std::vector<std::string>{"tag ONCE: record 3 is missing"});
}

} // namespace
