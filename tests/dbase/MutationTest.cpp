/*
 * Damages copies of one fully indexed table hundreds of times and holds every dbftool command, and
 * the program's own reading, to account. SetUp builds a table with four tags, memo and binary
 * fields and some deleted records, then keeps the original bytes. Each round restores those bytes
 * and damages one of the three files by bit flips, truncation or overwriting. It then runs check,
 * the inspecting commands, a full read in every order, reindex and pack, each with its own
 * expectation.
 */
#include "DbfTool.h"
#include "TableTestSupport.h"
#include "TempDir.h"
#include "dbase/DbError.h"
#include "dbase/TableCheck.h"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <sstream>

using namespace dbase;
using namespace tabletest;

namespace {

const std::vector<std::string> kTags = {"BYNAME", "BYQTY", "BYNOTE", "BYDATE"};

// What the program's cursors read: the records in physical order and in each tag's order,
// every field read as its kind is read.
struct Reading {
    std::vector<std::uint32_t> physical;
    std::map<std::string, std::vector<std::uint32_t>> byTag;
};

// The empty tag name selects physical order. For every record, each column is read as bytes, and
// columns 1 and 2 also as number and date, so decoding errors surface here as DbError.
Reading readAsTheProgramDoes(const std::filesystem::path& dir) {
    Reading reading;
    Cursor cursor(dir, "items.dbf");
    cursor.open();
    for (const std::string& tag :
         std::vector<std::string>{"", "BYNAME", "BYQTY", "BYNOTE", "BYDATE"}) {
        cursor.setActiveTag(tag);
        std::vector<std::uint32_t>& records = tag.empty() ? reading.physical : reading.byTag[tag];
        for (cursor.first(); !cursor.atEnd(); cursor.next()) {
            for (int column = 0; column < cursor.columnCount(); ++column)
                cursor.bytes(column);
            cursor.number(1);
            cursor.date(2);
            records.push_back(cursor.recordNumber());
        }
    }
    return reading;
}

struct ToolRun {
    int status;
    std::string err;
};

class MutationTest : public ::testing::Test {
protected:
    void SetUp() override {
        createTable(dir.path(), "items.dbf",
                    {column("NAME", ColumnKind::Character, 12),
                     column("QTY", ColumnKind::Numeric, 8, 2), column("BORN", ColumnKind::Date, 8),
                     column("OK", ColumnKind::Logical, 1), column("NOTES", ColumnKind::Memo, 10),
                     column("PIC", ColumnKind::Binary, 10)},
                    true);
        Cursor cursor(dir.path(), "items.dbf");
        cursor.open(OpenMode::Exclusive);
        cursor.addTag("BYNAME", "UPPER(NAME)", false);
        cursor.addTag("BYQTY", "STR(QTY, 20, 4)", true);
        cursor.addTag("BYNOTE", "UPPER(MLINE(NOTES, 1))", false);
        cursor.addTag("BYDATE", "DTOS(BORN)", false);
        std::mt19937 random(7);
        for (int i = 0; i < 30; ++i) {
            cursor.append();
            cursor.setText(0, std::string(1, static_cast<char>('a' + random() % 26)) +
                                  std::to_string(random() % 1000));
            cursor.setNumber(1, static_cast<double>(random() % 100000) / 100 - 200);
            // Dates are built as year, "0", month digit, "1", day digit: year 2003, month 5 and
            // day digit 7 give "20030517". Months therefore stay within 01-09 and days within
            // 10-19.
            cursor.setDate(2, std::to_string(1990 + random() % 40) + "0" +
                                  std::to_string(1 + random() % 9) + "1" +
                                  std::to_string(random() % 10));
            cursor.setText(3, random() % 2 ? "T" : "F");
            // Two records in three get a multi-line note and every fourth gets a binary value.
            // Records with i % 7 == 3 (i of 3, 10, 17 and 24) are deleted, so the table mixes
            // empty and filled memos with deleted rows.
            if (i % 3 != 0)
                cursor.setText(4, "line " + std::to_string(i) + "\r\n" +
                                      std::string(random() % 1500, 'n'));
            if (i % 4 == 0)
                cursor.setBytes(5, std::string(random() % 900, '\xAB'));
            cursor.post();
            if (i % 7 == 3)
                cursor.remove();
        }
        // Closing before reading the files makes the kept originals hold everything written.
        cursor.close();
        for (const char* name : {"items.dbf", "items.dbt", "items.mdx"})
            m_originals[name] = readFile(dir / name);
    }

    ToolRun tool(const std::vector<std::string>& arguments) {
        std::vector<std::string> full = arguments;
        // The table path goes in as the second argument, right after the command name.
        full.insert(full.begin() + 1, (dir / "items.dbf").string());
        std::ostringstream out, err;
        const int status = runDbfTool(full, out, err);
        // A failure counts as explained when stderr starts with "dbftool: " or stdout reports
        // problems found; any other nonzero status fails the test.
        const bool explained = err.str().rfind("dbftool: ", 0) == 0 ||
                               out.str().find(" problem(s) found\n") != std::string::npos;
        if (status != 0 && !explained)
            ADD_FAILURE() << full[0] << " failed without saying why: " << out.str() << err.str();
        return {status, err.str()};
    }

    std::map<std::string, std::string> files() {
        std::map<std::string, std::string> now;
        for (const std::string& name : fileNames(dir.path()))
            now[name] = readFile(dir / name);
        return now;
    }

    // No index problem left, whatever the records hold.
    void expectIndexAgrees(const char* after) {
        try {
            // Only problems starting with "tag " or "The index" count here; damage in the records
            // themselves may remain.
            for (const std::string& problem : checkTable(dir.path(), "items.dbf").problems)
                EXPECT_TRUE(problem.rfind("tag ", 0) != 0 && problem.rfind("The index", 0) != 0)
                    << "after " << after << ": " << problem;
        } catch (const DbError& error) {
            ADD_FAILURE() << "after " << after << ": " << error.what();
        }
    }

    TempDir dir;
    std::map<std::string, std::string> m_originals;
};

// Hundreds of damaged copies of one table: every command gives a right answer or a clear
// error, inspecting writes nothing, a failed pack changes nothing, and when check calls the
// table sound the program reads all of it in every order.
TEST_F(MutationTest, EveryCommandAnswersRightOrSaysWhatIsWrong) {
    std::mt19937 random(20260611);
    const std::vector<std::string> names = {"items.dbf", "items.dbt", "items.mdx"};
    int refused = 0;
    int sound = 0;
    for (int round = 0; round < 300; ++round) {
        // Every round starts from the original three files, so damage never piles up from one
        // round to the next.
        for (const auto& [name, bytes] : m_originals)
            writeFile(dir / name, bytes);
        const std::string& name = names[random() % names.size()];
        std::string bytes = m_originals[name];
        const int kind = static_cast<int>(random() % 3);
        std::ostringstream what;
        what << "round " << round << ": " << name;
        if (kind == 0) {
            const int flips = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < flips; ++i) {
                const std::size_t at = random() % bytes.size();
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
                what << " flip@" << at;
            }
        } else if (kind == 1) {
            // Cuts the file to anywhere between 0 bytes and one byte short of its full length.
            bytes.resize(random() % bytes.size());
            what << " cut to " << bytes.size();
        } else {
            const std::size_t at = random() % bytes.size();
            // The length is clamped so that the overwrite ends at the end of the file at most.
            const std::size_t length = std::min<std::size_t>(1 + random() % 64, bytes.size() - at);
            const char fill = random() % 2 ? '\0' : '\xFF';
            for (std::size_t i = at; i < at + length; ++i)
                bytes[i] = random() % 2 ? fill : static_cast<char>(random());
            what << " overwrite@" << at << "+" << length;
        }
        writeFile(dir / name, bytes);
        SCOPED_TRACE(what.str());

        // Snapshot of every file in the directory, compared after the inspecting commands to show
        // they wrote nothing.
        const auto damaged = files();
        const bool checkedSound = tool({"check"}).status == 0;
        tool({"info"});
        tool({"dump", "--deleted"});
        for (const std::string& tag : kTags)
            tool({"dump", "--tag", tag});
        EXPECT_EQ(files(), damaged) << "inspecting wrote";

        try {
            // Without a full check nobody can tell that a tag lost an entry, but a table
            // that check calls sound must read the same in every order.
            const Reading reading = readAsTheProgramDoes(dir.path());
            const std::set<std::uint32_t> physical(reading.physical.begin(),
                                                   reading.physical.end());
            for (const auto& [tag, records] : reading.byTag) {
                if (checkedSound) {
                    // Only a table that check passed must give every tag the same set of records
                    // as physical order.
                    EXPECT_EQ(std::set<std::uint32_t>(records.begin(), records.end()), physical)
                        << tag;
                }
            }
            sound += checkedSound ? 1 : 0;
        } catch (const DbError& error) {
            // A table the program refuses to read must not have passed check, and the refusal must
            // carry a message.
            EXPECT_FALSE(checkedSound)
                << "check passed a table the program refuses: " << error.what();
            EXPECT_NE(std::string(error.what()), "");
            ++refused;
        }

        // reindex runs on the still damaged table; when it succeeds, check must find no index
        // problem left.
        if (tool({"reindex"}).status == 0)
            expectIndexAgrees("reindex");
        // Opening for the pack may repair the index; the records stay as they were.
        auto table = files();
        table.erase("items.mdx");
        if (tool({"pack"}).status == 0) {
            expectIndexAgrees("pack");
        } else {
            auto after = files();
            after.erase("items.mdx");
            // Leaving the index file out, a refused pack must leave every other file exactly as it
            // found it.
            EXPECT_EQ(after, table) << "a refused pack changed the table";
        }
    }
    // The damage must both be found and be harmless often enough to mean something.
    EXPECT_GT(refused, 30);
    EXPECT_GT(sound, 30);
}

} // namespace
