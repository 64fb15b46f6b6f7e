#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

// The bytes of a file one at a time, read in large blocks.
class ByteSource {
public:
    // Fills up to `capacity` bytes at `buffer` and answers how many; 0 at the end.
    using Refill = std::function<std::size_t(char* buffer, std::size_t capacity)>;

    explicit ByteSource(Refill refill);
    // The bytes of `bytes`, which must outlive the source.
    explicit ByteSource(std::string_view bytes);

    // The next byte (0..255), or -1 at the end.
    int get() {
        if (m_position == m_block.size() && !fill())
            return -1;
        return static_cast<unsigned char>(m_block[m_position++]);
    }
    int peek() {
        if (m_position == m_block.size() && !fill())
            return -1;
        return static_cast<unsigned char>(m_block[m_position]);
    }

private:
    bool fill();

    Refill m_refill;
    std::string m_storage;
    std::string_view m_block;
    std::size_t m_position = 0;
};

// One field as the file holds it.
struct ReadField {
    std::string text;                   // a field that is no memo
    std::vector<std::string> memoLines; // a memo field
    bool cut = false;                   // bytes past the buffer were dropped
    bool linesBroken = false;           // a memo line too long for the buffer was broken
};

// The fields of one record, in the order of the field list; fewer than the list when the file
// ended first.
struct ReadRecord {
    std::vector<ReadField> fields;
};

// Reads a delimited text file record by record. Each field ends at the separator (without a
// delimiter) or at its closing delimiter followed by the separator; a line feed ends a field
// too, and a line with fewer fields than the list goes on to the next line. After the last
// field the rest of its line is skipped. A memo's lines lie between two memo markers. A field
// holds at most 255 bytes: a longer one is cut, a longer memo line is broken at its last space.
//
// A doubled delimiter inside a field is one delimiter, and between delimiters a line break
// belongs to the value, as spreadsheets write them. A record whose last line has no line end
// still counts; a record of blank values (an empty line) does not.
class TextImportParser {
public:
    static constexpr std::size_t kFieldBuffer = 255;

    // `memoFields[i]` tells whether field i of the list is a memo field.
    TextImportParser(ByteSource& source, std::vector<bool> memoFields, char separator,
                     char delimiter);

    // The next record; false at the end of the file.
    bool next(ReadRecord& record);

private:
    enum class FieldEnd { Complete, LineFeed, EndOfFile };

    void readRecord(ReadRecord& record);
    FieldEnd readField(std::size_t index, ReadField& field);
    bool skipToOpeningDelimiter();
    void skipEmptyLines();
    void skipRestOfLine();
    void append(char c, ReadField& field, bool memo);
    static void endMemoLine(ReadField& field);
    static bool holdsValue(const ReadRecord& record);

    ByteSource& m_source;
    std::vector<bool> m_memo;
    char m_separator;
    char m_delimiter;
    bool m_atEnd = false;
};

} // namespace exchange
