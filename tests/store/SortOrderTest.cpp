/*
 * Tests how TIndex turns a SortColumns choice into an index key expression and option flags over a
 * fixed column list, and how it saves, loads, restores and trims that choice. A SortColumns holds
 * a primary and a secondary column, each with a direction. Expressions are checked for each column
 * kind alone and for two-part keys, where text parts are cut to share a limited key length.
 * Descending order is carried either by the index flag or by reversing a numeric or date part. The
 * file tests write and read a four-byte sort-order file next to the table.
 */
#include "TempDir.h"
#include "_Index.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace store;
using dbase::ColumnDef;
using dbase::ColumnKind;

namespace {

// Builds a column definition with only name, kind and width set; the other ColumnDef members keep
// their defaults.
ColumnDef col(const char* name, ColumnKind kind, int width) {
    ColumnDef def;
    def.name = name;
    def.kind = kind;
    def.width = width;
    return def;
}

// A small table: number, mark, then one column of each kind the builders meet.
const std::vector<ColumnDef> kColumns = {
    col("RECNO", ColumnKind::Numeric, 10),       // 0
    col("MARK", ColumnKind::Character, 1),       // 1
    col("NAME30", ColumnKind::Character, 30),    // 2
    col("NAME40", ColumnKind::Character, 40),    // 3
    col("NAME50", ColumnKind::Character, 50),    // 4
    col("NAME80", ColumnKind::Character, 80),    // 5
    col("LONGTEXT", ColumnKind::Character, 254), // 6
    col("COST", ColumnKind::Numeric, 15),        // 7
    col("BOUGHT", ColumnKind::Date, 8),          // 8
    col("NOTES", ColumnKind::Memo, 10),          // 9
    col("PICTURE", ColumnKind::Binary, 10),      // 10
    col("NAME99", ColumnKind::Character, 99),    // 11
    col("NAME100", ColumnKind::Character, 100),  // 12
    col("RATE", ColumnKind::Float, 12),          // 13
    col("NAME59", ColumnKind::Character, 59),    // 14
};

// One expected outcome: the order given, the key expression BuildExpression should produce, and
// the option flags expected afterwards.
struct Case {
    SortColumns order;
    std::string expression;
    int options;
};

} // namespace

TEST(SortOrder, BuildsTheExpressionForEachKindAndDirection) {
    // expr is the plain expression-index flag, and desc adds the descending flag on top of it.
    const int expr = kExpressionIndex;
    const int desc = kExpressionIndex | kDescendingIndex;
    // A single number sorts descending by subtraction from a large constant inside STR and a date
    // by subtraction from a far date, so both keep the ascending flag, while a text or memo column
    // sets the descending flag. A binary column gives an empty expression. Text wider than 99 is
    // cut to 99 characters, as NAME100 and LONGTEXT show, while NAME99 needs no SUBSTR.
    const Case cases[] = {
        {{0, 0, 0, 0}, "STR(RECNO, 20, 4)", expr},
        {{0, 1, 0, 0}, "STR(999999999999999999-RECNO, 20, 4)", expr},
        {{2, 0, 0, 0}, "UPPER(NAME30)", expr},
        {{2, 1, 0, 0}, "UPPER(NAME30)", desc},
        {{11, 0, 0, 0}, "UPPER(NAME99)", expr},
        {{12, 1, 0, 0}, "UPPER(SUBSTR(NAME100, 1, 99))", desc},
        {{6, 0, 0, 0}, "UPPER(SUBSTR(LONGTEXT, 1, 99))", expr},
        {{7, 0, 0, 0}, "STR(COST, 20, 4)", expr},
        {{7, 1, 0, 0}, "STR(999999999999999999-COST, 20, 4)", expr},
        {{13, 0, 0, 0}, "STR(RATE, 20, 4)", expr},
        {{13, 1, 0, 0}, "STR(999999999999999999-RATE, 20, 4)", expr},
        {{8, 0, 0, 0}, "DTOS(BOUGHT)", expr},
        {{8, 1, 0, 0}, "STR({12/31/3099}-BOUGHT, 10, 0)", expr},
        {{9, 0, 0, 0}, "UPPER(MLINE(NOTES, 1))", expr},
        {{9, 1, 0, 0}, "UPPER(MLINE(NOTES, 1))", desc},
        {{10, 0, 0, 0}, "", expr},
        // Secondary equal to the primary or below the first user column: one field.
        {{2, 0, 2, 1}, "UPPER(NAME30)", expr},
        {{2, 0, 1, 0}, "UPPER(NAME30)", expr},
        // Parts: the first takes at most 59 key characters, the second what is left of 99.
        {{5, 0, 7, 0}, "UPPER(SUBSTR(NAME80, 1, 59))+STR(COST, 20, 4)", expr},
        {{14, 0, 7, 0}, "UPPER(NAME59)+STR(COST, 20, 4)", expr},
        {{5, 0, 6, 0}, "UPPER(SUBSTR(NAME80, 1, 59))+UPPER(SUBSTR(LONGTEXT, 1, 40))", expr},
        {{7, 0, 2, 0}, "STR(COST, 20, 4)+UPPER(NAME30)", expr},
        {{8, 0, 4, 0}, "DTOS(BOUGHT)+UPPER(NAME50)", expr},
        {{9, 0, 2, 0}, "UPPER(SUBSTR(MLINE(NOTES, 1), 1, 59))+UPPER(NAME30)", expr},
        {{2, 0, 9, 0}, "UPPER(NAME30)+UPPER(SUBSTR(MLINE(NOTES, 1), 1, 69))", expr},
        {{10, 0, 2, 0}, "", expr},
        // Two text parts: the secondary takes the primary's direction, the index carries it.
        {{3, 0, 2, 0}, "UPPER(NAME40)+UPPER(NAME30)", expr},
        {{3, 0, 2, 1}, "UPPER(NAME40)+UPPER(NAME30)", expr},
        {{3, 1, 2, 0}, "UPPER(NAME40)+UPPER(NAME30)", desc},
        {{2, 1, 9, 0}, "UPPER(NAME30)+UPPER(SUBSTR(MLINE(NOTES, 1), 1, 69))", desc},
        // A descending text part turns the index round; the number or date part compensates.
        {{2, 0, 7, 1}, "UPPER(NAME30)+STR(999999999999999999-COST, 20, 4)", expr},
        {{2, 1, 7, 0}, "UPPER(NAME30)+STR(999999999999999999-COST, 20, 4)", desc},
        {{2, 1, 7, 1}, "UPPER(NAME30)+STR(COST, 20, 4)", desc},
        {{7, 0, 2, 1}, "STR(999999999999999999-COST, 20, 4)+UPPER(NAME30)", desc},
        {{7, 1, 2, 1}, "STR(COST, 20, 4)+UPPER(NAME30)", desc},
        {{7, 1, 2, 0}, "STR(999999999999999999-COST, 20, 4)+UPPER(NAME30)", expr},
        {{8, 0, 2, 1}, "STR({12/31/3099}-BOUGHT, 10, 0)+UPPER(NAME30)", desc},
        // Neither part text: each part carries its own direction.
        {{7, 1, 8, 1}, "STR(999999999999999999-COST, 20, 4)+STR({12/31/3099}-BOUGHT, 10, 0)", expr},
        {{8, 0, 7, 1}, "DTOS(BOUGHT)+STR(999999999999999999-COST, 20, 4)", expr},
        // The date part counts its real length, so a long text after it still fits.
        {{8, 0, 6, 0}, "DTOS(BOUGHT)+UPPER(SUBSTR(LONGTEXT, 1, 91))", expr},
        {{8, 1, 6, 0}, "STR({12/31/3099}-BOUGHT, 10, 0)+UPPER(SUBSTR(LONGTEXT, 1, 89))", expr},
        {{2, 0, 10, 0}, "", expr},
    };
    // Worked lengths for two-part keys, from 99 minus what the first part uses: NAME80 cut to 59
    // leaves 40 for LONGTEXT, NAME30 leaves 69 for the NOTES line, DTOS uses 8 and leaves 91, and
    // the reversed date string uses 10 and leaves 89. With a text part, a number or date part is
    // reversed only when its direction differs from the index's, so 2/1/7/1 keeps COST plain.
    for (const Case& c : cases) {
        // A fresh TIndex for each case, so nothing carries over from the previous order.
        TIndex index;
        index.order = c.order;
        index.BuildExpression(kColumns);
        // The label names the four order fields so a failing case can be found.
        const std::string label = std::to_string(c.order.primaryColumn) + "/" +
                                  std::to_string(c.order.primaryDescending) + "/" +
                                  std::to_string(c.order.secondaryColumn) + "/" +
                                  std::to_string(c.order.secondaryDescending);
        EXPECT_EQ(index.expression(), c.expression) << label;
        EXPECT_EQ(index.options(), c.options) << label;
        // The filtered form puts the one-character MARK column in front of the same key, and an
        // empty key stays empty.
        EXPECT_EQ(index.filteredExpression(), c.expression.empty() ? "" : "MARK+" + c.expression)
            << label;
    }
}

TEST(SortOrder, FileKeepsFourBytesAndShortOrMissingFilesGiveTheZeroState) {
    TempDir dir;
    // The sort-order file sits beside the table with its extension changed to idx.
    const auto file = TIndex::sortOrderPath(dir / "data.dbf");
    EXPECT_EQ(file, dir / "data.idx");

    TIndex index;
    index.order = {5, 1, 7, 0};
    ASSERT_TRUE(index.StoreSortOrder(file));
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Each of the four order fields is stored as one byte: primary column, primary direction,
    // secondary column, secondary direction.
    EXPECT_EQ(bytes, std::string("\x05\x01\x07\x00", 4));

    TIndex loaded;
    loaded.LoadSortOrder(file);
    EXPECT_EQ(loaded.order, (SortColumns{5, 1, 7, 0}));
    // After a load the order equals the saved copy, so SortOrderChanged reports false.
    EXPECT_FALSE(loaded.SortOrderChanged());

    // A three-byte file is too short, and loading it resets the order to the zero state instead of
    // keeping the earlier values.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string("\x05\x01\x07", 3);
    loaded.LoadSortOrder(file);
    EXPECT_EQ(loaded.order, SortColumns{});

    // The order is set first so the check shows that a missing file also clears it.
    loaded.order = {5, 0, 0, 0};
    loaded.LoadSortOrder(dir / "missing.idx");
    EXPECT_EQ(loaded.order, SortColumns{});

    // Storing into a directory that does not exist returns false.
    EXPECT_FALSE(index.StoreSortOrder(dir / "no-such-dir" / "data.idx"));
}

TEST(SortOrder, SavedCopyUndoesAChangeAndForeignColumnsReset) {
    TIndex index;
    index.order = {2, 0, 0, 0};
    index.SaveSortOrder();
    index.order.primaryDescending = 1;
    EXPECT_TRUE(index.SortOrderChanged());
    index.RestoreSortOrder();
    EXPECT_EQ(index.order, (SortColumns{2, 0, 0, 0}));

    // Column 30 lies past the 15 columns of kColumns, so DiscardColumnsBeyond resets the whole
    // order, including the valid secondary column 2.
    index.order = {30, 0, 2, 0};
    index.DiscardColumnsBeyond(static_cast<int>(kColumns.size()));
    EXPECT_EQ(index.order, SortColumns{});
}
