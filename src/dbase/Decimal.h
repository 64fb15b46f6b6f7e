#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dbase {

// An exact decimal number as dBASE keeps the values of numeric columns: up to 38 significant
// digits with up to 18 of them after the decimal point, so that sums of 20-digit column
// values keep every integer digit (a double would not).
class Decimal {
public:
    __extension__ typedef __int128 Units;

    static constexpr int kMaxScale = 18;
    static constexpr int kMaxDigits = 38;
    // Writing a value never takes more characters than this (sign, digits, point, zeros).
    static constexpr int kMaxTextLength = 1 + kMaxDigits + 1 + kMaxScale + 1;

    Decimal() = default;
    // units / 10^scale; the scale is clamped to 0..kMaxScale.
    Decimal(Units units, int scale);
    static Decimal fromInteger(std::int64_t value) { return Decimal(value, 0); }

    // The value of a numeric field as dBASE reads it: leading blanks, a sign, digits and a
    // decimal point; reading stops at the first other character. Blank, "****" overflow
    // marks and other garbage read as 0, as do values too long for 38 digits.
    static Decimal fromField(std::string_view text);
    // Strict reading of a number written by a person or a program: optional blanks around
    // an optional sign, digits and at most one decimal point. Blank text is 0.
    static std::optional<Decimal> parse(std::string_view text);

    Units units() const { return m_units; }
    int scale() const { return m_scale; }
    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }

    // Rounded half away from zero to `decimals` places (never more than the value has).
    Decimal rounded(int decimals) const;
    // The integer part, cut toward zero and saturated to +-10^15 (enough for day counts).
    std::int64_t truncatedInteger() const;

    // Sums and differences are exact while the result fits 38 digits; beyond that the
    // smallest fraction digits are rounded off, and integer parts beyond 38 digits saturate.
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    Decimal operator-() const { return Decimal(-m_units, m_scale); }

    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) {
        return (a <=> b) == std::strong_ordering::equal;
    }

    // Text with exactly `decimals` places, rounded half away from zero: "-12.50", "0.25";
    // never "-0". Writes into `out` (kMaxTextLength bytes) and answers the length.
    int formatTo(char* out, int decimals) const;
    std::string format(int decimals) const;
    // The shortest exact text: "12.5", "-3", "0".
    std::string toString() const;

    // The decimal digits of |value| without leading zeros ("0" for zero) as ASCII into `out`
    // (kMaxDigits + 1 bytes); answers their count.
    static int magnitudeDigits(Units value, char* out);

private:
    Units m_units = 0;
    int m_scale = 0;
};

} // namespace dbase
