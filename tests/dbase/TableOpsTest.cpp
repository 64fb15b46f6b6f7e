/*
 * Tests the whole-table operations on a table whose files are named in upper case: finding,
 * copying, renaming, deleting, emptying and re-creating it. Names are passed in any letter case,
 * and each operation must treat the .DBF, the memo .DBT and the .MDX index as one unit. files()
 * lists the directory so a test can see exactly which files remain.
 */
#include "TableTestSupport.h"
#include "TempDir.h"
#include "dbase/DbError.h"
#include "dbase/TableCheck.h"

#include <gtest/gtest.h>

using namespace dbase;
using namespace tabletest;

namespace {

// A table spelt as a Windows disk would hold it: upper-case names, memo and index beside it.
class TableOpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        createTable(
            dir.path(), "DATA.DBF",
            {column("NAME", ColumnKind::Character, 10), column("NOTES", ColumnKind::Memo, 10)},
            true);
        // The lower-case name must reach the upper-case files created above.
        Cursor cursor(dir.path(), "data.dbf");
        cursor.open(OpenMode::Exclusive);
        cursor.addTag("BYNAME", "UPPER(NAME)", false);
        for (const char* name : {"pear", "apple", "fig"}) {
            cursor.append();
            cursor.setText(0, name);
            cursor.setText(1, std::string("notes on ") + name);
            cursor.post();
        }
    }

    // Sorted so the result does not depend on the order in which the directory is read.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<std::string> byName(const std::string& table) {
        Cursor cursor(dir.path(), table);
        cursor.setActiveTag("BYNAME");
        cursor.open();
        return namesForward(cursor);
    }

    TempDir dir;
};

TEST_F(TableOpsTest, FindsTheFilesOfATableWhateverTheirLetterCase) {
    EXPECT_EQ(files(), (std::vector<std::string>{"DATA.DBF", "DATA.DBT", "DATA.MDX"}));
    EXPECT_TRUE(tableExists(dir.path(), "Data.Dbf"));
    // A name given without extension also finds the table.
    EXPECT_TRUE(tableExists(dir.path(), "data"));
    EXPECT_FALSE(tableExists(dir.path(), "other.dbf"));
    EXPECT_EQ(byName("data.dbf"), (std::vector<std::string>{"apple", "fig", "pear"}));
}

TEST_F(TableOpsTest, CopiesRenamesAndDeletesAllThreeFiles) {
    createTable(dir.path(), "copy.dbf", {column("OLD", ColumnKind::Character, 3)}, false);
    // copy.dbf already exists with other columns, and the copy replaces it whole, tags and memos
    // included.
    copyTable(dir.path(), "data.dbf", dir.path(), "copy.dbf");
    EXPECT_EQ(byName("copy.dbf"), (std::vector<std::string>{"apple", "fig", "pear"}));
    EXPECT_TRUE(checkTable(dir.path(), "copy.dbf").problems.empty());

    // Renaming onto a name that already holds a table is refused.
    EXPECT_THROW(renameTable(dir.path(), "data.dbf", "copy.dbf"), DbError);
    renameTable(dir.path(), "data.dbf", "TEMP$$$.DBF");
    EXPECT_FALSE(tableExists(dir.path(), "data.dbf"));
    EXPECT_EQ(byName("temp$$$.dbf"), (std::vector<std::string>{"apple", "fig", "pear"}));
    {
        Cursor cursor(dir.path(), "TEMP$$$.DBF");
        cursor.open();
        // With no tag active the first record is pear, the first one appended, and its memo moved
        // along with the rename.
        EXPECT_EQ(cursor.text(1), "notes on pear");
    }
    deleteTable(dir.path(), "copy.dbf");
    deleteTable(dir.path(), "temp$$$.dbf");
    // Deleting both tables must leave no file at all, memo and index included, and a second delete
    // reports NotFound.
    EXPECT_TRUE(files().empty());
    try {
        deleteTable(dir.path(), "copy.dbf");
        ADD_FAILURE() << "deleted twice";
    } catch (const DbError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::NotFound);
    }
}

TEST_F(TableOpsTest, EmptyingKeepsTheTagsAndTheTableUsable) {
    emptyTable(dir.path(), "data.dbf");
    Cursor cursor(dir.path(), "data.dbf");
    cursor.setActiveTag("BYNAME");
    cursor.open();
    EXPECT_EQ(cursor.recordCount(), 0u);
    EXPECT_TRUE(cursor.atEnd());
    appendNames(cursor, {"kiwi"});
    // Record numbers start again at 1 after emptying, and the BYNAME tag still works.
    EXPECT_EQ(cursor.recordNumber(), 1u);
    cursor.close();
    EXPECT_EQ(byName("data.dbf"), (std::vector<std::string>{"kiwi"}));
    const CheckResult check = checkTable(dir.path(), "data.dbf");
    EXPECT_EQ(check.records, 1u);
    EXPECT_TRUE(check.problems.empty());
}

TEST_F(TableOpsTest, CreatingOverAnExistingTableReplacesIt) {
    // Re-creating DATA.DBF without a memo column leaves only the table file, removing the old memo
    // and index, so the new table has no tags.
    createTable(dir.path(), "data.dbf", {column("ONLY", ColumnKind::Character, 4)}, false);
    EXPECT_EQ(files(), (std::vector<std::string>{"DATA.DBF"}));
    Cursor cursor(dir.path(), "data.dbf");
    cursor.open();
    EXPECT_EQ(cursor.columnCount(), 1);
    EXPECT_TRUE(cursor.tags().empty());
    // A column name starting with a digit is rejected with a DbError.
    EXPECT_THROW(
        createTable(dir.path(), "bad.dbf", {column("1ST", ColumnKind::Character, 4)}, false),
        DbError);
}

} // namespace
