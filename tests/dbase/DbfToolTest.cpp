/*
 * Drives the dbftool commands in process through runDbfTool, capturing the status and both output
 * streams, against tables in a temporary directory. Tests build a table with create, fill it from
 * CSV with load, add tags with index, and then inspect it with info, dump and check or change it
 * with pack and reindex. Some tests damage file bytes directly and expect the tool to name the
 * damage and its place and to go on where it can. Status 0 means success, 1 a problem with the
 * table or request, and 2 an unknown command.
 */
#include "DbfTool.h"

#include "TableTestSupport.h"
#include "TempDir.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

void patch(const std::filesystem::path& path, std::size_t offset, const std::string& bytes) {
    tabletest::patchFile(path, offset, bytes);
}

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

class DbfToolTest : public ::testing::Test {
protected:
    // Uses fresh string streams on every call, so each result holds only that run's output.
    ToolRun tool(std::vector<std::string> arguments) {
        std::ostringstream out, err;
        const int status = runDbfTool(arguments, out, err);
        return {status, out.str(), err.str()};
    }

    std::string table() const { return (dir / "parts.dbf").string(); }

    TempDir dir;
};

TEST_F(DbfToolTest, BuildsInspectsAndMaintainsATable) {
    // Each column is written as name, kind letter, width and decimals; the date, memo and binary
    // columns take their widths from the kind, as info shows below.
    ASSERT_EQ(
        tool({"create", table(), "--columns", "NAME:C:12,QTY:N:8:2,WHEN:D,NOTES:M,PIC:B"}).status,
        0);
    // The CSV header lists columns in another order than the table and leaves out WHEN and PIC;
    // the first row's note has a quoted line break and doubled quotes.
    std::ofstream(dir / "in.csv") << "QTY,NAME,NOTES\n"
                                     "2.5,nut,\"two\nlines, \"\"quoted\"\"\"\n"
                                     "10,Bolt,\n"
                                     "-1,caf\xC3\xA9,plain\n";
    const ToolRun load = tool({"load", table(), (dir / "in.csv").string()});
    EXPECT_EQ(load.out, "loaded 3 record(s)\n") << load.err;
    EXPECT_EQ(tool({"index", table(), "BYNAME", "UPPER(NAME)"}).status, 0);
    EXPECT_EQ(tool({"index", table(), "BYQTY", "QTY", "--descending"}).status, 0);

    const ToolRun info = tool({"info", table()});
    EXPECT_EQ(info.status, 0);
    for (const char* line : {"Version: 0x8B (dBASE IV with memo file)\n", "Records: 3 (3 live)\n",
                             "  NAME C 12 0\n", "  QTY N 8 2\n", "  WHEN D 8 0\n", "  PIC B 10 0\n",
                             "  BYNAME UPPER(NAME) (ascending)\n", "  BYQTY QTY (descending)\n"})
        EXPECT_NE(info.out.find(line), std::string::npos) << line << " not in\n" << info.out;

    // Tag names match without regard to case, and UPPER(NAME) puts Bolt before the lower-case
    // names.
    EXPECT_EQ(tool({"dump", table(), "--tag", "byname"}).out,
              "NAME,QTY,WHEN,NOTES,PIC\n"
              "Bolt,10.00,,,0\n"
              "caf\xC3\xA9,-1.00,,plain,0\n"
              "nut,2.50,,\"two\nlines, \"\"quoted\"\"\",0\n");
    // The header line is 24 characters including its newline, so the first record in descending
    // QTY order starts at offset 24 and is Bolt with the largest quantity.
    EXPECT_EQ(tool({"dump", table(), "--tag", "BYQTY"}).out.substr(24, 10), "Bolt,10.00");

    {
        // In file order the first record is nut; its PIC field gets five zero bytes, then the
        // cursor moves on to Bolt and deletes it. The block ends the cursor's lifetime before the
        // tool opens the file again.
        dbase::Cursor cursor(dir.path(), "parts.dbf");
        cursor.open();
        cursor.edit();
        cursor.setBytes(4, std::string(5, '\0'));
        cursor.post();
        cursor.next();
        cursor.remove();
    }
    // With --deleted a leading column marks deleted records with an asterisk, and the PIC column
    // of nut now shows 5.
    EXPECT_EQ(tool({"dump", table(), "--deleted"}).out,
              "DELETED,NAME,QTY,WHEN,NOTES,PIC\n"
              ",nut,2.50,,\"two\nlines, \"\"quoted\"\"\",5\n"
              "*,Bolt,10.00,,,0\n"
              ",caf\xC3\xA9,-1.00,,plain,0\n");
    // The deleted record still counts among the 3 until pack removes it.
    EXPECT_EQ(tool({"check", table()}).out, "parts.dbf: OK, 2 live record(s) of 3\n");
    EXPECT_EQ(tool({"pack", table()}).status, 0);
    EXPECT_NE(tool({"info", table()}).out.find("Records: 2 (2 live)\n"), std::string::npos);
    EXPECT_EQ(tool({"reindex", table()}).status, 0);
    EXPECT_EQ(tool({"check", table()}).status, 0);
}

TEST_F(DbfToolTest, CheckReportsWhatDisagrees) {
    tool({"create", table(), "--columns", "NAME:C:8"});
    std::ofstream(dir / "in.csv") << "NAME\nalpha\nbeta\n";
    tool({"load", table(), (dir / "in.csv").string()});
    tool({"index", table(), "BYNAME", "NAME"});
    {
        // Another program changed a name without keeping the index.
        std::fstream file(dir / "parts.dbf", std::ios::in | std::ios::out | std::ios::binary);
        // Skips the 32-byte header, the single 32-byte column entry, its 1-byte terminator and the
        // first record's deleted flag, so "zeta " overwrites the start of "alpha   " in the first
        // record.
        file.seekp(32 + 32 + 1 + 1);
        file << "zeta ";
    }
    const ToolRun check = tool({"check", table()});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out, "problem: tag BYNAME: record 1 has the key \"alpha   \" instead of "
                         "\"zeta    \"\nparts.dbf: 1 problem(s) found\n");

    const ToolRun missing = tool({"check", (dir / "none.dbf").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("not found"), std::string::npos);
    // An unknown command returns 2, while a missing file and an unknown kind letter return 1.
    EXPECT_EQ(tool({"frobnicate"}).status, 2);
    EXPECT_EQ(tool({"create", table(), "--columns", "NAME:X:8"}).status, 1);
}

// Record 2 has a memo pointer that leads nowhere, record 3 a deleted flag that is neither.
TEST_F(DbfToolTest, DumpAndInfoGoOnPastBadRecordsAndNameThem) {
    tool({"create", table(), "--columns", "NAME:C:8,QTY:N:6:1,NOTES:M"});
    std::ofstream(dir / "in.csv") << "NAME,QTY,NOTES\na,1,x\nb,2,y\nc,3,z\n";
    tool({"load", table(), (dir / "in.csv").string()});
    // Records start at 32 + 3 * 32 + 1 = 129 and are 25 bytes long, NOTES at 15 within.
    patch(dir / "parts.dbf", 129 + 25 + 15, "     99999");
    // 129 + 2 * 25 = 179 is the deleted-flag byte of the third record.
    patch(dir / "parts.dbf", 129 + 2 * 25, "#");

    const ToolRun dump = tool({"dump", table()});
    EXPECT_EQ(dump.status, 1);
    // The status is 1, yet every record is printed: the unreadable memo shows as #ERROR and the
    // record with the bad flag still appears.
    EXPECT_EQ(dump.out, "NAME,QTY,NOTES\na,1.0,x\nb,2.0,#ERROR\nc,3.0,z\n");
    for (const char* message :
         {"dbftool: Record 2, column NOTES: Memo file parts.dbt is damaged: memo block 99999 "
          "lies outside the file\n",
          "dbftool: record 3: the deleted flag is neither blank nor \"*\"\n",
          "dbftool: 2 record(s) could not be read whole\n"})
        EXPECT_NE(dump.err.find(message), std::string::npos) << message << " not in\n" << dump.err;
    const ToolRun info = tool({"info", table()});
    EXPECT_EQ(info.status, 0);
    // info still succeeds and counts the record with the damaged flag apart from the live ones.
    EXPECT_NE(info.out.find("Records: 3 (2 live, 1 with a damaged deleted flag)\n"),
              std::string::npos)
        << info.out;
}

TEST_F(DbfToolTest, MessagesSayWhatIsDamagedAndWhere) {
    tool({"create", table(), "--columns", "NAME:C:8,QTY:N:6:1"});
    std::ofstream(dir / "in.csv") << "NAME,QTY\na,1\n";
    tool({"load", table(), (dir / "in.csv").string()});
    tool({"index", table(), "BYNAME", "UPPER(NAME)"});
    // Each case patches bytes at an offset in the freshly restored file and names text that info
    // must print on either stream.
    struct Case {
        const char* what;
        std::size_t offset;
        std::string bytes;
        std::string shown; // in the output or the error of info
    };
    // Offset 32 starts the first column entry, whose name begins there and whose kind byte sits 11
    // bytes in; offset 1 holds the header's last-update year, which the three year cases read in
    // different ways.
    const std::vector<Case> cases = {
        {"unknown column kind", 32 + 11, "Q",
         "Table parts.dbf is damaged: column 1 has the unknown kind 0x51"},
        {"damaged column name", 32 + 3, "F",
         "Index: Table parts.dbf is damaged: it has no column NAME, which index tag BYNAME uses"},
        {"year of two digits", 1, "\x1A", "Last update: 2026"},
        {"years since 1900", 1, "\x7E", "Last update: 2026"},
        {"year of the last century", 1, "\x5F", "Last update: 1995"},
    };
    const std::string before = tabletest::readFile(dir / "parts.dbf");
    for (const Case& c : cases) {
        // Restoring the saved bytes first keeps each case to its own single patch.
        tabletest::writeFile(dir / "parts.dbf", before);
        patch(dir / "parts.dbf", c.offset, c.bytes);
        const ToolRun info = tool({"info", table()});
        EXPECT_NE((info.out + info.err).find(c.shown), std::string::npos) << c.what << ":\n"
                                                                          << info.out << info.err;
    }

    // The program's own cursors see the damaged name as the table's fault too.
    patch(dir / "parts.dbf", 32 + 3, "F");
    try {
        dbase::Cursor(dir.path(), "parts.dbf").open();
        ADD_FAILURE() << "opened";
    } catch (const dbase::DbError& error) {
        EXPECT_EQ(error.kind(), dbase::ErrorKind::Damaged);
        // rfind at position 0 checks that the message starts with this text.
        EXPECT_EQ(std::string(error.what()).rfind("Table parts.dbf is damaged", 0), 0u)
            << error.what();
    }
}

} // namespace
