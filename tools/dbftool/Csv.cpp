/*
 * Writes and reads comma-separated records: field quotes a value only when it must, line joins
 * fields with commas, and readRecord parses one record a character at a time, tracking whether it
 * is inside quotes.
 */
#include "Csv.h"

#include <stdexcept>

namespace csv {

std::string field(const std::string& value) {
    if (value.find_first_of(",\"\r\n") == std::string::npos)
        return value;
    std::string quoted = "\"";
    for (char c : value) {
        // Each quote is doubled, so a"b becomes "a""b".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string line(const std::vector<std::string>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i)
        text += (i ? "," : "") + field(values[i]);
    return text;
}

std::optional<std::vector<std::string>> readRecord(std::istream& in) {
    // An exhausted stream yields nothing; otherwise even a blank line returns one empty field.
    if (in.peek() == std::char_traits<char>::eof())
        return std::nullopt;
    std::vector<std::string> values(1);
    bool quoted = false;
    char c;
    while (in.get(c)) {
        if (quoted) {
            // Inside quotes a doubled quote yields one quote and a single quote closes the
            // quoting; commas and line breaks are kept as text.
            if (c != '"')
                values.back() += c;
            else if (in.peek() == '"')
                values.back() += static_cast<char>(in.get());
            else
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            values.emplace_back();
        } else if (c == '\n') {
            return values;
        } else if (c != '\r') {
            // Carriage returns outside quotes are dropped, so CRLF lines read the same as LF
            // lines.
            values.back() += c;
        }
    }
    if (quoted)
        throw std::runtime_error("a quoted field is not closed");
    return values;
}

} // namespace csv
