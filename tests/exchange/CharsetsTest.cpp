// UTF-8 files read into Windows-1252 records, and the character-set setting.
#include "Charsets.h"

#include "TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

using exchange::Charset;
using exchange::Utf8ToCp1252;

namespace {

// One decoder handles every block, so a character split across blocks is joined up. The finish
// call turns any unfinished character left at the end into a replacement.
std::string converted(const std::vector<std::string>& blocks, std::size_t* replaced = nullptr) {
    Utf8ToCp1252 decoder;
    std::string out;
    for (const std::string& block : blocks)
        decoder.convert(block, out);
    decoder.finish(out);
    if (replaced)
        *replaced = decoder.replaced();
    return out;
}

TEST(Utf8ToCp1252, TurnsUtf8IntoWindows1252Bytes) {
    struct Case {
        const char* name;
        std::vector<std::string> blocks;
        std::string bytes;
        std::size_t replaced;
    } cases[] = {
        {"ascii", {"plain, text\r\n"}, "plain, text\r\n", 0},
        {"latin letters", {"Caf\xC3\xA9 \xC3\x9C"}, "Caf\xE9 \xDC", 0},
        {"euro and quotes of the 0x80 row", {"\xE2\x82\xAC \xE2\x80\x9C"}, "\x80 \x93", 0},
        {"a character split between blocks", {"Caf\xC3", "\xA9", "!"}, "Caf\xE9!", 0},
        {"a three-byte character in three blocks", {"\xE2", "\x82", "\xAC"}, "\x80", 0},
        {"no Windows-1252 character", {"\xE2\x9C\x93 \xF0\x9F\x98\x80"}, "? ?", 2},
        {"stray continuation byte", {"a\x80z"}, "a?z", 1},
        {"broken character", {"a\xC3z"}, "a?z", 1},
        {"overlong form",
         {"\xC0\xAF"
          "a"},
         "??a",
         2},
        {"unfinished at the end", {"ab\xE2\x82"}, "ab?", 1},
    };
    // The replacement count is checked as well as the bytes, since each '?' comes from one count:
    // in the overlong case, two bytes give two.
    for (const Case& c : cases) {
        std::size_t replaced = 0;
        EXPECT_EQ(converted(c.blocks, &replaced), c.bytes) << c.name;
        EXPECT_EQ(replaced, c.replaced) << c.name;
    }
}

TEST(Utf8ToCp1252, Windows1252BytesComeBackFromUtf8) {
    // Bytes from 0x20 upward cover printable ASCII and the whole upper half, control characters
    // left out.
    std::string every;
    for (int byte = 0x20; byte < 0x100; ++byte)
        every.push_back(static_cast<char>(byte));
    std::size_t replaced = 0;
    // Converting to UTF-8 and back must give every byte unchanged, with nothing replaced.
    EXPECT_EQ(converted({exchange::cp1252ToUtf8(every)}, &replaced), every);
    EXPECT_EQ(replaced, 0u);
    EXPECT_EQ(exchange::cp1252ToUtf8("\xE9\x80"), "\xC3\xA9\xE2\x82\xAC");
}

TEST(ExchangeCharset, IsKeptInItsOwnSettingsFile) {
    TempDir settings;
    const QString directory = QString::fromStdString(settings.path().string());
    // An empty settings directory gives Windows-1252.
    EXPECT_EQ(exchange::LoadExchangeCharset(directory), Charset::Windows1252);

    ASSERT_TRUE(exchange::SaveExchangeCharset(directory, Charset::Utf8));
    EXPECT_EQ(exchange::LoadExchangeCharset(directory), Charset::Utf8);
    ASSERT_TRUE(exchange::SaveExchangeCharset(directory, Charset::Windows1252));
    EXPECT_EQ(exchange::LoadExchangeCharset(directory), Charset::Windows1252);

    // A file another program left there means the default.
    QFile file(QString::fromStdString((settings / "expimp.dat").string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Ten bytes, including a zero byte, that are not a saved setting.
    file.write("\x00\xFF garbage", 10);
    file.close();
    // An unreadable settings file falls back to Windows-1252 without an error.
    EXPECT_EQ(exchange::LoadExchangeCharset(directory), Charset::Windows1252);
}

} // namespace
