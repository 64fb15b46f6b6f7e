/*
 * Classifies database columns by how reports print them and gives newly included fields their
 * starting width.
 */
#include "ReportFields.h"

#include <cmath>

namespace reports {

// Character and logical columns print as text, numeric and float columns as numbers, and binary
// columns as pictures.
ReportFieldKind reportFieldKind(const dbase::ColumnDef& column) {
    switch (column.kind) {
    case dbase::ColumnKind::Numeric:
    case dbase::ColumnKind::Float:
        return ReportFieldKind::Numeric;
    case dbase::ColumnKind::Date:
        return ReportFieldKind::Date;
    case dbase::ColumnKind::Memo:
        return ReportFieldKind::Memo;
    case dbase::ColumnKind::Binary:
        return ReportFieldKind::Picture;
    case dbase::ColumnKind::Character:
    case dbase::ColumnKind::Logical:
        break;
    }
    return ReportFieldKind::Text;
}

bool isDecimalColumn(const dbase::ColumnDef& column) {
    return column.kind == dbase::ColumnKind::Float ||
           (column.kind == dbase::ColumnKind::Numeric && column.decimals > 0);
}

// The width is rounded to whole hundredths. A decimal column in centimetres gets 1.5 × 2.54 × 100
// = 381, and a numeric column without decimals keeps the default 2 units, which is 200.
std::uint16_t defaultFieldWidth(const dbase::ColumnDef& column, bool centimetres) {
    double units = 2;
    switch (reportFieldKind(column)) {
    case ReportFieldKind::Picture:
        units = 4;
        break;
    case ReportFieldKind::Memo:
        units = 3;
        break;
    case ReportFieldKind::Date:
        units = 1;
        break;
    case ReportFieldKind::Numeric:
        if (isDecimalColumn(column))
            units = 1.5;
        break;
    case ReportFieldKind::Text:
        break;
    }
    return static_cast<std::uint16_t>(std::lround(units * (centimetres ? 2.54 : 1) * 100));
}

} // namespace reports
