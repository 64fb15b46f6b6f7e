#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace dbase {
class Cursor;
}
namespace platform {
struct LocaleSettings;
}

// How Find compares the search text with a column of the record table.
enum class FindColumn { None, Text, Number, Date, MultiLine };

// The kind of every column of the cursor's table; pictures and logical values never match.
std::vector<FindColumn> findColumnsOf(const dbase::Cursor& cursor);

// The text Find looks for, prepared once per search: folded to upper case (only the letters
// "a" to "z", so accented letters compare exactly as typed), and read as a plain number and as
// a date in the system's short date format.
class FindText {
public:
    FindText(const QString& text, const platform::LocaleSettings& locale, const QDate& today);

    bool isEmpty() const { return m_empty; }
    int length() const { return static_cast<int>(m_folded.size()); }

    // Where column `column` of the cursor's record holds the text: the offset of its first
    // occurrence as an editor shows the value (a line break counting one character), 0 for a
    // number or a date; nothing when it does not match.
    std::optional<int> test(const dbase::Cursor& cursor, int column, FindColumn kind) const;

    // Raises "a" to "z" and leaves every other byte as it is.
    static std::string fold(std::string bytes);
    // The text as a plain number: "." as decimal point, an optional exponent, nothing else.
    static std::optional<double> plainNumber(const QString& text);

private:
    std::optional<int> findIn(const std::string& value, bool multiLine) const;

    bool m_empty = true;
    // A text with a character the tables cannot hold is in no record.
    bool m_storable = true;
    std::string m_folded;
    std::optional<double> m_number;
    std::optional<std::string> m_date; // "YYYYMMDD", as the table gives dates
};
