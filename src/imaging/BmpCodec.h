#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

// Windows bitmaps, the form pictures are kept in inside a record.
namespace imaging {

// A bottom-up BMP file with a BITMAPINFOHEADER, uncompressed: 8 bits per pixel with the
// picture's palette when it has one, 24 bits otherwise. Transparency is flattened on white.
// Empty for an empty picture.
QByteArray encodeBmp(const QImage& image);

// Why the bytes cannot be a readable bitmap (damaged header, truncated pixel data, a size
// beyond the limits), or an empty string when its structure is sound. Qt's own reader fills
// missing rows silently, so the structure is checked before it is asked.
QString bmpDamage(QByteArrayView bytes);

} // namespace imaging
