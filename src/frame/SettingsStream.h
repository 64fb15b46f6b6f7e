#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <stdexcept>

// The encoding of the settings files that hold lists of records: tagged values (a one-byte
// type tag, then the payload) and raw values, framed as lists. Texts are stored as
// Windows-1252 bytes. Files are built whole in memory and read whole from memory.

// A wrong tag or a value cut short by the end of the data. Owners catch it and keep the
// items read before it.
class StreamReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace streamtag {
constexpr std::uint8_t EndOfList = 0;
constexpr std::uint8_t BeginOfList = 1;
constexpr std::uint8_t Int8 = 2;
constexpr std::uint8_t Int16 = 3;
constexpr std::uint8_t Int32 = 4;
constexpr std::uint8_t Extended = 5;
constexpr std::uint8_t String = 6;
constexpr std::uint8_t False = 8;
constexpr std::uint8_t True = 9;
constexpr std::uint8_t LongString = 12;
} // namespace streamtag

class StreamWriter {
public:
    void BeginList() { writeRawUInt8(streamtag::BeginOfList); }
    void EndList() { writeRawUInt8(streamtag::EndOfList); }

    // Writes one list item with `writeFields(*this)` and answers whether a reader can tell it
    // from the end of the list: an item whose first byte is 0 (a raw or short-string first
    // field) would end the list early when read back.
    template <class WriteFields> bool writeItem(WriteFields&& writeFields) {
        const qsizetype start = m_bytes.size();
        writeFields(*this);
        return m_bytes.size() > start && m_bytes.at(start) != char(streamtag::EndOfList);
    }

    void writeString(const QString& text);
    void writeInteger(std::int32_t value);
    void writeBoolean(bool value);
    void writeFloat(long double value);
    // At most 255 bytes: a longer text loses its end.
    void writeShortString(const QString& text);

    void writeRawUInt8(std::uint8_t value);
    void writeRawInt16(std::int16_t value);
    void writeRawInt32(std::int32_t value);
    void writeRawFlag(bool value);
    // A short string of fixed capacity: length byte, then the whole capacity, unused bytes 0.
    void writeFixedString(const QString& text, int capacity);
    void writeRawBytes(const QByteArray& bytes);

    const QByteArray& bytes() const { return m_bytes; }

private:
    void writeLittleEndian(std::uint32_t value, int width);

    QByteArray m_bytes;
};

class StreamReader {
public:
    explicit StreamReader(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    // Expect the begin and end tags of a list.
    void BeginList();
    void EndList();
    // Peeks: true when the next byte is the end-of-list tag. The end of the data inside a
    // list is a read error, so that no owner loops past it.
    bool IsEndOfList() const;

    // A whole list: the begin tag, `readItem(*this)` until the end tag, the end tag. An item
    // that reads no byte is a read error rather than an endless loop.
    template <class ReadItem> void readList(ReadItem&& readItem) {
        BeginList();
        while (!IsEndOfList()) {
            const qsizetype start = m_position;
            readItem(*this);
            if (m_position == start)
                throw StreamReadError("list item without content");
        }
        EndList();
    }

    QString readString();
    std::int32_t readInteger();
    bool readBoolean();
    // Tag 5, or a tagged integer.
    long double readFloat();
    QString readShortString();

    std::uint8_t readRawUInt8();
    std::int16_t readRawInt16();
    std::int32_t readRawInt32();
    bool readRawFlag();
    QString readFixedString(int capacity);
    QByteArray readRawBytes(qsizetype count);

    bool atEnd() const { return m_position >= m_bytes.size(); }
    qsizetype remaining() const { return m_bytes.size() - m_position; }
    void skipToEnd() { m_position = m_bytes.size(); }

private:
    std::uint8_t readTag();
    std::int32_t readIntegerPayload(std::uint8_t tag);
    std::uint32_t readLittleEndian(int width);
    QString readText(qsizetype length);
    [[noreturn]] static void wrongTag(std::uint8_t tag, const char* expected);

    QByteArray m_bytes;
    qsizetype m_position = 0;
};
