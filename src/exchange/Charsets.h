#pragma once

#include "ExchangeFields.h"

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

namespace exchange {

// The bytes a UTF-8 file may start with to say what it is.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

QString charsetName(Charset charset);

// Turns UTF-8 into the Windows-1252 bytes the tables hold, block after block: a character
// split between two blocks is joined. A character that Windows-1252 cannot hold, and a byte
// that is no part of a UTF-8 character, become "?" and are counted.
class Utf8ToCp1252 {
public:
    void convert(std::string_view utf8, std::string& out);
    // Ends the text: an unfinished character at its end becomes "?".
    void finish(std::string& out);
    std::size_t replaced() const { return m_replaced; }

private:
    void putCharacter(char32_t codePoint, std::string& out);
    void replace(std::string& out);

    char32_t m_codePoint = 0;
    int m_pending = 0; // continuation bytes still expected
    int m_length = 0;  // bytes of the character being read
    std::size_t m_replaced = 0;
};

// Windows-1252 bytes as UTF-8.
std::string cp1252ToUtf8(std::string_view bytes);

// The character-set choice of text files, kept beside the other settings in a small file of
// its own ("expimp.dat", one line naming the character set). A missing or unreadable file
// means Windows-1252.
Charset LoadExchangeCharset(const QString& settingsDirectory);
bool SaveExchangeCharset(const QString& settingsDirectory, Charset charset);

} // namespace exchange
