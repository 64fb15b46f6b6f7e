/*
 * Reads the current record of a cursor column by column and turns each value into what reports
 * print: dates and numbers are formatted, text and memos are converted from code page 1252, and
 * pictures are decoded.
 */
#include "RecordValues.h"

#include "DateFormats.h"
#include "DisplayFormat.h"
#include "dbase/Cursor.h"
#include "imaging/StoredPicture.h"
#include "platform/Cp1252.h"
#include "platform/Locale.h"

#include <QDate>

namespace reports {
namespace {

// Columns 0 and 1 are the record number and the filter mark.
constexpr int kFirstUserColumn = 2;

} // namespace

RecordValues::RecordValues(dbase::Cursor& data, const QList<int>& dateFormats)
    : m_data(data), m_dateFormats(dateFormats) {}

int RecordValues::columnCount() const {
    return m_data.columnCount();
}

const dbase::ColumnDef& RecordValues::column(int column) const {
    return m_data.columns().at(column);
}

ReportFieldKind RecordValues::kind(int column) const {
    return reportFieldKind(this->column(column));
}

// Picture columns have no text, and text and logical columns are converted from code page 1252 as
// memos are.
QString RecordValues::text(int column) const {
    switch (kind(column)) {
    case ReportFieldKind::Date: {
        const auto stored = m_data.date(column);
        if (!stored)
            return {};
        // Date fields are counted in column order; each has its own format.
        int dateField = 0;
        // The format is picked by how many date fields come before this column among the user
        // columns. With dates in columns 2 and 4 and text in 3, column 4 takes m_dateFormats[1];
        // an index past the list falls back to code 0.
        for (int c = kFirstUserColumn; c < column; ++c)
            dateField += kind(c) == ReportFieldKind::Date ? 1 : 0;
        const DateLayout layout = DateLayout::fromCode(m_dateFormats.value(dateField, 0));
        // The stored value is parsed as yyyyMMdd text and written with the locale's date
        // separator.
        return layout.format(QDate::fromString(QString::fromStdString(*stored), "yyyyMMdd"),
                             platform::locale().dateSeparator);
    }
    case ReportFieldKind::Numeric:
        return numberText(column, number(column));
    case ReportFieldKind::Memo:
        return memo(column);
    case ReportFieldKind::Picture:
        return {};
    case ReportFieldKind::Text:
        break;
    }
    return platform::cp1252::toUnicode(m_data.text(column));
}

long double RecordValues::number(int column) const {
    return m_data.number(column);
}

QString RecordValues::numberText(int column, long double value) const {
    // Two decimals when the column declares any decimals, otherwise none.
    return formatNumber(value, NumberStyle{this->column(column).decimals > 0 ? 2 : 0, true, 1});
}

QString RecordValues::memo(int column) const {
    return platform::cp1252::toUnicode(m_data.text(column));
}

QImage RecordValues::picture(int column) const {
    const std::string bytes = m_data.bytes(column);
    return imaging::fromStored(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())))
        .image;
}

} // namespace reports
