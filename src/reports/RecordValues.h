#pragma once

#include "ReportFields.h"

#include <QImage>
#include <QList>
#include <QString>

namespace dbase {
class Cursor;
}

namespace reports {

// The values of the current record of a record set as reports print them.
class RecordValues {
public:
    // `dateFormats` holds the format code of each date field, in field order.
    RecordValues(dbase::Cursor& data, const QList<int>& dateFormats);

    int columnCount() const;
    ReportFieldKind kind(int column) const;
    const dbase::ColumnDef& column(int column) const;

    // A date in its field's format; a number with thousands separators and two decimals when
    // its column declares any; anything else as stored. Throws what the table throws.
    QString text(int column) const;
    long double number(int column) const;
    // A number shown like the values of `column`.
    QString numberText(int column, long double value) const;
    QString memo(int column) const;
    // The picture, or a null image for an empty or unreadable one.
    QImage picture(int column) const;

private:
    dbase::Cursor& m_data;
    QList<int> m_dateFormats;
};

} // namespace reports
