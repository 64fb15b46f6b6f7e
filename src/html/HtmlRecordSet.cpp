/*
 * Adapts the database cursor to the record-set interface the generator reads. Moving through the
 * records maps straight onto the cursor, and column kinds map onto ColumnClass. Values become text
 * through Windows-1252 decoding, the display number format and the date layouts kept for each
 * column. The cursor is held by reference, so it must outlive the set.
 */
#include "HtmlRecordSet.h"

#include "DisplayFormat.h"
#include "dbase/Cursor.h"
#include "platform/Cp1252.h"
#include "platform/Locale.h"

#include <QDate>

namespace html {
namespace {

// Lines ended by CR LF or a bare LF; a line end after the last line starts no further line.
QStringList splitLines(const QString& text) {
    // CR LF is folded to LF first so that both line ends split alike: "a\r\nb\n" gives ["a","b"].
    // An empty text gives an empty list, because its single empty part is removed.
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = normalised.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

BrowseRecordSet::BrowseRecordSet(dbase::Cursor& cursor, QHash<int, DateLayout> dateLayouts)
    : m_cursor(cursor), m_dateLayouts(std::move(dateLayouts)) {}

// Columns out of range and logical columns both give Other, which the writer shows as nothing and
// never groups by.
ColumnClass BrowseRecordSet::columnClass(int column) const {
    if (column < 0 || column >= m_cursor.columnCount())
        return ColumnClass::Other;
    switch (m_cursor.columns().at(column).kind) {
    case dbase::ColumnKind::Character:
        return ColumnClass::Text;
    case dbase::ColumnKind::Numeric:
    case dbase::ColumnKind::Float:
        return ColumnClass::Number;
    case dbase::ColumnKind::Date:
        return ColumnClass::Date;
    case dbase::ColumnKind::Memo:
        return ColumnClass::Memo;
    case dbase::ColumnKind::Binary:
        return ColumnClass::Picture;
    case dbase::ColumnKind::Logical:
        break;
    }
    return ColumnClass::Other;
}

void BrowseRecordSet::first() {
    m_cursor.first();
}

void BrowseRecordSet::next() {
    m_cursor.next();
}

bool BrowseRecordSet::atEnd() const {
    return !m_cursor.hasRecord();
}

QString BrowseRecordSet::displayText(int column) const {
    switch (columnClass(column)) {
    case ColumnClass::Number:
        if (m_cursor.isEmpty(column))
            return {};
        return DisplayFormat(QString()).format(m_cursor.number(column));
    case ColumnClass::Date: {
        const auto stored = m_cursor.date(column);
        if (!stored)
            return {};
        // Stored dates are eight digits: year, month, day. A column with its own layout formats
        // with the locale's date separator; any other column uses the short date format.
        const QDate date = QDate::fromString(QString::fromStdString(*stored), "yyyyMMdd");
        const auto layout = m_dateLayouts.constFind(column);
        if (layout == m_dateLayouts.cend())
            return date.toString(platform::locale().shortDateFormat);
        return layout->format(date, platform::locale().dateSeparator);
    }
    default:
        return platform::cp1252::toUnicode(m_cursor.text(column));
    }
}

double BrowseRecordSet::number(int column) const {
    return m_cursor.number(column);
}

QStringList BrowseRecordSet::memoLines(int column) const {
    return splitLines(platform::cp1252::toUnicode(m_cursor.text(column)));
}

QByteArray BrowseRecordSet::pictureData(int column) const {
    const std::string bytes = m_cursor.bytes(column);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace html
