#pragma once

#include <QByteArrayView>
#include <QString>

namespace imaging {

enum class PictureFormat { Unknown, Bmp, Gif, Jpeg, Png, Pcx };

// The format a picture's bytes are in, told from their first bytes: file names lie, and a
// field may hold a picture another program wrote in any of these formats.
PictureFormat sniffFormat(QByteArrayView bytes);

// The format a picture is saved in, from the file name's extension compared in upper case:
// ".BMP", ".GIF", ".JPG", ".PNG" or ".PCX"; any other extension is Unknown.
PictureFormat formatForFileName(const QString& fileName);

// "BMP", "GIF", "JPG", "PNG", "PCX"; empty for Unknown.
QString formatName(PictureFormat format);

} // namespace imaging
