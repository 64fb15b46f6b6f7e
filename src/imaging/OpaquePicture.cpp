/*
 * Renders any picture as it would look on white paper, keeping a palette when the source has one.
 * opaquePicture dispatches on format. A paletted picture gets each colour table entry blended with
 * white by its alpha. Any other picture is painted over a white RGB32 canvas.
 */
#include "OpaquePicture.h"

#include <QPainter>
#include <algorithm>

namespace imaging {
namespace {

bool hasPalette(const QImage& image) {
    const QImage::Format format = image.format();
    return format == QImage::Format_Mono || format == QImage::Format_MonoLSB ||
           format == QImage::Format_Indexed8;
}

QRgb onWhite(QRgb colour) {
    const int alpha = qAlpha(colour);
    const auto blend = [alpha](int channel) {
        // Blends linearly with white. Channel 0 at alpha 128 gives (0 + 255 * 127) / 255 = 127,
        // and alpha 255 keeps the channel unchanged.
        return (channel * alpha + 255 * (255 - alpha)) / 255;
    };
    return qRgb(blend(qRed(colour)), blend(qGreen(colour)), blend(qBlue(colour)));
}

int highestIndexUsed(const QImage& indexed) {
    int highest = 0;
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* line = indexed.constScanLine(y);
        highest = std::max(highest, int(*std::max_element(line, line + indexed.width())));
    }
    return highest;
}

QImage opaqueIndexed(const QImage& image) {
    QImage indexed = image.convertToFormat(QImage::Format_Indexed8);
    QList<QRgb> colours = indexed.colorTable();
    // The table grows to cover the highest index any pixel uses, so every pixel has a colour, but
    // never past 256 entries. New entries are black.
    colours.resize(std::clamp<qsizetype>(colours.size(), highestIndexUsed(indexed) + 1, 256),
                   qRgb(0, 0, 0));
    for (QRgb& colour : colours)
        colour = onWhite(colour);
    indexed.setColorTable(colours);
    return indexed;
}

QImage opaqueTrueColour(const QImage& image) {
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    // Painting the picture over white blends each pixel by its alpha. The dots-per-metre values
    // are copied explicitly onto the new image.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.setDotsPerMeterX(image.dotsPerMeterX());
    flat.setDotsPerMeterY(image.dotsPerMeterY());
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

} // namespace

QImage opaquePicture(const QImage& image) {
    if (image.isNull())
        return {};
    return hasPalette(image) ? opaqueIndexed(image) : opaqueTrueColour(image);
}

} // namespace imaging
