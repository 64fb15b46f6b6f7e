/*
 * Tests how pictures are turned into stored blobs and back. toStoredBitmap writes a BMP that
 * starts with "BM". fromStored reads that form, plus BMPs in other layouts or behind a short
 * header, and PNG, GIF, JPEG and PCX blobs. The round-trip cases pass each picture through a file
 * of each format, then through the stored form and back, and compare pixels. The damaged-blob
 * cases corrupt valid encodings at known header offsets and expect an error text containing a
 * given phrase, with a null image.
 */
#include "imaging/StoredPicture.h"

#include "PictureFixtures.h"
#include "TempDir.h"
#include "imaging/BmpCodec.h"
#include "imaging/PictureFiles.h"

#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace imaging;
using fixtures::pixelDifference;

namespace {

// Pairs a fragment of the generated test name with the fixture function that makes the picture.
struct NamedPicture {
    const char* name;
    QImage (*make)();
};

// The order matters: roundTripCases takes pictures[2] as the smooth true-colour picture for JPEG.
const NamedPicture pictures[] = {
    {"Mono", fixtures::monoPicture},
    {"Palette", fixtures::palettePicture},
    {"TrueColour", fixtures::trueColourPicture},
};

struct RoundTripCase {
    const char* extension;
    NamedPicture picture;
};

// JPEG blurs colour detail, so it is tried on the smooth picture only.
std::vector<RoundTripCase> roundTripCases() {
    // Four formats times three pictures, plus one JPEG case: 13 cases.
    std::vector<RoundTripCase> cases;
    for (const char* extension : {"bmp", "gif", "png", "pcx"})
        for (const NamedPicture& picture : pictures)
            cases.push_back({extension, picture});
    cases.push_back({"jpg", pictures[2]});
    return cases;
}

class StoredRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// A picture loaded from a file of any format is kept in the record as a bitmap and comes back
// with the same pixels; every format but JPEG also gives back the original pixels.
TEST_P(StoredRoundTrip, LoadStoreReloadKeepsThePixels) {
    const auto [extension, picture] = GetParam();
    TempDir dir;
    // Only the extension changes between cases, so the format under test is whatever the two file
    // functions derive from this path.
    const QString path = QString::fromStdString((dir / "picture.").string()) + extension;
    const QImage original = picture.make();
    ASSERT_TRUE(savePictureFile(original, path).written);

    const PictureResult loaded = loadPictureFile(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    const QByteArray stored = toStoredBitmap(loaded.image);
    ASSERT_TRUE(stored.startsWith("BM"));
    const PictureResult reloaded = fromStored(stored);
    ASSERT_TRUE(reloaded.ok()) << reloaded.error.toStdString();

    // The stored form is compared with what was loaded, not with the original, so it must be
    // lossless even when the file was a JPEG.
    EXPECT_EQ(pixelDifference(loaded.image, reloaded.image), QString());
    if (QByteArray(extension) == "jpg") {
        ASSERT_EQ(reloaded.image.size(), original.size());
        // JPEG is lossy, so the original is only checked for size and an average channel error of
        // at most 8 out of 255.
        EXPECT_LE(fixtures::meanChannelDifference(original, reloaded.image), 8.0);
    } else {
        EXPECT_EQ(pixelDifference(original, reloaded.image), QString());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, StoredRoundTrip, ::testing::ValuesIn(roundTripCases()),
                         [](const auto& info) {
                             // Builds names such as "bmpMono" or "jpgTrueColour", which contain
                             // only letters as test names require.
                             return std::string(info.param.extension) + info.param.picture.name;
                         });

quint32 wordAt(const QByteArray& bytes, int at) {
    // BMP header fields are little-endian 32-bit words at fixed byte offsets.
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

TEST(StoredPicture, PalettePicturesStayEightBitAndOthersBecomeTwentyFourBit) {
    const QByteArray palette = toStoredBitmap(fixtures::palettePicture());
    const QByteArray mono = toStoredBitmap(fixtures::monoPicture());
    const QByteArray trueColour = toStoredBitmap(fixtures::trueColourPicture());
    // Byte 28 is the low byte of the bits-per-pixel field: 14 bytes of file header, then 14 bytes
    // into the info header.
    const auto bitsPerPixel = [](const QByteArray& bmp) { return int(uchar(bmp[28])); };
    EXPECT_EQ(bitsPerPixel(palette), 8);
    EXPECT_EQ(wordAt(palette, 46), 37u); // colours used
    // The one-bit picture is also stored at 8 bits, so both palette pictures share one stored
    // depth.
    EXPECT_EQ(bitsPerPixel(mono), 8);
    EXPECT_EQ(bitsPerPixel(trueColour), 24);
    // Rows are padded to four bytes: 17 pixels of 3 bytes take 52 bytes a row.
    EXPECT_EQ(trueColour.size(), 14 + 40 + 52 * 11);
    // Offset 2 holds the file size, which must match the blob's real length.
    EXPECT_EQ(wordAt(trueColour, 2), quint32(trueColour.size()));
}

TEST(StoredPicture, EmptyPictureIsAnEmptyField) {
    // An empty picture gives an empty blob, and an empty blob reads back as success with a null
    // image, not as an error.
    EXPECT_TRUE(toStoredBitmap(QImage()).isEmpty());
    const PictureResult empty = fromStored(QByteArray());
    EXPECT_TRUE(empty.ok());
    EXPECT_TRUE(empty.image.isNull());
}

TEST(StoredPicture, TransparencyIsFlattenedOnWhite) {
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));
    image.setPixel(1, 0, qRgba(200, 0, 0, 255));
    const PictureResult back = fromStored(toStoredBitmap(image));
    ASSERT_TRUE(back.ok());
    // The fully transparent pixel comes back white and the opaque one is unchanged, so alpha is
    // blended over white.
    EXPECT_EQ(back.image.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(back.image.pixel(1, 0), qRgb(200, 0, 0));
}

TEST(StoredPicture, BlobsOtherProgramsWroteAreRead) {
    const QImage original = fixtures::trueColourPicture();
    for (PictureFormat format : {PictureFormat::Png, PictureFormat::Gif, PictureFormat::Pcx}) {
        const PictureResult back = fromStored(encodePicture(original, format));
        ASSERT_TRUE(back.ok()) << formatName(format).toStdString();
        EXPECT_EQ(pixelDifference(original, back.image), QString())
            << formatName(format).toStdString();
    }
    // JPEG output is lossy, so only its size is checked.
    const PictureResult jpeg = fromStored(encodePicture(original, PictureFormat::Jpeg));
    ASSERT_TRUE(jpeg.ok());
    EXPECT_EQ(jpeg.image.size(), original.size());

    const QByteArray bitmap = encodeBmp(original);
    // Builds an 8-byte prefix: 1, 0, 0, 1, then the bitmap length as two little-endian bytes and
    // two zero bytes. For the 626-byte bitmap that is 114 and 2. fromStored must skip the prefix
    // and find the BMP behind it.
    QByteArray withGraphicHeader = fixtures::bytes({1, 0, 0, 1});
    withGraphicHeader.append(
        fixtures::bytes({int(bitmap.size() & 0xFF), int(bitmap.size() >> 8), 0, 0}));
    withGraphicHeader.append(bitmap);
    const PictureResult headed = fromStored(withGraphicHeader);
    ASSERT_TRUE(headed.ok()) << headed.error.toStdString();
    EXPECT_EQ(pixelDifference(original, headed.image), QString());
}

// Bitmaps written by other programs: a file header, an info header of `headerSize` bytes
// (12 is the OS/2 form), the palette and the rows as given.
QByteArray foreignBitmap(int headerSize, int width, int height, int bitsPerPixel, int compression,
                         const QList<QRgb>& palette, const QByteArray& rows) {
    // The OS/2 12-byte header uses 3-byte palette entries (blue, green, red); the larger headers
    // add a reserved fourth byte.
    const int entrySize = headerSize == 12 ? 3 : 4;
    // For example, a 40-byte header with three colours puts the pixels at 14 + 40 + 12 = 66.
    const int pixelOffset = 14 + headerSize + entrySize * int(palette.size());
    QByteArray out("BM");
    // The file-size field stays zero, and the pixel offset and header size are written as single
    // low bytes, so both must be below 256.
    out.append(
        fixtures::bytes({0, 0, 0, 0, 0, 0, 0, 0, pixelOffset, 0, 0, 0, headerSize, 0, 0, 0}));
    if (headerSize == 12) {
        // The OS/2 header holds 16-bit width, height, planes and bits per pixel, written here as
        // low bytes only.
        out.append(fixtures::bytes({width, 0, height, 0, 1, 0, bitsPerPixel, 0}));
    } else {
        // The header's own size field is already written, so the rest is headerSize - 4 bytes.
        // Offsets inside it are 0 width, 4 height, 8 planes, 10 bits, 12 compression and 28
        // colours used, which is byte 46 of the file.
        QByteArray info(headerSize - 4, '\0');
        qToLittleEndian<qint32>(width, info.data());
        qToLittleEndian<qint32>(height, info.data() + 4);
        info[8] = 1;
        info[10] = char(bitsPerPixel);
        info[12] = char(compression);
        info[28] = char(palette.size());
        out.append(info);
    }
    for (QRgb colour : palette) {
        out.append(fixtures::bytes({qBlue(colour), qGreen(colour), qRed(colour)}));
        if (entrySize == 4)
            out.append('\0');
    }
    return out + rows;
}

TEST(StoredPicture, BitmapsInOtherLayoutsAreRead) {
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255);
    // Rows are stored from the bottom unless the height is negative. In the 4-bit case, the first
    // row 0x21 0x00 holds indices 2, 1, 0 (blue, green, red) and is the bottom row; the second
    // row, 0x01 0x20, holds 0, 1, 2 and is the top row. In the 1-bit case, 0xAA 0x80 gives the
    // bits 1 0 1 0 1 0 1 0 1, which alternate blue and red.
    const struct {
        const char* name;
        // In the run-length case, 3 1 is three pixels of green, 0 0 ends the bottom row, 1 2 gives
        // one blue, 2 0 gives two red, and 0 1 ends the picture.
        QByteArray blob;
        QList<QRgb> pixels; // row by row from the top
        int width;
    } cases[] = {
        {"4 bits, 3 wide, rows padded to 4 bytes",
         foreignBitmap(40, 3, 2, 4, 0, {red, green, blue},
                       fixtures::bytes({0x21, 0x00, 0, 0, 0x01, 0x20, 0, 0})),
         {red, green, blue, blue, green, red},
         3},
        {"1 bit, 9 wide",
         foreignBitmap(40, 9, 1, 1, 0, {red, blue}, fixtures::bytes({0xAA, 0x80, 0, 0})),
         {blue, red, blue, red, blue, red, blue, red, blue},
         9},
        {"8 bits run-length encoded",
         foreignBitmap(40, 3, 2, 8, 1, {red, green, blue},
                       fixtures::bytes({3, 1, 0, 0, 1, 2, 2, 0, 0, 1})),
         {blue, red, red, green, green, green},
         3},
        {"OS/2 header, 24 bits",
         foreignBitmap(12, 2, 1, 24, 0, {}, fixtures::bytes({255, 0, 0, 0, 255, 0, 0, 0})),
         {blue, green},
         2},
        {"24 bits stored top down",
         foreignBitmap(40, 1, -2, 24, 0, {}, fixtures::bytes({0, 0, 255, 0, 255, 0, 0, 0})),
         {red, blue},
         1},
    };
    // In the OS/2 case, the bytes 255 0 0 and 0 255 0 are blue-green-red triples, so blue then
    // green, with the 6-byte row padded to 8. In the height -2 case, the rows run from the top:
    // red, then blue.
    for (const auto& sample : cases) {
        const PictureResult result = fromStored(sample.blob);
        ASSERT_TRUE(result.ok()) << sample.name << ": " << result.error.toStdString();
        // The height follows from the pixel count, for example 6 pixels at width 3 give 2 rows.
        QImage expected(sample.width, int(sample.pixels.size()) / sample.width,
                        QImage::Format_RGB32);
        for (int i = 0; i < sample.pixels.size(); ++i)
            expected.setPixel(i % sample.width, i / sample.width, sample.pixels[i]);
        EXPECT_EQ(pixelDifference(expected, result.image), QString()) << sample.name;
    }
}

TEST(StoredPicture, PicturesBeyondTheReadableSizeAreScaledDownNotLost) {
    // 40000 pixels wide is past what fromStored reads, so the test expects the picture shrunk to
    // maxPictureSide wide and 1 high instead of an error.
    const QImage wide(40000, 2, QImage::Format_RGB32);
    const PictureResult back = fromStored(toStoredBitmap(wide));
    ASSERT_TRUE(back.ok()) << back.error.toStdString();
    EXPECT_EQ(back.image.width(), maxPictureSide);
    EXPECT_EQ(back.image.height(), 1);
}

// Each corruption of a sound blob must give an error and no picture.
struct Corruption {
    const char* name;
    std::function<QByteArray()> blob;
    const char* message;
};

QByteArray sampleBitmap() {
    return encodeBmp(fixtures::trueColourPicture());
}

// Takes the bytes by value, so it patches a copy and leaves the caller's blob as it was.
QByteArray withWord(QByteArray bytes, int at, quint32 value) {
    qToLittleEndian(value, bytes.data() + at);
    return bytes;
}

QByteArray withShort(QByteArray bytes, int at, quint16 value) {
    qToLittleEndian(value, bytes.data() + at);
    return bytes;
}

QByteArray halfOf(const QByteArray& bytes) {
    return bytes.left(bytes.size() / 2);
}

QByteArray encoded(PictureFormat format) {
    return encodePicture(fixtures::trueColourPicture(), format);
}

// A JPEG whose frame header claims 30000 x 30000 pixels; JPEG headers carry no checksum.
QByteArray hugeJpeg() {
    QByteArray jpeg = encoded(PictureFormat::Jpeg);
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    qToBigEndian<quint16>(30000, jpeg.data() + frame + 5);
    qToBigEndian<quint16>(30000, jpeg.data() + frame + 7);
    return jpeg;
}

class DamagedBlob : public ::testing::TestWithParam<Corruption> {};

TEST_P(DamagedBlob, GivesAnErrorAndNoPicture) {
    const PictureResult result = fromStored(GetParam().blob());
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.image.isNull());
    EXPECT_TRUE(result.error.contains(QString::fromLatin1(GetParam().message)))
        << result.error.toStdString();
}

// BMP offsets used below: 10 pixel offset, 14 info header size, 18 width, 22 height, 28 bits per
// pixel, 30 compression, 46 colours used. 20 is not a known header size. An offset of 20 points
// inside the 54-byte headers. 300 colours exceeds what 8 bits can index. Keeping 60 bytes of the
// palette picture leaves 6 of its 148 palette bytes. Compression 4 is the BMP code for embedded
// JPEG. A cut PCX reports "truncated", while the other formats report "damaged".
const Corruption corruptions[] = {
    {"BitmapMissingItsLastByte", [] { return sampleBitmap().chopped(1); }, "truncated"},
    {"BitmapHeaderOnly", [] { return sampleBitmap().left(30); }, "truncated"},
    {"BitmapSignatureOnly", [] { return QByteArray("BM"); }, "truncated"},
    {"BitmapZeroWidth", [] { return withWord(sampleBitmap(), 18, 0); }, "header is damaged"},
    {"BitmapSevenBitsPerPixel", [] { return withShort(sampleBitmap(), 28, 7); },
     "header is damaged"},
    {"BitmapUnknownHeaderSize", [] { return withWord(sampleBitmap(), 14, 20); },
     "header is damaged"},
    {"BitmapPixelsPastTheEnd", [] { return withWord(sampleBitmap(), 10, 100000); }, "truncated"},
    {"BitmapPixelsInsideTheHeader", [] { return withWord(sampleBitmap(), 10, 20); },
     "header is damaged"},
    {"BitmapHugeSize", [] { return withWord(withWord(sampleBitmap(), 18, 100000), 22, 100000); },
     "too large"},
    {"BitmapTooManyColours",
     [] { return withWord(encodeBmp(fixtures::palettePicture()), 46, 300); }, "header is damaged"},
    {"BitmapPaletteCutShort", [] { return encodeBmp(fixtures::palettePicture()).left(60); },
     "truncated"},
    {"BitmapJpegCompression", [] { return withWord(sampleBitmap(), 30, 4); }, "not supported"},
    {"PngCutInHalf", [] { return halfOf(encoded(PictureFormat::Png)); }, "damaged"},
    {"GifCutInHalf", [] { return halfOf(encoded(PictureFormat::Gif)); }, "damaged"},
    {"JpegHugeFrame", hugeJpeg, "too large"},
    {"JpegCutInHalf", [] { return halfOf(encoded(PictureFormat::Jpeg)); }, "damaged"},
    {"PcxCutInHalf", [] { return halfOf(encoded(PictureFormat::Pcx)); }, "truncated"},
    {"Text", [] { return QByteArray("not a picture at all"); }, "not in a known format"},
};

// Each case's name is used as it stands for its test name.
INSTANTIATE_TEST_SUITE_P(Corruptions, DamagedBlob, ::testing::ValuesIn(corruptions),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
