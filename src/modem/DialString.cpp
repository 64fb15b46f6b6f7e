/*
 * Turns a number as written into what the modem dials, one character at a time: dial characters
 * pass through upper-cased, ASCII letters become their key digit, and anything else is dropped.
 */
#include "DialString.h"

#include <array>

namespace {

const QString kKeptCharacters = QStringLiteral("0123456789*#+,");
// The letters on the keys 2 to 9.
const std::array<QString, 8> kKeyLetters{"ABC", "DEF", "GHI", "JKL", "MNO", "PQRS", "TUV", "WXYZ"};

} // namespace

QString dialDigits(const QString& number) {
    QString digits;
    for (const QChar c : number) {
        const QChar upper = c.toUpper();
        if (kKeptCharacters.contains(upper)) {
            digits += upper;
            continue;
        }
        // For example 's' upper-cases to 'S', which is in entry 5 ("PQRS"), so '2' + 5 gives '7'.
        for (int key = 0; key < int(kKeyLetters.size()); ++key)
            if (upper.unicode() < 128 && kKeyLetters[key].contains(upper))
                digits += QChar('2' + key);
    }
    return digits;
}
