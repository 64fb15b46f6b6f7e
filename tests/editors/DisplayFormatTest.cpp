/*
 * Tests number formatting driven by a picture string. In these cases ',' turns on thousands
 * grouping and the zeros after '.' fix the number of decimals. Output uses the separators of a
 * FixedLocale held by the fixture. The first constructor argument is the decimal mark and the
 * second the group mark, as the swapped test shows. The file also covers decimals() and the
 * fixedDecimalText helper.
 */
#include "DisplayFormat.h"

#include "FixedLocale.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

struct PictureCase {
    const char* picture;
    long double value;
    const char* shown;
};

// Lets gtest print a failing case as its picture and value, rather than as raw bytes.
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << '"' << c.picture << "\" " << static_cast<double>(c.value);
}

class PictureCases : public ::testing::TestWithParam<PictureCase> {
protected:
    // Decimal point '.' and grouping ',' apply to every case in the table.
    FixedLocale m_locale{'.', ','};
};

TEST_P(PictureCases, Formats) {
    const PictureCase& c = GetParam();
    EXPECT_EQ(DisplayFormat(c.picture).format(c.value), c.shown);
}

// 0.125 is exactly representable, yet it still rounds up to 0.13. 999999.5 carries into a new
// thousands group. A picture starting with '.' gives no leading zero. An empty picture prints the
// value unformatted.
INSTANTIATE_TEST_SUITE_P(
    DisplayFormat, PictureCases,
    ::testing::Values(PictureCase{",0", 1234.5L, "1,235"},
                      PictureCase{",0.00", 1234.5L, "1,234.50"}, PictureCase{",0.00", -3, "-3.00"},
                      PictureCase{",0.00", 0, "0.00"}, PictureCase{",0", 0, "0"},
                      PictureCase{"0.00", 1234567.891L, "1234567.89"},
                      PictureCase{",0.00", 1234567.891L, "1,234,567.89"},
                      // Halves go away from zero, exact binary halves included.
                      PictureCase{",0", 2.5L, "3"}, PictureCase{",0", -2.5L, "-3"},
                      PictureCase{",0.00", 0.125L, "0.13"}, PictureCase{",0.00", 9.999L, "10.00"},
                      PictureCase{",0", 999999.5L, "1,000,000"},
                      // A negative amount that rounds to zero loses its sign.
                      PictureCase{",0.00", -0.001L, "0.00"}, PictureCase{",0.00", 0.004L, "0.00"},
                      PictureCase{",0.00", 0.0096L, "0.01"}, PictureCase{".00", 0.5L, ".50"},
                      PictureCase{",0.00", 1e20L, "100,000,000,000,000,000,000.00"},
                      // At most 18 significant digits, as the extended real is shown.
                      PictureCase{",0", 12345678901234567890.0L, "12,345,678,901,234,567,900"},
                      PictureCase{"", 1234.5L, "1234.5"}));

// With ',' as decimal mark and '.' for grouping, the same pictures print the swapped separators.
TEST(DisplayFormat, UsesTheSystemSeparators) {
    FixedLocale locale(',', '.');
    EXPECT_EQ(DisplayFormat(",0.00").format(-1234567.5L), "-1.234.567,50");
    EXPECT_EQ(DisplayFormat("0.00").format(1234.5L), "1234,50");
}

// decimals() counts the zeros that follow the point: none, two or four here.
TEST(DisplayFormat, CountsDecimalsAfterThePoint) {
    EXPECT_EQ(DisplayFormat(",0").decimals(), 0);
    EXPECT_EQ(DisplayFormat(",0.00").decimals(), 2);
    EXPECT_EQ(DisplayFormat("0.0000").decimals(), 4);
}

// The sign is dropped, and rounding can carry into the integer part: 0.99996 to four places
// becomes 1.0000, and 12.5 with no places becomes 13.
TEST(FixedDecimalText, KeepsThePointAndDropsTheSign) {
    EXPECT_EQ(fixedDecimalText(-0.3333333333333L, 10), "0.3333333333");
    EXPECT_EQ(fixedDecimalText(0.99996L, 4), "1.0000");
    EXPECT_EQ(fixedDecimalText(12.5L, 0), "13");
}

} // namespace
