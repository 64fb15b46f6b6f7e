/*
 * Splits the bytes of a delimited text file into records of raw field text. ByteSource hands out
 * single bytes, either from a fixed string or from 64 KiB blocks that its refill function
 * supplies. next reads records until one holds a non-blank byte, and readRecord reads one field
 * per memo flag and decides where the record ends. readField deals with terminators, doubled
 * delimiters, line ends and memo markers, passing each kept byte to append, which caps the field
 * at kFieldBuffer.
 */
#include "TextImportParser.h"

#include "ExchangeFields.h"

namespace exchange {
namespace {

constexpr std::size_t kBlockSize = 1 << 16;

int byteOf(char c) {
    return static_cast<unsigned char>(c);
}

// Every byte up to the space counts as blank, tabs and control bytes included; an empty text is
// blank.
bool isBlank(const std::string& text) {
    for (char c : text)
        if (byteOf(c) > ' ')
            return false;
    return true;
}

} // namespace

ByteSource::ByteSource(Refill refill) : m_refill(std::move(refill)) {}

ByteSource::ByteSource(std::string_view bytes) : m_block(bytes) {}

bool ByteSource::fill() {
    // A source made from a string has no refill, so once its bytes are used, get and peek answer
    // -1.
    if (!m_refill)
        return false;
    m_storage.resize(kBlockSize);
    const std::size_t count = m_refill(m_storage.data(), m_storage.size());
    if (count == 0)
        return false;
    m_block = std::string_view(m_storage.data(), count);
    m_position = 0;
    return true;
}

TextImportParser::TextImportParser(ByteSource& source, std::vector<bool> memoFields, char separator,
                                   char delimiter)
    : m_source(source), m_memo(std::move(memoFields)), m_separator(separator),
      m_delimiter(delimiter) {}

// An empty field list reads nothing. A record read up to the end of the file is still returned
// when it holds a value, and the next call answers false.
bool TextImportParser::next(ReadRecord& record) {
    // A record of blanks is no record, as an empty card is never stored.
    while (!m_atEnd && !m_memo.empty()) {
        readRecord(record);
        if (holdsValue(record))
            return true;
    }
    return false;
}

void TextImportParser::readRecord(ReadRecord& record) {
    record.fields.clear();
    if (m_delimiter == 0)
        skipEmptyLines();
    bool lineEnded = false;
    for (std::size_t index = 0; index < m_memo.size(); ++index) {
        ReadField field;
        FieldEnd end = FieldEnd::EndOfFile;
        // When no opening delimiter is left, the field stays empty and the record ends at the end
        // of the file.
        if (m_delimiter == 0 || skipToOpeningDelimiter())
            end = readField(index, field);
        record.fields.push_back(std::move(field));
        if (end == FieldEnd::EndOfFile) {
            m_atEnd = true;
            return;
        }
        // With separator ',', no delimiter and three fields, "a,b\nc\n" gives a, b and c: b ends
        // at its line feed, so c comes from the next line and no rest of line is skipped.
        lineEnded = end == FieldEnd::LineFeed;
    }
    if (!lineEnded)
        skipRestOfLine();
}

TextImportParser::FieldEnd TextImportParser::readField(std::size_t index, ReadField& field) {
    const bool memo = m_memo[index];
    const bool last = index + 1 == m_memo.size();
    // The closing delimiter, or without one the separator, is the byte that can end the field.
    const int terminator = byteOf(m_delimiter != 0 ? m_delimiter : m_separator);
    bool insideMemo = false;
    // What is left in the buffer of a memo field is its last line.
    const auto complete = [&](FieldEnd end) {
        if (memo && !field.text.empty())
            endMemoLine(field);
        return end;
    };
    for (;;) {
        const int byte = m_source.get();
        if (byte < 0)
            return complete(FieldEnd::EndOfFile);
        const char c = static_cast<char>(byte);
        if (byte == terminator) {
            if (m_delimiter == 0)
                return complete(FieldEnd::Complete);
            // A doubled delimiter yields one: "a""b" reads as a"b.
            if (m_source.peek() == terminator) {
                m_source.get();
                append(c, field, memo);
                continue;
            }
            // The last field ends at its closing delimiter, and readRecord then skips the rest of
            // its line.
            if (last)
                return complete(FieldEnd::Complete);
            const int after = m_source.get();
            // End of file right after the delimiter still completes the field; the next field then
            // finds no opening delimiter and ends the record.
            if (after < 0 || after == byteOf(m_separator))
                return complete(FieldEnd::Complete);
            if (after == '\n')
                return complete(FieldEnd::LineFeed);
            if (after == '\r') {
                if (m_source.peek() == '\n')
                    m_source.get();
                return complete(FieldEnd::LineFeed);
            }
            // A stray delimiter inside a value stays part of it.
            append(c, field, memo);
            append(static_cast<char>(after), field, memo);
            continue;
        }
        if (c == '\n') {
            // A line feed ends one memo line, and it ends the field only for a memo outside
            // markers and delimiters.
            if (memo) {
                endMemoLine(field);
                if (insideMemo || m_delimiter != 0)
                    continue;
                return FieldEnd::LineFeed;
            }
            if (m_delimiter != 0) {
                append(c, field, memo);
                continue;
            }
            return FieldEnd::LineFeed;
        }
        if (c == '\r') {
            // A carriage return is dropped everywhere except inside a delimited field that is no
            // memo, where the value keeps it.
            if (m_delimiter != 0 && !memo)
                append(c, field, memo);
            continue;
        }
        if (c == kMemoMarker && memo) {
            if (!insideMemo) {
                insideMemo = true;
                continue;
            }
            // The second marker closes the memo; the next byte is consumed as the closing
            // delimiter when there is one, and, unless the field is last, the one after it as the
            // separator.
            endMemoLine(field);
            if (m_delimiter != 0)
                m_source.get();
            if (!last)
                m_source.get();
            return FieldEnd::Complete;
        }
        // Other control bytes are dropped; bytes from 128 up are kept, since byte holds an
        // unsigned value.
        if (c == '\t' || byte >= ' ')
            append(c, field, memo);
    }
}

void TextImportParser::append(char c, ReadField& field, bool memo) {
    // With 255 bytes held, a further byte of a plain field is dropped. A 255-byte memo line whose
    // last space is at 200 goes out as a 200-byte line, and its other 54 bytes begin the new one.
    if (field.text.size() < kFieldBuffer) {
        field.text.push_back(c);
        return;
    }
    if (!memo) {
        field.cut = true;
        return;
    }
    // A memo line longer than the buffer goes on as a new line from its last space.
    field.linesBroken = true;
    const std::size_t space = field.text.rfind(' ');
    if (space == std::string::npos) {
        field.memoLines.push_back(std::move(field.text));
        field.text.clear();
    } else {
        field.memoLines.push_back(field.text.substr(0, space));
        field.text.erase(0, space + 1);
    }
    field.text.push_back(c);
}

void TextImportParser::endMemoLine(ReadField& field) {
    // Empty lines are kept as well, so blank lines inside a memo survive.
    field.memoLines.push_back(std::move(field.text));
    field.text.clear();
}

bool TextImportParser::skipToOpeningDelimiter() {
    const int delimiter = byteOf(m_delimiter);
    // Everything before the opening delimiter is dropped, line ends and stray bytes included.
    for (int byte = m_source.get(); byte >= 0; byte = m_source.get())
        if (byte == delimiter)
            return true;
    return false;
}

void TextImportParser::skipEmptyLines() {
    for (int byte = m_source.peek(); byte == '\r' || byte == '\n'; byte = m_source.peek())
        m_source.get();
}

void TextImportParser::skipRestOfLine() {
    for (int byte = m_source.get(); byte >= 0 && byte != '\n'; byte = m_source.get()) {
    }
}

bool TextImportParser::holdsValue(const ReadRecord& record) {
    for (const ReadField& field : record.fields) {
        if (!isBlank(field.text))
            return true;
        for (const std::string& line : field.memoLines)
            if (!isBlank(line))
                return true;
    }
    return false;
}

} // namespace exchange
