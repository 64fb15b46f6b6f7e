/*
 * Turns picture bytes into a QImage and back. On reading, the codec is chosen by the bytes'
 * content; on saving, it is chosen by the file name's extension. decodePicture sniffs the format
 * and runs a damage check on BMP data first. It sends BMP, GIF, JPEG and PNG to Qt's image plugins
 * through decodeWithQt, and PCX to its own decoder. loadPictureFile opens the file and applies a
 * size cap before decoding. savePictureFile checks the extension and that there is a picture,
 * encodes the whole picture in memory first, and only then writes it to disk.
 */
#include "PictureFiles.h"

#include "BmpCodec.h"
#include "GifEncoder.h"
#include "OpaquePicture.h"
#include "PcxCodec.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

namespace imaging {
namespace {

PictureResult decodeWithQt(QByteArrayView bytes, const char* format) {
    // Checking the plugin list first gives a clear "plugin is missing" message instead of a
    // generic read error when Qt was installed without that format.
    if (!QImageReader::supportedImageFormats().contains(format))
        return PictureResult::failure(
            QStringLiteral("This installation cannot read %1 pictures: Qt's %1 plugin is missing.")
                .arg(QString::fromLatin1(format).toUpper()));
    // The QByteArray only wraps the caller's bytes. The buffer and reader built on it are locals
    // that end before this function returns, so the bytes are not copied and are never read after
    // the call.
    QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size()); // no copy
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // size() reads only the header, so an oversized picture is refused before read() allocates it;
    // for example, 40000 x 10 fails on the side limit of 32767. When the header gives no valid
    // size, the check is skipped and read() decides.
    const QSize size = reader.size();
    if (size.isValid() && !sizeWithinLimits(size.width(), size.height()))
        return PictureResult::failure(tooLargeMessage(size.width(), size.height()));
    QImage image = reader.read();
    if (image.isNull())
        return PictureResult::failure(
            QStringLiteral("The %1 picture is damaged: %2")
                .arg(QString::fromLatin1(format).toUpper(), reader.errorString()));
    return PictureResult::picture(std::move(image));
}

QByteArray encodeWithQt(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    // A failed write gives an empty array, which encodePicture and savePictureFile treat as
    // "cannot be written in this format".
    if (!writer.write(image))
        return {};
    return bytes;
}

} // namespace

PictureResult decodePicture(QByteArrayView bytes) {
    switch (sniffFormat(bytes)) {
    case PictureFormat::Bmp:
        // BMP data passes bmpDamage before Qt sees it, so damaged BMP data is refused with that
        // function's own message and never reaches Qt's reader.
        if (const QString damage = bmpDamage(bytes); !damage.isEmpty())
            return PictureResult::failure(damage);
        return decodeWithQt(bytes, "bmp");
    case PictureFormat::Gif:
        return decodeWithQt(bytes, "gif");
    case PictureFormat::Jpeg:
        return decodeWithQt(bytes, "jpeg");
    case PictureFormat::Png:
        return decodeWithQt(bytes, "png");
    case PictureFormat::Pcx:
        return decodePcx(bytes);
    case PictureFormat::Unknown:
        break;
    }
    return PictureResult::failure(
        QStringLiteral("The picture is not in a known format (BMP, GIF, JPG, PNG or PCX)."));
}

PictureResult loadPictureFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return PictureResult::failure(
            QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    // An oversized file is refused without reading it. The size in the message is in whole MiB
    // rounded down: 600,000,000 bytes shows as 572 MB.
    if (file.size() > maxPictureFileSize)
        return PictureResult::failure(QStringLiteral("%1 is too large (%2 MB) to be a picture.")
                                          .arg(path)
                                          .arg(file.size() / (1024 * 1024)));
    return decodePicture(file.readAll());
}

QByteArray encodePicture(const QImage& image, PictureFormat format) {
    if (image.isNull())
        return {};
    switch (format) {
    case PictureFormat::Bmp:
        return encodeBmp(image);
    case PictureFormat::Gif:
        return encodeGif(image);
    case PictureFormat::Jpeg:
        // JPEG is given the result of opaquePicture converted to 32-bit RGB, so even a palette
        // picture is written in true colour at jpegQuality (75).
        return encodeWithQt(opaquePicture(image).convertToFormat(QImage::Format_RGB32), "jpeg",
                            jpegQuality);
    case PictureFormat::Png:
        // A quality of -1 leaves PNG at the writer's default setting.
        return encodeWithQt(image, "png", -1);
    case PictureFormat::Pcx:
        return encodePcx(image);
    case PictureFormat::Unknown:
        break;
    }
    return {};
}

SaveResult savePictureFile(const QImage& image, const QString& path) {
    const PictureFormat format = formatForFileName(path);
    if (format == PictureFormat::Unknown)
        return {false, QStringLiteral("Pictures can only be saved as BMP, GIF, JPG, PNG or PCX "
                                      "files; nothing was written to %1.")
                           .arg(path)};
    if (image.isNull())
        return {false, QStringLiteral("There is no picture to save.")};
    // Encoding happens before the file is opened, so a picture that cannot be encoded never
    // touches an existing file at the path.
    const QByteArray bytes = encodePicture(image, format);
    if (bytes.isEmpty())
        return {false,
                QStringLiteral("The picture cannot be written as %1.").arg(formatName(format))};
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed open,
    // a short write or a failed commit returns here and leaves any existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return {false, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString())};
    return {true, {}};
}

} // namespace imaging
