/*
 * Checks the PCX codec against files built by hand, byte by byte. Headers come from a layout with
 * defaults that each case overrides, run-length data is written as literal bytes, and a 256-colour
 * palette may be appended. Decoding cases compare every pixel with a hand-made expected picture.
 * Damage cases check the error text and that no image is returned. Encoding cases read chosen
 * header bytes and then decode the file again.
 */
#include "imaging/PcxCodec.h"

#include "PictureFixtures.h"

#include <gtest/gtest.h>

using namespace imaging;
using fixtures::bytes;
using fixtures::pixelDifference;

namespace {

// The defaults describe an 8-bit, one-plane, run-length encoded version 5 file of a single pixel.
// Each case overrides only the fields it needs, using designated initialisers.
struct PcxLayout {
    int version = 5;
    int encoding = 1;
    int bitsPerPixel = 8;
    int planes = 1;
    int width = 1;
    int height = 1;
    int bytesPerLine = 2;
    QList<QRgb> egaPalette = {};
};

// Stores a 16-bit value little-endian, with the low byte first.
void putWord(QByteArray& out, int at, int value) {
    out[at] = char(value & 0xFF);
    out[at + 1] = char(value >> 8);
}

// A header laid out byte by byte as the format describes it, the picture at (5, 9).
QByteArray header(const PcxLayout& layout) {
    // The header is always 128 bytes, and every field not set here stays zero.
    QByteArray out(128, '\0');
    out[0] = 0x0A;
    out[1] = char(layout.version);
    out[2] = char(layout.encoding);
    out[3] = char(layout.bitsPerPixel);
    // The window is stored as left, top, right, bottom with inclusive edges, so a width of 3 from
    // left 5 gives a right edge of 7.
    putWord(out, 4, 5);
    putWord(out, 6, 9);
    putWord(out, 8, 5 + layout.width - 1);
    putWord(out, 10, 9 + layout.height - 1);
    // Each EGA colour takes three bytes, starting at offset 16.
    for (int i = 0; i < layout.egaPalette.size(); ++i) {
        out[16 + 3 * i] = char(qRed(layout.egaPalette[i]));
        out[17 + 3 * i] = char(qGreen(layout.egaPalette[i]));
        out[18 + 3 * i] = char(qBlue(layout.egaPalette[i]));
    }
    out[65] = char(layout.planes);
    putWord(out, 66, layout.bytesPerLine);
    return out;
}

QByteArray vgaPalette(const QList<QRgb>& colours) {
    // The palette is a 0x0C marker followed by 256 three-byte colours; colours not given stay
    // black.
    QByteArray out(1 + 768, '\0');
    out[0] = 0x0C;
    for (int i = 0; i < colours.size(); ++i) {
        out[1 + 3 * i] = char(qRed(colours[i]));
        out[2 + 3 * i] = char(qGreen(colours[i]));
        out[3 + 3 * i] = char(qBlue(colours[i]));
    }
    return out;
}

// Pixels are listed row by row, so index i lands at column i % width and row i / width.
QImage expectedPicture(int width, int height, const QList<QRgb>& pixels) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int i = 0; i < pixels.size(); ++i)
        image.setPixel(i % width, i / width, pixels[i]);
    return image;
}

const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255);
const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);

// 3 x 2, 8 bits: a run of five 1s fills the first line and its padding byte and goes on into
// the second line; index 0xC8 has to be written as a run of one.
QByteArray eightBitFixture() {
    QList<QRgb> palette(256, black);
    palette[1] = red;
    palette[2] = green;
    palette[0xC8] = blue;
    // After the run, 0x02 is a literal green pixel, 0xC1 0xC8 is a single blue one and 0x00 is the
    // second line's padding, so the lines read red red red and red green blue.
    return header({.width = 3, .height = 2, .bytesPerLine = 4}) +
           bytes({0xC5, 0x01, 0x02, 0xC1, 0xC8, 0x00}) + vgaPalette(palette);
}

QList<QRgb> egaColours() {
    QList<QRgb> colours;
    for (int i = 0; i < 16; ++i)
        colours.append(qRgb(i * 16, 255 - i * 16, i));
    return colours;
}

struct DecodeCase {
    const char* name;
    QByteArray file;
    QImage expected;
};

class PcxDecoding : public ::testing::TestWithParam<DecodeCase> {};

// A failed decode prints its error, and a mismatch names the first pixel that differs.
TEST_P(PcxDecoding, GivesTheHandMadePixels) {
    const PictureResult result = decodePcx(GetParam().file);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(pixelDifference(GetParam().expected, result.image), QString());
}

// The expected EGA colours come from the same table that the headers carry.
const QList<QRgb> ega = egaColours();

// In the monochrome case a set bit is white, so 0xAA gives eight alternating pixels. 0xC0 has its
// top two bits set, so it appears as the run 0xC1 0xC0, and 0xC2 0x00 blackens the second line. In
// the EGA case plane k holds bit k of each index: 0x90, 0x50, 0x30 and 0x10 all set the fourth
// pixel, giving 15.
const DecodeCase decodeCases[] = {
    {"EightBitRunsCrossingLines", eightBitFixture(),
     expectedPicture(3, 2, {red, red, red, red, green, blue})},
    // 2 x 2 in three planes; the run of three 200s crosses from the red plane into green.
    {"TrueColourPlanes",
     header({.planes = 3, .width = 2, .height = 2, .bytesPerLine = 2}) +
         bytes({10, 20, 30, 40, 50, 60, 0xC3, 200, 7, 8, 9}),
     expectedPicture(2, 2,
                     {qRgb(10, 30, 50), qRgb(20, 40, 60), qRgb(200, 200, 8), qRgb(200, 7, 9)})},
    {"MonochromeWithLiteralHighByte",
     header({.bitsPerPixel = 1, .width = 10, .height = 2, .bytesPerLine = 2}) +
         bytes({0xAA, 0xC1, 0xC0, 0xC2, 0x00}),
     expectedPicture(10, 2,
                     {white, black, white, black, white, black, white, black, white, white,
                      black, black, black, black, black, black, black, black, black, black})},
    // Sixteen colours as one bit in each of four planes, stored without compression.
    {"EgaFourPlanesUncompressed",
     header({.encoding = 0,
             .bitsPerPixel = 1,
             .planes = 4,
             .width = 4,
             .bytesPerLine = 2,
             .egaPalette = egaColours()}) +
         bytes({0x90, 0, 0x50, 0, 0x30, 0, 0x10, 0}),
     expectedPicture(4, 1, {ega[1], ega[2], ega[4], ega[15]})},
    // Version 3 files carry no palette: the standard EGA colours apply.
    {"FourBitsVersionThreeDefaultPalette",
     header({.version = 3,
             .bitsPerPixel = 4,
             .width = 3,
             .bytesPerLine = 2,
             .egaPalette = egaColours()}) +
         bytes({0x1F, 0x20}),
     expectedPicture(3, 1, {qRgb(0, 0, 0xAA), white, qRgb(0, 0xAA, 0)})},
    {"EightBitsWithoutPaletteAreGrey",
     header({.width = 2, .bytesPerLine = 2}) + bytes({0x10, 0x80}),
     expectedPicture(2, 1, {qRgb(16, 16, 16), qRgb(128, 128, 128)})},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, PcxDecoding, ::testing::ValuesIn(decodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    QByteArray file;
    const char* message;
};

class PcxDamage : public ::testing::TestWithParam<BadCase> {};

// Matching a substring lets each case name only the key phrase of its error.
TEST_P(PcxDamage, GivesAClearError) {
    const PictureResult result = decodePcx(GetParam().file);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.image.isNull());
    EXPECT_TRUE(result.error.contains(QString::fromLatin1(GetParam().message)))
        << result.error.toStdString();
}

// Takes its own copy, so the shared fixture is changed only in the returned file.
QByteArray withWordAt(QByteArray bytes, int at, int value) {
    putWord(bytes, at, value);
    return bytes;
}

// Writing 2 at offset 8 puts the right edge left of the left edge at 5. Ten 8-bit pixels need ten
// bytes, but those lines hold only four. A 100-byte file is shorter than the 128-byte header.
const BadCase badCases[] = {
    {"SecondLineMissing", header({.width = 3, .height = 2, .bytesPerLine = 4}) + bytes({0xC4, 1}),
     "truncated"},
    {"RunWithoutItsValue", header({.width = 3, .bytesPerLine = 4}) + bytes({0xC4}), "truncated"},
    {"NoDataAtAll", header({.planes = 3, .width = 2, .bytesPerLine = 2}), "truncated"},
    {"RightEdgeLeftOfLeftEdge", withWordAt(eightBitFixture(), 8, 2), "header is damaged"},
    {"LinesShorterThanTheWidth", header({.width = 10, .bytesPerLine = 4}) + QByteArray(64, 0),
     "header is damaged"},
    {"EightBitsInTwoPlanes", header({.planes = 2, .width = 2}) + QByteArray(8, 0), "not supported"},
    {"HugeSize", header({.width = 40000, .height = 40000, .bytesPerLine = 40000}), "too large"},
    {"ShortHeader", eightBitFixture().left(100), "not a PCX"},
};

INSTANTIATE_TEST_SUITE_P(Corruptions, PcxDamage, ::testing::ValuesIn(badCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Reads the byte as unsigned, so bytes above 0x7F compare as their numeric value.
int headerByte(const QByteArray& file, int at) {
    return uchar(file[at]);
}

TEST(PcxEncoding, PalettePictureIsEightBitsWithTrailingPalette) {
    const QImage picture = fixtures::palettePicture(); // 7 wide: lines are padded to 8
    const QByteArray file = encodePcx(picture);
    EXPECT_EQ(headerByte(file, 1), 5);
    EXPECT_EQ(headerByte(file, 3), 8);
    EXPECT_EQ(headerByte(file, 65), 1);
    // Offset 66 is the low byte of the bytes-per-line word.
    EXPECT_EQ(headerByte(file, 66), 8);
    // The last 769 bytes are the 0x0C marker followed by the 256-colour palette.
    EXPECT_EQ(headerByte(file, int(file.size()) - 769), 0x0C);
    const PictureResult back = decodePcx(file);
    ASSERT_TRUE(back.ok()) << back.error.toStdString();
    EXPECT_EQ(back.image.format(), QImage::Format_Indexed8);
    EXPECT_EQ(pixelDifference(picture, back.image), QString());
}

TEST(PcxEncoding, TrueColourIsThreePlanesWithLongRunsAndHighBytes) {
    // A width of 131 makes 132-byte lines, one padding byte in each plane, which the check on
    // offset 66 confirms.
    QImage picture(131, 3, QImage::Format_RGB32);
    for (int x = 0; x < picture.width(); ++x) {
        picture.setPixel(x, 0, qRgb(0xC8, 0xFF, 0xC0)); // runs longer than 63 of high bytes
        picture.setPixel(x, 1, x % 2 ? qRgb(0xC1, 1, 2) : qRgb(3, 0xFE, 4));
        picture.setPixel(x, 2, qRgb(x, 2 * x, 255 - x));
    }
    const QByteArray file = encodePcx(picture);
    EXPECT_EQ(headerByte(file, 65), 3);
    EXPECT_EQ(headerByte(file, 66), 132);
    const PictureResult back = decodePcx(file);
    ASSERT_TRUE(back.ok()) << back.error.toStdString();
    EXPECT_EQ(pixelDifference(picture, back.image), QString());
}

} // namespace
