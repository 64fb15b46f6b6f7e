/*
 * Tests the key encodings an index stores: numeric values as fixed-length byte strings, dates as
 * eight-byte keys built from Julian day numbers, and the text and comparison helpers for each key
 * type. Values are encoded, decoded back and compared pairwise in a listed order, so each test
 * checks both the exact bytes or text and that keys sort like the values they stand for. Damaged
 * or foreign keys are fed in to show that comparison still gives a consistent answer.
 */
#include "dbase/KeyEncoding.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace dbase;

namespace {

// value() throws when the text does not parse, so bad test data fails loudly.
Decimal number(const std::string& text) {
    return Decimal::parse(text).value();
}

// Writes each byte as two upper-case hex digits, high nibble first, so expected keys can be
// written as text.
std::string hex(std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (const unsigned char c : bytes) {
        text += digits[c >> 4];
        text += digits[c & 0x0F];
    }
    return text;
}

} // namespace

TEST(KeyEncodingTest, NumericKeysUseTheDbaseBcdLayout) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"20.5", "360D20500000000000000000"},
        {"-20.5", "368D20500000000000000000"},
        {"0", "340100000000000000000000"},
        {"100", "370510000000000000000000"},
        {"0.05", "330550000000000000000000"},
        {"-1234567.891", "3BA912345678910000000000"},
        {"12345678901234567890", "484D12345678901234567890"},
    };
    // Each expected key is compared whole, for positives, negatives, zero, fractions and a
    // 20-digit value.
    for (const auto& [value, bytes] : cases)
        EXPECT_EQ(hex(encodeNumericKey(number(value))), bytes) << value;
}

TEST(KeyEncodingTest, NumericKeysRoundTripAndSortByValue) {
    const std::vector<std::string> ascending = {"-1000000000000000000",
                                                "-99999999.99",
                                                "-12.5",
                                                "-12.25",
                                                "-1",
                                                "-0.001",
                                                "0",
                                                "0.001",
                                                "0.5",
                                                "1",
                                                "9.99",
                                                "10",
                                                "12.25",
                                                "1000000000099999998.9",
                                                "99999999999999999999"};
    std::vector<std::string> keys;
    for (const std::string& value : ascending) {
        // Every key has the same fixed length, and both decoding and keyText give back the
        // original text.
        keys.push_back(encodeNumericKey(number(value)));
        ASSERT_EQ(keys.back().size(), std::size_t(kNumericKeyLength));
        EXPECT_EQ(decodeNumericKey(keys.back()).toString(), value);
        EXPECT_EQ(keyText(KeyType::Numeric, keys.back()), value);
    }
    // Every pair is compared, so key comparison must order keys exactly as their positions in the
    // list.
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (std::size_t j = 0; j < keys.size(); ++j)
            EXPECT_EQ(compareKeys(KeyType::Numeric, keys[i], keys[j]) <=> 0, i <=> j)
                << ascending[i] << " vs " << ascending[j];
}

TEST(KeyEncodingTest, NumericKeysKeepTwentySignificantDigits) {
    // The 21-digit value keeps its first 20 digits and its last becomes 0; 999999999999999999999.5
    // rounds up to a one followed by 21 zeros.
    EXPECT_EQ(decodeNumericKey(encodeNumericKey(number("123456789012345678901"))).toString(),
              "123456789012345678900");
    EXPECT_EQ(decodeNumericKey(encodeNumericKey(number("999999999999999999999.5"))).toString(),
              "1000000000000000000000");
    EXPECT_EQ(decodeNumericKey(encodeNumericKey(number("-0.123456789012345678"))).toString(),
              "-0.123456789012345678");
}

TEST(KeyEncodingTest, ForeignAndDamagedNumericKeysCompareSafely) {
    // Another writer's 10 with a leading zero digit (0.0100 * 10^3) equals ours.
    const std::string unnormalized("\x37\x11\x01\x00\0\0\0\0\0\0\0\0", 12);
    EXPECT_EQ(compareKeys(KeyType::Numeric, unnormalized, encodeNumericKey(number("10"))), 0);
    // A key with no digits at all is zero, whatever its sign bit says.
    const std::string negativeZero("\x34\x81\0\0\0\0\0\0\0\0\0\0", 12);
    EXPECT_EQ(compareKeys(KeyType::Numeric, negativeZero, encodeNumericKey(Decimal())), 0);
    // Short or empty keys and nibbles above 9 are read as far as they go.
    EXPECT_EQ(compareKeys(KeyType::Numeric, "", encodeNumericKey(Decimal())), 0);
    EXPECT_GT(compareKeys(KeyType::Numeric, std::string("\x35\x05", 2), std::string(12, '\xFF')),
              0);
}

TEST(KeyEncodingTest, DateTextAndJulianDays) {
    // Blank and all-zero text both map to day 0, while malformed text, impossible days and year 0
    // give no value.
    EXPECT_EQ(julianDayFromDateText("20000101"), 2451545);
    EXPECT_EQ(julianDayFromDateText("19700101"), 2440588);
    EXPECT_EQ(julianDayFromDateText("30991231"), 2853311);
    EXPECT_EQ(julianDayFromDateText("        "), 0);
    EXPECT_EQ(julianDayFromDateText("00000000"), 0);
    for (const char* invalid : {"20230229", "20231301", "20230100", "2023011 ", "abcdefgh",
                                "2023-1-1", "2023010", "00001231"})
        EXPECT_FALSE(julianDayFromDateText(invalid).has_value()) << invalid;
    // 2000 is a leap year and 1900 is not, so the Gregorian century rule applies.
    EXPECT_TRUE(julianDayFromDateText("20240229").has_value());
    EXPECT_TRUE(julianDayFromDateText("20000229").has_value());
    EXPECT_FALSE(julianDayFromDateText("19000229").has_value());

    // Every day of four centuries maps back to its text, one day after the other.
    const std::int64_t first = julianDayFromDateText("18000101").value();
    // The loop walks 146097 days, one full 400-year cycle, starting one day after previous.
    std::string previous = dateTextFromJulianDay(first - 1);
    for (std::int64_t day = first; day < first + 146097; ++day) {
        const std::string text = dateTextFromJulianDay(day);
        ASSERT_EQ(julianDayFromDateText(text), day) << text;
        // The text must also rise strictly, so date texts sort like their days.
        ASSERT_LT(previous, text);
        previous = text;
    }
    // Day 0 and any day past 99991231 turn back into blank text.
    EXPECT_EQ(dateTextFromJulianDay(0), "        ");
    EXPECT_EQ(dateTextFromJulianDay(julianDayFromDateText("99991231").value() + 1), "        ");
}

TEST(KeyEncodingTest, DateKeysAreLittleEndianDoublesSortedByDay) {
    // Julian day 2451545, the day of 20000101, must give exactly these eight bytes.
    EXPECT_EQ(hex(encodeDateKey(2451545)), "000000802CB44241");
    const std::vector<std::string> ascending = {"        ", "00010101", "19991231",
                                                "20000101", "20240229", "99991231"};
    std::vector<std::string> keys;
    // Blank text maps to day 0, so the blank date sorts first.
    for (const std::string& text : ascending) {
        keys.push_back(encodeDateKey(julianDayFromDateText(text).value()));
        EXPECT_EQ(keyText(KeyType::Date, keys.back()), text);
    }
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (std::size_t j = 0; j < keys.size(); ++j)
            EXPECT_EQ(compareKeys(KeyType::Date, keys[i], keys[j]) <=> 0, i <=> j)
                << ascending[i] << " vs " << ascending[j];
    // A damaged key that is no number still sorts consistently, after every date.
    const std::string notANumber(8, '\xFF');
    EXPECT_GT(compareKeys(KeyType::Date, notANumber, keys.back()), 0);
    EXPECT_EQ(compareKeys(KeyType::Date, notANumber, notANumber), 0);
}
