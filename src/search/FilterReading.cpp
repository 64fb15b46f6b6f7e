/*
 * Reads filter values and text fields as numbers and dates. The constructor turns the locale's
 * separators into single CP1252 bytes, so number() can scan raw bytes, and the QString overloads
 * convert through CP1252 before reaching the byte readers. number() drops thousands separators and
 * surrounding blanks, rebuilds the value in the plain form std::from_chars accepts, and refuses
 * anything left over. date() reads a bare year itself for the year-only format and passes every
 * other input to readFilterDate with the stored format, separator and today's date.
 */
#include "FilterReading.h"

#include "DateFormats.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/Locale.h"

#include <charconv>

namespace {

// The filter date format code for which date() also accepts a bare year.
constexpr int kYearOnlyFormat = 3;

// The first byte of the character's CP1252 encoding, or '\0' when the encoding yields no bytes;
// number() compares raw bytes against these values.
char byteOf(QChar ch) {
    const std::string bytes = platform::cp1252::fromUnicode(QString(ch));
    return bytes.empty() ? '\0' : bytes.front();
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Only space and tab count as blanks around a number.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

FilterReading::FilterReading(QChar decimalSeparator, QChar thousandsSeparator, QChar dateSeparator,
                             int dateFormat, QDate today)
    : m_decimal(byteOf(decimalSeparator)), m_thousands(byteOf(thousandsSeparator)),
      m_dateSeparator(dateSeparator), m_dateFormat(dateFormat), m_today(today) {}

FilterReading FilterReading::current(int dateFormat) {
    const platform::LocaleSettings& locale = platform::locale();
    return FilterReading(locale.decimalSeparator, locale.thousandsSeparator, locale.dateSeparator,
                         dateFormat, platform::currentClock().today());
}

// Worked example with decimal ',' and thousands '.': " -1.234,5 " keeps " -1234,5 ", is trimmed to
// "-1234,5", rebuilt as "-1234.5" and read as -1234.5.
std::optional<double> FilterReading::number(std::string_view bytes) const {
    // When both separators are one character it can only be the decimal one.
    const bool dropThousands = m_thousands != m_decimal;
    std::string kept;
    kept.reserve(bytes.size());
    for (const char c : bytes)
        if (!dropThousands || c != m_thousands)
            kept += c;
    // The end index only moves while it is past the start, so an all-blank value leaves an empty
    // range, counts no digits and reads as nothing.
    std::size_t at = 0;
    std::size_t end = kept.size();
    while (at < end && isBlank(kept[at]))
        ++at;
    while (end > at && isBlank(kept[end - 1]))
        --end;
    // The plain form from_chars reads: "-", digits, ".", digits, "e", sign, digits.
    std::string plain;
    // std::from_chars refuses a leading '+', so a sign is consumed here and only '-' is copied.
    if (at < end && (kept[at] == '+' || kept[at] == '-')) {
        if (kept[at] == '-')
            plain += '-';
        ++at;
    }
    int digits = 0;
    for (; at < end && isDigit(kept[at]); ++at, ++digits)
        plain += kept[at];
    // The locale's decimal separator becomes '.', the only one the locale-independent from_chars
    // reads.
    if (at < end && kept[at] == m_decimal) {
        plain += '.';
        for (++at; at < end && isDigit(kept[at]); ++at, ++digits)
            plain += kept[at];
    }
    // Digits are counted over both halves, so "5", ",5" and "5," are read but "," alone or a bare
    // sign is refused.
    if (digits == 0)
        return std::nullopt;
    // An exponent needs at least one digit: "1e" and "1e+" are refused rather than read as 1.
    if (at < end && (kept[at] == 'e' || kept[at] == 'E')) {
        plain += 'e';
        ++at;
        if (at < end && (kept[at] == '+' || kept[at] == '-'))
            plain += kept[at++];
        int exponentDigits = 0;
        for (; at < end && isDigit(kept[at]); ++at, ++exponentDigits)
            plain += kept[at];
        if (exponentDigits == 0)
            return std::nullopt;
    }
    // Any byte left over, such as a second decimal separator or a letter, refuses the whole value.
    if (at != end)
        return std::nullopt;
    double value = 0;
    const auto [last, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // The error check also refuses values outside the double range, such as "1e999", which
    // from_chars reports as result_out_of_range.
    if (error != std::errc() || last != plain.data() + plain.size())
        return std::nullopt;
    return value;
}

std::optional<double> FilterReading::number(const QString& value) const {
    return number(platform::cp1252::fromUnicode(value));
}

std::optional<QDate> FilterReading::date(const QString& value) const {
    if (m_dateFormat == kYearOnlyFormat) {
        // The year-only date inputs show a bare year; it stands for 1 January, as in a date
        // field shown by its year.
        const QString year = value.trimmed();
        // Only one to four digits count as a bare year; anything else, such as "7/1", falls
        // through to readFilterDate.
        bool isYear = !year.isEmpty() && year.size() <= 4;
        for (const QChar ch : year)
            isYear = isYear && ch >= '0' && ch <= '9';
        if (isYear) {
            int number = year.toInt();
            // Two-digit years take today's century: with today in year 2031, "7" reads as 2007,
            // while "1987" stays 1987.
            if (number <= 99)
                number += m_today.year() / 100 * 100;
            return number >= 1 ? std::optional<QDate>(QDate(number, 1, 1)) : std::nullopt;
        }
    }
    return readFilterDate(value, m_dateFormat, m_dateSeparator, m_today);
}

// The bytes are decoded from CP1252 and then read exactly like typed text.
std::optional<QDate> FilterReading::date(std::string_view bytes) const {
    return date(platform::cp1252::toUnicode(bytes));
}

QDate FilterReading::noDate() const {
    return QDate(m_today.year() / 100 * 100 + 1, 1, 1);
}
