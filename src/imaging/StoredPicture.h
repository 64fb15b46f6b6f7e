#pragma once

#include "PictureResult.h"

#include <QByteArray>
#include <QImage>

// The form a picture takes inside a record: the bytes of a Windows BMP file (see
// encodeBmp: 8 bits with a palette when the picture has one, 24 bits otherwise). An empty
// picture is an empty field.
namespace imaging {

// Empty for an empty picture. A picture beyond the sizes a decoder accepts is scaled down to
// fit, keeping its aspect ratio, so that whatever is stored can be read back.
QByteArray toStoredBitmap(const QImage& image);

// The picture of a field: an empty blob is the empty picture; a damaged or truncated one is an
// error. A blob another program filled with a GIF, JPEG, PNG or PCX picture is read as well,
// and so is a bitmap behind the 8-byte graphic header some Windows database tools write.
PictureResult fromStored(const QByteArray& blob);

} // namespace imaging
