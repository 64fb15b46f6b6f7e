/*
 * Turns long double amounts into display text. A value is first reduced to 18 significant decimal
 * digits, then rounded half away from zero to the number of decimals asked for, and split into
 * whole and fraction digit strings. fixedDecimalText joins these with "." and no sign.
 * formatNumber adds zero padding, the locale's separators and a minus sign. DisplayFormat reads a
 * picture string into a NumberStyle, or for an empty picture uses Qt's shortest 15-digit form.
 */
#include "DisplayFormat.h"

#include "platform/Locale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

constexpr int kSignificantDigits = 18;

// value = 0.digits × 10^integerDigits
struct DecimalDigits {
    std::string digits;
    int integerDigits = 0;
};

// For example, 1234.5 prints as "1.23450000000000000e+03". That gives the digits
// "123450000000000000" and integerDigits 4, meaning 0.12345 × 10^4.
DecimalDigits significantDigits(long double magnitude) {
    if (magnitude == 0)
        return {"0", 1};
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                   std::chars_format::scientific, kSignificantDigits - 1)
                         .ptr;
    const std::string text(buffer, end); // "d.ddddde+X"
    const auto exponentAt = text.find('e');
    // The digit before the point is joined with the 17 after it, skipping the point itself.
    std::string digits = text.substr(0, 1) + text.substr(2, exponentAt - 2);
    return {std::move(digits), std::stoi(text.substr(exponentAt + 1)) + 1};
}

// Cuts the digits after `keep` of them, rounding half away from zero.
void roundAt(DecimalDigits& number, int keep) {
    // A negative keep means the first digit lies two or more places below the last decimal kept.
    // Then the value rounds to nothing: 0.0004 with 2 decimals has integerDigits -3, so keep is
    // -1.
    if (keep < 0) {
        number = {"", 0};
        return;
    }
    if (keep >= static_cast<int>(number.digits.size()))
        return;
    const bool up = number.digits[keep] >= '5';
    number.digits.resize(keep);
    if (!up)
        return;
    // Carrying turns trailing 9s into 0s. If every digit was 9, a leading 1 is added and the point
    // moves right. For example, 99.96 with 1 decimal gives "999" → "000" → "1000" with
    // integerDigits 3, which is 100.0.
    for (int i = keep - 1; i >= 0; --i) {
        if (number.digits[i] != '9') {
            ++number.digits[i];
            return;
        }
        number.digits[i] = '0';
    }
    number.digits.insert(number.digits.begin(), '1');
    ++number.integerDigits;
}

struct FixedParts {
    QString whole; // without leading zeros, empty for a magnitude below 1
    QString fraction;
};

FixedParts fixedParts(long double value, int decimals) {
    DecimalDigits number = significantDigits(std::fabs(value));
    roundAt(number, number.integerDigits + decimals);
    std::string& digits = number.digits;
    if (number.integerDigits < 0) {
        // Zeros are filled in between the point and the first significant digit. For example,
        // 0.006 with 2 decimals rounds to "1" with integerDigits -1, and becomes "01", which is
        // whole "" and fraction "01".
        digits.insert(0, static_cast<size_t>(-number.integerDigits), '0');
        number.integerDigits = 0;
    }
    // This pads with zeros up to exactly the decimals asked for, or cuts rounded-off digits. Zero,
    // stored as {"0", 1}, yields "000" for 2 decimals and then an empty whole.
    digits.resize(static_cast<size_t>(number.integerDigits + decimals), '0');
    const auto whole = QString::fromStdString(digits.substr(0, number.integerDigits));
    FixedParts parts{whole, QString::fromStdString(digits.substr(number.integerDigits))};
    while (parts.whole.startsWith('0'))
        parts.whole.remove(0, 1);
    return parts;
}

QString withThousandsSeparators(QString whole, QChar separator) {
    // Positions are counted from the right of the original text. Inserting at i leaves the earlier
    // positions unchanged, so "1234567" becomes "1,234,567".
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, separator);
    return whole;
}

} // namespace

QString fixedDecimalText(long double value, int decimals) {
    FixedParts parts = fixedParts(value, decimals);
    if (parts.whole.isEmpty())
        parts.whole = "0";
    return decimals > 0 ? parts.whole + '.' + parts.fraction : parts.whole;
}

QString formatNumber(long double value, const NumberStyle& style) {
    const platform::LocaleSettings& locale = platform::locale();
    const FixedParts parts = fixedParts(value, style.decimals);
    // A negative amount that rounds to all zeros, such as -0.001 with 2 decimals, gets no "-".
    const bool roundsToZero =
        parts.whole.isEmpty() && std::all_of(parts.fraction.cbegin(), parts.fraction.cend(),
                                             [](QChar digit) { return digit == '0'; });
    // With minimumIntegerDigits 0, a value below 1 shows no digit before the separator, for
    // example ".50".
    QString whole = parts.whole.rightJustified(style.minimumIntegerDigits, '0');
    if (style.thousandsSeparators)
        whole = withThousandsSeparators(whole, locale.thousandsSeparator);
    QString text = value < 0 && !roundsToZero ? "-" + whole : whole;
    if (style.decimals > 0)
        text += locale.decimalSeparator + parts.fraction;
    return text;
}

DisplayFormat::DisplayFormat(const QString& picture) {
    m_general = picture.isEmpty();
    const qsizetype point = picture.indexOf('.');
    const QString integerPart = point < 0 ? picture : picture.left(point);
    // For "#,##0.00", the integer part "#,##0" holds one "0", so the minimum is 1 digit with 2
    // decimals and separators. An empty picture leaves all counts at 0 but uses the general form.
    m_style.minimumIntegerDigits = static_cast<int>(integerPart.count('0'));
    m_style.decimals = point < 0 ? 0 : static_cast<int>(picture.mid(point + 1).count('0'));
    m_style.thousandsSeparators = picture.contains(',');
}

QString DisplayFormat::format(long double value) const {
    if (!m_general)
        return formatNumber(value, m_style);
    // The value is narrowed to double, so only 15 significant digits in "g" form are shown, and
    // the "." is then swapped for the locale's separator.
    QString text = QString::number(static_cast<double>(value), 'g', 15);
    return text.replace('.', platform::locale().decimalSeparator);
}
