/*
 * Tests KeyExpression, which compiles a dBASE-style index expression against a column list and
 * evaluates it on a record into a key of fixed type and length. A fake Record lays out named field
 * values as a .dbf record holds them and supplies one memo text, so expressions run without a
 * table. Helpers compile against a fixed layout, evaluate, and check that keys of grouped records
 * tie within a group and rise between groups. Cases cover types and widths, sort order, STR,
 * SUBSTR and MLINE output, search keys, error messages and random input.
 */
#include "dbase/KeyExpression.h"

#include "dbase/DbError.h"
#include "dbase/KeyEncoding.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace dbase;

namespace {

// The layout of a record table like the program's: a status byte, texts of several widths,
// two numbers, a date, a memo, and kinds that keys cannot use.
std::vector<ColumnDef> inventoryColumns() {
    // The text widths are chosen so that combinations of these columns reach and exceed the
    // 100-byte key limit tested below.
    std::vector<ColumnDef> columns = {
        {"STATUS", ColumnKind::Character, 1, 0},   {"NAME", ColumnKind::Character, 30, 0},
        {"CITY", ColumnKind::Character, 40, 0},    {"NOTE", ColumnKind::Character, 50, 0},
        {"ADDRESS", ColumnKind::Character, 80, 0}, {"REMARKS", ColumnKind::Character, 120, 0},
        {"COST", ColumnKind::Numeric, 12, 2},      {"QTY", ColumnKind::Numeric, 10, 0},
        {"BOUGHT", ColumnKind::Date, 8, 0},        {"MEMO", ColumnKind::Memo, 10, 0},
        {"ACTIVE", ColumnKind::Logical, 1, 0},     {"PHOTO", ColumnKind::Binary, 10, 0},
    };
    // Offsets start at 1, after the record's deleted flag, and each column follows the one before:
    // STATUS at 1, NAME at 2, CITY at 32.
    int offset = 1;
    for (ColumnDef& column : columns) {
        column.offset = offset;
        offset += column.width;
    }
    return columns;
}

using Fields = std::map<std::string, std::string>;

// A record given by column name; fields are laid out as a .dbf holds them.
class Record : public RecordSource {
public:
    // Each field is cut to its column width and padded with blanks, on the left for columns where
    // isNumber holds and on the right otherwise, so "12.5" in the 12-wide COST becomes eight
    // blanks then the digits.
    explicit Record(Fields values = {}, std::string memo = {}) : m_memo(std::move(memo)) {
        for (const ColumnDef& column : inventoryColumns()) {
            // A column missing from values becomes an all-blank field.
            std::string value = values.count(column.name) ? values[column.name] : "";
            value.resize(std::min<std::size_t>(value.size(), column.width));
            const std::string padding(column.width - value.size(), ' ');
            m_fields.push_back(column.isNumber() ? padding + value : value + padding);
        }
    }
    // at() throws for a column number outside the layout.
    std::string_view rawField(int column) const override { return m_fields.at(column); }
    // Every memo column reads the same memo text.
    std::string memoText(int) const override { return m_memo; }

private:
    std::vector<std::string> m_fields;
    std::string m_memo;
};

// An invalid text throws DbError from compile, which the error tests below catch.
KeyExpression compile(std::string_view text) {
    return KeyExpression::compile(text, inventoryColumns());
}

// Evaluates on an all-blank record unless one is given.
std::string evaluate(std::string_view text, const Record& record = Record()) {
    return compile(text).evaluate(record);
}

// True when the keys of `records`, in the given order, never decrease and increase wherever
// the next record is meant to sort later (records in one group are meant to tie).
void expectKeyOrder(const std::string& text, const std::vector<std::vector<Record>>& groups) {
    // Keys are computed first, then checked in two passes: each member of a group against the
    // group's first key, and each group's last key against the next group's first.
    const KeyExpression expression = compile(text);
    std::vector<std::vector<std::string>> keys;
    for (const auto& group : groups) {
        keys.emplace_back();
        for (const Record& record : group)
            keys.back().push_back(expression.evaluate(record));
    }
    for (std::size_t g = 0; g < keys.size(); ++g) {
        for (std::size_t i = 1; i < keys[g].size(); ++i) {
            EXPECT_EQ(compareKeys(expression.type(), keys[g][0], keys[g][i]), 0)
                << text << ": group " << g << " member " << i << " differs";
        }
        if (g > 0) {
            // On failure the message shows both keys through keyText, so numeric and date keys
            // read as values.
            EXPECT_LT(compareKeys(expression.type(), keys[g - 1].back(), keys[g].front()), 0)
                << text << ": group " << g - 1 << " should sort before group " << g << ": \""
                << keyText(expression.type(), keys[g - 1].back()) << "\" / \""
                << keyText(expression.type(), keys[g].front()) << '"';
        }
    }
}

// One record per value and one group per record, so the values must sort strictly in the given
// order.
std::vector<std::vector<Record>> singles(const std::string& column,
                                         const std::vector<std::string>& values) {
    std::vector<std::vector<Record>> groups;
    for (const std::string& value : values)
        groups.push_back({Record(Fields{{column, value}})});
    return groups;
}

// Works on a copy and returns it reversed, leaving the caller's list as it was.
std::vector<std::string> reversed(std::vector<std::string> values) {
    std::reverse(values.begin(), values.end());
    return values;
}

} // namespace

TEST(KeyExpressionTest, SortOrderExpressionsHaveTheirTypesAndWidths) {
    struct Case {
        const char* text;
        KeyType type;
        int length;
    };
    // SUBSTR takes its length or the rest of the field, STR without a width gives 10, MLINE gives
    // 99, a plus adds both widths (40 + 30 = 70 for CITY then NAME), and numeric and date results
    // have fixed lengths of 12 and 8.
    const std::vector<Case> cases = {
        {"UPPER(NAME)", KeyType::Character, 30},
        {"upper( name )", KeyType::Character, 30},
        {"UPPER(SUBSTR(REMARKS, 1, 99))", KeyType::Character, 99},
        {"STR(COST, 20, 4)", KeyType::Character, 20},
        {"STR(999999999999999999-COST, 20, 4)", KeyType::Character, 20},
        {"STR(QTY)", KeyType::Character, 10},
        {"DTOS(BOUGHT)", KeyType::Character, 8},
        {"STR({12/31/3099}-BOUGHT, 10, 0)", KeyType::Character, 10},
        {"UPPER(MLINE(MEMO, 1))", KeyType::Character, 99},
        {"UPPER(CITY)+UPPER(NAME)", KeyType::Character, 70},
        {"UPPER(SUBSTR(ADDRESS, 1, 59))+STR(COST, 20, 4)", KeyType::Character, 79},
        {"DTOS(BOUGHT)+UPPER(NOTE)", KeyType::Character, 58},
        {"STR(QTY, 20, 4)+UPPER(SUBSTR(REMARKS, 1, 79))", KeyType::Character, 99},
        {"UPPER(SUBSTR(MLINE(MEMO, 1), 1, 59))+UPPER(CITY)", KeyType::Character, 99},
        {"STATUS+UPPER(NAME)", KeyType::Character, 31},
        {"STATUS+UPPER(SUBSTR(REMARKS, 1, 99))", KeyType::Character, 100},
        {"STATUS+UPPER(MLINE(MEMO, 1))", KeyType::Character, 100},
        {"SUBSTR(NAME, 28)", KeyType::Character, 3},
        {"SUBSTR(NAME, 29, 10)", KeyType::Character, 2},
        {"COST", KeyType::Numeric, 12},
        {"qty + cost - 1.5", KeyType::Numeric, 12},
        {"{12/31/3099}-BOUGHT", KeyType::Numeric, 12},
        {"BOUGHT", KeyType::Date, 8},
        {"30 + BOUGHT - 1", KeyType::Date, 8},
    };
    for (const Case& c : cases) {
        const KeyExpression expression = compile(c.text);
        // text() keeps the expression as written, spacing and case included.
        EXPECT_EQ(expression.text(), c.text);
        EXPECT_EQ(expression.type(), c.type) << c.text;
        EXPECT_EQ(expression.keyLength(), c.length) << c.text;
        // Even a record of blank fields evaluates to a key of exactly the declared length.
        EXPECT_EQ(expression.evaluate(Record()).size(), std::size_t(c.length)) << c.text;
    }
}

TEST(KeyExpressionTest, NumbersSortAscendingIncludingNegativesAndFractions) {
    const std::vector<std::string> ascending = {"-99999999.99", "-12.5",     "-12.25",      "-1",
                                                "-0.01",        "0",         "0.01",        "9.99",
                                                "10",           "123456.78", "999999999.99"};
    // The same values must sort both as STR text and as numeric keys.
    expectKeyOrder("STR(COST, 20, 4)", singles("COST", ascending));
    expectKeyOrder("COST", singles("COST", ascending));
    // Blank fields and overflow marks read as 0.
    expectKeyOrder("STR(COST, 20, 4)", {{Record(Fields{{"COST", "-0.01"}})},
                                        {Record(Fields{{"COST", "0"}}), Record(),
                                         Record(Fields{{"COST", "************"}})},
                                        {Record(Fields{{"COST", "0.01"}})}});
}

TEST(KeyExpressionTest, CountingDownFromEighteenNinesSortsNumbersDescending) {
    const std::vector<std::string> descending = {
        "999999999.99", "123456.78", "10.29", "10.25", "10.21", "10",          "9.9", "0.01", "0",
        "-0.01",        "-0.95",     "-1",    "-1.01", "-12.5", "-99999999.99"};
    // Subtracting from 999999999999999999 reverses the order, and STR turns the result into a
    // character key.
    expectKeyOrder("STR(999999999999999999-COST, 20, 4)", singles("COST", descending));
    // QTY has no decimals, and the count-down keeps its order for both signs.
    expectKeyOrder("STR(999999999999999999-QTY, 20, 4)",
                   singles("QTY", {"999999999", "123456", "10", "1", "0", "-1", "-999999999"}));
    // The count-down values are exact to the last digit (as doubles they would all be 1e18).
    const KeyExpression countDown = compile("STR(999999999999999999-COST, 20, 4)");
    // Costs one cent apart must give different keys.
    EXPECT_NE(countDown.evaluate(Record(Fields{{"COST", "0.01"}})),
              countDown.evaluate(Record(Fields{{"COST", "0.02"}})));
    EXPECT_NE(countDown.evaluate(Record(Fields{{"COST", "-0.01"}})),
              countDown.evaluate(Record(Fields{{"COST", "-0.02"}})));
}

TEST(KeyExpressionTest, DatesSortBothWaysWithEmptyDatesFirstAscending) {
    // The blank date comes first in ascending order.
    const std::vector<std::string> ascending = {"",         "17991231", "19991231",
                                                "20000101", "20240229", "20991231"};
    expectKeyOrder("DTOS(BOUGHT)", singles("BOUGHT", ascending));
    expectKeyOrder("BOUGHT", singles("BOUGHT", ascending));
    // Reversing the list puts the blank date last: it counts as day 0, so subtracting it from the
    // 3099 date gives the largest number.
    expectKeyOrder("STR({12/31/3099}-BOUGHT, 10, 0)", singles("BOUGHT", reversed(ascending)));
    // DTOS gives the date as stored text, and a blank date as eight blanks.
    EXPECT_EQ(evaluate("DTOS(BOUGHT)", Record(Fields{{"BOUGHT", "20240229"}})), "20240229");
    EXPECT_EQ(evaluate("DTOS(BOUGHT)"), "        ");
    // Day 2853311 for 12/31/3099 minus day 2451545 for 20000101 gives 401766, right-aligned in 10
    // characters.
    EXPECT_EQ(evaluate("STR({12/31/3099}-BOUGHT, 10, 0)", Record(Fields{{"BOUGHT", "20000101"}})),
              "    401766");
    // Adding 1 to a date crosses the year end.
    EXPECT_EQ(evaluate("DTOS(BOUGHT + 1)", Record(Fields{{"BOUGHT", "20231231"}})), "20240101");
    // A two-digit year in a date literal is read as 19xx, so 02/28/24 plus one day is 19240229.
    EXPECT_EQ(evaluate("DTOS({02/28/24} + 1)"), "19240229");
    // A damaged date reads as the empty date.
    EXPECT_EQ(evaluate("DTOS(BOUGHT)", Record(Fields{{"BOUGHT", "2023-1-1"}})), "        ");
}

TEST(KeyExpressionTest, UpperFoldsLettersSoTextSortsWithoutRegardToCase) {
    // Records in one group differ only in case and must tie; the last group differs only in bytes
    // above 127.
    expectKeyOrder(
        "UPPER(NAME)",
        {{Record(Fields{{"NAME", "a"}}), Record(Fields{{"NAME", "A"}})},
         {Record(Fields{{"NAME", "Acme"}}), Record(Fields{{"NAME", "ACME"}}),
          Record(Fields{{"NAME", "acme"}})},
         {Record(Fields{{"NAME", "B"}})},
         {Record(Fields{{"NAME", "c"}})},
         {Record(Fields{{"NAME", "\xC9t\xE9"}}), Record(Fields{{"NAME", "\xE9t\xE9"}})}});
    // Some bytes above 127 are folded as the expected text shows while others stay, digits stay,
    // and NAME's blanks pad the key to 30.
    EXPECT_EQ(evaluate("UPPER(NAME)", Record(Fields{{"NAME", "a\x9A\x9C\x9E\xFF\xE0\xFE\xF7z1"}})),
              std::string("A\x8A\x8C\x8E\x9F\xC0\xDE\xF7Z1") + std::string(20, ' '));
}

TEST(KeyExpressionTest, TwoFieldKeysSortByTheFirstPartThenTheSecond) {
    // STATUS decides first; with equal STATUS the case-folded names decide.
    expectKeyOrder("STATUS+UPPER(NAME)", {{Record(Fields{{"STATUS", "0"}, {"NAME", "zeta"}})},
                                          {Record(Fields{{"STATUS", "2"}, {"NAME", "Alpha"}}),
                                           Record(Fields{{"STATUS", "2"}, {"NAME", "ALPHA"}})},
                                          {Record(Fields{{"STATUS", "2"}, {"NAME", "beta"}})}});
    const std::string street(59, 'x');
    // SUBSTR keeps 59 characters of ADDRESS, so the last two addresses differ only beyond that and
    // their COST no longer decides the order.
    expectKeyOrder("UPPER(SUBSTR(ADDRESS, 1, 59))+STR(COST, 20, 4)",
                   {{Record(Fields{{"ADDRESS", "Main Street"}, {"COST", "-3"}})},
                    {Record(Fields{{"ADDRESS", "main street"}, {"COST", "2.5"}})},
                    // Beyond the 59th character the addresses no longer count.
                    {Record(Fields{{"ADDRESS", street + "B"}, {"COST", "1"}})},
                    {Record(Fields{{"ADDRESS", street + "A"}, {"COST", "7"}})}});
    // A blank date sorts before any real date whatever the name.
    expectKeyOrder("DTOS(BOUGHT)+UPPER(NAME)",
                   {{Record(Fields{{"NAME", "zeta"}})},
                    {Record(Fields{{"BOUGHT", "20200101"}, {"NAME", "beta"}})},
                    {Record(Fields{{"BOUGHT", "20200101"}, {"NAME", "Gamma"}})},
                    {Record(Fields{{"BOUGHT", "20210101"}, {"NAME", "alpha"}})}});
}

TEST(KeyExpressionTest, StrWritesNumbersThatFitAsDbaseText) {
    // STR rounds half away from zero to the requested decimals and right-aligns in the width; 1.5
    // in width 1 still fits after rounding to 2.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"STR(123.456, 8, 2)", "  123.46"},
        {"STR(123.456, 6, 2)", "123.46"},
        {"STR(123.456, 3)", "123"},
        {"STR(9.995, 5, 2)", "10.00"},
        {"STR(2.5)", "         3"},
        {"STR(1.5, 1)", "2"},
        {"STR(0.125, 6, 2)", "  0.13"},
        {"STR(-0.001, 5, 2)", " 0.00"}, // rounds to zero, which has no sign
        {"STR(.5, 5, 2)", " 0.50"},
        {"STR(7, 6, 4)", "7.0000"},
        {"STR(-(-5), 3)", "  5"},
        {"STR(99999999999999999999 + 1, 21)", "100000000000000000000"},
        {"STR(0.1 + 0.2 - 0.3, 22, 18)", "  0.000000000000000000"},
        {"STR(999999999999999999 - 12.25, 22, 2)", " 999999999999999986.75"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(evaluate(text), expected) << text;
}

TEST(KeyExpressionTest, StrKeysOfNegativeAndTooWideNumbersStillSortByValue) {
    // As text these would sort out of place ("-5" after "3", "123.5" with fewer decimals
    // after "99.99"); their keys keep the width and the order.
    for (const char* format : {"STR(X, 6, 2)", "STR(X, 3)", "STR(X, 2, 2)", "STR(X, 20, 4)"}) {
        // The list runs from a 21-digit negative to a 21-digit positive, wider than every format
        // here.
        const std::vector<std::string> ascending = {"-123456789012345678901",
                                                    "-99999",
                                                    "-123.456",
                                                    "-2.5",
                                                    "-1",
                                                    "-0.01",
                                                    "0",
                                                    "0.01",
                                                    "0.5",
                                                    "1",
                                                    "9.99",
                                                    "99.99",
                                                    "123.45",
                                                    "999.99",
                                                    "100000",
                                                    "123456789012345678901"};
        std::vector<std::string> keys;
        for (const std::string& value : ascending) {
            std::string text = format;
            // The value goes in parentheses so its minus sign stays part of the argument.
            text.replace(text.find('X'), 1, "(" + value + ")");
            keys.push_back(evaluate(text));
            // Even a value too wide for the format yields a key of the compiled length.
            ASSERT_EQ(keys.back().size(), std::size_t(compile(text).keyLength())) << text;
        }
        for (std::size_t i = 1; i < keys.size(); ++i)
            EXPECT_LE(compareKeys(KeyType::Character, keys[i - 1], keys[i]), 0)
                << format << ": " << ascending[i - 1] << " before " << ascending[i];
        // The first and last keys must differ strictly, so no format may collapse all values into
        // one key.
        EXPECT_LT(compareKeys(KeyType::Character, keys.front(), keys.back()), 0) << format;
    }
}

TEST(KeyExpressionTest, SubstrAndMlineCutFixedWidthPieces) {
    // The memo mixes CR LF, LF, an empty line, a line the cases call soft, and a 150-character
    // line.
    const Record record({{"NAME", "Acme Corporation"}},
                        "first line\r\nsecond\n\nsoft\x8D\n" + std::string(150, 'w') + "\nlast");
    // SUBSTR from position 30 of a 30-wide field leaves one character, MLINE past the last line
    // gives empty text, and the 150-character line wraps into 99 and 51.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"SUBSTR(NAME, 3, 4)", "me C"},
        {"SUBSTR(NAME, 6)", "Corporation" + std::string(14, ' ')},
        {"SUBSTR(NAME, 30, 5)", " "},
        {"MLINE(MEMO, 1)", "first line"},
        {"MLINE(MEMO, 2)", "second"},
        {"MLINE(MEMO, 3)", ""},
        {"MLINE(MEMO, 4)", "soft"},
        {"MLINE(MEMO, 5)", std::string(99, 'w')}, // a long line wraps at the line width
        {"MLINE(MEMO, 6)", std::string(51, 'w')},
        {"MLINE(MEMO, 7)", "last"},
        {"MLINE(MEMO, 8)", ""},
        {"UPPER(SUBSTR(MLINE(MEMO, 2), 1, 3))", "SEC"},
    };
    for (const auto& [text, expected] : cases) {
        const KeyExpression expression = compile(text);
        // Expected texts are padded with blanks to the key length before comparing.
        std::string padded = expected;
        padded.resize(expression.keyLength(), ' ');
        EXPECT_EQ(expression.evaluate(record), padded) << text;
    }
    // An empty memo gives a blank first line of 99 characters.
    EXPECT_EQ(evaluate("MLINE(MEMO, 1)"), std::string(99, ' '));
}

TEST(KeyExpressionTest, ConcatenationWithMinusMovesBlanksToTheEnd) {
    const Record record({{"STATUS", "2"}, {"NAME", "Acme"}, {"CITY", "Paris"}});
    // NAME is 30 wide and CITY 40, so the 26 blanks after Acme move behind the 35 after Paris,
    // giving 9 characters and 61 blanks.
    EXPECT_EQ(evaluate("NAME-CITY", record), "AcmeParis" + std::string(61, ' '));
    // Both quote styles make literals, and the minus inside the double quotes is text, not an
    // operator.
    EXPECT_EQ(evaluate("'<'+STATUS+\"-\"", record), "<2-");
}

TEST(KeyExpressionTest, SearchKeysMatchTheKeysOfRecords) {
    const KeyExpression name = compile("UPPER(NAME)");
    // A character search key stays unpadded, so AC is compared as a prefix and sorts after AB.
    EXPECT_EQ(name.searchKey("AC"), "AC");
    EXPECT_EQ(compareKeys(KeyType::Character, name.searchKey("AC"), "AB"), 1);

    const KeyExpression cost = compile("COST");
    // Numeric and date search texts give the same keys as fields, so blanks around a number are
    // ignored and empty text matches a blank field.
    EXPECT_EQ(cost.searchKey(" 12.5 "), cost.evaluate(Record(Fields{{"COST", "12.50"}})));
    EXPECT_EQ(cost.searchKey("-0.01"), cost.evaluate(Record(Fields{{"COST", "-0.01"}})));
    EXPECT_EQ(cost.searchKey(""), cost.evaluate(Record()));

    const KeyExpression bought = compile("BOUGHT");
    EXPECT_EQ(bought.searchKey("20240229"),
              bought.evaluate(Record(Fields{{"BOUGHT", "20240229"}})));
    EXPECT_EQ(bought.searchKey(""), bought.evaluate(Record()));

    // Each of these is rejected as an InvalidRequest whose message quotes the rejected text.
    for (const auto& [expression, value] :
         std::vector<std::pair<KeyExpression, std::string>>{{cost, "12,5"},
                                                            {cost, "abc"},
                                                            {cost, "1e3"},
                                                            {bought, "2024-02-29"},
                                                            {bought, "20230229"},
                                                            {bought, "yesterday"}}) {
        try {
            expression.searchKey(value);
            ADD_FAILURE() << "accepted " << value;
        } catch (const DbError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::InvalidRequest);
            EXPECT_NE(std::string(error.what()).find(value), std::string::npos) << error.what();
        }
    }
}

TEST(KeyExpressionTest, CharacterKeysCompareAsUnsignedBytesWithPrefixesFirst) {
    // Bytes compare as unsigned, so a byte above 127 sorts after z, and 0x01 before the blank.
    EXPECT_LT(compareKeys(KeyType::Character, "z", "\xE9"), 0);
    EXPECT_LT(compareKeys(KeyType::Character, "\x01", " "), 0);
    EXPECT_LT(compareKeys(KeyType::Character, "AB", "ABC"), 0);
    // Comparison goes byte by byte before length, so B sorts after ABC though it is shorter.
    EXPECT_GT(compareKeys(KeyType::Character, "B", "ABC"), 0);
    EXPECT_EQ(compareKeys(KeyType::Character, "", ""), 0);
}

TEST(KeyExpressionTest, BadExpressionsAreInvalidRequestsThatNameTheProblem) {
    // Each pair holds an expression and part of its expected message; the loop also requires the
    // whole expression in double quotes. Keys may not exceed 100 bytes, so STATUS plus 100
    // characters, 101, fails.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "unexpected end"},
        {"   ", "unexpected end"},
        {"UPPER(", "unexpected end"},
        {"UPPER(NAME", "expected \")\""},
        {"NAME +", "unexpected end"},
        {"NAME NAME", "unexpected \"NAME\""},
        {"NAME $ CITY", "unexpected character \"$\""},
        {"FOO", "unknown field FOO"},
        {"FOO(NAME)", "unknown function FOO"},
        {"UPPER(COST)", "UPPER needs a character argument"},
        {"UPPER(NAME, CITY)", "UPPER takes 1 argument"},
        {"SUBSTR(NAME)", "SUBSTR takes 2 to 3 arguments"},
        {"STR(NAME)", "STR needs a numeric argument"},
        {"STR(COST, 0)", "STR needs a whole number from 1 to 255"},
        {"STR(COST, 10, 2.5)", "STR needs a whole number from 0 to 18"},
        {"STR(COST, QTY)", "STR needs a whole number"},
        {"DTOS(NAME)", "DTOS needs a date argument"},
        {"SUBSTR(NAME, 0, 5)", "SUBSTR needs a whole number from 1 to 31"},
        {"SUBSTR(NAME, 1, -1)", "SUBSTR needs a whole number"},
        {"SUBSTR(NAME, 31)", "the key is empty"},
        {"NAME + COST", "cannot add numeric to character"},
        {"COST - BOUGHT", "cannot subtract date from numeric"},
        {"BOUGHT + BOUGHT", "cannot add date to date"},
        {"-NAME", "a sign needs a number"},
        {"MEMO", "memo field MEMO can only be used through MLINE"},
        {"MLINE(NAME, 1)", "MLINE needs a memo field"},
        {"MLINE(MEMO, 0)", "MLINE needs a whole number from 1"},
        {"ACTIVE", "field ACTIVE cannot be used in a key"},
        {"PHOTO", "field PHOTO cannot be used in a key"},
        {"{13/45/2020}", "invalid date {13/45/2020}"},
        {"{02/29/2023}", "invalid date"},
        {"{12/31/3099", "missing }"},
        {"'abc", "missing '"},
        {"REMARKS", "the key is 120 bytes long, more than the 100"},
        {"UPPER(NAME)+UPPER(REMARKS)", "the key is 150 bytes long"},
        {"STATUS+UPPER(SUBSTR(REMARKS, 1, 100))", "the key is 101 bytes long"},
        {"1234567890123456789012345678901234567890", "is too long"},
        {std::string(200, '(') + "NAME" + std::string(200, ')'), "nested too deeply"},
        {std::string(200, '-') + "1", "nested too deeply"},
    };
    for (const auto& [text, problem] : cases) {
        try {
            compile(text);
            ADD_FAILURE() << "compiled: " << text;
        } catch (const DbError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::InvalidRequest) << text;
            const std::string message = error.what();
            EXPECT_NE(message.find(problem), std::string::npos) << text << " -> " << message;
            EXPECT_NE(message.find("\"" + text + "\""), std::string::npos) << message;
        }
    }
}

TEST(KeyExpressionTest, RandomTextNeverCrashesAndCompiledKeysKeepTheirLength) {
    // Pieces mix field and function names, lowercase, stray punctuation, an impossible date
    // literal, a byte above 127 and a logical field that keys reject.
    const std::vector<std::string> pieces = {"NAME",
                                             "cost",
                                             "QTY",
                                             "BOUGHT",
                                             "MEMO",
                                             "STATUS",
                                             "REMARKS",
                                             "UPPER",
                                             "SUBSTR",
                                             "STR",
                                             "DTOS",
                                             "MLINE",
                                             "(",
                                             ")",
                                             ",",
                                             "+",
                                             "-",
                                             " ",
                                             "{12/31/3099}",
                                             "{",
                                             "}",
                                             "/",
                                             "1",
                                             "59",
                                             "20",
                                             "4",
                                             "999999999999999999",
                                             ".5",
                                             "'x'",
                                             "\"",
                                             "0",
                                             "{02/30/2020}",
                                             "\xE9",
                                             "ACTIVE"};
    const Record record({{"STATUS", "2"},
                         {"NAME", "Acme"},
                         {"COST", "-12.5"},
                         {"QTY", "7"},
                         {"BOUGHT", "20240229"},
                         {"REMARKS", "note"}},
                        "memo text\nline two");
    // A fixed seed makes every run try the same texts.
    std::mt19937 random(20240229);
    int compiled = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // Each text has 1 to 10 pieces.
        const int count = 1 + static_cast<int>(random() % 10);
        for (int i = 0; i < count; ++i) {
            // Every fourth round uses random bytes instead of pieces.
            if (round % 4 == 3)
                text += static_cast<char>(random() % 256);
            else
                text += pieces[random() % pieces.size()];
        }
        try {
            const KeyExpression expression = compile(text);
            ++compiled;
            const std::string key = expression.evaluate(record);
            // Each compiled expression must evaluate to exactly its declared length, which stays
            // within the 100-byte limit.
            ASSERT_EQ(key.size(), std::size_t(expression.keyLength())) << text;
            ASSERT_LE(expression.keyLength(), 100) << text;
        } catch (const DbError& error) {
            // Any rejection must be an InvalidRequest, never another kind of error.
            ASSERT_EQ(error.kind(), ErrorKind::InvalidRequest) << text;
        }
    }
    // The generator must reach the evaluator, not only the error paths.
    EXPECT_GT(compiled, 500);
}
