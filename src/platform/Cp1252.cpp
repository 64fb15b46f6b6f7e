/*
 * Converts between Windows-1252 bytes and Qt text, one byte per UTF-16 unit. Bytes 0x80 to 0x9F go
 * through a 32-entry table, and every other byte equals its code point. Encoding uses the same
 * ranges and searches the table backwards. The UTF-8 helpers go by way of QString.
 */
#include "Cp1252.h"

#include <array>

namespace platform::cp1252 {
namespace {

// Code points of the bytes 0x80..0x9F; the rest of the range is Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t codePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

char byteFor(char16_t unit) {
    // Units 0x80 to 0x9F are not taken directly; they become bytes only where the table holds
    // them.
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<char>(unit);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == unit)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

QString toUnicode(std::string_view bytes) {
    QString text;
    // Each byte gives exactly one UTF-16 unit.
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes)
        text.append(QChar(codePoint(static_cast<unsigned char>(c))));
    return text;
}

std::string fromUnicode(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // A surrogate pair is one character that Windows-1252 cannot hold.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        bytes.push_back(ch.isSurrogate() ? '?' : byteFor(ch.unicode()));
    }
    return bytes;
}

std::string toUtf8(std::string_view bytes) {
    return toUnicode(bytes).toStdString();
}

std::string fromUtf8(std::string_view utf8) {
    return fromUnicode(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

} // namespace platform::cp1252
