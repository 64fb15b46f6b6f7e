#pragma once

#include "Column.h"

#include <optional>
#include <string>
#include <string_view>

// How the text of a stored field reads: one set of rules for cursors, the check and dbftool.
namespace dbase {

std::string_view trimRight(std::string_view text);
std::string_view trim(std::string_view text);
bool allBlank(std::string_view text);

// A plain decimal number: optional sign, digits, optional point and digits; blanks around.
std::optional<double> parseDecimal(std::string_view text);
// A "YYYYMMDD" text naming a real day.
bool validDate(std::string_view text);

// Text as a message may show it: printable ASCII as it is, other bytes as \xHH.
std::string shownText(std::string_view bytes);

// Why a cursor would refuse to read this stored field (a number or date column whose text is
// not one), or nothing. Memo pointers are the table's to judge.
std::optional<std::string> storedFieldProblem(const ColumnDef& column, std::string_view raw);

} // namespace dbase
