/*
 * Prepares a search string once and tests it against one column of the record under a cursor. The
 * constructor converts the text to the tables' single-byte encoding and upper-cases its letters a
 * to z. It also reads the text as a plain number and as a date in the locale's short format. test
 * picks the comparison from the column kind that findColumnsOf gave that column: text and memo
 * columns answer a character offset, and number and date columns answer 0 on an exact match. A
 * text that is empty, or that the encoding cannot hold, never matches.
 */
#include "FindText.h"

#include "DateFormats.h"
#include "dbase/Cursor.h"
#include "platform/Cp1252.h"
#include "platform/Locale.h"

#include <QRegularExpression>
#include <algorithm>

// One entry per column, in the cursor's column order, so the index passed to test selects the
// matching kind; any other column kind becomes None.
std::vector<FindColumn> findColumnsOf(const dbase::Cursor& cursor) {
    std::vector<FindColumn> kinds;
    for (const dbase::ColumnDef& column : cursor.columns()) {
        switch (column.kind) {
        case dbase::ColumnKind::Character:
            kinds.push_back(FindColumn::Text);
            break;
        case dbase::ColumnKind::Numeric:
        case dbase::ColumnKind::Float:
            kinds.push_back(FindColumn::Number);
            break;
        case dbase::ColumnKind::Date:
            kinds.push_back(FindColumn::Date);
            break;
        case dbase::ColumnKind::Memo:
            kinds.push_back(FindColumn::MultiLine);
            break;
        default:
            kinds.push_back(FindColumn::None);
        }
    }
    return kinds;
}

FindText::FindText(const QString& text, const platform::LocaleSettings& locale, const QDate& today)
    : m_empty(text.isEmpty()) {
    const std::string bytes = platform::cp1252::fromUnicode(text);
    // If converting back does not give the same text, some character had no byte, and test then
    // refuses every column.
    m_storable = platform::cp1252::toUnicode(bytes) == text;
    m_folded = fold(bytes);
    // Read from the Unicode text, not the converted bytes.
    m_number = plainNumber(text);
    // today is passed to the date reader; an unreadable date leaves m_date empty, so date columns
    // never match.
    const std::optional<QDate> date =
        DateLayout::fromPattern(locale.shortDateFormat).read(text, locale.dateSeparator, today);
    if (date)
        m_date = date->toString("yyyyMMdd").toStdString();
}

namespace {

char foldByte(char c) {
    // Only a to z move; every other byte, accented letters included, passes through unchanged.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

std::string FindText::fold(std::string bytes) {
    for (char& c : bytes)
        c = foldByte(c);
    return bytes;
}

std::optional<double> FindText::plainNumber(const QString& text) {
    static const QRegularExpression plain(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)");
    if (!plain.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<int> FindText::findIn(const std::string& value, bool multiLine) const {
    // Folded as it is compared: most values are tested once and never match.
    const auto found =
        std::search(value.begin(), value.end(), m_folded.begin(), m_folded.end(),
                    [](char stored, char wanted) { return foldByte(stored) == wanted; });
    if (found == value.end())
        return std::nullopt;
    const auto at = static_cast<std::size_t>(found - value.begin());
    if (!multiLine)
        return static_cast<int>(at);
    // The editor shows each stored line break as one character.
    int breaks = 0;
    // Counts CR LF pairs lying wholly before the match. For "ab\r\ncd" with the match at 4, the
    // pair at 2 counts, giving 3, the offset of c in "ab\ncd".
    for (std::size_t i = 0; i + 1 < at; ++i)
        breaks += value[i] == '\r' && value[i + 1] == '\n' ? 1 : 0;
    return static_cast<int>(at) - breaks;
}

std::optional<int> FindText::test(const dbase::Cursor& cursor, int column, FindColumn kind) const {
    if (m_empty || !m_storable)
        return std::nullopt;
    switch (kind) {
    case FindColumn::Text:
        return findIn(cursor.text(column), false);
    case FindColumn::MultiLine: {
        const std::string memo = cursor.text(column);
        // An empty memo is answered without searching.
        return memo.empty() ? std::nullopt : findIn(memo, true);
    }
    case FindColumn::Number:
        // An empty field holds no number, not 0.
        if (!m_number || cursor.isEmpty(column) || cursor.number(column) != *m_number)
            return std::nullopt;
        return 0;
    case FindColumn::Date: {
        if (!m_date)
            return std::nullopt;
        const std::optional<std::string> stored = cursor.date(column);
        // A column that gives no stored date never matches.
        return stored && *stored == *m_date ? std::optional<int>(0) : std::nullopt;
    }
    case FindColumn::None:
        break;
    }
    return std::nullopt;
}
