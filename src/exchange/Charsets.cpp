/*
 * Converts text between UTF-8 and the Windows-1252 bytes of the tables, and keeps the text files'
 * character-set choice. Utf8ToCp1252 decodes UTF-8 as a state machine over m_codePoint, m_pending
 * and m_length, so convert can take block after block. finish must be called once at the end.
 * putCharacter and replace write the output and count what could not be kept. The reverse needs no
 * state, since each Windows-1252 byte stands alone.
 */
#include "Charsets.h"

#include "SettingsFile.h"
#include "platform/Cp1252.h"

#include <array>

namespace exchange {
namespace {

const char* const kSettingsFile = "expimp.dat";

// The Windows-1252 byte of each code point from 0x80 to 0xFFFF that has one, else '?'.
char cp1252Byte(char32_t codePoint) {
    // Built once, on first use, by decoding each single byte through the platform's Windows-1252
    // decoder.
    static const std::array<char16_t, 256> upper = [] {
        std::array<char16_t, 256> table{};
        for (int byte = 0; byte < 256; ++byte)
            table[static_cast<std::size_t>(byte)] =
                platform::cp1252::toUnicode(std::string(1, static_cast<char>(byte)))
                    .at(0)
                    .unicode();
        return table;
    }();
    // A linear scan of the upper half only, since lower code points never reach here; the first
    // byte decoding to the code point wins.
    for (std::size_t byte = 0x80; byte < upper.size(); ++byte)
        if (upper[byte] == codePoint)
            return static_cast<char>(byte);
    return '?';
}

} // namespace

QString charsetName(Charset charset) {
    return charset == Charset::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252");
}

void Utf8ToCp1252::replace(std::string& out) {
    out.push_back('?');
    ++m_replaced;
}

void Utf8ToCp1252::putCharacter(char32_t codePoint, std::string& out) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
        return;
    }
    const char byte = cp1252Byte(codePoint);
    // A code point found nowhere in the table comes back as '?' and is counted as replaced.
    if (byte == '?')
        ++m_replaced;
    out.push_back(byte);
}

void Utf8ToCp1252::convert(std::string_view utf8, std::string& out) {
    // The smallest code point each length may encode, indexed by m_length. Lead bytes C0 and C1
    // are already refused below, so this catches overlong 3- and 4-byte forms such as E0 80 80.
    static constexpr std::array<char32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (m_pending > 0) {
            // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
            if ((byte & 0xC0) == 0x80) {
                m_codePoint = (m_codePoint << 6) | (byte & 0x3F);
                if (--m_pending == 0) {
                    // Overlong forms and surrogates are no characters.
                    if (m_codePoint < kSmallest[static_cast<std::size_t>(m_length)] ||
                        (m_codePoint >= 0xD800 && m_codePoint <= 0xDFFF) || m_codePoint > 0x10FFFF)
                        replace(out);
                    else
                        putCharacter(m_codePoint, out);
                }
                continue;
            }
            // The character broke off: it is lost, the byte starts afresh.
            m_pending = 0;
            replace(out);
        }
        // C2..DF starts a 2-byte character, E0..EF a 3-byte one and F0..F4 a 4-byte one. C0, C1,
        // F5..FF and a stray continuation byte become '?' at once.
        if (byte < 0x80) {
            out.push_back(static_cast<char>(byte));
        } else if (byte >= 0xC2 && byte <= 0xDF) {
            m_codePoint = byte & 0x1F;
            m_pending = 1;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            m_codePoint = byte & 0x0F;
            m_pending = 2;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            m_codePoint = byte & 0x07;
            m_pending = 3;
        } else {
            replace(out);
            continue;
        }
        // Plain ASCII also passes here and sets m_length to 1, which is never read, since m_length
        // is used only when continuation bytes complete a character.
        m_length = m_pending + 1;
    }
}

void Utf8ToCp1252::finish(std::string& out) {
    // Without this, a character cut off by the end of the text would vanish uncounted. m_replaced
    // keeps its count.
    if (m_pending > 0) {
        m_pending = 0;
        replace(out);
    }
}

// Each non-ASCII byte is converted on its own, which works because Windows-1252 has one byte per
// character. The reserve allows an eighth more for multi-byte output.
std::string cp1252ToUtf8(std::string_view bytes) {
    std::string utf8;
    utf8.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8.push_back(c);
            continue;
        }
        utf8 += platform::cp1252::toUtf8(std::string_view(&c, 1));
    }
    return utf8;
}

Charset LoadExchangeCharset(const QString& settingsDirectory) {
    const auto lines = readTextLines(settingsFilePath(settingsDirectory, kSettingsFile));
    // Only a first line reading exactly "UTF-8" after trimming selects UTF-8; an empty file or any
    // other text gives Windows-1252.
    if (lines && !lines->isEmpty() && lines->first().trimmed() == charsetName(Charset::Utf8))
        return Charset::Utf8;
    return Charset::Windows1252;
}

bool SaveExchangeCharset(const QString& settingsDirectory, Charset charset) {
    // Writes the single line that LoadExchangeCharset reads back, and answers whether writing
    // succeeded.
    return writeTextLines(settingsFilePath(settingsDirectory, kSettingsFile),
                          {charsetName(charset)});
}

} // namespace exchange
