#include "imaging/GifEncoder.h"

#include "PictureFixtures.h"

#include <QBuffer>
#include <QImageReader>
#include <gtest/gtest.h>

using namespace imaging;
using fixtures::pixelDifference;

namespace {

// Every check reads the output back with Qt's own GIF reader.
QImage readWithQt(QByteArray gif) {
    QBuffer buffer(&gif);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    return reader.read();
}

struct PaletteCase {
    int width;
    int height;
    int colours;
};

class GifPalettes : public ::testing::TestWithParam<PaletteCase> {};

// Palette sizes on either side of each power of two change the LZW start code size; big noisy
// pictures fill the 4096-entry code table many times over.
TEST_P(GifPalettes, QtReadsBackTheExactPixels) {
    const auto [width, height, colours] = GetParam();
    const QImage picture = fixtures::scatteredPalettePicture(width, height, colours, 7);
    const QByteArray gif = encodeGif(picture);
    ASSERT_TRUE(gif.startsWith("GIF89a"));
    EXPECT_TRUE(gif.endsWith(';'));
    const QImage back = readWithQt(gif);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(pixelDifference(picture, back), QString());
}

INSTANTIATE_TEST_SUITE_P(Sizes, GifPalettes,
                         ::testing::Values(PaletteCase{1, 1, 1}, PaletteCase{5, 3, 2},
                                           PaletteCase{9, 7, 3}, PaletteCase{33, 9, 5},
                                           PaletteCase{16, 16, 16}, PaletteCase{31, 17, 17},
                                           PaletteCase{64, 64, 129}, PaletteCase{300, 200, 256},
                                           PaletteCase{257, 131, 37}),
                         [](const auto& info) {
                             return std::to_string(info.param.colours) + "ColoursIn" +
                                    std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// Eleven pixels in which no two neighbours repeat give eleven one-pixel codes: the width
// grows from 3 to 4 bits once entry 8 exists, and to 5 bits for the end code, because the
// decoder adds entry 15 after reading the last pixel. Strict decoders rely on that last step.
TEST(GifEncoding, CodeWidthGrowsInStepWithTheDecoder) {
    QImage picture(11, 1, QImage::Format_Indexed8);
    picture.setColorTable({qRgb(0, 0, 0), qRgb(1, 1, 1), qRgb(2, 2, 2), qRgb(3, 3, 3)});
    const int pixels[] = {0, 0, 1, 1, 2, 2, 3, 3, 0, 2, 1};
    for (int x = 0; x < 11; ++x)
        picture.setPixel(x, 0, pixels[x]);
    const QByteArray gif = encodeGif(picture);
    // Signature, screen descriptor, four colours and the image descriptor take 35 bytes.
    // Codes: clear (4), 0, 0, 1 in 3 bits; 1, 2, 2, 3, 3, 0, 2, 1 in 4 bits; end (5) in 5 bits.
    EXPECT_EQ(gif.mid(35),
              fixtures::bytes({2, 7, 0x04, 0x12, 0x22, 0x33, 0x20, 0x51, 0x00, 0, ';'}));
}

TEST(GifEncoding, LongRunsOfOneColourRoundTrip) {
    QImage picture(1000, 700, QImage::Format_Indexed8);
    picture.setColorTable({qRgb(1, 2, 3), qRgb(250, 240, 230)});
    picture.fill(0);
    for (int x = 0; x < picture.width(); x += 97)
        picture.setPixel(x, x % picture.height(), 1);
    const QImage back = readWithQt(encodeGif(picture));
    EXPECT_EQ(pixelDifference(picture, back), QString());
}

TEST(GifEncoding, TrueColourWithFewColoursKeepsThemExactly) {
    const QImage picture = fixtures::trueColourPicture();
    EXPECT_EQ(pixelDifference(picture, readWithQt(encodeGif(picture))), QString());
}

TEST(GifEncoding, TrueColourWithManyColoursStaysClose) {
    QImage picture(256, 96, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x, (x + y * 2) % 256, 255 - y));
    const QImage back = readWithQt(encodeGif(picture));
    ASSERT_EQ(back.size(), picture.size());
    // Error diffusion spreads each pixel's error to its neighbours: single pixels may be a
    // whole step of the colour cube away, but the average over a block stays close.
    EXPECT_LE(fixtures::largestChannelDifference(picture, back), 64);
    const auto blockAverage = [](const QImage& image, int left, int top) {
        int sum = 0;
        for (int y = top; y < top + 8; ++y)
            for (int x = left; x < left + 8; ++x)
                sum +=
                    qRed(image.pixel(x, y)) + qGreen(image.pixel(x, y)) + qBlue(image.pixel(x, y));
        return sum / (64.0 * 3);
    };
    for (int top = 0; top + 8 <= picture.height(); top += 8)
        for (int left = 0; left + 8 <= picture.width(); left += 8)
            ASSERT_NEAR(blockAverage(back, left, top), blockAverage(picture, left, top), 8.0)
                << "block at " << left << "," << top;
}

} // namespace
