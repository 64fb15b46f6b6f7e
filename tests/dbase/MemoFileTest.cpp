/*
 * Builds memo files by hand in two layouts and points the table's memo fields at them by patching
 * the .dbf. It then reads the memos through Cursor and writes longer ones, checking that the old
 * text stays readable and how far the file grows.
 */
#include "TableTestSupport.h"
#include "TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace dbase;
using namespace tabletest;

namespace {

// Offsets in a table of NAME C8 and NOTES M: records start at 32 + 2 * 32 + 1 = 97, and
// the memo field of record 1 at 97 + 1 + 8.
constexpr std::size_t kFirstMemoField = 106;

// Overwrites bytes in place without truncating, so the rest of the file stays as it was.
void patch(const std::filesystem::path& path, std::size_t offset, const std::string& bytes) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Pads with NUL bytes, or cuts, to exactly size bytes, one block's worth.
std::string block(std::string content, std::size_t size) {
    content.resize(size, '\0');
    return content;
}

class MemoFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        createTable(
            dir.path(), "memo.dbf",
            {column("NAME", ColumnKind::Character, 8), column("NOTES", ColumnKind::Memo, 10)},
            false);
        Cursor cursor(dir.path(), "memo.dbf");
        cursor.open();
        // Two records with empty notes give two memo fields to point at the hand-made blocks.
        for (const char* name : {"one", "two"}) {
            cursor.append();
            cursor.setText(0, name);
            cursor.post();
        }
    }

    // Opens a fresh cursor for every read, then steps recordNumber - 1 records on from where open
    // leaves it.
    std::string notes(int recordNumber) {
        Cursor cursor(dir.path(), "memo.dbf");
        cursor.open();
        cursor.moveBy(recordNumber - 1);
        return cursor.text(1);
    }

    TempDir dir;
};

TEST_F(MemoFileTest, ReadsAndExtendsDBase3MemoFiles) {
    patch(dir / "memo.dbf", 0, "\x83");
    std::string dbt = block(std::string("\x03\0\0\0", 4), 512); // next free block 3
    dbt += block("old style\r\nmemo\x1A\x1A", 512);
    // 600 characters plus the two end bytes do not fit in one 512-byte block, so this memo takes
    // blocks 2 and 3, and the file holds 4 blocks.
    dbt += block(std::string(600, 'm'), 1024).replace(600, 2, "\x1A\x1A");
    std::ofstream(dir / "memo.dbt", std::ios::binary | std::ios::trunc) << dbt;
    patch(dir / "memo.dbf", kFirstMemoField, "         1");
    // Each record is 1 + 8 + 10 = 19 bytes, so record 2's memo field starts 19 bytes after record
    // 1's.
    patch(dir / "memo.dbf", kFirstMemoField + 19, "0000000002"); // leading zeros, as some write

    // The text stops before the two \x1A bytes that end it in the block.
    EXPECT_EQ(notes(1), "old style\r\nmemo");
    EXPECT_EQ(notes(2), std::string(600, 'm'));
    {
        Cursor cursor(dir.path(), "memo.dbf");
        cursor.open();
        cursor.edit();
        cursor.setText(1, "rewritten");
        cursor.post();
        cursor.next();
        cursor.edit();
        cursor.setText(1, std::string(2000, 'n'));
        cursor.post();
    }
    EXPECT_EQ(notes(1), "rewritten");
    EXPECT_EQ(notes(2), std::string(2000, 'n'));
    // Both go past the end of the file, which the header's next-block count lags behind:
    // 1 + 4 new blocks after the 4 there were.
    EXPECT_EQ(std::filesystem::file_size(dir / "memo.dbt"), 512u * 9);
}

TEST_F(MemoFileTest, ReadsDBase4MemoFilesWithLargerBlocks) {
    std::string dbt = block(std::string("\x02\0\0\0", 4), 1024);
    dbt.replace(20, 2, std::string("\x00\x04", 2));
    dbt += block(std::string("\xFF\xFF\x08\x00\x0D\x00\x00\x00", 8) + "hello", 1024);
    std::ofstream(dir / "memo.dbt", std::ios::binary | std::ios::trunc) << dbt;
    patch(dir / "memo.dbf", kFirstMemoField, "         1");
    EXPECT_EQ(notes(1), "hello");
    {
        Cursor cursor(dir.path(), "memo.dbf");
        cursor.open();
        cursor.next();
        cursor.edit();
        // 1500 bytes need two 1024-byte blocks, so with the header and the "hello" block the file
        // reaches 4 blocks.
        cursor.setText(1, std::string(1500, 'x'));
        cursor.post();
    }
    EXPECT_EQ(notes(2), std::string(1500, 'x'));
    // Writing record 2 must leave record 1's memo readable as before.
    EXPECT_EQ(notes(1), "hello");
    EXPECT_EQ(std::filesystem::file_size(dir / "memo.dbt"), 1024u * 4);
}

} // namespace
