/*
 * Checks the text helpers under fixed separators: blank tests, upper-casing, number text, number
 * parsing and integer parsing. FixedLocale sets the decimal and thousands characters for as long
 * as it lives, so each loop pass makes its own before calling the helpers.
 */
#include "TextHelpers.h"

#include "FixedLocale.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

struct SeparatorCase {
    QChar decimal;
    QChar thousands;
    const char* input;
    const char* numberText;
    double number;
};

} // namespace

TEST(TextHelpers, BlankMeansNothingAboveTheSpaceCharacter) {
    EXPECT_TRUE(IsBlank(""));
    EXPECT_TRUE(IsBlank(" \t\r\n\x01"));
    EXPECT_FALSE(IsBlank("  x "));
    // U+00A0 lies above the space character, so it is not blank.
    EXPECT_FALSE(IsBlank(QString(QChar(0xA0))));
}

TEST(TextHelpers, UpperTextKeepsTheLength) {
    EXPECT_EQ(UpperText(QString::fromUtf8("abc éÿ 1-z")), QString::fromUtf8("ABC ÉŸ 1-Z"));
    // ß stays ß, which keeps the text at six characters.
    EXPECT_EQ(UpperText(QString::fromUtf8("straße")), QString::fromUtf8("STRAßE"));
}

TEST(TextHelpers, NumbersFollowTheSystemSeparators) {
    // Each case gives the separators, the input, the expected NumberText and the expected
    // ParseNumber. "$ -12.50" expects 12.50 and 12.5, and "1.2.3" expects the text 12.3 but the
    // number 0.
    const QList<SeparatorCase> cases = {
        {'.', ',', "1,234.56", "1234.56", 1234.56},
        {'.', ',', ".5", "0.5", 0.5},
        {'.', ',', "$ -12.50", "12.50", 12.5},
        {'.', ',', "1.2.3", "12.3", 0.0},
        {'.', ',', "abc", "", 0.0},
        {'.', ',', "7", "7", 7.0},
        {',', '.', "1.234,56", "1234,56", 1234.56},
        {',', '.', ",25", "0,25", 0.25},
        {',', '.', "3.5", "3,5", 35.0},
        // One character for both: only the last one counts as the decimal point.
        {'.', '.', "1.234.5", "1234.5", 1234.5},
    };
    for (const SeparatorCase& c : cases) {
        SCOPED_TRACE(c.input);
        FixedLocale separators(c.decimal, c.thousands);
        EXPECT_EQ(NumberText(c.input), c.numberText);
        EXPECT_DOUBLE_EQ(ParseNumber(c.input), c.number);
    }
}

TEST(TextHelpers, IntegersLoseTheirThousandsSeparators) {
    struct Case {
        QChar thousands;
        const char* input;
        int value;
    };
    // "12.5" under a comma thousands separator, "12a" and a value beyond int range each expect 0.
    for (const Case& c : {Case{',', "1,234,567", 1234567}, Case{',', "-1,000", -1000},
                          Case{'.', "2.500", 2500}, Case{',', "12.5", 0}, Case{',', "", 0},
                          Case{',', "12a", 0}, Case{',', "99,999,999,999", 0}}) {
        // The decimal character is chosen to differ from the thousands character under test.
        FixedLocale separators('.' == c.thousands ? ',' : '.', c.thousands);
        EXPECT_EQ(ParseInteger(c.input), c.value) << c.input;
    }
}
