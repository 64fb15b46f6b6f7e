/*
 * Reads signed amounts from field text and checks whether its digits and decimal separators,
 * counted with the locale's separators, make a number.
 */
#include "AmountText.h"

#include "TextHelpers.h"
#include "platform/Locale.h"

#include <algorithm>

double signedAmount(const QString& text) {
    const double magnitude = ParseNumber(text);
    return text.contains('-') || text.contains('(') ? -magnitude : magnitude;
}

bool amountTextConverts(const QString& text) {
    const platform::LocaleSettings& locale = platform::locale();
    qsizetype digits = 0;
    qsizetype separators = 0;
    for (QChar ch : text) {
        if (ch >= '0' && ch <= '9')
            ++digits;
        else if (ch == locale.decimalSeparator)
            ++separators;
    }
    // With one character for both separators only the last one is kept.
    if (locale.decimalSeparator == locale.thousandsSeparator)
        separators = std::min<qsizetype>(separators, 1);
    // With "." as the decimal and "," as the thousands separator, "1.2.3" has two separators and
    // fails; "." alone has no digit and fails.
    return separators == 0 || (separators == 1 && digits > 0);
}
