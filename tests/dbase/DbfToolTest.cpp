#include "DbfTool.h"

#include "TempDir.h"
#include "dbase/Cursor.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

class DbfToolTest : public ::testing::Test {
protected:
    ToolRun tool(std::vector<std::string> arguments) {
        std::ostringstream out, err;
        const int status = runDbfTool(arguments, out, err);
        return {status, out.str(), err.str()};
    }

    std::string table() const { return (dir / "parts.dbf").string(); }

    TempDir dir;
};

TEST_F(DbfToolTest, BuildsInspectsAndMaintainsATable) {
    ASSERT_EQ(
        tool({"create", table(), "--columns", "NAME:C:12,QTY:N:8:2,WHEN:D,NOTES:M,PIC:B"}).status,
        0);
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

    EXPECT_EQ(tool({"dump", table(), "--tag", "byname"}).out,
              "NAME,QTY,WHEN,NOTES,PIC\n"
              "Bolt,10.00,,,0\n"
              "caf\xC3\xA9,-1.00,,plain,0\n"
              "nut,2.50,,\"two\nlines, \"\"quoted\"\"\",0\n");
    EXPECT_EQ(tool({"dump", table(), "--tag", "BYQTY"}).out.substr(24, 10), "Bolt,10.00");

    {
        dbase::Cursor cursor(dir.path(), "parts.dbf");
        cursor.open();
        cursor.edit();
        cursor.setBytes(4, std::string(5, '\0'));
        cursor.post();
        cursor.next();
        cursor.remove();
    }
    EXPECT_EQ(tool({"dump", table(), "--deleted"}).out,
              "DELETED,NAME,QTY,WHEN,NOTES,PIC\n"
              ",nut,2.50,,\"two\nlines, \"\"quoted\"\"\",5\n"
              "*,Bolt,10.00,,,0\n"
              ",caf\xC3\xA9,-1.00,,plain,0\n");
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
    EXPECT_EQ(tool({"frobnicate"}).status, 2);
    EXPECT_EQ(tool({"create", table(), "--columns", "NAME:X:8"}).status, 1);
}

} // namespace
