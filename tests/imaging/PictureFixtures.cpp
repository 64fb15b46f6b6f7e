/*
 * Builds the small pictures the imaging tests share, and compares pictures pixel by pixel or
 * channel by channel. Every builder is deterministic, including the scattered one, whose random
 * indexes come from a fixed seed, so a failure repeats from run to run.
 */
#include "PictureFixtures.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cstdlib>

namespace fixtures {

QImage monoPicture() {
    // Thirteen pixels wide, so each line ends part way through a byte.
    QImage image(13, 7, QImage::Format_Mono);
    image.setColorTable({qRgb(120, 20, 30), qRgb(250, 240, 100)});
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (x * x + y) % 3 == 0 ? 1 : 0);
    return image;
}

QImage palettePicture() {
    // Seven wide with 37 colours, so the width is odd and the palette size is not a power of two.
    // Index (5x + 3y) % 37 gives neighbouring pixels different colours.
    QImage image(7, 5, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int i = 0; i < 37; ++i)
        colours.append(qRgb(i * 7, 255 - i * 5, (i * 53) % 256));
    image.setColorTable(colours);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (x * 5 + y * 3) % 37);
    return image;
}

QImage trueColourPicture() {
    // 17 x 11 is 187 pixels, so the picture holds at most 187 colours. Every channel stays within
    // 0 to 255, with blue falling from 200 to 106.
    QImage image(17, 11, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 15, y * 25, 200 - x * 4 - y * 3));
    return image;
}

QImage scatteredPalettePicture(int width, int height, int colours, quint32 seed) {
    QRandomGenerator random(seed);
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < colours; ++i)
        table.append(qRgb(i, 255 - i, (i * 97) % 256));
    image.setColorTable(table);
    // bounded gives indexes 0 to colours - 1, so every pixel refers to an entry in the table.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.bounded(colours));
    return image;
}

// Each value keeps only its low 8 bits, so 0xC5 becomes that single byte.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int value : values)
        out.append(char(value));
    return out;
}

// Returns an empty string when the pictures match. Comparing sizes first keeps the pixel loop
// inside both pictures.
QString pixelDifference(const QImage& expected, const QImage& actual) {
    if (expected.size() != actual.size())
        return QStringLiteral("size %1x%2 instead of %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    // The first difference in row order is reported, with both colours as eight hex digits, alpha
    // included.
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (expected.pixel(x, y) != actual.pixel(x, y))
                return QStringLiteral("pixel (%1,%2) is #%3 instead of #%4")
                    .arg(x)
                    .arg(y)
                    .arg(actual.pixel(x, y), 8, 16, QChar('0'))
                    .arg(expected.pixel(x, y), 8, 16, QChar('0'));
    return {};
}

namespace {

// Calls `use` with the difference of every colour channel of every pixel.
template <typename Use> void forEachChannelDifference(const QImage& a, const QImage& b, Use use) {
    // The loop walks the size of a, and alpha is never compared.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            use(std::abs(qRed(p) - qRed(q)));
            use(std::abs(qGreen(p) - qGreen(q)));
            use(std::abs(qBlue(p) - qBlue(q)));
        }
}

} // namespace

int largestChannelDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    forEachChannelDifference(
        a, b, [&largest](int difference) { largest = std::max(largest, difference); });
    return largest;
}

double meanChannelDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    forEachChannelDifference(a, b, [&sum](int difference) { sum += difference; });
    // Three channels per pixel make the divisor 3 x width x height.
    return sum / (3.0 * a.width() * a.height());
}

} // namespace fixtures
