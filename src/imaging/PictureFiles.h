#pragma once

#include "PictureFormat.h"
#include "PictureResult.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

// Reading pictures by their content and writing them by the file name's extension.
namespace imaging {

// BMP, GIF, JPEG, PNG or PCX, whatever the bytes hold. Damaged, truncated or unknown data
// gives an error, never a partial picture.
PictureResult decodePicture(QByteArrayView bytes);

// Files beyond maxPictureFileSize are refused unread: no picture within the size limits
// needs that many bytes.
PictureResult loadPictureFile(const QString& path);
inline constexpr qint64 maxPictureFileSize = 512LL * 1024 * 1024;

// The picture in `format`; JPG is written in true colour at quality 75. Empty when the
// format is Unknown or the picture cannot be written in it.
QByteArray encodePicture(const QImage& image, PictureFormat format);

struct SaveResult {
    bool written = false;
    QString error;
};

// Writes the picture in the format of the path's extension (".BMP", ".GIF", ".JPG", ".PNG",
// ".PCX" in any letter case). Any other extension writes nothing and says so. An existing
// file is only replaced once the new one is complete.
SaveResult savePictureFile(const QImage& image, const QString& path);

inline constexpr int jpegQuality = 75;

} // namespace imaging
