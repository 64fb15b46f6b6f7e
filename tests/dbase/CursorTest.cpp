/*
 * Tests Cursor on a table holding each column kind. The tests cover values that survive reopening,
 * refusal of values a column cannot hold, memo blocks on change, navigation past deleted records,
 * packing, post hooks, cancel and copying between cursors. Every test starts from a fresh empty
 * table made in SetUp. Each test opens its own cursors on that table, and some open several at
 * once. A cursor must be in append or edit before setting values and must post or cancel
 * afterwards.
 */
#include "TableTestSupport.h"
#include "TempDir.h"
#include "dbase/DbError.h"

#include <gtest/gtest.h>

using namespace dbase;
using namespace tabletest;

namespace {

class CursorTest : public ::testing::Test {
protected:
    void SetUp() override { createTable(dir.path(), "items.dbf", everyKind(), true); }

    TempDir dir;
};

// 1500 bytes of i * 7 mod 256; because 7 is odd, every 256 steps go through each byte value, zero
// included, and the whole is longer than one 512-byte memo block.
std::string binaryBytes() {
    std::string bytes;
    for (int i = 0; i < 1500; ++i)
        bytes += static_cast<char>(i * 7 % 256);
    return bytes;
}

TEST_F(CursorTest, EveryColumnKindSurvivesReopening) {
    const std::string longText(1300, 'x');
    // The memo mixes CRLF line ends, a 1300-character line and a byte above 127, and it is read
    // back unchanged.
    const std::string notes = "first line\r\n" + longText + "\r\nlast \xE9";
    {
        Cursor cursor(dir.path(), "items.dbf");
        cursor.open();
        cursor.append();
        cursor.setText(0, "Caf\xE9 table");
        cursor.setNumber(1, -1234.567);
        cursor.setText(2, "3.14159");
        cursor.setDate(3, "20240229");
        cursor.setText(4, "y");
        cursor.setText(5, notes);
        cursor.setBytes(6, binaryBytes());
        cursor.post();
        cursor.append();
        cursor.setText(0, "blank");
        cursor.post();
    }
    // The table is reopened under an upper-case file name.
    Cursor cursor(dir.path(), "ITEMS.DBF");
    cursor.open();
    ASSERT_TRUE(cursor.hasRecord());
    EXPECT_EQ(cursor.text(0), "Caf\xE9 table");
    // QTY keeps two decimals, so -1234.567 comes back as -1234.57, and RATE keeps four, so
    // "3.14159" becomes "3.1416". The logical "y" is stored as "T".
    EXPECT_DOUBLE_EQ(cursor.number(1), -1234.57);
    EXPECT_EQ(cursor.numberText(1), "-1234.57");
    EXPECT_EQ(cursor.numberText(2), "3.1416");
    EXPECT_EQ(cursor.date(3), "20240229");
    EXPECT_EQ(cursor.text(4), "T");
    EXPECT_EQ(cursor.text(5), notes);
    EXPECT_EQ(cursor.bytes(6), binaryBytes());
    for (int column = 0; column < cursor.columnCount(); ++column)
        EXPECT_FALSE(cursor.isEmpty(column)) << column;

    cursor.next();
    EXPECT_EQ(cursor.text(0), "blank");
    // The second record set only NAME, so every other column reads as empty, its date as no value
    // and its memo bytes as "".
    for (int column = 1; column < cursor.columnCount(); ++column)
        EXPECT_TRUE(cursor.isEmpty(column)) << column;
    EXPECT_EQ(cursor.date(3), std::nullopt);
    EXPECT_EQ(cursor.bytes(5), "");
    cursor.next();
    EXPECT_TRUE(cursor.atEnd());
}

TEST_F(CursorTest, RefusesValuesTheColumnCannotHold) {
    Cursor cursor(dir.path(), "items.dbf");
    cursor.open();
    cursor.append();
    cursor.setText(0, std::string(30, 'a'));
    // Text longer than the column is cut to its 20 characters rather than refused.
    EXPECT_EQ(cursor.text(0), std::string(20, 'a'));
    struct Case {
        int column;
        const char* value;
    };
    // Each case must be refused with InvalidRequest. "12345678.9" would need eleven characters at
    // two decimals in a width of ten; 30 February is not a date, dates take the form YYYYMMDD, and
    // "maybe" is not a logical value.
    for (const Case& bad : {Case{1, "12345678.9"}, Case{1, "12abc"}, Case{3, "20230230"},
                            Case{3, "2023-01-01"}, Case{4, "maybe"}}) {
        try {
            cursor.setText(bad.column, bad.value);
            ADD_FAILURE() << bad.value << " was accepted";
        } catch (const DbError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::InvalidRequest) << bad.value;
        }
    }
    cursor.setNumber(1, -0.001);
    // -0.001 rounds to zero at two decimals and is shown without a sign.
    EXPECT_EQ(cursor.numberText(1), "0.00");
    cursor.cancel();
    // After cancel the cursor is not editing, so setting a value throws.
    EXPECT_THROW(cursor.setText(0, "not editing"), DbError);
}

// A memo's blocks are never overwritten, so that no other record pointing at them and no
// memo being replaced when the program stops is harmed; an unchanged memo is not written.
TEST_F(CursorTest, AChangedMemoGoesToNewBlocksAndAnUnchangedOneStays) {
    Cursor cursor(dir.path(), "items.dbf");
    cursor.open();
    cursor.append();
    cursor.setText(5, std::string(900, 'a'));
    cursor.post();
    const auto dbt = dir / "items.dbt";
    const auto sizeAfterFirst = std::filesystem::file_size(dbt);

    cursor.edit();
    cursor.setText(5, std::string(900, 'a'));
    cursor.post();
    // Posting the same 900 characters again writes no memo, so the memo file keeps its size.
    EXPECT_EQ(std::filesystem::file_size(dbt), sizeAfterFirst);

    cursor.edit();
    cursor.setText(5, std::string(100, 'b'));
    cursor.post();
    // The changed memo, even though shorter, takes one new 512-byte block at the end of the memo
    // file.
    EXPECT_EQ(std::filesystem::file_size(dbt), sizeAfterFirst + 512);
    EXPECT_EQ(cursor.text(5), std::string(100, 'b'));
}

TEST_F(CursorTest, NavigatesPhysicalOrderPastDeletedRecords) {
    Cursor cursor(dir.path(), "items.dbf");
    cursor.open();
    EXPECT_TRUE(cursor.atBegin());
    // On an empty table the cursor is at both the beginning and the end.
    EXPECT_TRUE(cursor.atEnd());
    appendNames(cursor, {"a", "b", "c", "d", "e"});
    cursor.first();
    cursor.next();
    // Removing moves to the next live record, and removing the last one moves back to the one
    // before it.
    cursor.remove(); // b
    EXPECT_EQ(cursor.text(0), "c");
    cursor.last();
    cursor.remove(); // e
    EXPECT_EQ(cursor.text(0), "d");

    EXPECT_EQ(namesForward(cursor), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(namesBackward(cursor), (std::vector<std::string>{"d", "c", "a"}));
    EXPECT_EQ(cursor.recordCount(), 3u);
    cursor.first();
    // Three live records remain, so from "a" only two moves are made, to "c" and "d", before the
    // end; moveBy returns the moves actually made.
    EXPECT_EQ(cursor.moveBy(5), 2);
    EXPECT_TRUE(cursor.atEnd());
    cursor.prior();
    EXPECT_EQ(cursor.text(0), "d");
    // Record numbers stay physical, so "d" is still record 4 with "b" deleted.
    EXPECT_EQ(cursor.recordNumber(), 4u);
    EXPECT_EQ(cursor.moveBy(-1), 1);
    EXPECT_EQ(cursor.text(0), "c");
    cursor.first();
    // Stepping before the first record leaves the cursor at the beginning with no record, and
    // reading then throws.
    cursor.prior();
    EXPECT_TRUE(cursor.atBegin());
    EXPECT_FALSE(cursor.hasRecord());
    EXPECT_THROW(cursor.text(0), DbError);
}

TEST_F(CursorTest, PackDropsDeletedRecordsAndTheirMemos) {
    {
        Cursor cursor(dir.path(), "items.dbf");
        cursor.open();
        for (const char* name : {"keep1", "drop", "keep2"}) {
            cursor.append();
            cursor.setText(0, name);
            cursor.setText(5, std::string(2000, name[0]) + name);
            cursor.post();
        }
        cursor.first();
        cursor.next();
        cursor.remove();
    }
    const auto dbtBefore = std::filesystem::file_size(dir / "items.dbt");
    packTable(dir.path(), "items.dbf", false);
    // The deleted record's 2000-byte memo goes with it, so the memo file shrinks.
    EXPECT_LT(std::filesystem::file_size(dir / "items.dbt"), dbtBefore);
    Cursor cursor(dir.path(), "items.dbf");
    cursor.open();
    EXPECT_EQ(namesForward(cursor), (std::vector<std::string>{"keep1", "keep2"}));
    cursor.last();
    // Packing renumbers the records, so keep2 becomes record 2.
    EXPECT_EQ(cursor.recordNumber(), 2u);
    EXPECT_EQ(cursor.text(5), std::string(2000, 'k') + "keep2");
    EXPECT_EQ(std::filesystem::file_size(dir / "items.dbf"),
              32u + 32 * 7 + 1 + 2 * (1 + 20 + 10 + 12 + 8 + 1 + 10 + 10) + 1);
}

TEST_F(CursorTest, HooksRunAroundPosting) {
    Cursor cursor(dir.path(), "items.dbf");
    cursor.open();
    int inserted = 0;
    // Runs before each post, the nested posts included, so every record gets OK = "T".
    cursor.setBeforePost([](Cursor& c) { c.setText(4, "T"); });
    // Runs once after each appended record is posted, not after a plain edit, so the count ends at
    // 2; it edits again and sets QTY to ten times the record number, so record 2 gets 20.
    cursor.setAfterInsert([&](Cursor& c) {
        ++inserted;
        c.edit();
        c.setNumber(1, c.recordNumber() * 10);
        c.post();
    });
    appendNames(cursor, {"a", "b"});
    cursor.first();
    cursor.edit();
    cursor.setText(0, "edited");
    cursor.post();
    EXPECT_EQ(inserted, 2);
    Cursor reader(dir.path(), "items.dbf");
    reader.open();
    reader.last();
    EXPECT_EQ(reader.number(1), 20);
    EXPECT_EQ(reader.text(4), "T");
}

TEST_F(CursorTest, CancelDropsTheChangesAndAssignCopiesEveryKind) {
    Cursor source(dir.path(), "items.dbf");
    source.open();
    source.append();
    source.setText(0, "original");
    source.setNumber(1, 2.5);
    source.setDate(3, "19991231");
    source.setText(5, "memo text");
    source.setBytes(6, std::string("\0\1\2", 3));
    source.post();
    source.edit();
    source.setText(0, "changed");
    source.setText(5, "changed memo");
    // Cancel drops both the changed field and the changed memo.
    source.cancel();
    EXPECT_EQ(source.text(0), "original");
    EXPECT_EQ(source.text(5), "memo text");

    Cursor target(dir.path(), "items.dbf");
    target.open();
    target.append();
    for (int column = 0; column < target.columnCount(); ++column)
        target.assign(column, source, column);
    target.post();
    for (int column = 0; column < target.columnCount(); ++column)
        EXPECT_EQ(target.bytes(column), source.bytes(column)) << column;
    EXPECT_NE(target.recordNumber(), source.recordNumber());

    // Moves the target onto the source's record.
    target.goToRecordOf(source);
    EXPECT_EQ(target.recordNumber(), source.recordNumber());
}

} // namespace
