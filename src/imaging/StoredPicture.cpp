/*
 * Converts pictures to and from the blobs stored in fields. Storing scales the picture within the
 * decoder limits and encodes it as BMP. Reading removes an optional 8-byte graphic header and then
 * decodes by content, so other formats are read as well.
 */
#include "StoredPicture.h"

#include "BmpCodec.h"
#include "PictureFiles.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace imaging {
namespace {

// Count 1, type 0x0100, then the size of what follows.
constexpr int graphicHeaderSize = 8;

// For example, a 108-byte blob starting with the bytes 01 00 00 01 64 00 00 00 matches: count 1,
// type 0x0100 and 100 bytes following. A blob of exactly 8 bytes is never taken as having a
// header.
bool hasGraphicHeader(const QByteArray& blob) {
    return blob.size() > graphicHeaderSize && qFromLittleEndian<quint16>(blob.constData()) == 1 &&
           qFromLittleEndian<quint16>(blob.constData() + 2) == 0x0100 &&
           qFromLittleEndian<quint32>(blob.constData() + 4) ==
               quint32(blob.size() - graphicHeaderSize);
}

QImage withinLimits(const QImage& image) {
    if (sizeWithinLimits(image.width(), image.height()))
        return image;
    // The smallest of the three scales satisfies both the side limits and the pixel limit. For
    // 40000 x 20000, the pixel scale of about 0.28963 is the smallest and gives 11585 x 5792,
    // which is 67,100,320 pixels. Sides are truncated rather than rounded, so the product does not
    // creep over the limit.
    const double scale =
        std::min({double(maxPictureSide) / image.width(), double(maxPictureSide) / image.height(),
                  std::sqrt(double(maxPicturePixels) / (double(image.width()) * image.height()))});
    // The small allowance keeps a side that scales to exactly the limit from losing a pixel.
    const auto side = [scale](int length) { return std::max(1, int(length * scale + 1e-6)); };
    const QSize fitted(side(image.width()), side(image.height()));
    // IgnoreAspectRatio is used because fitted already keeps the ratio to within a pixel, and Qt
    // must produce exactly the size that was checked.
    return image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QByteArray toStoredBitmap(const QImage& image) {
    if (image.isNull())
        return {};
    return encodeBmp(withinLimits(image));
}

PictureResult fromStored(const QByteArray& blob) {
    // An empty blob is the empty picture: a null image with no error, so ok() holds.
    if (blob.isEmpty())
        return PictureResult::picture({});
    if (hasGraphicHeader(blob))
        return decodePicture(QByteArrayView(blob).sliced(graphicHeaderSize));
    return decodePicture(blob);
}

} // namespace imaging
