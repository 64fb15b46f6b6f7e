/*
 * Keeps a Decimal as a signed 128-bit count of units plus a decimal scale, with every magnitude
 * held below 10^38. The local helpers move values between scales: dropDigits rounds half away from
 * zero, addDigits refuses results of 10^38 or more, and atScale chooses between the two.
 * scanNumber is the single digit reader behind both fromField and parse, which differ only in what
 * they accept around the number. Addition and subtraction look for the finest common scale at
 * which the result fits, and all text output is built from magnitudeDigits.
 */
#include "Decimal.h"

#include <algorithm>
#include <array>

namespace dbase {

namespace {

using Units = Decimal::Units;
// Unsigned, so that the magnitude of any Units value, even the most negative one, can be
// represented.
__extension__ typedef unsigned __int128 Magnitude;

// Holds 10^0 through 10^38, all computed at compile time; 10^38 still fits a signed 128-bit
// integer.
constexpr std::array<Units, Decimal::kMaxDigits + 1> makePowersOfTen() {
    std::array<Units, Decimal::kMaxDigits + 1> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}

constexpr auto kPowersOfTen = makePowersOfTen();
constexpr Units kLimit = kPowersOfTen[Decimal::kMaxDigits]; // magnitudes stay below this

Magnitude magnitude(Units value) {
    return value < 0 ? Magnitude(0) - Magnitude(value) : Magnitude(value);
}

Units saturated(Units value) {
    if (value >= kLimit)
        return kLimit - 1;
    if (value <= -kLimit)
        return -(kLimit - 1);
    return value;
}

// value / 10^digits, rounded half away from zero.
Units dropDigits(Units value, int digits) {
    if (digits <= 0)
        return value;
    // Any 128-bit magnitude is below 10^39, so dropping more than 38 digits always rounds to 0.
    if (digits > Decimal::kMaxDigits)
        return 0;
    const Units divisor = kPowersOfTen[digits];
    // Division truncates toward zero, so the remainder carries the sign of value and only its
    // magnitude is compared. For example, 125 with 1 digit gives quotient 12 and remainder 5;
    // since 10 >= 10 the result is 13, and -125 likewise gives -13.
    Units quotient = value / divisor;
    const Units remainder = value % divisor;
    if (2 * magnitude(remainder) >= Magnitude(divisor))
        quotient += value < 0 ? -1 : 1;
    return quotient;
}

// value * 10^digits, or false when the result would reach 38 digits.
bool addDigits(Units value, int digits, Units& result) {
    if (value == 0) {
        result = 0;
        return true;
    }
    // The operand is checked rather than the product, so an overflowing product is never formed.
    // For example, 5 with 37 digits passes because 5 < 10^38 / 10^37 = 10, while 10 fails.
    if (digits > Decimal::kMaxDigits ||
        magnitude(value) >= Magnitude(kLimit / kPowersOfTen[digits]))
        return false;
    result = value * kPowersOfTen[digits];
    return true;
}

// The value at `scale`, rounding off digits when the scale is smaller than the value's.
bool atScale(const Decimal& value, int scale, Units& result) {
    // Scaling up can fail, but scaling down only rounds and therefore always succeeds.
    if (scale >= value.scale())
        return addDigits(value.units(), scale - value.scale(), result);
    result = dropDigits(value.units(), value.scale() - scale);
    return true;
}

struct ScannedNumber {
    Units units = 0;
    int scale = 0;
    std::size_t end = 0;  // first character after the number
    bool valid = false;   // at least one digit
    bool tooLong = false; // more integer digits than a Decimal holds
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// [sign] digits [. digits] starting at `pos`; fraction digits beyond what fits are rounded.
ScannedNumber scanNumber(std::string_view text, std::size_t pos) {
    ScannedNumber scanned;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
        negative = text[pos++] == '-';
    Magnitude units = 0;
    int scale = 0;
    bool inFraction = false;
    bool fractionFull = false;
    bool roundUp = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '.' && !inFraction) {
            inFraction = true;
            continue;
        }
        if (!isDigit(c))
            break;
        scanned.valid = true;
        const Magnitude digit = Magnitude(c - '0');
        // After the fraction is full, later digits still mark the number as valid but change
        // nothing; only the first dropped digit decides the rounding.
        if (fractionFull)
            continue;
        const Magnitude next = units * 10 + digit;
        // A digit is kept while the total stays below 10^38 and, inside the fraction, while fewer
        // than 18 fraction digits are held.
        const bool fits = next < Magnitude(kLimit) && (!inFraction || scale < Decimal::kMaxScale);
        if (fits) {
            units = next;
            scale += inFraction ? 1 : 0;
        } else if (inFraction) {
            fractionFull = true;
            roundUp = digit >= 5;
        } else {
            // An integer digit that does not fit cannot be rounded away, so the number is flagged
            // too long instead.
            scanned.tooLong = true;
        }
    }
    if (roundUp)
        ++units;
    scanned.end = pos;
    // Rounding up can carry the total to 10^38, for example 38 nines followed by a fraction digit
    // of 5, so the limit is checked again here.
    scanned.tooLong = scanned.tooLong || units >= Magnitude(kLimit);
    if (!scanned.tooLong) {
        scanned.units = negative ? -Units(units) : Units(units);
        scanned.scale = scale;
    }
    return scanned;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

// Surplus fraction digits are rounded off, so (12345, 20) becomes (123, 18). A product that
// overflows for a negative scale is pinned to ±10^38 so that saturated() turns it into the largest
// 38-digit magnitude.
Decimal::Decimal(Units units, int scale) {
    if (scale > kMaxScale) {
        units = dropDigits(units, scale - kMaxScale);
        scale = kMaxScale;
    } else if (scale < 0) {
        if (!addDigits(units, -scale, units))
            units = units < 0 ? -kLimit : kLimit;
        scale = 0;
    }
    m_units = saturated(units);
    m_scale = scale;
}

// Only leading blanks are skipped and scanned.end is never consulted, so anything after the number
// is ignored.
Decimal Decimal::fromField(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    const ScannedNumber scanned = scanNumber(text, pos);
    if (!scanned.valid || scanned.tooLong)
        return Decimal();
    return Decimal(scanned.units, scanned.scale);
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    if (begin == end)
        return Decimal();
    const std::string_view trimmed = text.substr(begin, end - begin);
    const ScannedNumber scanned = scanNumber(trimmed, 0);
    // The scan must consume the whole trimmed text, so "1.2.3", "12abc", a lone sign or a lone
    // point all fail.
    if (!scanned.valid || scanned.tooLong || scanned.end != trimmed.size())
        return std::nullopt;
    return Decimal(scanned.units, scanned.scale);
}

Decimal Decimal::rounded(int decimals) const {
    // Rounding never adds places, and a negative count rounds to a whole number. For example,
    // 2.675 stored as (2675, 3) rounded to 2 places drops one digit whose remainder 5 rounds up,
    // giving (268, 2).
    if (decimals >= m_scale)
        return *this;
    decimals = std::max(decimals, 0);
    return Decimal(dropDigits(m_units, m_scale - decimals), decimals);
}

std::int64_t Decimal::truncatedInteger() const {
    constexpr Units kBound = 1'000'000'000'000'000;
    const Units whole = m_units / kPowersOfTen[m_scale];
    return static_cast<std::int64_t>(std::clamp(whole, -kBound, kBound));
}

namespace {

// Each step down one scale rounds both operands by one more digit before combining them again. A
// result, even one that overflowed 128 bits, is accepted only below 10^38, or at scale 0 where the
// constructor saturates it.
Decimal combine(const Decimal& a, const Decimal& b, bool subtract) {
    // Try the finer scale first; at scale 0 both operands always fit and the result saturates.
    for (int scale = std::max(a.scale(), b.scale());; --scale) {
        Units x = 0;
        Units y = 0;
        if (atScale(a, scale, x) && atScale(b, scale, y)) {
            Units result = 0;
            if (subtract ? __builtin_sub_overflow(x, y, &result)
                         : __builtin_add_overflow(x, y, &result))
                result = x < 0 ? -kLimit : kLimit; // only operands of one sign overflow
            if (magnitude(result) < Magnitude(kLimit) || scale == 0)
                return Decimal(result, scale);
        }
    }
}

} // namespace

Decimal operator+(const Decimal& a, const Decimal& b) {
    return combine(a, b, false);
}

Decimal operator-(const Decimal& a, const Decimal& b) {
    return combine(a, b, true);
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    const int scale = std::max(a.m_scale, b.m_scale);
    Units x = 0;
    Units y = 0;
    // The operand with the larger scale is multiplied by 10^0 and is already below 10^38, so at
    // most one side can fail. For example, 1.5 and 1.50 both compare as 150 and are equal.
    const bool aFits = addDigits(a.m_units, scale - a.m_scale, x);
    const bool bFits = addDigits(b.m_units, scale - b.m_scale, y);
    // A value that cannot be scaled up is larger in magnitude than any that can.
    if (!aFits)
        return a.m_units < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
    if (!bFits)
        return b.m_units < 0 ? std::strong_ordering::greater : std::strong_ordering::less;
    return x <=> y;
}

int Decimal::magnitudeDigits(Units value, char* out) {
    constexpr std::uint64_t kChunk = 10'000'000'000'000'000'000ULL; // 10^19
    Magnitude rest = magnitude(value);
    char reversed[kMaxDigits + 1];
    int count = 0;
    // Peel 19 digits at a time so that most of the work is 64-bit division.
    do {
        std::uint64_t chunk = static_cast<std::uint64_t>(rest % kChunk);
        rest /= kChunk;
        // Every chunk below the top one writes all 19 digits, zeros included, because rest is
        // still nonzero. For 10^19 the first chunk writes nineteen zeros and the second writes
        // "1". Zero writes nothing here and is handled below.
        for (int i = 0; i < 19 && (chunk != 0 || rest != 0); ++i) {
            reversed[count++] = static_cast<char>('0' + chunk % 10);
            chunk /= 10;
        }
    } while (rest != 0);
    if (count == 0)
        reversed[count++] = '0';
    std::reverse_copy(reversed, reversed + count, out);
    return count;
}

int Decimal::formatTo(char* out, int decimals) const {
    decimals = std::clamp(decimals, 0, kMaxScale);
    // After rounding, the value has at most `decimals` fraction digits, and a value that rounds to
    // zero has units 0, so it gets no minus sign.
    const Decimal value = rounded(decimals);
    char digits[kMaxDigits + 1];
    const int digitCount = magnitudeDigits(value.m_units, digits);
    const int fractionDigits = value.m_scale;
    int length = 0;
    if (value.m_units < 0)
        out[length++] = '-';
    // This is negative when fraction digits outnumber the digits. For example, 0.05 stored as (5,
    // 2) gives -1 and is written "0", ".", one padding "0", then "5".
    const int integerDigits = digitCount - fractionDigits;
    if (integerDigits <= 0)
        out[length++] = '0';
    else
        length = std::copy(digits, digits + integerDigits, out + length) - out;
    if (decimals > 0) {
        out[length++] = '.';
        for (int i = integerDigits; i < 0; ++i)
            out[length++] = '0';
        const int firstFraction = std::max(integerDigits, 0);
        length = std::copy(digits + firstFraction, digits + digitCount, out + length) - out;
        for (int i = fractionDigits; i < decimals; ++i)
            out[length++] = '0';
    }
    return length;
}

std::string Decimal::format(int decimals) const {
    char text[kMaxTextLength];
    return std::string(text, formatTo(text, decimals));
}

std::string Decimal::toString() const {
    int decimals = m_scale;
    // Trailing zero places are dropped one at a time: 12.50 stored as (1250, 2) divides by 10 but
    // not by 100, so it keeps one place and reads "12.5". Zero divides by every power and gives
    // "0".
    while (decimals > 0 && m_units % kPowersOfTen[m_scale - decimals + 1] == 0)
        --decimals;
    return format(decimals);
}

} // namespace dbase
