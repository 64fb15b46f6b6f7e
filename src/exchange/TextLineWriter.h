#pragma once

#include <optional>
#include <string>
#include <vector>

namespace exchange {

// One field's value on its way into a text file, in Windows-1252 bytes. A memo's text keeps
// its line ends in whatever form the memo stored them.
struct ExportValue {
    std::string text;
    bool memo = false;
};

// Writes records as lines of a delimited text file: each value between delimiters (when there
// is one), a separator between two values, CR LF at the end; a memo's lines between memo
// markers, joined by CR LF. A delimiter inside a value is doubled, so that the file reads back.
class TextLineWriter {
public:
    TextLineWriter(char separator, char delimiter);

    // Appends the line of one record to `out`. Without a delimiter a value that holds the
    // separator (or, outside a memo, a line break) would split its record when read back:
    // then nothing is appended and the answer is that value's index.
    std::optional<std::size_t> append(const std::vector<ExportValue>& values,
                                      std::string& out) const;

    // Whether `value` reads back as it was written.
    bool readsBack(const ExportValue& value) const;

private:
    void appendText(const std::string& text, std::string& out) const;
    void appendMemo(const std::string& text, std::string& out) const;

    char m_separator;
    char m_delimiter;
};

} // namespace exchange
