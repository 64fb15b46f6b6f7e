#pragma once

#include <QImage>
#include <QString>

namespace imaging {

// A decoded picture, or why there is none. A null image without an error is the empty
// picture (an empty field).
struct PictureResult {
    QImage image;
    QString error;

    bool ok() const { return error.isEmpty(); }

    static PictureResult picture(QImage image) { return {std::move(image), {}}; }
    static PictureResult failure(QString error) { return {{}, std::move(error)}; }
};

// Decoders refuse pictures beyond these before allocating anything, so a damaged or hostile
// header cannot ask for gigabytes.
inline constexpr int maxPictureSide = 32767;
inline constexpr qint64 maxPicturePixels = 64LL * 1024 * 1024;

bool sizeWithinLimits(qint64 width, qint64 height);
QString tooLargeMessage(qint64 width, qint64 height);

} // namespace imaging
