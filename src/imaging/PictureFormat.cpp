/*
 * Maps picture formats to and from their leading signature bytes, file-name extensions and display
 * names. sniffFormat tests fixed signatures first and leaves PCX, which has no fixed multi-byte
 * signature here, to last. formatForFileName compares the upper-cased suffix, so "a.jpg" and
 * "A.JPG" both give Jpeg, while ".jpeg" gives Unknown.
 */
#include "PictureFormat.h"

#include "PcxCodec.h"

#include <QFileInfo>

namespace imaging {

PictureFormat sniffFormat(QByteArrayView bytes) {
    // The BMP signature is only two bytes, so any data starting with "BM" is taken as BMP. Its
    // deeper check happens in decodePicture through bmpDamage.
    if (bytes.startsWith("BM"))
        return PictureFormat::Bmp;
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return PictureFormat::Gif;
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return PictureFormat::Jpeg;
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return PictureFormat::Png;
    // PCX is recognised last, through looksLikePcx, after every fixed signature has failed.
    if (looksLikePcx(bytes))
        return PictureFormat::Pcx;
    return PictureFormat::Unknown;
}

PictureFormat formatForFileName(const QString& fileName) {
    // suffix() is the text after the last dot, so "scan.tar.png" gives "PNG", and a name without a
    // dot gives an empty suffix and Unknown.
    const QString extension = QFileInfo(fileName).suffix().toUpper();
    if (extension == QLatin1String("BMP"))
        return PictureFormat::Bmp;
    if (extension == QLatin1String("GIF"))
        return PictureFormat::Gif;
    if (extension == QLatin1String("JPG"))
        return PictureFormat::Jpeg;
    if (extension == QLatin1String("PNG"))
        return PictureFormat::Png;
    if (extension == QLatin1String("PCX"))
        return PictureFormat::Pcx;
    return PictureFormat::Unknown;
}

QString formatName(PictureFormat format) {
    switch (format) {
    case PictureFormat::Bmp:
        return QStringLiteral("BMP");
    case PictureFormat::Gif:
        return QStringLiteral("GIF");
    case PictureFormat::Jpeg:
        return QStringLiteral("JPG");
    case PictureFormat::Png:
        return QStringLiteral("PNG");
    case PictureFormat::Pcx:
        return QStringLiteral("PCX");
    case PictureFormat::Unknown:
        break;
    }
    return {};
}

} // namespace imaging
