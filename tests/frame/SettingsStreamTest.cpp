/*
 * Pins the tagged settings stream format byte for byte. A StreamWriter puts each value behind a
 * one-byte tag, choosing the narrowest integer width and length prefix that fit. A StreamReader
 * reads the same bytes back and throws StreamReadError on a wrong tag or short data. Floats use
 * the 10-byte extended format through encodeExtended80 and decodeExtended80. Lists are items
 * between a begin tag and a zero end byte, so a truncated list keeps every item read before the
 * damage.
 */
#include "SettingsStream.h"

#include "Extended80.h"

#include <QList>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Parses hex text; the spaces between byte pairs are skipped.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// One case: a write step, the exact bytes it must produce, and a read step that must consume those
// bytes completely.
struct EncodingCase {
    const char* label;
    std::function<void(StreamWriter&)> write;
    QByteArray expected;
    std::function<void(StreamReader&)> readBack;
};

} // namespace

TEST(SettingsStream, WritesEachPrimitiveByteForByteAndReadsItBack) {
    // 300 characters overflow a one-byte length: the tagged string switches to the 0C form with
    // length 2C 01 00 00, while the short string is cut to 255 bytes.
    const QString text300(300, 'x');
    // Tags: 01 begins and 00 ends a list; 02, 03 and 04 are 1-, 2- and 4-byte little-endian
    // integers in the smallest width that fits, so -129 becomes 03 7F FF; 06 and 0C are strings
    // with a 1- or 4-byte length; text is stored as Windows-1252, one byte per character; 09 and
    // 08 are true and false. Short strings have only a length byte and no tag.
    const QList<EncodingCase> cases = {
        {"empty list", [](StreamWriter& w) { w.BeginList(), w.EndList(); }, hex("01 00"),
         [](StreamReader& r) { r.readList([](StreamReader&) { FAIL() << "no item expected"; }); }},
        {"127", [](StreamWriter& w) { w.writeInteger(127); }, hex("02 7F"),
         [](StreamReader& r) { EXPECT_EQ(r.readInteger(), 127); }},
        {"-128", [](StreamWriter& w) { w.writeInteger(-128); }, hex("02 80"),
         [](StreamReader& r) { EXPECT_EQ(r.readInteger(), -128); }},
        {"128", [](StreamWriter& w) { w.writeInteger(128); }, hex("03 80 00"),
         [](StreamReader& r) { EXPECT_EQ(r.readInteger(), 128); }},
        {"-129", [](StreamWriter& w) { w.writeInteger(-129); }, hex("03 7F FF"),
         [](StreamReader& r) { EXPECT_EQ(r.readInteger(), -129); }},
        {"-32768", [](StreamWriter& w) { w.writeInteger(-32768); }, hex("03 00 80"),
         [](StreamReader& r) { EXPECT_EQ(r.readInteger(), -32768); }},
        {"40000", [](StreamWriter& w) { w.writeInteger(40000); }, hex("04 40 9C 00 00"),
         [](StreamReader& r) { EXPECT_EQ(r.readInteger(), 40000); }},
        {"-40000", [](StreamWriter& w) { w.writeInteger(-40000); }, hex("04 C0 63 FF FF"),
         [](StreamReader& r) { EXPECT_EQ(r.readInteger(), -40000); }},
        {"tagged abc", [](StreamWriter& w) { w.writeString("abc"); }, hex("06 03 61 62 63"),
         [](StreamReader& r) { EXPECT_EQ(r.readString(), "abc"); }},
        {"short abc", [](StreamWriter& w) { w.writeShortString("abc"); }, hex("03 61 62 63"),
         [](StreamReader& r) { EXPECT_EQ(r.readShortString(), "abc"); }},
        {"Windows-1252 text", [](StreamWriter& w) { w.writeString(QString::fromUtf8("é€")); },
         hex("06 02 E9 80"),
         [](StreamReader& r) { EXPECT_EQ(r.readString(), QString::fromUtf8("é€")); }},
        {"300-byte tagged", [&](StreamWriter& w) { w.writeString(text300); },
         hex("0C 2C 01 00 00") + QByteArray(300, 'x'),
         [&](StreamReader& r) { EXPECT_EQ(r.readString(), text300); }},
        {"300-byte short string is cut", [&](StreamWriter& w) { w.writeShortString(text300); },
         hex("FF") + QByteArray(255, 'x'),
         [](StreamReader& r) { EXPECT_EQ(r.readShortString(), QString(255, 'x')); }},
        {"booleans", [](StreamWriter& w) { w.writeBoolean(true), w.writeBoolean(false); },
         hex("09 08"),
         [](StreamReader& r) {
             // 09 reads as true and 08 as false.
             EXPECT_TRUE(r.readBoolean());
             EXPECT_FALSE(r.readBoolean());
         }},
        {"raw values",
         [](StreamWriter& w) {
             // Raw values carry no tag: -2 in two bytes, 70000 in four, a flag byte, then a fixed
             // string as a length byte plus the text zero-padded to 4 bytes.
             w.writeRawInt16(-2), w.writeRawInt32(70000), w.writeRawFlag(true);
             w.writeFixedString("ab", 4);
         },
         hex("FE FF 70 11 01 00 01 02 61 62 00 00"),
         [](StreamReader& r) {
             EXPECT_EQ(r.readRawInt16(), -2);
             EXPECT_EQ(r.readRawInt32(), 70000);
             EXPECT_TRUE(r.readRawFlag());
             EXPECT_EQ(r.readFixedString(4), "ab");
         }},
    };
    // Each writer starts empty, and atEnd checks that reading consumed every expected byte.
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.label);
        StreamWriter writer;
        c.write(writer);
        EXPECT_EQ(writer.bytes().toHex(' '), c.expected.toHex(' '));
        StreamReader reader(c.expected);
        c.readBack(reader);
        EXPECT_TRUE(reader.atEnd());
    }
}

// Each value is tag 05 plus ten bytes: a 64-bit mantissa with its leading bit explicit, lowest
// byte first, then the sign bit and a 15-bit exponent, so 1.0 ends in 80 FF 3F.
TEST(SettingsStream, ExtendedFloatsHaveTheSameBytesOnEveryProcessor) {
    struct FloatCase {
        long double value;
        const char* bytes;
    };
    const QList<FloatCase> cases = {
        {1.0L, "00 00 00 00 00 00 00 80 FF 3F"},
        {0.0L, "00 00 00 00 00 00 00 00 00 00"},
        {-0.0L, "00 00 00 00 00 00 00 00 00 80"},
        {-2.5L, "00 00 00 00 00 00 00 A0 00 C0"},
        // The double nearest 0.1 carries 53 mantissa bits.
        {0.1, "00 D0 CC CC CC CC CC CC FB 3F"},
        {1234.5L, "00 00 00 00 00 00 50 9A 09 40"},
        {std::numeric_limits<long double>::infinity(), "00 00 00 00 00 00 00 80 FF 7F"},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(c.bytes);
        StreamWriter writer;
        writer.writeFloat(c.value);
        EXPECT_EQ(writer.bytes().toHex(' '), (hex("05") + hex(c.bytes)).toHex(' '));
        StreamReader reader(writer.bytes());
        const long double read = reader.readFloat();
        // signbit is checked too, because -0.0 equals 0.0 under ==.
        EXPECT_EQ(read, c.value);
        EXPECT_EQ(std::signbit(read), std::signbit(c.value));
    }
}

TEST(SettingsStream, ExtendedFloatsRoundTrip) {
    // Each value must read back equal to what was written.
    for (long double value : {123.456L, -1e300L, 5e-324L, 3.0L / 7.0L, 65536.0L}) {
        StreamWriter writer;
        writer.writeFloat(value);
        StreamReader reader(writer.bytes());
        EXPECT_EQ(reader.readFloat(), value);
    }
    // An all-ones exponent with a nonzero fraction decodes as NaN.
    StreamReader nan(hex("05 00 00 00 00 00 00 00 C0 FF 7F"));
    EXPECT_TRUE(std::isnan(nan.readFloat()));
}

TEST(SettingsStream, ExtendedFloatsKeepAllSixtyFourMantissaBits) {
    // Needs a 64-bit mantissa; where long double is only a double, the test is skipped.
    if (std::numeric_limits<long double>::digits < 64)
        GTEST_SKIP() << "long double has fewer than 64 mantissa bits here";
    // 0.1 in full extended precision, as other installations store it.
    const Extended80Bytes bytes = {0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F};
    EXPECT_EQ(decodeExtended80(bytes), 0.1L);
    // Decoding and then encoding must return the same ten bytes, so none of the 64 mantissa bits
    // is lost.
    EXPECT_EQ(encodeExtended80(decodeExtended80(bytes)), bytes);
    // The smallest subnormal survives too.
    const Extended80Bytes tiny = {0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Only the lowest mantissa bit is set and the exponent is zero: the value is positive after
    // decoding and unchanged after re-encoding.
    EXPECT_GT(decodeExtended80(tiny), 0.0L);
    EXPECT_EQ(encodeExtended80(decodeExtended80(tiny)), tiny);
}

TEST(SettingsStream, ReadsATaggedIntegerAsAFloat) {
    // readFloat also accepts integer tags: 03 80 00 is 128, 02 FF is -1 and 04 40 9C 00 00 is
    // 40000.
    StreamReader reader(hex("03 80 00 02 FF 04 40 9C 00 00"));
    EXPECT_EQ(reader.readFloat(), 128.0L);
    EXPECT_EQ(reader.readFloat(), -1.0L);
    EXPECT_EQ(reader.readFloat(), 40000.0L);
}

TEST(SettingsStream, WrongTagsAndShortDataAreReadErrors) {
    // Each case is a tag that does not match the read or a length that runs past the data, and
    // each must throw StreamReadError instead of returning a value.
    const QList<std::pair<const char*, std::function<void(StreamReader&)>>> cases = {
        {"02 05", [](StreamReader& r) { r.readString(); }},
        {"06 01 41", [](StreamReader& r) { r.readInteger(); }},
        {"06 01 41", [](StreamReader& r) { r.readBoolean(); }},
        {"06 01 41", [](StreamReader& r) { r.readFloat(); }},
        {"02 00", [](StreamReader& r) { r.BeginList(); }},
        {"03 80", [](StreamReader& r) { r.readInteger(); }},
        {"05 00 00 00", [](StreamReader& r) { r.readFloat(); }},
        {"06 05 61 62", [](StreamReader& r) { r.readString(); }},
        // A damaged length must not make the reader reserve gigabytes.
        {"0C FF FF FF FF 61", [](StreamReader& r) { r.readString(); }},
        {"01",
         [](StreamReader& r) {
             // A list begin with no end byte and nothing after it.
             r.BeginList();
             r.IsEndOfList();
         }},
        {"", [](StreamReader& r) { r.readRawInt16(); }},
    };
    for (const auto& [bytes, read] : cases) {
        SCOPED_TRACE(bytes);
        StreamReader reader(hex(bytes));
        EXPECT_THROW(read(reader), StreamReadError);
    }
}

// Items that mix a string longer than 255 characters, a 4-byte integer, a float and a flag.
TEST(SettingsStream, ATruncatedListKeepsEveryItemBeforeTheDamage) {
    struct Item {
        QString name;
        int number;
        long double amount;
        bool flag;
        bool operator==(const Item&) const = default;
    };
    const QList<Item> items = {{"first", 1, 1.5L, true},
                               {QString(280, 'l'), 70000, -2.5L, false},
                               {"third", -3, 0.0L, true}};
    StreamWriter writer;
    QList<qsizetype> itemEnds;
    // The byte count after each item is recorded so that the expected survivors can be worked out
    // for each cut.
    writer.BeginList();
    for (const Item& item : items) {
        writer.writeItem([&item](StreamWriter& w) {
            w.writeString(item.name);
            w.writeInteger(item.number);
            w.writeFloat(item.amount);
            w.writeBoolean(item.flag);
        });
        itemEnds << writer.bytes().size();
    }
    writer.EndList();
    const QByteArray whole = writer.bytes();

    // Cuts the encoding at every length from 0 to full: each item ending at or before the cut
    // reads intact, and only the full encoding finishes without StreamReadError.
    for (qsizetype length = 0; length <= whole.size(); ++length) {
        SCOPED_TRACE(length);
        QList<Item> read;
        bool complete = true;
        StreamReader reader(whole.left(length));
        try {
            reader.readList([&read](StreamReader& r) {
                Item item;
                item.name = r.readString();
                item.number = r.readInteger();
                item.amount = r.readFloat();
                item.flag = r.readBoolean();
                read << item;
            });
        } catch (const StreamReadError&) {
            complete = false;
        }
        const auto expectedCount = std::count_if(itemEnds.cbegin(), itemEnds.cend(),
                                                 [length](qsizetype end) { return end <= length; });
        EXPECT_EQ(read, items.mid(0, expectedCount));
        EXPECT_EQ(complete, length == whole.size());
    }
}

// writeItem returns false when the item's first byte would be 00, the end-of-list byte: an empty
// short string, a raw 256 written low byte first, or no bytes at all. 02 00 and 01 78 start with
// nonzero bytes.
TEST(SettingsStream, ItemsThatWouldReadAsTheEndOfTheListAreReported) {
    StreamWriter writer;
    EXPECT_TRUE(writer.writeItem([](StreamWriter& w) { w.writeInteger(0); }));
    EXPECT_TRUE(writer.writeItem([](StreamWriter& w) { w.writeShortString("x"); }));
    EXPECT_FALSE(writer.writeItem([](StreamWriter& w) { w.writeShortString(""); }));
    EXPECT_FALSE(writer.writeItem([](StreamWriter& w) { w.writeRawInt16(256); }));
    EXPECT_FALSE(writer.writeItem([](StreamWriter&) {}));
}

TEST(SettingsStream, AnItemThatReadsNothingEndsTheListInsteadOfLooping) {
    // 01 begins a list and 00 ends it, but a read step that consumes nothing never gets past 07,
    // so readList throws instead of looping forever.
    StreamReader reader(hex("01 07 00"));
    EXPECT_THROW(reader.readList([](StreamReader&) {}), StreamReadError);
}
