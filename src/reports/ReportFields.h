#pragma once

#include "dbase/Column.h"

#include <QString>
#include <cstdint>

// How reports treat a data column, by its type.
namespace reports {

enum class ReportFieldKind { Text, Numeric, Date, Memo, Picture };

ReportFieldKind reportFieldKind(const dbase::ColumnDef& column);
// Floating-point, currency and decimal columns: the ones whose sums are worth a totals line.
bool isDecimalColumn(const dbase::ColumnDef& column);
// The width a newly included field gets, in hundredths of the unit: 4 units for a picture,
// 3 for a memo, 1.5 for a decimal number, 1 for a date and 2 for anything else, an inch
// counting 2.54 centimetres.
std::uint16_t defaultFieldWidth(const dbase::ColumnDef& column, bool centimetres);

} // namespace reports
