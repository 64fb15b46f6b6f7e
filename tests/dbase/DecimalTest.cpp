/*
 * Tests Decimal, a fixed-point number that these cases show holding up to 38 digits with up to 18
 * after the point. Field text is read leniently, request text is parsed strictly, and addition and
 * subtraction stay exact. Values of different scales compare and test equal by value, and a value
 * formats to a fixed count of decimals. fromField turns text it cannot use into 0 or its leading
 * number, while parse returns no value instead.
 */
#include "dbase/Decimal.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using dbase::Decimal;

namespace {

// Text that should parse but does not records a failure and yields a default Decimal, so the
// remaining cases still run.
Decimal number(const std::string& text) {
    const std::optional<Decimal> value = Decimal::parse(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(Decimal());
}

} // namespace

TEST(DecimalTest, ReadsFieldTextLikeDbase) {
    // Blank, all-asterisk, lone-sign and unreadable fields give 0, trailing junk after the digits
    // is dropped, and a missing integer or fraction part is allowed.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"     12.50", "12.5"},
        {"    -0.05", "-0.05"},
        {"", "0"},
        {"          ", "0"},
        {"**********", "0"},
        {"garbage", "0"},
        {"-", "0"},
        {"12abc", "12"},
        {".5", "0.5"},
        {"+7.", "7"},
        {"0.1234567890123456789", "0.123456789012345679"}, // rounded to 18 places
        {"1234567890123456789012345678901234567890", "0"}, // more than 38 digits
        {"99999999999999999999.999999999999999999", "99999999999999999999.999999999999999999"},
    };
    for (const auto& [field, expected] : cases)
        EXPECT_EQ(Decimal::fromField(field).toString(), expected) << '"' << field << '"';
}

TEST(DecimalTest, ParseIsStrict) {
    // The empty string parses, and blanks around the number are allowed, but blanks after a sign,
    // exponents, commas and a lone point are not.
    for (const char* valid : {"12", " -3.25 ", "+0.5", ".75", "8.", ""})
        EXPECT_TRUE(Decimal::parse(valid).has_value()) << valid;
    for (const char* invalid : {"1.2.3", "12a", "- 5", "1e5", "--1", ".", "1,5", "abc"})
        EXPECT_FALSE(Decimal::parse(invalid).has_value()) << invalid;
}

TEST(DecimalTest, ArithmeticKeepsDigitsThatADoubleLoses) {
    struct Case {
        const char* a;
        char op;
        const char* b;
        const char* expected;
    };
    // The first case needs 19 integer digits plus 2 decimals, more significant digits than a
    // double keeps exactly.
    const std::vector<Case> cases = {
        {"999999999999999999", '-', "-99999999.99", "1000000000099999998.99"},
        {"999999999999999999", '-', "12.25", "999999999999999986.75"},
        {"99999999999999999999", '+', "0.000000000000000001",
         "99999999999999999999.000000000000000001"},
        {"0.1", '+', "0.2", "0.3"},
        {"-5.5", '+', "5.5", "0"},
        {"12", '-', "12.0001", "-0.0001"},
        // 39 digits do not fit: the last fraction digit is rounded off, the integer stays exact.
        {"99999999999999999999.000000000000000001", '+', "99999999999999999999",
         "199999999999999999998"},
        // Beyond 38 integer digits the result saturates instead of wrapping around.
        {"90000000000000000000000000000000000000", '+', "90000000000000000000000000000000000000",
         "99999999999999999999999999999999999999"},
        {"-90000000000000000000000000000000000000", '-', "90000000000000000000000000000000000000",
         "-99999999999999999999999999999999999999"},
    };
    for (const Case& c : cases) {
        const Decimal a = number(c.a);
        const Decimal b = number(c.b);
        EXPECT_EQ((c.op == '+' ? a + b : a - b).toString(), c.expected)
            << c.a << ' ' << c.op << ' ' << c.b;
    }
}

TEST(DecimalTest, ComparesAcrossScales) {
    const std::vector<const char*> ascending = {"-99999999999999999999",
                                                "-12.5",
                                                "-12.25",
                                                "-0.001",
                                                "0",
                                                "0.001",
                                                "0.5",
                                                "12.25",
                                                "12.3",
                                                "99999999999999999999.000000000000000001"};
    // The comparison of two values must match that of their positions, so every pair, each value
    // with itself included, is checked.
    for (std::size_t i = 0; i < ascending.size(); ++i)
        for (std::size_t j = 0; j < ascending.size(); ++j)
            EXPECT_EQ(number(ascending[i]) <=> number(ascending[j]), i <=> j)
                << ascending[i] << " vs " << ascending[j];
    // Trailing zeros and a minus sign on zero do not change equality.
    EXPECT_EQ(number("0.50"), number("0.5"));
    EXPECT_EQ(number("-0"), number("0"));
}

TEST(DecimalTest, FormatsWithRoundingHalfAwayFromZero) {
    struct Case {
        const char* value;
        int decimals;
        const char* expected;
    };
    // Halves round away from zero for both signs, a result that rounds to zero drops its minus
    // sign, and a carry can add an integer digit, as 9.995 to 10.00 shows.
    const std::vector<Case> cases = {
        {"2.345", 2, "2.35"},
        {"-2.345", 2, "-2.35"},
        {"2.344", 2, "2.34"},
        {"0.5", 0, "1"},
        {"-0.5", 0, "-1"},
        {"2.5", 0, "3"},
        {"0.004", 2, "0.00"},
        {"-0.004", 2, "0.00"},
        {"12", 3, "12.000"},
        {"0.05", 4, "0.0500"},
        {"-0.05", 1, "-0.1"},
        {"9.995", 2, "10.00"},
        {"123456789012345678901234567890.5", 0, "123456789012345678901234567891"},
    };
    // format pads with zeros to the requested decimals, as 12 with 3 gives 12.000.
    for (const Case& c : cases)
        EXPECT_EQ(number(c.value).format(c.decimals), c.expected) << c.value << " / " << c.decimals;
}
