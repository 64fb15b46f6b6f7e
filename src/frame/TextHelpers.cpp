/*
 * Text helpers that work character by character. The number helpers reduce a text to digits and
 * separators, reading the separators from platform::locale() on every call.
 */
#include "TextHelpers.h"

#include "platform/Locale.h"

#include <algorithm>

namespace {

bool isAsciiDigit(QChar ch) {
    return ch >= '0' && ch <= '9';
}

} // namespace

bool IsBlank(const QString& text) {
    // Any code unit up to 32 counts as blank, which covers space and every C0 control character.
    return std::all_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.unicode() <= 32; });
}

QString UpperText(const QString& text) {
    QString upper = text;
    for (QChar& ch : upper)
        ch = ch.toUpper();
    return upper;
}

QString NumberText(const QString& text) {
    const QChar decimal = platform::locale().decimalSeparator;
    // lastIndexOf gives -1 for a missing separator. In "1.234,5" only the comma at index 5 is
    // kept, giving "1234" + decimal + "5".
    const qsizetype lastSeparator =
        std::max(text.lastIndexOf(QChar('.')), text.lastIndexOf(QChar(',')));
    QString number;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isAsciiDigit(text.at(i)))
            number += text.at(i);
        else if (i == lastSeparator)
            number += decimal;
    }
    if (number.startsWith(decimal))
        number.prepend('0');
    return number;
}

double ParseNumber(const QString& text) {
    const platform::LocaleSettings& locale = platform::locale();
    const QChar decimal = locale.decimalSeparator;
    // When both separators are one character, only the last one can be the decimal point.
    const qsizetype onlySeparator =
        decimal == locale.thousandsSeparator ? text.lastIndexOf(decimal) : -1;
    QString number;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (isAsciiDigit(ch))
            number += ch;
        else if (ch == decimal && (onlySeparator < 0 || i == onlySeparator))
            number += '.';
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0.0;
}

int ParseInteger(const QString& text) {
    QString digits = text;
    // Only thousands separators go, so a minus sign survives here, unlike in ParseNumber.
    digits.remove(platform::locale().thousandsSeparator);
    bool ok = false;
    const int value = digits.toInt(&ok);
    return ok ? value : 0;
}
