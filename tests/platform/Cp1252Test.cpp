/*
 * Checks the Windows-1252 conversion in platform::cp1252. Every byte must map to one UTF-16 unit
 * and back unchanged, and the 0x80 to 0x9F range maps to characters such as the euro sign. Bytes
 * the code page leaves undefined keep their control-character value, and text outside the code
 * page encodes as '?'.
 */
#include "platform/Cp1252.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    // One QChar is expected per byte, so the size check catches any byte that was dropped or
    // widened.
    const QString text = cp1252::toUnicode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(cp1252::fromUnicode(text), all);
}

TEST(Cp1252, MapsTheSpecialRangeAndLatin1) {
    struct Case {
        unsigned char byte;
        char16_t unicode;
    };
    const Case cases[] = {
        {0x80, 0x20AC}, // euro sign
        {0x8A, 0x0160}, // S with caron
        {0x99, 0x2122}, // trade mark
        {0x9F, 0x0178}, // Y with diaeresis
        {0x81, 0x0081}, // undefined in Windows-1252: kept as the control of the same value
        {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D}, {0xE9, 0x00E9}, // e acute
        {0x41, 0x0041},
    };
    for (const Case& c : cases) {
        const std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(cp1252::toUnicode(byte).at(0).unicode(), c.unicode) << int(c.byte);
        // The reverse direction must give back the single byte, including for the undefined
        // values.
        EXPECT_EQ(cp1252::fromUnicode(QString(QChar(c.unicode))), byte) << int(c.byte);
    }
}

TEST(Cp1252, UnmappableCharactersBecomeQuestionMarks) {
    EXPECT_EQ(cp1252::fromUnicode(QString::fromUtf8("a\u0416b")), "a?b");     // Cyrillic
    // An emoji is two UTF-16 units in a QString but must still give a single '?'.
    EXPECT_EQ(cp1252::fromUnicode(QString::fromUtf8("x\U0001F600y")), "x?y"); // one emoji, one '?'
}

TEST(Cp1252, ConvertsToAndFromUtf8) {
    EXPECT_EQ(cp1252::toUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(cp1252::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC"), "caf\xE9 \x80");
}
