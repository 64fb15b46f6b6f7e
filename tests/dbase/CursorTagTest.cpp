/*
 * Tests Cursor's tags on a small stock table: key order in both directions, letter ranges,
 * whole-key lookup, indexes kept in step with edits, appends and deletes, and adding and deleting
 * tags. SetUp builds the table and its five tags through a separate exclusive cursor, closes it,
 * and then opens the fixture cursor in the default mode and appends nine rows. Most tests only
 * pick a tag and walk the records with the shared helpers; a few then close the cursor and check
 * the files with checkTable.
 */
#include "TableTestSupport.h"
#include "TempDir.h"
#include "dbase/DbError.h"
#include "dbase/TableCheck.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace dbase;
using namespace tabletest;

namespace {

// NAME C20, QTY N10.2, STATUS C1, with tags on the name both ways, on the status and name
// together, on QTY counted down from eighteen nines as text, and on QTY itself.
class CursorTagTest : public ::testing::Test {
protected:
    void SetUp() override {
        createTable(dir.path(), "stock.dbf",
                    {column("NAME", ColumnKind::Character, 20),
                     column("QTY", ColumnKind::Numeric, 10, 2),
                     column("STATUS", ColumnKind::Character, 1)},
                    true);
        // Tags are added through a cursor opened exclusively, since adding a tag on a cursor
        // opened in the default mode throws; it is closed before the fixture cursor opens.
        Cursor setup(dir.path(), "stock.dbf");
        setup.open(OpenMode::Exclusive);
        setup.addTag("BYNAME", "UPPER(NAME)", false);
        setup.addTag("BYNAMEDOWN", "UPPER(NAME)", true);
        setup.addTag("BYSTATUS", "STATUS+UPPER(NAME)", false);
        // Subtracting QTY from eighteen nines makes a larger quantity give a smaller key text, so
        // walking this ascending tag meets the quantities largest first; the test expects 12
        // first.
        setup.addTag("BYSTR", "STR(999999999999999999-QTY, 20, 4)", false);
        setup.addTag("BYQTY", "QTY", false);
        setup.close();
        cursor.open();
        // Names mix upper and lower case, "bob" appears twice (records 1 and 9), and every status
        // is either "0" or "2".
        const std::vector<std::pair<std::string, std::string>> rows = {
            {"bob", "2"},    {"Alice", "0"}, {"carl", "2"}, {"1st", "2"}, {"Zed", "0"},
            {"~tilde", "2"}, {"anna", "2"},  {"Ben", "0"},  {"bob", "0"}};
        int n = 0;
        for (const auto& [name, status] : rows) {
            cursor.append();
            cursor.setText(0, name);
            ++n;
            // n starts at 1 and odd n is made negative, so record 1 holds -1.5, record 2 holds 3
            // and record 3 holds -4.5.
            cursor.setNumber(1, (n % 2 ? -1 : 1) * n * 1.5);
            cursor.setText(2, status);
            cursor.post();
        }
    }

    std::vector<std::string> namesIn(const std::string& tag) {
        cursor.setActiveTag(tag);
        return namesForward(cursor);
    }

    void expectNoProblems() {
        const CheckResult check = checkTable(dir.path(), "stock.dbf");
        // gtest builds the message only when the check fails, so front() is read only when there
        // is a problem.
        EXPECT_TRUE(check.problems.empty()) << check.problems.front();
    }

    // Declared before the cursor, so the directory exists when the cursor is constructed from its
    // path.
    TempDir dir;
    Cursor cursor{dir.path(), "stock.dbf"};
};

TEST_F(CursorTagTest, WalksTagsInKeyOrderBothWays) {
    // Keys are UPPER(NAME), so case does not matter, a digit sorts before the letters and "~"
    // after them.
    const std::vector<std::string> byName = {"1st", "Alice", "anna", "Ben",   "bob",
                                             "bob", "carl",  "Zed",  "~tilde"};
    EXPECT_EQ(namesIn("BYNAME"), byName);
    std::vector<std::string> reversed(byName.rbegin(), byName.rend());
    EXPECT_EQ(namesBackward(cursor), reversed);

    // Equal keys keep record order in a descending tag too.
    cursor.setActiveTag("BYNAMEDOWN");
    std::vector<std::string> down = namesForward(cursor);
    EXPECT_EQ(down, reversed);
    cursor.setActiveTag("BYNAME");
    // The first "BOB" in BYNAME is record 1. Switching to the descending tag, given here in lower
    // case, keeps the cursor on that record, and next() reaches the other "bob" with a higher
    // record number, so equal keys stay in record order there too.
    cursor.findKey({"BOB"});
    const auto firstBob = cursor.recordNumber();
    cursor.setActiveTag("bynamedown");
    EXPECT_EQ(cursor.recordNumber(), firstBob);
    cursor.next();
    EXPECT_EQ(cursor.text(0), "bob");
    EXPECT_GT(cursor.recordNumber(), firstBob);

    // QTY holds -1.5, 3, -4.5, 6, -7.5, 9, -10.5, 12, -13.5 for records 1..9.
    cursor.setActiveTag("BYQTY");
    std::vector<double> quantities;
    for (cursor.first(); !cursor.atEnd(); cursor.next())
        quantities.push_back(cursor.number(1));
    EXPECT_TRUE(std::is_sorted(quantities.begin(), quantities.end()));
    EXPECT_EQ(quantities.size(), 9u);
    EXPECT_EQ(quantities.front(), -13.5);

    cursor.setActiveTag("BYSTR");
    std::vector<double> counted;
    for (cursor.first(); !cursor.atEnd(); cursor.next())
        counted.push_back(cursor.number(1));
    EXPECT_TRUE(std::is_sorted(counted.rbegin(), counted.rend()));
    EXPECT_EQ(counted.front(), 12);
    EXPECT_EQ(cursor.recordCount(), 9u);

    // A failed switch leaves the active tag as it was.
    EXPECT_THROW(cursor.setActiveTag("NOSUCH"), DbError);
    EXPECT_EQ(cursor.activeTag(), "BYSTR");
}

// The ranges a letter tab sets: "A" takes everything before it, "Z" everything after it.
TEST_F(CursorTagTest, LetterRangesSelectAndCountTheirRecords) {
    cursor.setActiveTag("BYNAME");
    struct Case {
        std::vector<std::string> start, end, names;
    };
    const std::vector<Case> cases = {
        {{"\x01"}, {"A\xFF"}, {"1st", "Alice", "anna"}},
        {{"B"}, {"B\xFF"}, {"Ben", "bob", "bob"}},
        {{"Q"}, {"Q\xFF"}, {}},
        {{"Z"}, {"\xFF"}, {"Zed", "~tilde"}},
        {{"B"}, {}, {"Ben", "bob", "bob", "carl", "Zed", "~tilde"}},
        {{}, {"B"}, {"1st", "Alice", "anna", "Ben", "bob", "bob"}},
    };
    for (const Case& c : cases) {
        cursor.setRange(c.start, c.end);
        EXPECT_EQ(namesForward(cursor), c.names) << c.start.size() << c.end.size();
        std::vector<std::string> backward(c.names.rbegin(), c.names.rend());
        EXPECT_EQ(namesBackward(cursor), backward);
        EXPECT_EQ(cursor.recordCount(), c.names.size());
    }
    cursor.setActiveTag("BYSTATUS");
    // On the two-part tag each bound has one part for STATUS and one for the name: status "2" with
    // names up to A gives "1st" and "anna", since Alice has status "0".
    cursor.setRange({"2", "\x01"}, {"2", "A\xFF"});
    EXPECT_EQ(namesForward(cursor), (std::vector<std::string>{"1st", "anna"}));
    cursor.setRange({"0", "B"}, {"0", "B\xFF"});
    EXPECT_EQ(namesForward(cursor), (std::vector<std::string>{"Ben", "bob"}));
    // The five rows with status "2" are bob, carl, 1st, ~tilde and anna; cancelRange brings the
    // count back to all nine.
    cursor.setRange({"2"}, {"3"});
    EXPECT_EQ(cursor.recordCount(), 5u);
    cursor.cancelRange();
    EXPECT_EQ(cursor.recordCount(), 9u);

    cursor.setActiveTag("BYNAMEDOWN");
    // On a descending tag the range runs from the high key to the low one.
    cursor.setRange({"A\xFF"}, {"\x01"});
    EXPECT_EQ(namesForward(cursor), (std::vector<std::string>{"anna", "Alice", "1st"}));
    EXPECT_EQ(cursor.recordCount(), 3u);
}

TEST_F(CursorTagTest, FindKeyMatchesWholeKeysOnly) {
    cursor.setActiveTag("BYNAME");
    cursor.first();
    // Keys are matched whole after trailing blanks are dropped, so "CARL   " finds carl, while
    // "BO" and the lower-case "bob" find nothing and leave the cursor where it was.
    EXPECT_TRUE(cursor.findKey({"BOB"}));
    EXPECT_EQ(cursor.recordNumber(), 1u);
    EXPECT_TRUE(cursor.findKey({"CARL   "}));
    EXPECT_EQ(cursor.text(0), "carl");
    EXPECT_FALSE(cursor.findKey({"BO"}));
    EXPECT_FALSE(cursor.findKey({"bob"}));
    EXPECT_EQ(cursor.text(0), "carl"); // not moved

    cursor.setActiveTag("BYSTATUS");
    EXPECT_TRUE(cursor.findKey({"0", "BOB"}));
    EXPECT_EQ(cursor.recordNumber(), 9u);
    cursor.setActiveTag("BYQTY");
    // A numeric key is given as text; "-4.5" is record 3's quantity, whose name is carl.
    EXPECT_TRUE(cursor.findKey({"-4.5"}));
    EXPECT_EQ(cursor.text(0), "carl");
    // With no active tag there is nothing to search, so findKey throws.
    cursor.setActiveTag("");
    EXPECT_THROW(cursor.findKey({"x"}), DbError);
}

TEST_F(CursorTagTest, IndexesFollowEditsAppendsAndDeletes) {
    cursor.setActiveTag("BYNAME");
    ASSERT_TRUE(cursor.findKey({"CARL"}));
    cursor.edit();
    cursor.setText(0, "Aaron");
    cursor.post();
    // After the edit the cursor stays on its record, now keyed "AARON", so next() reaches ALICE.
    cursor.next();
    EXPECT_EQ(cursor.text(0), "Alice"); // the cursor moved with its record
    ASSERT_TRUE(cursor.findKey({"ZED"}));
    // Removing moves to the next record in tag order, which after ZED is ~TILDE.
    cursor.remove();
    EXPECT_EQ(cursor.text(0), "~tilde");
    cursor.append();
    cursor.setText(0, "Mia");
    cursor.post();
    EXPECT_EQ(namesIn("BYNAME"), (std::vector<std::string>{"1st", "Aaron", "Alice", "anna", "Ben",
                                                           "bob", "bob", "Mia", "~tilde"}));
    EXPECT_EQ(namesIn("BYNAMEDOWN").front(), "~tilde");
    cursor.close();
    expectNoProblems();

    // The table and indexes are checked after the cursor closes, again after packing, and again
    // after the indexes are rebuilt; the nine rows are the original nine, less Zed, plus Mia.
    packTable(dir.path(), "stock.dbf", false);
    expectNoProblems();
    regenerateIndexes(dir.path(), "stock.dbf");
    expectNoProblems();
    cursor.open();
    EXPECT_EQ(namesIn("BYNAME").size(), 9u);
}

TEST_F(CursorTagTest, TagsNeedExclusiveUseAndListTheirDefinitions) {
    // The fixture cursor is not exclusive, so adding a tag throws.
    EXPECT_THROW(cursor.addTag("MORE", "NAME", false), DbError);
    const std::vector<TagInfo> tags = cursor.tags();
    // Tags are listed in the order SetUp added them, so index 1 is BYNAMEDOWN and index 4 is the
    // numeric BYQTY.
    ASSERT_EQ(tags.size(), 5u);
    EXPECT_EQ(tags[1].name, "BYNAMEDOWN");
    EXPECT_EQ(tags[1].expression, "UPPER(NAME)");
    EXPECT_TRUE(tags[1].descending);
    EXPECT_EQ(tags[4].keyType, KeyType::Numeric);
    cursor.close();

    cursor.open(OpenMode::Exclusive);
    cursor.setActiveTag("BYSTATUS");
    // The active tag cannot be deleted, but deleting another tag leaves it active. The status "0"
    // rows are Alice, Zed, Ben and bob, so Alice comes first.
    EXPECT_THROW(cursor.deleteTag("BYSTATUS"), DbError);
    cursor.deleteTag("BYNAMEDOWN");
    EXPECT_EQ(cursor.activeTag(), "BYSTATUS");
    EXPECT_EQ(namesForward(cursor).front(), "Alice");
    EXPECT_THROW(cursor.addTag("BAD", "NOSUCHFIELD", false), DbError);
    cursor.close();
    expectNoProblems();
}

} // namespace
