/*
 * Converts values to and from the byte forms that index keys store, and compares those bytes by
 * value. Numeric keys are read through readBcd, which normalizes the packed digits into a BcdValue
 * so that decoding and comparing agree even on keys with leading or trailing zero digits;
 * encodeNumericKey writes the normalized form, rounded to 20 digits. Date keys hold a Julian day
 * as a double, least significant byte first, and the calendar helpers convert between Julian days
 * and "YYYYMMDD" text. appendOrderedNumber gives character keys a bytewise-sortable form for
 * numbers, and keyText turns any key back into readable text.
 */
#include "KeyEncoding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace dbase {

namespace {

constexpr int kExponentBias = 0x34;
constexpr int kMaxKeyDigits = 20;
constexpr unsigned char kDigitCountMark = 0x01;
constexpr unsigned char kNegativeMark = 0x80;

// Bytes past the end of a short key read as `missing`, so truncated keys decode without reading
// beyond the view.
unsigned char byteAt(std::string_view key, std::size_t index, unsigned char missing = 0) {
    return index < key.size() ? static_cast<unsigned char>(key[index]) : missing;
}

// A numeric key read into significant digits: value = 0.digits * 10^exponent.
struct BcdValue {
    bool negative = false;
    int exponent = 0;
    int count = 0; // 0 for zero
    std::array<unsigned char, kMaxKeyDigits> digits{};
};

BcdValue readBcd(std::string_view key) {
    BcdValue value;
    const unsigned char info = byteAt(key, 1);
    // The digit count sits in bits 2 to 6 of byte 1, up to 31, and is capped at 20 so a damaged
    // count cannot reach past `raw`.
    const int count = std::min<int>((info >> 2) & 0x1F, kMaxKeyDigits);
    // A missing exponent byte defaults to the bias itself, so it reads as exponent 0.
    value.exponent = byteAt(key, 0, kExponentBias) - kExponentBias;
    int first = 0;
    std::array<unsigned char, kMaxKeyDigits> raw{};
    for (int i = 0; i < count; ++i) {
        const unsigned char packed = byteAt(key, 2 + i / 2);
        // Even digits come from the high nibble and odd ones from the low; a nibble above 9 is
        // read as 9.
        raw[i] = std::min<unsigned char>(i % 2 == 0 ? packed >> 4 : packed & 0x0F, 9);
    }
    // Other writers may leave leading or trailing zero digits; drop them so that equal
    // values compare equal.
    while (first < count && raw[first] == 0)
        ++first;
    int last = count;
    while (last > first && raw[last - 1] == 0)
        --last;
    value.count = last - first;
    std::copy(raw.begin() + first, raw.begin() + last, value.digits.begin());
    // Each dropped leading zero moves the point one place, so the value is unchanged: digits
    // 0,1,2,0 with exponent 3 become 1,2 with exponent 2, both 12.
    value.exponent -= first;
    // A negative mark on a value with no digits is ignored, so a negative zero compares equal to
    // zero.
    value.negative = value.count > 0 && (info & kNegativeMark) != 0;
    return value;
}

int signOf(const BcdValue& value) {
    return value.count == 0 ? 0 : (value.negative ? -1 : 1);
}

int threeWay(auto a, auto b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

// The key starts as the zero key, and the digits are then ORed into the zero-filled bytes. For
// 12.5 held as 125 units at scale 1, the digits are 1,2,5 and the exponent is 3 - 1 = 2; byte 0
// becomes 0x36, byte 1 becomes 3 << 2 | 1 = 0x0D, and bytes 2 and 3 become 0x12 and 0x50.
std::string encodeNumericKey(const Decimal& value) {
    std::string key(kNumericKeyLength, '\0');
    key[0] = static_cast<char>(kExponentBias);
    key[1] = static_cast<char>(kDigitCountMark);
    if (value.isZero())
        return key;
    char digits[Decimal::kMaxDigits + 1];
    int count = Decimal::magnitudeDigits(value.units(), digits);
    int exponent = count - value.scale();
    // With 21 nines, the 21st digit rounds up and every kept digit turns to '0'. The first digit
    // then becomes '1' and the exponent grows by one, and the trailing-zero strip below leaves a
    // single digit.
    if (count > kMaxKeyDigits) {
        // Round to the 20 digits a key holds, carrying into the exponent past all nines.
        const bool roundUp = digits[kMaxKeyDigits] >= '5';
        count = kMaxKeyDigits;
        for (int i = count - 1; roundUp && i >= 0; --i) {
            if (digits[i] != '9') {
                ++digits[i];
                break;
            }
            digits[i] = '0';
            if (i == 0) {
                digits[0] = '1';
                ++exponent;
            }
        }
    }
    // Trailing zeros are stripped so that equal values produce identical bytes, whatever scale
    // they came with.
    while (count > 0 && digits[count - 1] == '0')
        --count;
    key[0] = static_cast<char>(kExponentBias + exponent);
    // A count of at most 20 shifted by two is at most 0x50, so it never reaches the 0x80 sign bit.
    key[1] =
        static_cast<char>(count << 2 | kDigitCountMark | (value.isNegative() ? kNegativeMark : 0));
    for (int i = 0; i < count; ++i) {
        const int nibble = digits[i] - '0';
        key[2 + i / 2] = static_cast<char>(key[2 + i / 2] | (i % 2 == 0 ? nibble << 4 : nibble));
    }
    return key;
}

Decimal decodeNumericKey(std::string_view key) {
    const BcdValue value = readBcd(key);
    Decimal::Units units = 0;
    for (int i = 0; i < value.count; ++i)
        units = units * 10 + value.digits[i];
    // The scale is the digit count less the exponent: digits 1,2,5 with exponent 2 give 125 units
    // at scale 1, which is 12.5.
    return Decimal(value.negative ? -units : units, value.count - value.exponent);
}

int compareNumericKeys(std::string_view a, std::string_view b) {
    const BcdValue x = readBcd(a);
    const BcdValue y = readBcd(b);
    // Different signs decide at once. Equal signs with a zero count on the left mean both values
    // are zero.
    if (const int bySign = threeWay(signOf(x), signOf(y)); bySign != 0 || x.count == 0)
        return bySign;
    // In normalized digits the first digit is not 0, so a larger exponent means a larger
    // magnitude. Unused digit slots are zero, so a shorter digit list ties and then sorts below a
    // longer one that continues past it.
    int byMagnitude = threeWay(x.exponent, y.exponent);
    for (int i = 0; byMagnitude == 0 && i < kMaxKeyDigits; ++i)
        byMagnitude = threeWay(x.digits[i], y.digits[i]);
    // Among negative values the larger magnitude is the smaller value, so the result is flipped.
    return x.negative ? -byMagnitude : byMagnitude;
}

// Writes exactly `width` bytes: the mark, the exponent byte, then width - 2 bytes of two digits
// each. With width 5, 12.5 gives 0xFE 0x42 0x12 0x50 0x00 and -12.5 gives 0x01 0xBD 0x87 0x49
// 0x99. Complementing reverses the order, so greater magnitudes sort lower among negatives.
void appendOrderedNumber(std::string& out, const Decimal& value, int width) {
    if (width <= 0)
        return;
    const bool negative = value.isNegative();
    out += negative ? kOrderedNegativeMark : kOrderedPositiveMark;
    if (width == 1)
        return;
    char digits[Decimal::kMaxDigits + 1];
    const int count = value.isZero() ? 0 : Decimal::magnitudeDigits(value.units(), digits);
    // value = 0.d1 d2 ... * 10^exponent, with the exponent between -18 and 38
    const int exponent = count - value.scale();
    const auto complemented = [negative](int byte) {
        return static_cast<char>(negative ? 0xFF - byte : byte);
    };
    // Zero (too wide only when the width cannot even hold "0" and its decimals) goes below
    // every positive exponent.
    out += complemented(count == 0 ? 0 : 0x40 + exponent);
    // Digits beyond those the value has are written as 0, which the complement turns into 9 for
    // negative values. Digits beyond the width are cut off.
    for (int i = 0; i < 2 * (width - 2); i += 2) {
        const int high = i < count ? digits[i] - '0' : 0;
        const int low = i + 1 < count ? digits[i + 1] - '0' : 0;
        out += negative ? static_cast<char>((9 - high) << 4 | (9 - low))
                        : static_cast<char>(high << 4 | low);
    }
}

std::string encodeDateKey(std::int64_t julianDay) {
    // Zero converts to a double whose bits are all zero, so the empty date is eight zero bytes.
    const auto bits = std::bit_cast<std::uint64_t>(static_cast<double>(julianDay));
    std::string key(kDateKeyLength, '\0');
    for (int i = 0; i < kDateKeyLength; ++i)
        key[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return key;
}

double decodeDateKey(std::string_view key) {
    std::uint64_t bits = 0;
    for (int i = 0; i < kDateKeyLength; ++i)
        bits |= std::uint64_t(byteAt(key, i)) << (8 * i);
    return std::bit_cast<double>(bits);
}

int compareDateKeys(std::string_view a, std::string_view b) {
    // The doubles are compared, not the bytes, because little-endian bytes do not sort by value.
    // Two keys that are both not a number compare equal.
    const double x = decodeDateKey(a);
    const double y = decodeDateKey(b);
    // A damaged key that is not a number sorts after every date.
    if (std::isnan(x) || std::isnan(y))
        return threeWay(std::isnan(x), std::isnan(y));
    return threeWay(x, y);
}

bool isValidDate(int year, int month, int day) {
    static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    // Gregorian leap years: 2000 is one, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDaysInMonth[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::int64_t julianDay(int year, int month, int day) {
    // Month offsets count from March, so that the leap day falls at the end of the counted year;
    // January and February belong to the year before. For 2000-01-01 this gives a = 1, y = 6799, m
    // = 10, and day 2451545.
    const std::int64_t a = (14 - month) / 12;
    const std::int64_t y = year + 4800 - a;
    const std::int64_t m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

std::optional<std::int64_t> julianDayFromDateText(std::string_view text) {
    if (text.size() != 8)
        return std::nullopt;
    if (text == "        " || text == "00000000")
        return 0;
    int parts[3] = {0, 0, 0};
    // Maps positions of "YYYYMMDD" to year, month and day.
    static constexpr int kPartOf[] = {0, 0, 0, 0, 1, 1, 2, 2};
    for (int i = 0; i < 8; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        parts[kPartOf[i]] = parts[kPartOf[i]] * 10 + (text[i] - '0');
    }
    if (!isValidDate(parts[0], parts[1], parts[2]))
        return std::nullopt;
    return julianDay(parts[0], parts[1], parts[2]);
}

void writeDateText(std::int64_t julianDay, char* out) {
    // The bounds are computed once, on first use.
    static const std::int64_t kFirst = dbase::julianDay(1, 1, 1);
    static const std::int64_t kLast = dbase::julianDay(9999, 12, 31);
    if (julianDay < kFirst || julianDay > kLast) {
        std::memset(out, ' ', 8);
        return;
    }
    // The inverse of julianDay: 2451545 gives year 2000, month 1, day 1, which is written as
    // "20000101".
    const std::int64_t a = julianDay + 32044;
    const std::int64_t b = (4 * a + 3) / 146097;
    const std::int64_t c = a - 146097 * b / 4;
    const std::int64_t d = (4 * c + 3) / 1461;
    const std::int64_t e = c - 1461 * d / 4;
    const std::int64_t m = (5 * e + 2) / 153;
    const std::int64_t day = e - (153 * m + 2) / 5 + 1;
    const std::int64_t month = m + 3 - 12 * (m / 10);
    const std::int64_t year = 100 * b + d - 4800 + m / 10;
    const std::int64_t value = year * 10000 + month * 100 + day;
    // Years are at most 9999, so the value has eight digits. They are written right to left, and
    // leading zeros are kept.
    for (int i = 7, rest = static_cast<int>(value); i >= 0; --i, rest /= 10)
        out[i] = static_cast<char>('0' + rest % 10);
}

std::string dateTextFromJulianDay(std::int64_t julianDay) {
    std::string text(8, ' ');
    writeDateText(julianDay, text.data());
    return text;
}

std::string keyText(KeyType type, std::string_view key) {
    switch (type) {
    case KeyType::Character:
        return std::string(key);
    case KeyType::Numeric:
        return decodeNumericKey(key).toString();
    case KeyType::Date: {
        const double day = decodeDateKey(key);
        // Values that are not a finite whole number below 1e15 show as "?". NaN fails the
        // comparison, and the bound keeps the cast to int64 within range.
        if (!(std::abs(day) < 1e15) || day != std::floor(day))
            return "?";
        return dateTextFromJulianDay(static_cast<std::int64_t>(day));
    }
    }
    return std::string(key);
}

} // namespace dbase
