/*
 * Implements the tagged and raw encodings: StreamWriter appends little-endian bytes to one buffer,
 * choosing the smallest integer tag and a short or long string tag by size, and StreamReader moves
 * a position through its own copy of the data. Reader reads go through readLittleEndian or
 * readRawBytes, which throw StreamReadError before moving the position when too few bytes remain.
 * Tag mismatches throw through wrongTag, so owners see one kind of error for both. Texts pass
 * through platform::cp1252 both ways.
 */
#include "SettingsStream.h"

#include "Extended80.h"
#include "platform/Cp1252.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

constexpr qsizetype kShortStringMax = 255;

QByteArray toBytes(const QString& text) {
    const std::string bytes = platform::cp1252::fromUnicode(text);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

bool fits(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value >= low && value <= high;
}

} // namespace

// The low `width` bytes go out least significant first: 0x1234 with width 2 gives 0x34, then 0x12;
// higher bytes are dropped, which writeInteger relies on after its range checks.
void StreamWriter::writeLittleEndian(std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
        m_bytes.append(static_cast<char>(value >> (8 * i)));
}

void StreamWriter::writeString(const QString& text) {
    const QByteArray bytes = toBytes(text);
    // Up to 255 bytes: tag 6 and one length byte; longer texts get tag 12 and a 4-byte length, so
    // a 300-byte text takes 1 + 4 + 300 bytes.
    if (bytes.size() <= kShortStringMax) {
        writeRawUInt8(streamtag::String);
        writeRawUInt8(static_cast<std::uint8_t>(bytes.size()));
    } else {
        writeRawUInt8(streamtag::LongString);
        writeLittleEndian(static_cast<std::uint32_t>(bytes.size()), 4);
    }
    m_bytes.append(bytes);
}

void StreamWriter::writeInteger(std::int32_t value) {
    // The smallest width that holds the value wins: 100 is tag 2 and one byte, 1000 is tag 3 and
    // 0xE8 0x03, and 100000 is tag 4 and four bytes. Negative values keep their two's-complement
    // low bytes, which readIntegerPayload sign-extends back.
    if (fits(value, std::numeric_limits<std::int8_t>::min(),
             std::numeric_limits<std::int8_t>::max())) {
        writeRawUInt8(streamtag::Int8);
        writeLittleEndian(static_cast<std::uint32_t>(value), 1);
    } else if (fits(value, std::numeric_limits<std::int16_t>::min(),
                    std::numeric_limits<std::int16_t>::max())) {
        writeRawUInt8(streamtag::Int16);
        writeLittleEndian(static_cast<std::uint32_t>(value), 2);
    } else {
        writeRawUInt8(streamtag::Int32);
        writeLittleEndian(static_cast<std::uint32_t>(value), 4);
    }
}

void StreamWriter::writeBoolean(bool value) {
    writeRawUInt8(value ? streamtag::True : streamtag::False);
}

void StreamWriter::writeFloat(long double value) {
    writeRawUInt8(streamtag::Extended);
    for (std::uint8_t byte : encodeExtended80(value))
        m_bytes.append(static_cast<char>(byte));
}

void StreamWriter::writeShortString(const QString& text) {
    const QByteArray bytes = toBytes(text).left(kShortStringMax);
    writeRawUInt8(static_cast<std::uint8_t>(bytes.size()));
    m_bytes.append(bytes);
}

void StreamWriter::writeRawUInt8(std::uint8_t value) {
    m_bytes.append(static_cast<char>(value));
}

void StreamWriter::writeRawInt16(std::int16_t value) {
    writeLittleEndian(static_cast<std::uint16_t>(value), 2);
}

void StreamWriter::writeRawInt32(std::int32_t value) {
    writeLittleEndian(static_cast<std::uint32_t>(value), 4);
}

void StreamWriter::writeRawFlag(bool value) {
    writeRawUInt8(value ? 1 : 0);
}

void StreamWriter::writeFixedString(const QString& text, int capacity) {
    // The text is cut to the smaller of capacity and 255 so its length fits one byte, and the rest
    // of the capacity is padded with zeros; the output is always 1 + capacity bytes, 256 for
    // writeFont's 255.
    const QByteArray bytes = toBytes(text).left(std::min<qsizetype>(capacity, kShortStringMax));
    writeRawUInt8(static_cast<std::uint8_t>(bytes.size()));
    m_bytes.append(bytes);
    m_bytes.append(capacity - bytes.size(), '\0');
}

void StreamWriter::writeRawBytes(const QByteArray& bytes) {
    m_bytes.append(bytes);
}

void StreamReader::wrongTag(std::uint8_t tag, const char* expected) {
    throw StreamReadError("value tag " + std::to_string(tag) + " where " + expected +
                          " was expected");
}

void StreamReader::BeginList() {
    if (const std::uint8_t tag = readTag(); tag != streamtag::BeginOfList)
        wrongTag(tag, "the begin of a list");
}

void StreamReader::EndList() {
    if (const std::uint8_t tag = readTag(); tag != streamtag::EndOfList)
        wrongTag(tag, "the end of a list");
}

bool StreamReader::IsEndOfList() const {
    if (atEnd())
        throw StreamReadError("the data ends inside a list");
    // Looks at the byte under the position without consuming it; BeginList and EndList consume the
    // tags.
    return static_cast<std::uint8_t>(m_bytes.at(m_position)) == streamtag::EndOfList;
}

std::uint8_t StreamReader::readTag() {
    return readRawUInt8();
}

std::uint32_t StreamReader::readLittleEndian(int width) {
    // Checked first, so a short value throws without moving the position.
    if (remaining() < width)
        throw StreamReadError("the data ends inside a value");
    std::uint32_t value = 0;
    // Built from the highest byte down, so the bytes 0x34 0x12 give 0x1234.
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(m_bytes.at(m_position + i));
    m_position += width;
    return value;
}

QString StreamReader::readText(qsizetype length) {
    const QByteArray bytes = readRawBytes(length);
    return platform::cp1252::toUnicode(std::string_view(bytes.constData(), bytes.size()));
}

QString StreamReader::readString() {
    const std::uint8_t tag = readTag();
    if (tag == streamtag::String)
        return readText(readRawUInt8());
    if (tag == streamtag::LongString)
        return readText(readLittleEndian(4));
    // wrongTag never returns, so no value is needed after it.
    wrongTag(tag, "a string");
}

std::int32_t StreamReader::readIntegerPayload(std::uint8_t tag) {
    switch (tag) {
    case streamtag::Int8:
        // The casts sign-extend: an Int8 payload of 0xFF reads as -1.
        return static_cast<std::int8_t>(readLittleEndian(1));
    case streamtag::Int16:
        return static_cast<std::int16_t>(readLittleEndian(2));
    case streamtag::Int32:
        return static_cast<std::int32_t>(readLittleEndian(4));
    default:
        wrongTag(tag, "an integer");
    }
}

std::int32_t StreamReader::readInteger() {
    return readIntegerPayload(readTag());
}

bool StreamReader::readBoolean() {
    const std::uint8_t tag = readTag();
    if (tag != streamtag::True && tag != streamtag::False)
        wrongTag(tag, "a boolean");
    return tag == streamtag::True;
}

long double StreamReader::readFloat() {
    const std::uint8_t tag = readTag();
    if (tag != streamtag::Extended)
        return readIntegerPayload(tag);
    const QByteArray payload = readRawBytes(10);
    Extended80Bytes bytes;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(payload.at(static_cast<qsizetype>(i)));
    return decodeExtended80(bytes);
}

QString StreamReader::readShortString() {
    return readText(readRawUInt8());
}

std::uint8_t StreamReader::readRawUInt8() {
    return static_cast<std::uint8_t>(readLittleEndian(1));
}

std::int16_t StreamReader::readRawInt16() {
    return static_cast<std::int16_t>(readLittleEndian(2));
}

std::int32_t StreamReader::readRawInt32() {
    return static_cast<std::int32_t>(readLittleEndian(4));
}

bool StreamReader::readRawFlag() {
    return readRawUInt8() != 0;
}

QString StreamReader::readFixedString(int capacity) {
    const QByteArray area = readRawBytes(1 + qsizetype(capacity));
    // The length byte is capped at the capacity, and the whole area is consumed whatever the
    // length, so the position moves as far as writeFixedString wrote.
    const qsizetype length = std::min<qsizetype>(static_cast<std::uint8_t>(area.at(0)), capacity);
    return platform::cp1252::toUnicode(std::string_view(area.constData() + 1, length));
}

QByteArray StreamReader::readRawBytes(qsizetype count) {
    // A negative count fails the same way as one past the data, with the position left where it
    // was.
    if (count < 0 || remaining() < count)
        throw StreamReadError("the data ends inside a value");
    const QByteArray bytes = m_bytes.mid(m_position, count);
    m_position += count;
    return bytes;
}
