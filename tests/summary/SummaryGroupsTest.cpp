/*
 * Checks SummaryGroups and the summary text helpers directly, without a table. Groups are built in
 * memory with add and read back through at, size, shareTenths and the text functions. The helpers
 * turn decimal literals into Decimal values and render names or shares as string lists. groupsOf
 * names the groups A, B, C and so on in the order of the sums given, each with a count of 1.
 */
#include "SummaryGroups.h"

#include "FixedLocale.h"
#include "QStringPrinter.h"

#include <QStringList>
#include <gtest/gtest.h>

using dbase::Decimal;
using summary::SummaryColumn;
using summary::SummaryGroups;

namespace {

Decimal amount(const char* text) {
    // The parse result is dereferenced unchecked, so every literal passed in must be a valid
    // decimal.
    return *Decimal::parse(text);
}

QStringList namesOf(const SummaryGroups& groups) {
    QStringList names;
    for (int row = 0; row < groups.size(); ++row)
        names << groups.at(row).text;
    return names;
}

QStringList sharesOf(const SummaryGroups& groups) {
    QStringList shares;
    for (int row = 0; row < groups.size(); ++row)
        shares << summary::shareText(groups.shareTenths(row));
    return shares;
}

SummaryGroups groupsOf(std::initializer_list<const char*> sums) {
    SummaryGroups groups;
    char name = 'A';
    for (const char* sum : sums)
        groups.add(std::string(1, name++), 1, amount(sum));
    return groups;
}

} // namespace

TEST(SummaryGroupsTest, SharesAreRoundedHalfAwayFromZeroAndZeroWithoutATotal) {
    struct Case {
        std::initializer_list<const char*> sums;
        QStringList shares;
    };
    // Shares are tenths of a percent. 1 of 16 is 6.25 %, which rounds away from zero to 6.3, and
    // -1 of 16 gives -6.3. A total of 0 gives 0.0 for every group, and three thirds stay at 33.3
    // each without being forced to add up to 100.
    const Case cases[] = {
        {{"1", "7"}, {"12.5", "87.5"}},
        {{"1", "1", "1"}, {"33.3", "33.3", "33.3"}},
        {{"1", "15"}, {"6.3", "93.8"}},    // 6.25 and 93.75
        {{"-1", "17"}, {"-6.3", "106.3"}}, // negative sums keep their sign
        {{"5", "-5"}, {"0.0", "0.0"}},     // a total of 0
        {{"0", "0"}, {"0.0", "0.0"}},
        {{"0.000001", "999999.999999"}, {"0.0", "100.0"}},
        {{"99999999999999999999.99", "0.01"}, {"100.0", "0.0"}},
    };
    for (const Case& c : cases) {
        const SummaryGroups groups = groupsOf(c.sums);
        EXPECT_EQ(sharesOf(groups), c.shares);
    }
}

TEST(SummaryGroupsTest, TextsUseTheUsersDecimalSeparatorAndNoThousandsSeparator) {
    // With a comma decimal separator and a dot thousands separator, sums show two decimals rounded
    // half away from zero (-0.005 becomes -0,01). Shares in tenths show one decimal (-3 becomes
    // -0,3), and neither shows a thousands separator.
    FixedLocale locale(',', '.');
    EXPECT_EQ(summary::sumText(amount("1234567.5")), "1234567,50");
    EXPECT_EQ(summary::sumText(amount("-0.005")), "-0,01");
    EXPECT_EQ(summary::sumText(Decimal()), "0,00");
    EXPECT_EQ(summary::shareText(-3), "-0,3");
    EXPECT_EQ(summary::shareText(1000), "100,0");
    EXPECT_EQ(summary::countText(-12), "-12");
    EXPECT_EQ(summary::groupLabel(""), "(empty)");
    EXPECT_EQ(summary::groupLabel("Tools"), "Tools");
}

TEST(SummaryGroupsTest, LetterCaseMeetsInOneGroupSpelledAsFirstMet) {
    SummaryGroups groups;
    // Box and BOX merge under the first spelling, with count 1+2=3 and sum 3. The accented pair
    // folds the same way and reads back as the QString été.
    groups.add("Box", 1, amount("1"));
    groups.add("BOX", 2, amount("2"));
    groups.add("\xE9t\xE9", 1, amount("4")); // été in Windows-1252
    groups.add("\xC9T\xC9", 1, amount("8"));
    groups.add("box ", 1, amount("16")); // another text: the blank counts
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups.at(0).text, "Box");
    EXPECT_EQ(groups.at(0).count, 3);
    EXPECT_EQ(groups.at(0).sum, amount("3"));
    EXPECT_EQ(groups.at(1).text, QString::fromUtf8("été"));
    EXPECT_EQ(groups.at(1).sum, amount("12"));
    // The totals cover all three groups: count 6 and sum 1+2+4+8+16=31.
    EXPECT_EQ(groups.totalCount(), 6);
    EXPECT_EQ(groups.totalSum(), amount("31"));
}

TEST(SummaryGroupsTest, SortsByEveryColumnInBothDirections) {
    // Name, count, sum; added in this order.
    const auto fresh = [] {
        SummaryGroups groups;
        groups.add("d", 3, amount("1"));
        groups.add("A", 1, amount("5"));
        groups.add("b", 3, amount("9"));
        groups.add("C", 2, amount("5"));
        groups.add("E", 1, amount("5"));
        // Name order ignores letter case, so every case starts from A b C d E.
        groups.sortBy(SummaryColumn::Name, Qt::AscendingOrder);
        return groups;
    };
    struct Case {
        SummaryColumn column;
        Qt::SortOrder order;
        QStringList names;
    };
    // Descending is the reverse of a stable ascending sort. Sum descending puts b (9) first, then
    // the three 5s A C E reversed to E C A, then d (1). Count ascending keeps A before E and b
    // before d.
    const Case cases[] = {
        {SummaryColumn::Name, Qt::AscendingOrder, {"A", "b", "C", "d", "E"}},
        {SummaryColumn::Name, Qt::DescendingOrder, {"E", "d", "C", "b", "A"}},
        // Largest first; equal sums in the reverse of their order before.
        {SummaryColumn::Sum, Qt::DescendingOrder, {"b", "E", "C", "A", "d"}},
        {SummaryColumn::Sum, Qt::AscendingOrder, {"d", "A", "C", "E", "b"}},
        {SummaryColumn::Count, Qt::DescendingOrder, {"d", "b", "C", "E", "A"}},
        {SummaryColumn::Count, Qt::AscendingOrder, {"A", "E", "C", "b", "d"}},
        {SummaryColumn::Share, Qt::DescendingOrder, {"b", "E", "C", "A", "d"}},
        {SummaryColumn::Share, Qt::AscendingOrder, {"d", "A", "C", "E", "b"}},
    };
    for (const Case& c : cases) {
        SummaryGroups groups = fresh();
        groups.sortBy(c.column, c.order);
        SCOPED_TRACE(testing::Message() << int(c.column) << " " << int(c.order));
        // Each share must also match its group's sum. The five sums total 25, so a sum of 5 has a
        // share of 200 tenths, and 200*25 equals 5*1000.
        EXPECT_EQ(namesOf(groups), c.names);
        // Shares follow their group.
        for (int row = 0; row < groups.size(); ++row)
            EXPECT_EQ(groups.shareTenths(row) * 25, groups.at(row).sum.units() * 1000);
    }
    // Sorting by value again turns the groups of equal value round once more.
    SummaryGroups groups = fresh();
    groups.sortBy(SummaryColumn::Sum, Qt::DescendingOrder);
    // Starting from b E C A d, the equal 5s E C A are reversed again to A C E.
    groups.sortBy(SummaryColumn::Sum, Qt::DescendingOrder);
    EXPECT_EQ(namesOf(groups), QStringList({"b", "A", "C", "E", "d"}));
}

TEST(SummaryGroupsTest, MultiplyingByAQuantityIsExact) {
    // The product is exact: 999999999999.99 times 9999999999 is 1e22 - 1e12 - 1e8 + 0.01. A
    // quantity of 0 gives a zero Decimal.
    EXPECT_EQ(summary::times(amount("2.50"), 3), amount("7.5"));
    EXPECT_EQ(summary::times(amount("-0.01"), 7), amount("-0.07"));
    EXPECT_EQ(summary::times(amount("999999999999.99"), 9999999999),
              amount("9999999998999900000000.01"));
    EXPECT_EQ(summary::times(amount("12.34"), 0), Decimal());
}
