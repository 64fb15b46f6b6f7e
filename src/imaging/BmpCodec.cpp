/*
 * Writes pictures as uncompressed Windows bitmaps and checks the structure of bitmap bytes before
 * they are decoded elsewhere. encodeBmp flattens the picture through opaquePicture, then emits the
 * 14-byte file header, the 40-byte info header, the palette and the rows from bottom to top.
 * bmpDamage reads the headers into a BmpLayout and tests, in order, the header size, bit depth,
 * dimensions, size limits, pixel offset, palette extent and pixel data length. It returns the
 * first problem it finds as a message.
 */
#include "BmpCodec.h"

#include "OpaquePicture.h"
#include "PictureResult.h"

#include <QtEndian>
#include <algorithm>

namespace imaging {
namespace {

constexpr int fileHeaderSize = 14;
constexpr int coreHeaderSize = 12; // the OS/2 form
constexpr int infoHeaderSize = 40;

enum Compression : quint32 {
    uncompressed = 0,
    runLength8 = 1,
    runLength4 = 2,
    bitFields = 3,
    alphaBitFields = 6,
};

template <typename T> T readAt(QByteArrayView bytes, qsizetype at) {
    return qFromLittleEndian<T>(bytes.data() + at);
}

template <typename T> void append(QByteArray& out, T value) {
    char buffer[sizeof(T)];
    qToLittleEndian(value, buffer);
    out.append(buffer, sizeof(T));
}

// Each row is padded to a multiple of 4 bytes: 5 pixels at 24 bits is 120 bits, and (120 + 31) /
// 32 * 4 gives 16 bytes.
qint64 rowBytes(qint64 width, int bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// Holds the header fields bmpDamage needs. paletteEntrySize is 4 bytes for the info header and 3
// for the OS/2 core header.
struct BmpLayout {
    qint64 width = 0;
    qint64 height = 0;
    int bitsPerPixel = 0;
    quint32 compression = uncompressed;
    quint32 coloursUsed = 0;
    int paletteEntrySize = 4;
};

QString truncated() {
    return QStringLiteral("The bitmap is truncated.");
}

QString damagedHeader() {
    return QStringLiteral("The bitmap's header is damaged.");
}

} // namespace

QByteArray encodeBmp(const QImage& image) {
    if (image.isNull())
        return {};
    const QImage source = opaquePicture(image);
    // opaquePicture returns only Format_Indexed8 or Format_RGB32, so the true-colour branch below
    // can read each pixel as a QRgb.
    const bool paletted = source.format() == QImage::Format_Indexed8;
    const int bitsPerPixel = paletted ? 8 : 24;
    const auto colours = quint32(paletted ? source.colorCount() : 0);
    const auto stride = quint32(rowBytes(source.width(), bitsPerPixel));
    // Palette entries take 4 bytes each, so an 8-bit picture with 256 colours starts its pixels at
    // 14 + 40 + 1024 = 1078.
    const quint32 pixelOffset = fileHeaderSize + infoHeaderSize + 4 * colours;
    const quint32 pixelBytes = stride * quint32(source.height());

    QByteArray out;
    out.reserve(qsizetype(pixelOffset) + pixelBytes);
    out.append("BM");
    append<quint32>(out, pixelOffset + pixelBytes);
    append<quint32>(out, 0);
    append<quint32>(out, pixelOffset);
    append<quint32>(out, infoHeaderSize);
    append<qint32>(out, source.width());
    append<qint32>(out, source.height());
    append<quint16>(out, 1);
    append<quint16>(out, quint16(bitsPerPixel));
    append<quint32>(out, uncompressed);
    append<quint32>(out, pixelBytes);
    append<qint32>(out, source.dotsPerMeterX());
    append<qint32>(out, source.dotsPerMeterY());
    append<quint32>(out, colours);
    append<quint32>(out, 0);
    for (QRgb colour : source.colorTable()) {
        out.append(char(qBlue(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qRed(colour)));
        out.append('\0');
    }

    // The buffer is zero-filled once and reused. Each row overwrites only its pixel bytes, so the
    // padding at the end of every row stays zero.
    QByteArray row(stride, '\0');
    // A positive height in the header means the rows run bottom-up, so the last scan line is
    // written first.
    for (int y = source.height() - 1; y >= 0; --y) {
        if (paletted) {
            std::copy_n(source.constScanLine(y), source.width(), row.data());
        } else {
            const auto* pixels = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            char* to = row.data();
            for (int x = 0; x < source.width(); ++x) {
                *to++ = char(qBlue(pixels[x]));
                *to++ = char(qGreen(pixels[x]));
                *to++ = char(qRed(pixels[x]));
            }
        }
        out.append(row);
    }
    return out;
}

QString bmpDamage(QByteArrayView bytes) {
    // At least 18 bytes are needed to read the header size, which is stored right after the
    // 14-byte file header.
    if (bytes.size() < fileHeaderSize + 4 || !bytes.startsWith("BM"))
        return truncated();
    // Offset 10 of the file header holds the position where the pixel data starts.
    const auto pixelOffset = readAt<quint32>(bytes, 10);
    const auto headerSize = readAt<quint32>(bytes, fileHeaderSize);
    // Only the 12-byte core header and headers of at least 40 bytes are accepted. A longer header
    // is read through its first 40 bytes.
    if (headerSize != coreHeaderSize && headerSize < infoHeaderSize)
        return damagedHeader();
    if (bytes.size() < fileHeaderSize + qint64(headerSize))
        return truncated();

    BmpLayout layout;
    if (headerSize == coreHeaderSize) {
        layout.width = readAt<quint16>(bytes, 18);
        layout.height = readAt<quint16>(bytes, 20);
        layout.bitsPerPixel = readAt<quint16>(bytes, 24);
        layout.paletteEntrySize = 3;
    } else {
        layout.width = readAt<qint32>(bytes, 18);
        // A negative height marks a top-down bitmap, so only its magnitude matters for the checks.
        // Widening to 64 bits first keeps the negation of the minimum qint32 from overflowing.
        layout.height = qAbs(qint64(readAt<qint32>(bytes, 22)));
        layout.bitsPerPixel = readAt<quint16>(bytes, 28);
        layout.compression = readAt<quint32>(bytes, 30);
        layout.coloursUsed = readAt<quint32>(bytes, 46);
    }

    switch (layout.bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return damagedHeader();
    }
    if (layout.width <= 0 || layout.height <= 0)
        return damagedHeader();
    if (!sizeWithinLimits(layout.width, layout.height))
        return tooLargeMessage(layout.width, layout.height);
    if (pixelOffset < fileHeaderSize + headerSize)
        return damagedHeader();
    if (pixelOffset > quint64(bytes.size()))
        return truncated();

    if (layout.bitsPerPixel <= 8) {
        // Up to 8 bits per pixel, a palette follows the header. A colours-used count of 0 means
        // the full 2^bits entries, for example 256 at 8 bits.
        const quint32 maxColours = 1u << layout.bitsPerPixel;
        if (layout.coloursUsed > maxColours)
            return damagedHeader();
        const quint32 colours = layout.coloursUsed ? layout.coloursUsed : maxColours;
        // With 16 colours of 4 bytes each after a 40-byte header, the file must hold at least 14 +
        // 40 + 64 = 118 bytes.
        if (fileHeaderSize + headerSize + qint64(colours) * layout.paletteEntrySize > bytes.size())
            return truncated();
    }

    switch (layout.compression) {
    case uncompressed:
    case bitFields:
    case alphaBitFields:
        // Uncompressed and bit-field data must hold every padded row. For example, 10 pixels at 8
        // bits in 20 rows need pixelOffset + 12 * 20 bytes.
        if (pixelOffset + rowBytes(layout.width, layout.bitsPerPixel) * layout.height >
            bytes.size())
            return truncated();
        return {};
    // Run-length data has no fixed length, so its size is not checked here.
    case runLength8:
    case runLength4:
        return {};
    default:
        return QStringLiteral("This kind of bitmap compression is not supported.");
    }
}

} // namespace imaging
