/*
 * Tests that packing, index updates and the dbftool commands leave a table either whole or
 * repairable when they meet damage or stop part-way. Runs are damaged or cut short, often inside a
 * ChildProcess whose exit status and reports the parent reads. Afterwards the test compares
 * snapshots of every file or runs checkTable. fill writes records whose memo starts with their own
 * name, so liveNames can tell whether each record still reaches its own memo.
 */
#include "ChildProcess.h"
#include "DbfTool.h"
#include "MdxTestSupport.h"
#include "TableTestSupport.h"
#include "TempDir.h"
#include "dbase/DbError.h"
#include "dbase/TableCheck.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

using namespace dbase;
using namespace tabletest;

namespace {

// Offsets in a table of NAME C20 and NOTES M: records start at 32 + 2 * 32 + 1 = 97 and are
// 31 bytes long, the memo field at 21 within the record.
constexpr std::size_t kFirstRecord = 97;
// A record is the one-byte deleted flag, NAME's 20 bytes and the memo pointer's 10: 1 + 20 + 10 =
// 31.
constexpr std::size_t kRecordLength = 31;
constexpr std::size_t kNotes = 21;

// recordAt(4) is 97 + 3 * 31 = 190, the byte just after the third record.
std::size_t recordAt(std::uint32_t record) {
    return kFirstRecord + (record - 1) * kRecordLength;
}

// The first memo line is the name itself, which the BYNOTE tag reads through MLINE(NOTES, 1).
std::string memoOf(const std::string& name) {
    return name + "\r\n" + std::string(2000, name[0]);
}

// Every file of a directory with its bytes.
std::map<std::string, std::string> snapshot(const std::filesystem::path& directory) {
    // Keyed by file name, so two snapshots are equal only when the same files hold the same bytes.
    std::map<std::string, std::string> files;
    for (const std::string& name : fileNames(directory))
        files[name] = readFile(directory / name);
    return files;
}

class TableRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        createTable(
            dir.path(), "items.dbf",
            {column("NAME", ColumnKind::Character, 20), column("NOTES", ColumnKind::Memo, 10)},
            true);
        Cursor cursor(dir.path(), "items.dbf");
        cursor.open(OpenMode::Exclusive);
        cursor.addTag("BYNAME", "UPPER(NAME)", false);
        // BYNOTE gets true as its third argument, and the expected lists below show it walking in
        // descending order.
        cursor.addTag("BYNOTE", "UPPER(MLINE(NOTES, 1))", true);
    }

    // Records named after `names` with their memos; the ones named "-..." are deleted.
    void fill(const std::vector<std::string>& names) {
        Cursor cursor(dir.path(), "items.dbf");
        cursor.open();
        for (const std::string& name : names) {
            cursor.append();
            cursor.setText(0, name);
            cursor.setText(1, memoOf(name));
            cursor.post();
            // A name starting with '-' is posted and then deleted, so it stays in the file for a
            // pack to drop.
            if (name[0] == '-')
                cursor.remove();
        }
    }

    // Each live record in the order of `tag` as "name" when its memo is its own.
    std::vector<std::string> liveNames(const std::string& tag = "") {
        Cursor cursor(dir.path(), "items.dbf");
        cursor.setActiveTag(tag);
        cursor.open();
        std::vector<std::string> names;
        for (cursor.first(); !cursor.atEnd(); cursor.next())
            names.push_back(cursor.text(1) == memoOf(cursor.text(0)) ? cursor.text(0)
                                                                     : "wrong memo");
        return names;
    }

    std::filesystem::path file(const char* name) const { return dir / name; }

    TempDir dir;
};

TEST_F(TableRecoveryTest, APackThatMeetsDamageRefusesBeforeChangingAnything) {
    fill({"alpha", "-beta", "gamma", "-delta", "epsilon", "zeta"});
    // Record 6's memo pointer is overwritten with block number 99999. The pack must throw Damaged
    // naming that record and column, and leave every file untouched.
    patchFile(file("items.dbf"), recordAt(6) + kNotes, "     99999");
    const auto before = snapshot(dir.path());
    try {
        packTable(dir.path(), "items.dbf", true);
        ADD_FAILURE() << "packed";
    } catch (const DbError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::Damaged);
        EXPECT_NE(std::string(error.what()).find("Record 6, column NOTES"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(snapshot(dir.path()), before);
}

TEST_F(TableRecoveryTest, APackStoppedPartWayLeavesTheWholeOldTableAndCanBeRepeated) {
    fill({"alpha", "-beta", "gamma", "-delta", "epsilon", "zeta"});
    const auto before = snapshot(dir.path());
    // The disk fills up while the new memo file is written.
    ChildProcess child(
        [&](const ChildProcess::Report&) { packTable(dir.path(), "items.dbf", true); }, 5000);
    // The child's pack fails, so it ends with status 1, and the directory must hold exactly its
    // earlier bytes; the plain pack below therefore starts from the old table.
    EXPECT_EQ(child.wait(), 1);
    EXPECT_EQ(snapshot(dir.path()), before);

    packTable(dir.path(), "items.dbf", true);
    // The repeated pack keeps the four live records in their order, and BYNOTE lists them
    // descending. No leftover file remains beside the three table files.
    EXPECT_EQ(liveNames(), (std::vector<std::string>{"alpha", "gamma", "epsilon", "zeta"}));
    EXPECT_EQ(liveNames("BYNOTE"), (std::vector<std::string>{"zeta", "gamma", "epsilon", "alpha"}));
    const CheckResult check = checkTable(dir.path(), "items.dbf");
    EXPECT_EQ(check.records, 4u);
    EXPECT_EQ(check.problems, std::vector<std::string>{});
    EXPECT_EQ(fileNames(dir.path()),
              (std::set<std::string>{"items.dbf", "items.dbt", "items.mdx"}));
}

TEST_F(TableRecoveryTest, AnIndexMissingRecordsThatAnotherProgramAppendedIsRepairedOnOpen) {
    fill({"bravo", "alpha", "charlie"});
    // Another dBASE program appends a record and knows nothing of our index.
    std::string table = readFile(file("items.dbf"));
    // Record 1 (bravo) serves as a template: its 5-letter name at byte 1 becomes delta, and its
    // memo pointer is blanked so the new record has no memo.
    std::string record = table.substr(recordAt(1), kRecordLength);
    record.replace(1, 5, "delta");
    record.replace(kNotes, 10, std::string(10, ' '));
    table.insert(recordAt(4), record);
    // Byte 4 of a dBASE header is the lowest byte of the record count, so writing 4 makes the
    // count 4 while the index still reflects 3 records.
    table[4] = 4;
    writeFile(file("items.dbf"), table);

    const CheckResult stale = checkTable(dir.path(), "items.dbf");
    EXPECT_NE(std::find(stale.problems.begin(), stale.problems.end(),
                        "The index items.mdx disagrees with the table: it was last brought up "
                        "to date at 3 records, the table has 4"),
              stale.problems.end());
    // Opening with the tag brings the index up to date, so delta appears in key order and the
    // later check is clean.
    Cursor cursor(dir.path(), "items.dbf");
    cursor.setActiveTag("BYNAME");
    cursor.open();
    EXPECT_EQ(namesForward(cursor),
              (std::vector<std::string>{"alpha", "bravo", "charlie", "delta"}));
    cursor.close();
    EXPECT_EQ(checkTable(dir.path(), "items.dbf").problems, std::vector<std::string>{});
}

// A leaf split that cannot be written whole (here: the disk is full when the new blocks are
// written) must not cost any key saved before, and the program repairs the index it left.
TEST(IndexSplitTest, AnAppendWhoseSplitIsCutShortKeepsEverySavedKey) {
    TempDir dir;
    createTable(dir.path(), "long.dbf", {column("NAME", ColumnKind::Character, 100)}, true);
    // Adding 100000 gives every name the same width, e.g. N100005 and N100020, so text order
    // matches numeric order.
    auto name = [](std::uint32_t n) {
        std::ostringstream text;
        text << "N" << (100000 + n);
        return text.str();
    };
    {
        Cursor cursor(dir.path(), "long.dbf");
        cursor.open(OpenMode::Exclusive);
        cursor.addTag("BYNAME", "NAME", false); // 100-byte keys: nine to a block
        for (std::uint32_t n = 0; n < 20; ++n) {
            cursor.append();
            cursor.setText(0, name(n));
            cursor.post();
        }
    }
    const std::filesystem::path mdx = dir / "long.mdx";
    ChildProcess child(
        [&](const ChildProcess::Report& report) {
            Cursor cursor(dir.path(), "long.dbf");
            cursor.open();
            // The child appends without end and reports each n once its post returns, so every
            // reported name counts as saved and must still be in the index.
            for (std::uint32_t n = 20;; ++n) {
                cursor.append();
                cursor.setText(0, name(n));
                cursor.post();
                report(n);
            }
        },
        std::filesystem::file_size(mdx));
    EXPECT_EQ(child.wait(), 1);
    const std::uint32_t saved = 20 + static_cast<std::uint32_t>(child.reports().size());

    {
        const MdxIndex index(mdx, false);
        std::set<std::string> keys;
        for (const mdxtest::Row& row : mdxtest::forwardWalk(index, 0))
            keys.insert(row.first.substr(0, 7));
        for (std::uint32_t n = 0; n < saved; ++n)
            EXPECT_TRUE(keys.contains(name(n))) << name(n) << " is lost";
    }
    Cursor cursor(dir.path(), "long.dbf");
    cursor.setActiveTag("BYNAME");
    cursor.open();
    const std::vector<std::string> names = namesForward(cursor);
    // There may be more names than saved, since an append can reach the table before the failure.
    // Opening with the tag must leave the index sorted and the check clean.
    EXPECT_GE(names.size(), saved);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    cursor.close();
    EXPECT_EQ(checkTable(dir.path(), "long.dbf").problems, std::vector<std::string>{});
}

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Runs dbftool in this process and returns its status along with the text it wrote to output and
// error.
ToolRun tool(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    const int status = runDbfTool(arguments, out, err);
    return {status, out.str(), err.str()};
}

// A half-written, overwritten or missing index keeps no command away from the table: info and
// dump read it and say what is wrong with the index, reindex builds one from the table and
// what it could read of the old one.
TEST(IndexlessToolTest, InfoDumpAndReindexWorkWithoutAUsableIndex) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> damage;
        std::string reindexNote;
        std::string tagsAfter;
    };
    const std::vector<Case> cases = {
        // The second tag's header lies past the cut; the first one's is whole.
        {"cut after the first tag",
         [](const auto& mdx) { std::filesystem::resize_file(mdx, 4200); },
         "note: Tag BYQTY could not be read from the damaged index and is gone\n",
         "Tags:\n  BYNAME UPPER(NAME) (ascending)\n"},
        {"overwritten", [](const auto& mdx) { writeFile(mdx, std::string(4096, '\x5A')); },
         "note: No tag could be read from the index: its header cannot be read\n", "Tags:\n"},
        {"missing", [](const auto& mdx) { std::filesystem::remove(mdx); },
         "note: No tag could be read from the index: the index file is missing\n", "Tags:\n"},
    };
    // Each case builds a fresh table with three rows and two tags through the tool, then damages
    // only its index.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string table = (dir / "parts.dbf").string();
        tool({"create", table, "--columns", "NAME:C:12,QTY:N:8:2"});
        writeFile(dir / "in.csv", "NAME,QTY\nnut,2\nbolt,10\nwasher,1\n");
        tool({"load", table, (dir / "in.csv").string()});
        tool({"index", table, "BYNAME", "UPPER(NAME)"});
        tool({"index", table, "BYQTY", "QTY", "--descending"});
        c.damage(dir / "parts.mdx");

        const ToolRun info = tool({"info", table});
        EXPECT_EQ(info.status, 0) << info.err;
        EXPECT_NE(info.out.find("Records: 3 (3 live)\n"), std::string::npos) << info.out;
        EXPECT_NE(info.out.find("\nIndex: "), std::string::npos) << info.out;
        const ToolRun dump = tool({"dump", table});
        // Dump without a tag reads the table in natural order and prints QTY with its two
        // decimals. Dump by a tag needs the index, so it fails with status 1 and points to
        // reindex.
        EXPECT_EQ(dump.out, "NAME,QTY\nnut,2.00\nbolt,10.00\nwasher,1.00\n") << dump.err;
        const ToolRun byTag = tool({"dump", table, "--tag", "BYNAME"});
        EXPECT_EQ(byTag.status, 1);
        EXPECT_NE(byTag.err.find("dbftool reindex builds it anew"), std::string::npos) << byTag.err;

        const ToolRun reindex = tool({"reindex", table});
        EXPECT_EQ(reindex.status, 0) << reindex.err;
        // reindex first notes what it lost from the old index and then rebuilds it; afterwards
        // check passes and info lists only the tags it recovered.
        EXPECT_EQ(reindex.out, c.reindexNote + "reindexed parts.dbf\n");
        EXPECT_EQ(tool({"check", table}).out, "parts.dbf: OK, 3 live record(s) of 3\n");
        const std::string after = tool({"info", table}).out;
        EXPECT_EQ(after.substr(after.find("Tags:")), c.tagsAfter);
    }
}

} // namespace
