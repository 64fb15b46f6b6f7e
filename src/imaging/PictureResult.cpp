/*
 * Tests a width and height against the shared side and pixel-count limits and words the refusal
 * message.
 */
#include "PictureResult.h"

namespace imaging {

bool sizeWithinLimits(qint64 width, qint64 height) {
    // The values are 64-bit, so the product cannot overflow. A 10000 x 10000 picture has sides
    // within the limit but 100,000,000 pixels, which is over 67,108,864, so it is refused.
    return width > 0 && height > 0 && width <= maxPictureSide && height <= maxPictureSide &&
           width * height <= maxPicturePixels;
}

QString tooLargeMessage(qint64 width, qint64 height) {
    return QStringLiteral("The picture is too large (%1 x %2 pixels).").arg(width).arg(height);
}

} // namespace imaging
