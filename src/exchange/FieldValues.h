#pragma once

#include "ExchangeFields.h"
#include "TextImportParser.h"
#include "TextLineWriter.h"

#include <QChar>
#include <QDate>
#include <optional>
#include <string>
#include <string_view>

namespace dbase {
class Cursor;
}

namespace exchange {

// A field's value as a text file holds it: a date in the field's own format with the system's
// date separator (only the year in the year-only format), a number as its column holds it
// ("12.50"), a memo's whole text.
ExportValue exportValue(const dbase::Cursor& record, const ExchangeField& field,
                        QChar dateSeparator);

// A value for one column of a new record, in the form the table takes as text: Windows-1252
// bytes, a date as "YYYYMMDD", a number as decimal digits. Empty leaves the column empty.
struct ColumnValue {
    int column = 0;
    std::string text;
};

// A value read from a text file, made ready for its column.
struct ImportedValue {
    ColumnValue value;
    bool unconverted = false; // no number or date of the field's format: left empty
    bool cut = false;         // longer than the column (or the field buffer): shortened
    bool linesBroken = false; // a memo line was too long and was broken at a space
};

// A number's digits, sign and decimal separator ("." or the system's) as the table takes
// them, e.g. " -1234,5 " as "-1234.5"; nothing for anything else.
std::optional<std::string> decimalText(std::string_view text, QChar decimalSeparator);

// Memo lines are kept joined by CR LF; dates are read in the field's own format, the year-only
// format as 1 January of the year, two-digit years in the century of `today`.
ImportedValue importValue(const ReadField& read, const ExchangeField& field, QChar dateSeparator,
                          QChar decimalSeparator, const QDate& today);

} // namespace exchange
