/*
 * Checks two pure text functions of the modem code. dialDigits reduces a typed phone number to the
 * characters a modem dials, and parseModemResult classifies one line of modem response as a result
 * code or as nothing.
 */
#include "DialString.h"
#include "ResultCode.h"

#include <gtest/gtest.h>

TEST(DialDigits, TurnsLettersIntoKeysAndDropsTheLayout) {
    // Letters map to telephone keypad digits in either case, and layout characters such as spaces,
    // dashes, dots, slashes and brackets are dropped. The characters + * # and the comma stay. For
    // example, '9.876/5432 ext' keeps 98765432 and turns e, x, t into 3, 9, 8, while a non-ASCII
    // letter is dropped.
    const std::pair<QString, QString> cases[] = {
        {"555-1234", "5551234"},
        {"(02) 9876 5432", "0298765432"},
        {"1-800-FLOWERS", "18003569377"},
        {"1-800-flowers", "18003569377"},
        {"ABC DEF GHI JKL MNO PQRS TUV WXYZ", "22233344455566677778889999"},
        {"+44 20 7946 0018", "+442079460018"},
        {"*67#,,9", "*67#,,9"},
        {"9.876/5432 ext", "98765432398"},
        {QString::fromUtf8("12é3"), "123"},
        {"", ""},
    };
    for (const auto& [number, digits] : cases)
        EXPECT_EQ(dialDigits(number).toStdString(), digits.toStdString()) << number.toStdString();
}

TEST(ModemResult, ReadsWordsAndNumbersAndIgnoresChatter) {
    // Words are matched after trimming and in any case, and numeric codes are accepted. CONNECT
    // may carry a speed after it, while BUSY may not take another word. Command echo, longer
    // words, unknown codes and an empty line give no result.
    const std::pair<const char*, std::optional<ModemResult>> cases[] = {
        {"OK", ModemResult::Ok},
        {"  ok \r", ModemResult::Ok},
        {"CONNECT", ModemResult::Connect},
        {"CONNECT 57600/V.90", ModemResult::Connect},
        {"BUSY", ModemResult::Busy},
        {"NO CARRIER", ModemResult::NoCarrier},
        {"NO DIALTONE", ModemResult::NoDialTone},
        {"NO DIAL TONE", ModemResult::NoDialTone},
        {"NO ANSWER", ModemResult::NoAnswer},
        {"ERROR", ModemResult::Error},
        {"VOICE", ModemResult::Voice},
        {"RING", ModemResult::Ring},
        {"0", ModemResult::Ok},
        {"1", ModemResult::Connect},
        {"3", ModemResult::NoCarrier},
        {"4", ModemResult::Error},
        {"6", ModemResult::NoDialTone},
        {"7", ModemResult::Busy},
        {"9", std::nullopt},
        {"ATDT5551234", std::nullopt},
        {"CONNECTED", std::nullopt},
        {"BUSY SIGNAL", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [line, result] : cases)
        EXPECT_EQ(parseModemResult(line), result) << line;
}
