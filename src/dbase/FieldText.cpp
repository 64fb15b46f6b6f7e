/*
 * Reads the text of stored fields. Trimming removes spaces only, and tabs are kept. Numbers are
 * parsed strictly into doubles, dates are checked as real calendar days, and bytes are escaped for
 * messages. storedFieldProblem combines these checks into a verdict for a single field.
 */
#include "FieldText.h"

#include <cstdint>
#include <cstdlib>

namespace dbase {

std::string_view trimRight(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    // A field made entirely of blanks trims to an empty view.
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string_view trim(std::string_view text) {
    text = trimRight(text);
    const std::size_t start = text.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

bool allBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

std::optional<double> parseDecimal(std::string_view text) {
    text = trim(text);
    std::size_t at = 0;
    // No blanks may appear after the sign, and any other character rejects the text, so "1 2" and
    // "1e5" both fail while "1." and ".5" are accepted.
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    int digits = 0;
    int decimals = 0;
    bool point = false;
    std::uint64_t mantissa = 0;
    for (; at < text.size(); ++at) {
        if (text[at] >= '0' && text[at] <= '9') {
            ++digits;
            decimals += point ? 1 : 0;
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[at] - '0');
        } else if (text[at] == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    // Up to 15 digits and 22 decimals both the digits and the power of ten are exact doubles,
    // so one division rounds exactly as strtod does; anything longer goes to strtod.
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // For example, "-12.50" gives mantissa 1250 with 2 decimals, 1250 / 100 = 12.5, and the result
    // -12.5. Longer texts are read again from the trimmed text by strtod, so the mantissa is not
    // used for them.
    if (digits <= 15 && decimals <= 22) {
        const double value = static_cast<double>(mantissa) / kPowersOfTen[decimals];
        return negative ? -value : value;
    }
    return std::strtod(std::string(text).c_str(), nullptr);
}

namespace {

bool leapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

bool validDate(std::string_view text) {
    if (text.size() != 8)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    const int year = std::atoi(std::string(text.substr(0, 4)).c_str());
    const int month = std::atoi(std::string(text.substr(4, 2)).c_str());
    const int day = std::atoi(std::string(text.substr(6, 2)).c_str());
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1)
        return false;
    // February gains a day only in leap years, so 20000229 is accepted and 19000229 is not.
    return day <= days[month - 1] + (month == 2 && leapYear(year) ? 1 : 0);
}

std::string shownText(std::string_view bytes) {
    static const char hex[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char c : bytes) {
        // Bytes from 0x7F upward and control bytes are escaped, so the end-of-data byte 0x1A shows
        // as "\x1A".
        if (c >= 0x20 && c < 0x7F) {
            text += static_cast<char>(c);
        } else {
            text += "\\x";
            text += hex[c >> 4];
            text += hex[c & 15];
        }
    }
    return text;
}

std::optional<std::string> storedFieldProblem(const ColumnDef& column, std::string_view raw) {
    // A blank field is acceptable for any column. Only number and date columns are judged, and a
    // date must be exactly eight digits with no padding.
    if (allBlank(raw))
        return std::nullopt;
    if (column.isNumber() && !parseDecimal(raw))
        return "holds no number: \"" + shownText(trim(raw)) + "\"";
    if (column.kind == ColumnKind::Date && !validDate(raw))
        return "holds no valid date: \"" + shownText(raw) + "\"";
    return std::nullopt;
}

} // namespace dbase
