/*
 * Tests DateLayout, which turns a system short date pattern, or a stored code 0 to 3, into one of
 * four layouts and then writes, reads and masks dates with it. It also covers the free functions
 * readDate and readFilterDate and TDateEdit's static helpers. Reading takes a fixed today of 15
 * June 2026, since year values of 99 or less are placed in today's century.
 */
#include "DateFormats.h"

#include "QStringPrinter.h"
#include "_DateEd.h"

#include <gtest/gtest.h>

namespace {

const QDate kToday(2026, 6, 15);

// One pattern case: the system's pattern, the normalised pattern expected back, the layout code
// and the mask length.
struct PatternCase {
    const char* system;
    const char* pattern;
    int code;
    int length;
};

class DateLayoutFromPattern : public testing::TestWithParam<PatternCase> {};

TEST_P(DateLayoutFromPattern, NormalisesTheSystemShortDateFormat) {
    const PatternCase& c = GetParam();
    const DateLayout layout = DateLayout::fromPattern(c.system);
    EXPECT_EQ(layout.pattern(), QString(c.pattern));
    EXPECT_EQ(layout.code(), c.code);
    EXPECT_EQ(layout.length(), c.length);
}

// Separators become '/' and single letters double, so d.m.yyyy normalises to dd/mm/yyyy. Letters
// are compared case-sensitively, so M or MM falls back to code 0, mm/dd/yyyy. That fallback also
// takes yyyy/m/d, a trailing '/' and the empty pattern, while extra text after the year or a fifth
// y is dropped. Lengths are 10 with four year digits, 8 with two and 4 for yyyy.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateLayoutFromPattern,
    testing::Values(
        PatternCase{"dd/mm/yyyy", "dd/mm/yyyy", 1, 10},
        PatternCase{"d.m.yyyy", "dd/mm/yyyy", 1, 10}, PatternCase{"m-d-yyyy", "mm/dd/yyyy", 0, 10},
        PatternCase{"mm/d/yyyy", "mm/dd/yyyy", 0, 10},
        PatternCase{"yyyy-mm-dd", "yyyy/mm/dd", 2, 10}, PatternCase{"yyyy", "yyyy", 3, 4},
        // The two-digit-year layouts count as their four-digit relatives.
        PatternCase{"d/m/yy", "dd/mm/yy", 1, 8}, PatternCase{"m/d/yy", "mm/dd/yy", 0, 8},
        PatternCase{"yy.mm.dd", "yy/mm/dd", 2, 8},
        // Compared exactly: a month written "M" matches no layout.
        PatternCase{"M/d/yyyy", "mm/dd/yyyy", 0, 10},
        PatternCase{"dd/MM/yyyy", "mm/dd/yyyy", 0, 10},
        PatternCase{"yyyy/m/d", "mm/dd/yyyy", 0, 10},
        PatternCase{"dd/mm/yyyy/extra", "dd/mm/yyyy", 1, 10},
        PatternCase{"dd/mm/yyyyy", "dd/mm/yyyy", 1, 10},
        PatternCase{"d/m/yyyy/", "mm/dd/yyyy", 0, 10}, PatternCase{"", "mm/dd/yyyy", 0, 10}));

// Codes 0 to 3 give month-day-year, day-month-year, year-month-day and year only. Any other code,
// 7 or −1 here, gives code 0's layout, and formatFromCode likewise maps 100 to MonthDayYear.
TEST(DateLayout, CodesOfDateDatAndDamagedCodes) {
    const char* patterns[] = {"mm/dd/yyyy", "dd/mm/yyyy", "yyyy/mm/dd", "yyyy"};
    for (int code = 0; code < 4; ++code) {
        EXPECT_EQ(DateLayout::fromCode(code).pattern(), QString(patterns[code]));
        EXPECT_EQ(DateLayout::fromCode(code).code(), code);
    }
    EXPECT_EQ(DateLayout::fromCode(7), DateLayout::fromCode(0));
    EXPECT_EQ(DateLayout::fromCode(-1), DateLayout::fromCode(0));
    EXPECT_EQ(TDateEdit::formatFromCode(2), TDateEdit::YearMonthDay);
    EXPECT_EQ(TDateEdit::formatFromCode(100), TDateEdit::MonthDayYear);
}

// One underscore per digit with the given separator between parts, so a two-digit year gives 8
// characters.
TEST(DateLayout, EmptyMaskUsesTheSeparator) {
    EXPECT_EQ(DateLayout::fromCode(0).emptyMask('.'), "__.__.____");
    EXPECT_EQ(DateLayout::fromCode(2).emptyMask('-'), "____-__-__");
    EXPECT_EQ(DateLayout::fromCode(3).emptyMask('-'), "____");
    EXPECT_EQ(DateLayout::fromPattern("dd/mm/yy").emptyMask('/'), "__/__/__");
}

struct FormatCase {
    const char* pattern;
    QDate date;
    const char* text;
};

class DateLayoutFormatting : public testing::TestWithParam<FormatCase> {};

// Every layout writes a date so that it reads back as the same date.
TEST_P(DateLayoutFormatting, WritesAndReadsBack) {
    const FormatCase& c = GetParam();
    const DateLayout layout = DateLayout::fromPattern(c.pattern);
    EXPECT_EQ(layout.format(c.date, '.'), QString(c.text));
    // YearOnly writes only the year, so reading it back gives 1 January of that year.
    const QDate expected =
        layout.order() == DateOrder::YearOnly ? QDate(c.date.year(), 1, 1) : c.date;
    EXPECT_EQ(layout.read(c.text, '.', kToday), expected);
}

// Years are padded to four digits, so 812 is written as 0812. That reads back as year 812, since
// only values of 99 or less move into today's century. The two-digit years 26, 03 and 99 read back
// as 2026, 2003 and 2099 against 2026.
INSTANTIATE_TEST_SUITE_P(Cases, DateLayoutFormatting,
                         testing::Values(FormatCase{"mm/dd/yyyy", QDate(2001, 3, 5), "03.05.2001"},
                                         FormatCase{"dd/mm/yyyy", QDate(2001, 3, 5), "05.03.2001"},
                                         FormatCase{"yyyy/mm/dd", QDate(2001, 3, 5), "2001.03.05"},
                                         FormatCase{"yyyy", QDate(2001, 3, 5), "2001"},
                                         FormatCase{"dd/mm/yyyy", QDate(812, 12, 25), "25.12.0812"},
                                         FormatCase{"dd/mm/yy", QDate(2026, 1, 9), "09.01.26"},
                                         FormatCase{"mm/dd/yy", QDate(2003, 11, 30), "11.30.03"},
                                         FormatCase{"yy/mm/dd", QDate(2099, 2, 1), "99.02.01"}));

// A missing date writes an empty text, both through a layout and through formatDate.
TEST(DateLayout, FormatsNoDateAsEmptyText) {
    EXPECT_EQ(DateLayout::fromCode(1).format(QDate(), '/'), "");
    EXPECT_EQ(TDateEdit::formatDate(QDate(), TDateEdit::YearOnly, '/'), "");
}

// formatDate writes a stored date in the field's format with the separator passed in.
TEST(DateLayout, RecordListFormatsInTheFieldsFormat) {
    const QDate date(1998, 7, 4);
    EXPECT_EQ(TDateEdit::formatDate(date, TDateEdit::MonthDayYear, '/'), "07/04/1998");
    EXPECT_EQ(TDateEdit::formatDate(date, TDateEdit::DayMonthYear, '.'), "04.07.1998");
    EXPECT_EQ(TDateEdit::formatDate(date, TDateEdit::YearMonthDay, '-'), "1998-07-04");
    EXPECT_EQ(TDateEdit::formatDate(date, TDateEdit::YearOnly, '/'), "1998");
}

struct ReadCase {
    const char* text;
    DateOrder order;
    QDate expected; // null: not a date
};

class DateReading : public testing::TestWithParam<ReadCase> {};

// The failure message is built only when the check fails, which is when date holds a value, so the
// dereference always has one.
TEST_P(DateReading, ReadsThreeNumbersInOrder) {
    const ReadCase& c = GetParam();
    const std::optional<QDate> date = readDate(c.text, c.order, '/', kToday);
    if (c.expected.isValid())
        EXPECT_EQ(date, c.expected);
    else
        EXPECT_FALSE(date.has_value()) << date->toString(Qt::ISODate).toStdString();
}

// Spaces around the numbers and single-digit parts are accepted, and YearOnly reads a full date
// month first. A year value of 99 or less, 0000 and 0001 included, goes into today's century, so
// 0000 is 2000, while 0100 stays year 100. A read fails on a missing or extra part, a blank or
// sign, another separator, a year above 9999, too many digits or an impossible day such as 29
// February 1900.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateReading,
    testing::Values(
        ReadCase{"12/31/2001", DateOrder::MonthDayYear, QDate(2001, 12, 31)},
        ReadCase{"31/12/2001", DateOrder::DayMonthYear, QDate(2001, 12, 31)},
        ReadCase{"2001/12/31", DateOrder::YearMonthDay, QDate(2001, 12, 31)},
        ReadCase{"12/31/2001", DateOrder::YearOnly, QDate(2001, 12, 31)},
        ReadCase{"3/5/2001", DateOrder::MonthDayYear, QDate(2001, 3, 5)},
        ReadCase{" 3/ 5/2001 ", DateOrder::MonthDayYear, QDate(2001, 3, 5)},
        // A year of 99 or less is in today's century, however many digits it was typed with.
        ReadCase{"01/02/01", DateOrder::DayMonthYear, QDate(2001, 2, 1)},
        ReadCase{"01/02/0001", DateOrder::DayMonthYear, QDate(2001, 2, 1)},
        ReadCase{"01/02/0099", DateOrder::DayMonthYear, QDate(2099, 2, 1)},
        ReadCase{"01/02/0000", DateOrder::DayMonthYear, QDate(2000, 2, 1)},
        ReadCase{"01/02/99", DateOrder::DayMonthYear, QDate(2099, 2, 1)},
        // Four-digit years stay as written.
        ReadCase{"01/02/0100", DateOrder::DayMonthYear, QDate(100, 2, 1)},
        ReadCase{"01/02/1985", DateOrder::DayMonthYear, QDate(1985, 2, 1)},
        ReadCase{"31/12/9999", DateOrder::DayMonthYear, QDate(9999, 12, 31)},
        // Leap years by the Gregorian rule.
        ReadCase{"29/02/2000", DateOrder::DayMonthYear, QDate(2000, 2, 29)},
        ReadCase{"29/02/2004", DateOrder::DayMonthYear, QDate(2004, 2, 29)},
        ReadCase{"29/02/2001", DateOrder::DayMonthYear, QDate()},
        ReadCase{"29/02/1900", DateOrder::DayMonthYear, QDate()},
        // Impossible or malformed.
        ReadCase{"31/04/2001", DateOrder::DayMonthYear, QDate()},
        ReadCase{"00/04/2001", DateOrder::DayMonthYear, QDate()},
        ReadCase{"13/31/2001", DateOrder::MonthDayYear, QDate()},
        ReadCase{"12/31/10000", DateOrder::MonthDayYear, QDate()},
        ReadCase{"12/31", DateOrder::MonthDayYear, QDate()},
        ReadCase{"12/31/2001/1", DateOrder::MonthDayYear, QDate()},
        ReadCase{"12/3_/2001", DateOrder::MonthDayYear, QDate()},
        ReadCase{"12/-3/2001", DateOrder::MonthDayYear, QDate()},
        ReadCase{"12//2001", DateOrder::MonthDayYear, QDate()},
        ReadCase{"12.31.2001", DateOrder::MonthDayYear, QDate()},
        ReadCase{"12/31/99999999999", DateOrder::MonthDayYear, QDate()},
        ReadCase{"", DateOrder::MonthDayYear, QDate()}));

// With today in 1999, the year 05 lands in the 1900s.
TEST(DateReading, CenturyFollowsToday) {
    EXPECT_EQ(readDate("01/02/05", DateOrder::DayMonthYear, '/', QDate(1999, 12, 31)),
              QDate(1905, 2, 1));
}

// Filter values use '-' and a layout code. Code 1 swaps day and month, code 2 puts the year first,
// and code 3 and the out-of-range 9 read month first. Two-digit years are accepted, while a bare
// year, letters or another separator fail.
TEST(DateReading, FilterValuesInTheFilterDateFormat) {
    const struct {
        int code;
        const char* value;
        QDate expected;
    } cases[] = {
        {0, "03-05-2001", QDate(2001, 3, 5)},
        {1, "03-05-2001", QDate(2001, 5, 3)},
        {2, "2001-03-05", QDate(2001, 3, 5)},
        {3, "03-05-2001", QDate(2001, 3, 5)},
        {9, "03-05-2001", QDate(2001, 3, 5)},
        {1, "3-5-01", QDate(2001, 5, 3)},
        {2, "01-03-05", QDate(2001, 3, 5)},
        {0, "13-05-2001", QDate()},
        {0, "2001", QDate()},
        {0, "ABC", QDate()},
        {0, "03/05/2001", QDate()},
    };
    for (const auto& c : cases) {
        const std::optional<QDate> date = readFilterDate(c.value, c.code, '-', kToday);
        EXPECT_EQ(date.value_or(QDate()), c.expected) << c.code << " " << c.value;
        EXPECT_EQ(date.has_value(), c.expected.isValid()) << c.code << " " << c.value;
    }
}

} // namespace
