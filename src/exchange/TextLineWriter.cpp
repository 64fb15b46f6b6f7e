/*
 * Turns one record's export values into one line of a delimited text file. append checks every
 * value with readsBack before writing anything, so a refused record leaves out untouched. Each
 * value then goes through appendText, which doubles the delimiter, or through appendMemo, which
 * first brings the memo's line ends to CR LF and wraps it in memo markers.
 */
#include "TextLineWriter.h"

#include "ExchangeFields.h"

namespace exchange {

TextLineWriter::TextLineWriter(char separator, char delimiter)
    : m_separator(separator), m_delimiter(delimiter) {}

bool TextLineWriter::readsBack(const ExportValue& value) const {
    if (m_delimiter != 0)
        return true;
    for (char c : value.text) {
        if (c == m_separator)
            return false;
        // Line breaks in a memo are allowed, because the parser reads a memo's lines between its
        // markers.
        if (!value.memo && (c == '\r' || c == '\n'))
            return false;
    }
    return true;
}

std::optional<std::size_t> TextLineWriter::append(const std::vector<ExportValue>& values,
                                                  std::string& out) const {
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!readsBack(values[i]))
            return i;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            out.push_back(m_separator);
        if (m_delimiter != 0)
            out.push_back(m_delimiter);
        if (values[i].memo)
            appendMemo(values[i].text, out);
        else
            appendText(values[i].text, out);
        if (m_delimiter != 0)
            out.push_back(m_delimiter);
    }
    out += "\r\n";
    return std::nullopt;
}

void TextLineWriter::appendText(const std::string& text, std::string& out) const {
    if (m_delimiter == 0 || text.find(m_delimiter) == std::string::npos) {
        out += text;
        return;
    }
    for (char c : text) {
        out.push_back(c);
        // With the delimiter '"', a"b goes out as a""b.
        if (c == m_delimiter)
            out.push_back(c);
    }
}

void TextLineWriter::appendMemo(const std::string& text, std::string& out) const {
    // Memos may hold CR LF, a bare LF or a bare CR between lines; the file always has CR LF.
    std::string joined;
    joined.reserve(text.size() + 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // "x\r\ny\rz" becomes x CR LF y CR LF z: a CR followed by LF counts as one break.
            joined += "\r\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            continue;
        }
        joined.push_back(c);
    }
    out.push_back(kMemoMarker);
    appendText(joined, out);
    out.push_back(kMemoMarker);
}

} // namespace exchange
