/*
 * Checks that tables pass both ways between this library and a separate dBASE implementation,
 * driven through a Perl script that either writes a table or reads one and prints its records.
 * Each test works in its own temporary directory and is skipped when Perl's XBase module cannot be
 * loaded. The first test reads a table the script wrote, edits one memo and has the script read
 * the result back. The second test builds a table here, adds, deletes and rewrites records, and
 * compares the script's printout.
 */
#include "TableTestSupport.h"
#include "TempDir.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

using namespace dbase;
using namespace tabletest;

namespace {

// Runs the Perl XBase script that plays the other dBASE program; answers its output.
std::string runPerl(const std::string& arguments) {
    // Error output from the script goes into the same captured text, so a failure message shows
    // it.
    const std::string command =
        "perl " + std::string(DBASE_TEST_DATA_DIR) + "/DbfInterop.pl " + arguments + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string output;
    std::array<char, 4096> buffer;
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get()))
        output.append(buffer.data(), n);
    // release() hands the stream to pclose here so the unique_ptr does not close it a second time;
    // a nonzero status records a test failure, but the output is still returned for the caller's
    // comparison.
    const int status = ::pclose(pipe.release());
    if (status != 0)
        ADD_FAILURE() << command << " failed: " << output;
    return output;
}

class DbfInteropTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Loading the module with an empty program succeeds only when the module is installed.
        if (std::system("perl -MXBase -e 1 >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "Perl's XBase module (libdbd-xbase-perl) is not installed";
    }

    TempDir dir;
};

TEST_F(DbfInteropTest, ReadsATableWrittenByAnotherDBaseProgram) {
    runPerl("write " + dir.path().string());
    Cursor cursor(dir.path(), "PERL.DBF");
    cursor.open();
    ASSERT_EQ(cursor.columnCount(), 5);
    EXPECT_EQ(cursor.columns()[1].decimals, 2);
    EXPECT_EQ(cursor.recordCount(), 3u); // the deleted one is not shown
    cursor.first();
    EXPECT_EQ(cursor.text(0), "Caf\xE9");
    EXPECT_EQ(cursor.number(1), 12.5);
    EXPECT_EQ(cursor.date(2), "20240131");
    EXPECT_EQ(cursor.text(3), "T");
    std::string longMemo;
    // The long memo is 100 repetitions of 10 characters plus "end", 1003 characters in all, the
    // length the Perl printout reports below.
    for (int i = 0; i < 100; ++i)
        longMemo += "long memo ";
    EXPECT_EQ(cursor.text(4), longMemo + "end");
    cursor.next();
    EXPECT_EQ(cursor.text(0), "second");
    EXPECT_EQ(cursor.number(1), -3);
    EXPECT_EQ(cursor.text(4), "short\r\nmemo");
    cursor.next();
    EXPECT_EQ(cursor.text(0), "empty");
    EXPECT_TRUE(cursor.isEmpty(1));
    EXPECT_TRUE(cursor.isEmpty(4));

    // Writing into their table keeps it readable for them.
    cursor.edit();
    cursor.setText(4, "added by us");
    cursor.post();
    cursor.close();
    // Each printed line lists the fields separated by bars and ends with the memo's length, a
    // colon and its first 20 characters; the line break of the second memo shows as two spaces and
    // the logical field as 1.
    EXPECT_EQ(runPerl("read " + dir.path().string() + " perl.dbf"),
              "Caf\xE9|12.5|20240131|1|1003:long memo long memo \n"
              "second|-3|19991231|1|11:short  memo\n"
              "empty||||11:added by us\n");
}

TEST_F(DbfInteropTest, AnotherDBaseProgramReadsOurTable) {
    createTable(dir.path(), "ours.dbf",
                {column("NAME", ColumnKind::Character, 12),
                 column("QTY", ColumnKind::Numeric, 9, 3), column("WHEN", ColumnKind::Date, 8),
                 column("NOTES", ColumnKind::Memo, 10)},
                true);
    Cursor cursor(dir.path(), "ours.dbf");
    cursor.open();
    cursor.append();
    cursor.setText(0, "M\xFCller");
    cursor.setNumber(1, -42.125);
    cursor.setDate(2, "20231105");
    cursor.setText(3, std::string(1200, 'z'));
    cursor.post();
    cursor.append();
    cursor.setText(0, "deleted");
    cursor.post();
    cursor.remove();
    cursor.append();
    cursor.setText(0, "rewritten");
    cursor.setText(3, "first version of the memo");
    cursor.post();
    cursor.edit();
    cursor.setText(3, "second");
    cursor.post();
    cursor.close();
    // The deleted record does not appear, and the rewritten record shows only its second memo
    // text, 6 characters long; its blank number and date print as empty fields.
    EXPECT_EQ(runPerl("read " + dir.path().string() + " ours.dbf"),
              "M\xFCller|-42.125|20231105|1200:zzzzzzzzzzzzzzzzzzzz\n"
              "rewritten|||6:second\n");
}

} // namespace
