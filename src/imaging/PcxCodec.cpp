/*
 * Reads and writes ZSoft PCX pictures, which consist of a 128-byte header followed by scan-line
 * data. decodePcx checks the header with looksLikePcx, parses it into a PcxHeader and picks a
 * palette. It then pulls one full scan line, covering all planes, at a time from ScanLineReader
 * and has convertLine merge the planes into indexes or RGB pixels. encodePcx writes a version 5
 * header, run-length encodes each plane's line and appends a VGA palette for paletted pictures.
 */
#include "PcxCodec.h"

#include "OpaquePicture.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>

namespace imaging {
namespace {

constexpr qsizetype headerSize = 128;
// The marker plus 256 triples make 769 bytes at the end of the file.
constexpr qsizetype vgaPaletteSize = 1 + 256 * 3; // the 0x0C marker and 256 RGB triples
constexpr uchar vgaPaletteMarker = 0x0C;
constexpr int versionWithoutPalette = 3;

// Offsets into the header.
enum : int {
    manufacturerAt = 0,
    versionAt = 1,
    encodingAt = 2,
    bitsPerPixelAt = 3,
    xMinAt = 4,
    yMinAt = 6,
    xMaxAt = 8,
    yMaxAt = 10,
    horizontalDpiAt = 12,
    verticalDpiAt = 14,
    egaPaletteAt = 16,
    planesAt = 65,
    bytesPerLineAt = 66,
    paletteInfoAt = 68,
};

// The colours of version 3 files, which carry no palette of their own.
constexpr std::array<QRgb, 16> defaultEgaPalette = {
    0xff000000, 0xff0000aa, 0xff00aa00, 0xff00aaaa, 0xffaa0000, 0xffaa00aa, 0xffaa5500, 0xffaaaaaa,
    0xff555555, 0xff5555ff, 0xff55ff55, 0xff55ffff, 0xffff5555, 0xffff55ff, 0xffffff55, 0xffffffff,
};

// PCX header words are little-endian.
quint16 readWord(QByteArrayView bytes, int at) {
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

QRgb readTriple(const char* at) {
    return qRgb(uchar(at[0]), uchar(at[1]), uchar(at[2]));
}

struct PcxHeader {
    int version = 0;
    bool runLengthEncoded = false;
    int bitsPerPixel = 0;
    int planes = 0;
    int bytesPerLine = 0;
    int width = 0;
    int height = 0;

    // True colour is stored as three planes of 8 bits each: red, green and blue.
    bool trueColour() const { return bitsPerPixel == 8 && planes == 3; }
    // The number of bits that form one palette index. For example, 1 bit in 4 planes gives 4 bits,
    // or 16 colours.
    int paletteBits() const { return bitsPerPixel * planes; }
    // Accepts true colour, any single plane, or 1 bit in up to 4 planes. For example, 4 bits in 2
    // planes or 8 bits in 4 planes are rejected.
    bool supported() const {
        return trueColour() || planes == 1 || (bitsPerPixel == 1 && planes <= 4);
    }
};

PcxHeader readHeader(QByteArrayView bytes) {
    PcxHeader header;
    header.version = uchar(bytes[versionAt]);
    header.runLengthEncoded = bytes[encodingAt] == 1;
    header.bitsPerPixel = uchar(bytes[bitsPerPixelAt]);
    header.planes = uchar(bytes[planesAt]);
    header.bytesPerLine = readWord(bytes, bytesPerLineAt);
    // The bounds are inclusive, so xMin 0 and xMax 99 give a width of 100. Damaged bounds can give
    // 0 or less, which decodePcx rejects.
    header.width = int(readWord(bytes, xMaxAt)) - int(readWord(bytes, xMinAt)) + 1;
    header.height = int(readWord(bytes, yMaxAt)) - int(readWord(bytes, yMinAt)) + 1;
    return header;
}

// The image bytes as one stream: a run may carry on into the next line or plane.
class ScanLineReader {
public:
    ScanLineReader(QByteArrayView data, bool runLengthEncoded)
        : m_next(data.data()), m_end(data.data() + data.size()), m_encoded(runLengthEncoded) {}

    // Fills `line` completely; false when the data ends first.
    bool read(uchar* line, int length) {
        for (int i = 0; i < length; ++i) {
            // A run code with a count of 0 yields no bytes, so the loop keeps starting runs until
            // one has bytes left.
            while (m_runLeft == 0) {
                if (!startRun())
                    return false;
            }
            line[i] = m_runValue;
            --m_runLeft;
        }
        return true;
    }

private:
    bool startRun() {
        if (m_next == m_end)
            return false;
        const uchar code = uchar(*m_next++);
        // Unencoded data, or a byte without both top bits set, is a single literal byte.
        if (!m_encoded || (code & 0xC0) != 0xC0) {
            m_runValue = code;
            m_runLeft = 1;
            return true;
        }
        if (m_next == m_end)
            return false;
        m_runValue = uchar(*m_next++);
        // The low six bits give the run length, from 0 to 63.
        m_runLeft = code & 0x3F;
        return true;
    }

    const char* m_next;
    const char* m_end;
    bool m_encoded;
    uchar m_runValue = 0;
    int m_runLeft = 0;
};

// The sample of pixel x in one plane's line, for 1, 2, 4 or 8 bits per pixel.
int sampleAt(const uchar* plane, int x, int bitsPerPixel) {
    // Pixels are packed from the most significant bit. At 4 bits per pixel, x = 3 starts at bit
    // 12, so it is the low nibble of byte 1 (shift 8 - 4 - 4 = 0).
    const int bit = x * bitsPerPixel;
    const int shift = 8 - bitsPerPixel - bit % 8;
    return (plane[bit / 8] >> shift) & ((1 << bitsPerPixel) - 1);
}

QList<QRgb> paletteFor(const PcxHeader& header, QByteArrayView bytes, bool hasVgaPalette) {
    QList<QRgb> colours;
    // With 8-bit indexes, the VGA palette is taken from the last 768 bytes when present. Otherwise
    // a grey ramp is used.
    if (header.paletteBits() == 8) {
        for (int i = 0; i < 256; ++i)
            colours.append(hasVgaPalette ? readTriple(bytes.data() + bytes.size() - 768 + 3 * i)
                                         : qRgb(i, i, i));
        return colours;
    }
    // One bit in one plane is read as black and white.
    if (header.paletteBits() == 1)
        return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    // Other depths use the 16-entry palette stored at offset 16 of the header, or the fixed
    // colours for version 3. For example, 2 bits give 4 entries and 4 bits give 16.
    for (int i = 0; i < (1 << header.paletteBits()); ++i)
        colours.append(header.version == versionWithoutPalette
                           ? defaultEgaPalette[i]
                           : readTriple(bytes.data() + egaPaletteAt + 3 * i));
    return colours;
}

void convertLine(const PcxHeader& header, const uchar* line, QImage& image, int y) {
    const int stride = header.bytesPerLine;
    // The line holds the red plane, then green, then blue, each bytesPerLine bytes long and
    // including padding.
    if (header.trueColour()) {
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < header.width; ++x)
            pixels[x] = qRgb(line[x], line[stride + x], line[2 * stride + x]);
        return;
    }
    uchar* indexes = image.scanLine(y);
    for (int x = 0; x < header.width; ++x) {
        // Plane 0 supplies the lowest bits. With 4 planes of 1 bit, the bits from planes 0 to 3
        // form an index from 0 to 15.
        int index = 0;
        for (int plane = 0; plane < header.planes; ++plane)
            index |= sampleAt(line + plane * stride, x, header.bitsPerPixel)
                     << (plane * header.bitsPerPixel);
        indexes[x] = uchar(index);
    }
}

void appendEncodedRow(QByteArray& out, const uchar* row, int length) {
    for (int i = 0; i < length;) {
        int run = 1;
        // A run is capped at 63 because the count must fit in six bits.
        while (i + run < length && run < 63 && row[i + run] == row[i])
            ++run;
        // A literal byte with both top bits set would be read as a count, so it is written as a
        // run of 1: 0xC1 followed by the byte.
        if (run > 1 || (row[i] & 0xC0) == 0xC0)
            out.append(char(0xC0 | run));
        out.append(char(row[i]));
        i += run;
    }
}

int dotsPerInch(int dotsPerMeter) {
    // For example, 2835 dots per metre * 0.0254 is about 72.009, which rounds to 72. A missing
    // resolution of 0 or less also gives 72.
    return dotsPerMeter > 0 ? int(std::lround(dotsPerMeter * 0.0254)) : 72;
}

} // namespace

bool looksLikePcx(QByteArrayView bytes) {
    // Byte 0 must be 0x0A and the 128-byte header must be present.
    if (bytes.size() < headerSize || uchar(bytes[manufacturerAt]) != 0x0A)
        return false;
    const int version = uchar(bytes[versionAt]);
    const int encoding = uchar(bytes[encodingAt]);
    const int bits = uchar(bytes[bitsPerPixelAt]);
    const int planes = uchar(bytes[planesAt]);
    // Versions 0 and 2 to 5 are accepted, encoding 0 means raw and 1 means run-length, and there
    // can be 1 to 4 planes.
    return (version == 0 || (version >= 2 && version <= 5)) && encoding <= 1 &&
           (bits == 1 || bits == 2 || bits == 4 || bits == 8) && planes >= 1 && planes <= 4;
}

PictureResult decodePcx(QByteArrayView bytes) {
    if (!looksLikePcx(bytes))
        return PictureResult::failure(QStringLiteral("This is not a PCX picture."));
    const PcxHeader header = readHeader(bytes);
    if (!header.supported())
        return PictureResult::failure(
            QStringLiteral("PCX pictures with %1 bits per pixel in %2 planes are not supported.")
                .arg(header.bitsPerPixel)
                .arg(header.planes));
    // Each plane's line must have room for its pixels. For example, a width of 100 at 1 bit needs
    // at least 13 bytes per line.
    if (header.width <= 0 || header.height <= 0 ||
        qint64(header.bytesPerLine) * 8 < qint64(header.width) * header.bitsPerPixel)
        return PictureResult::failure(QStringLiteral("The PCX picture's header is damaged."));
    if (!sizeWithinLimits(header.width, header.height))
        return PictureResult::failure(tooLargeMessage(header.width, header.height));

    // The trailing palette is used only for 8-bit indexes, version 5 or later, a file long enough
    // to hold it and the 0x0C marker 769 bytes from the end. Those bytes are then excluded from
    // the pixel data.
    const bool hasVgaPalette = header.paletteBits() == 8 && header.version >= 5 &&
                               bytes.size() >= headerSize + vgaPaletteSize &&
                               uchar(bytes[bytes.size() - vgaPaletteSize]) == vgaPaletteMarker;
    const qsizetype dataEnd = bytes.size() - (hasVgaPalette ? vgaPaletteSize : 0);

    QImage image(header.width, header.height,
                 header.trueColour() ? QImage::Format_RGB32 : QImage::Format_Indexed8);
    // A null image here means the pixel buffer could not be allocated.
    if (image.isNull())
        return PictureResult::failure(tooLargeMessage(header.width, header.height));
    if (!header.trueColour())
        image.setColorTable(paletteFor(header, bytes, hasVgaPalette));
    // Header resolutions are in dots per inch. For example, 72 / 0.0254 is about 2834.6, which
    // rounds to 2835 dots per metre.
    image.setDotsPerMeterX(int(std::lround(readWord(bytes, horizontalDpiAt) / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(readWord(bytes, verticalDpiAt) / 0.0254)));

    ScanLineReader reader(bytes.sliced(headerSize, dataEnd - headerSize), header.runLengthEncoded);
    // Holds every plane of one scan line, including padding bytes past the width. convertLine
    // reads only the pixels that fall within the width.
    QByteArray line(qsizetype(header.bytesPerLine) * header.planes, '\0');
    auto* lineData = reinterpret_cast<uchar*>(line.data());
    for (int y = 0; y < header.height; ++y) {
        // The same reader continues from line to line, because a run may span lines and planes.
        if (!reader.read(lineData, int(line.size())))
            return PictureResult::failure(QStringLiteral("The PCX picture is truncated."));
        convertLine(header, lineData, image, y);
    }
    return PictureResult::picture(image);
}

QByteArray encodePcx(const QImage& image) {
    // Lines have an even length, so a width of 5 gives 6 bytes per line.
    const int bytesPerLine = (image.width() + 1) & ~1; // lines have an even length
    // Height 65536 still fits, because only yMax = height - 1 is stored in 16 bits.
    if (image.isNull() || bytesPerLine > 65535 || image.height() > 65536)
        return {};
    // A paletted picture becomes one 8-bit plane. An RGB32 picture becomes three planes.
    const QImage source = opaquePicture(image);
    const bool paletted = source.format() == QImage::Format_Indexed8;
    const int planes = paletted ? 1 : 3;

    QByteArray out(headerSize, '\0');
    out[manufacturerAt] = 0x0A;
    out[versionAt] = 5;
    out[encodingAt] = 1;
    out[bitsPerPixelAt] = 8;
    out[planesAt] = char(planes);
    // Palette info 1 marks a colour or monochrome palette.
    out[paletteInfoAt] = 1;
    const auto putWord = [&out](int at, int value) {
        out[at] = char(value & 0xFF);
        out[at + 1] = char((value >> 8) & 0xFF);
    };
    // xMin and yMin stay 0, so the maxima are the width and height minus one.
    putWord(xMaxAt, source.width() - 1);
    putWord(yMaxAt, source.height() - 1);
    putWord(horizontalDpiAt, dotsPerInch(source.dotsPerMeterX()));
    putWord(verticalDpiAt, dotsPerInch(source.dotsPerMeterY()));
    putWord(bytesPerLineAt, bytesPerLine);

    // The buffer is zero-filled and only the first width bytes are overwritten, so any padding
    // byte stays 0.
    QByteArray plane(bytesPerLine, '\0');
    auto* planeData = reinterpret_cast<uchar*>(plane.data());
    for (int y = 0; y < source.height(); ++y) {
        if (paletted) {
            std::copy_n(source.constScanLine(y), source.width(), planeData);
            appendEncodedRow(out, planeData, bytesPerLine);
            continue;
        }
        const auto* pixels = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int shift : {16, 8, 0}) { // red, green, blue
            for (int x = 0; x < source.width(); ++x)
                planeData[x] = uchar(pixels[x] >> shift);
            appendEncodedRow(out, planeData, bytesPerLine);
        }
    }
    // The 0x0C marker and 256 triples padded with black end the file, which is the layout
    // decodePcx looks for in version 5 files with 8 bits per pixel.
    if (paletted) {
        out.append(char(vgaPaletteMarker));
        const QList<QRgb> colours = source.colorTable();
        for (int i = 0; i < 256; ++i) {
            const QRgb colour = i < colours.size() ? colours[i] : qRgb(0, 0, 0);
            out.append(char(qRed(colour)));
            out.append(char(qGreen(colour)));
            out.append(char(qBlue(colour)));
        }
    }
    return out;
}

} // namespace imaging
