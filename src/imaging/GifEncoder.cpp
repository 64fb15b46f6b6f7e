/*
 * Writes a single-frame GIF89a. The picture is flattened and reduced to an 8-bit palette, then the
 * header, a global colour table padded to a power of two, one image descriptor and the
 * LZW-compressed indexes are emitted. LzwEncoder builds its code table from pixel strings and
 * hands variable-width codes to BitWriter, which packs them into bytes. appendSubBlocks then
 * splits that stream into length-prefixed blocks.
 */
#include "GifEncoder.h"

#include "OpaquePicture.h"

#include <QtEndian>
#include <algorithm>
#include <unordered_map>

namespace imaging {
namespace {

constexpr int maxCodeBits = 12;
// GIF codes are at most 12 bits wide, so the table holds at most 4096 codes.
constexpr int codeLimit = 1 << maxCodeBits;

// Codes are packed least significant bit first.
class BitWriter {
public:
    void write(int code, int width) {
        // Fewer than 8 bits stay buffered after each call and a code has at most 12 bits, so the
        // 32-bit buffer never overflows.
        m_buffer |= quint32(code) << m_bits;
        m_bits += width;
        while (m_bits >= 8) {
            m_bytes.append(char(m_buffer & 0xFF));
            m_buffer >>= 8;
            m_bits -= 8;
        }
    }

    QByteArray finish() {
        // The last partial byte is padded with zero bits.
        if (m_bits > 0)
            m_bytes.append(char(m_buffer & 0xFF));
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    quint32 m_buffer = 0;
    int m_bits = 0;
};

// The code width must grow exactly when the decoder's does: a decoder adds its entries one
// code later than the encoder, so the width grows once the entry just added needs the wider
// code, and at the end when the decoder's last addition would need it.
class LzwEncoder {
public:
    explicit LzwEncoder(int minimumCodeSize)
        : m_clearCode(1 << minimumCodeSize), m_minimumCodeSize(minimumCodeSize) {
        reset();
    }

    QByteArray encode(const QImage& indexed) {
        m_out.write(m_clearCode, m_codeWidth);
        // The value -1 means no string has been started yet, so the first pixel begins one.
        int prefix = -1;
        for (int y = 0; y < indexed.height(); ++y) {
            const uchar* line = indexed.constScanLine(y);
            for (int x = 0; x < indexed.width(); ++x)
                prefix = extend(prefix, line[x]);
        }
        // Emits the code for the string still pending. The picture has at least one pixel, so
        // prefix is a real code here.
        m_out.write(prefix, m_codeWidth);
        if (m_nextCode == (1 << m_codeWidth) && m_codeWidth < maxCodeBits)
            ++m_codeWidth;
        m_out.write(m_clearCode + 1, m_codeWidth);
        return m_out.finish();
    }

private:
    void reset() {
        m_table.clear();
        m_codeWidth = m_minimumCodeSize + 1;
        m_nextCode = m_clearCode + 2;
    }

    int extend(int prefix, uchar index) {
        if (prefix < 0)
            return index;
        // A prefix code is below 4096 and the pixel is an 8-bit index, so the pair packs uniquely
        // into one key.
        const quint32 key = (quint32(prefix) << 8) | index;
        if (const auto found = m_table.find(key); found != m_table.end())
            return found->second;
        // The string plus this pixel is new. Its prefix code is emitted, the pair becomes the next
        // entry, and this pixel starts the next string.
        m_out.write(prefix, m_codeWidth);
        const int added = m_nextCode++;
        m_table.emplace(key, added);
        // Starting at width 3 with entries from 6, entry 8 is the first that needs 4 bits, so the
        // width grows as that entry is added.
        if (added == (1 << m_codeWidth) && m_codeWidth < maxCodeBits)
            ++m_codeWidth;
        // Once code 4095 has been assigned, the table is full. A clear code at the current width
        // tells the decoder to restart at the minimum width too.
        if (m_nextCode == codeLimit) {
            m_out.write(m_clearCode, m_codeWidth);
            reset();
        }
        return index;
    }

    const int m_clearCode;
    const int m_minimumCodeSize;
    BitWriter m_out;
    std::unordered_map<quint32, int> m_table;
    int m_codeWidth = 0;
    int m_nextCode = 0;
};

template <typename T> void append(QByteArray& out, T value) {
    char buffer[sizeof(T)];
    qToLittleEndian(value, buffer);
    out.append(buffer, sizeof(T));
}

void appendSubBlocks(QByteArray& out, const QByteArray& data) {
    // Each sub-block carries at most 255 bytes after its length byte, and a zero-length block ends
    // the sequence.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const qsizetype length = std::min<qsizetype>(255, data.size() - at);
        out.append(char(length));
        out.append(data.constData() + at, length);
    }
    out.append('\0');
}

// The smallest n >= 1 with 2^n entries for all the colours; GIF tables come in powers of 2.
int tableBits(qsizetype colours) {
    // For 5 colours this gives 3 (8 entries), for 256 colours it gives 8, and for 1 or 2 colours
    // it gives 1.
    int bits = 1;
    while ((qsizetype(1) << bits) < colours)
        ++bits;
    return bits;
}

QImage indexedPicture(const QImage& image) {
    const QImage opaque = opaquePicture(image);
    if (opaque.format() == QImage::Format_Indexed8)
        return opaque;
    return opaque.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
}

} // namespace

QByteArray encodeGif(const QImage& image) {
    if (image.isNull() || image.width() > 65535 || image.height() > 65535)
        return {};
    const QImage indexed = indexedPicture(image);
    const int bits = tableBits(indexed.colorCount());
    const QList<QRgb> colours = indexed.colorTable();

    QByteArray out("GIF89a");
    append<quint16>(out, quint16(indexed.width()));
    append<quint16>(out, quint16(indexed.height()));
    // Bit 7 flags the global table and bits 4 to 6 hold the colour resolution minus one. The low 3
    // bits hold the table size exponent minus one, so the table has 2^bits entries.
    out.append(char(0x80 | (7 << 4) | (bits - 1))); // global table, 8 bits per primary
    out.append('\0');                               // background colour index
    out.append('\0');                               // square pixels
    // Table entries past the picture's colours, up to the power of two, are filled with black.
    for (int i = 0; i < (1 << bits); ++i) {
        const QRgb colour = i < colours.size() ? colours[i] : qRgb(0, 0, 0);
        out.append(char(qRed(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qBlue(colour)));
    }

    // The ',' byte introduces the image descriptor, followed by left and top at 0 and then the
    // picture's size.
    out.append(',');
    append<quint16>(out, 0);
    append<quint16>(out, 0);
    append<quint16>(out, quint16(indexed.width()));
    append<quint16>(out, quint16(indexed.height()));
    out.append('\0'); // no local table, not interlaced

    // GIF does not allow a minimum code size below 2, so a 2-colour table still uses 2-bit pixel
    // codes.
    const int minimumCodeSize = std::max(2, bits);
    out.append(char(minimumCodeSize));
    appendSubBlocks(out, LzwEncoder(minimumCodeSize).encode(indexed));
    // The ';' byte is the GIF trailer.
    out.append(';');
    return out;
}

} // namespace imaging
