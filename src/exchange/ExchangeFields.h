#pragma once

#include "dbase/Column.h"

#include <QString>
#include <string>
#include <vector>

// Import and export move records between the open database and delimited text files or
// dBASE tables of the record table's layout.
namespace exchange {

// The byte that opens and closes a memo's lines in a text file.
constexpr char kMemoMarker = '\x03';
constexpr char kTab = '\t';
constexpr char kComma = ',';
constexpr char kQuote = '"';

enum class Direction { Export, Import };
enum class Charset { Windows1252, Utf8 };

// What a field holds, as far as a text file treats it differently.
enum class ValueKind { Text, Number, Date, Memo, Picture };

// What the window knows of a field beyond its column: how the user names it, how its dates
// are written and which list its values join.
struct FieldSource {
    QString caption;
    int dateFormat = 0;    // 0 month/day/year, 1 day/month/year, 2 year/month/day, 3 year only
    std::string listTable; // a lookup field's list table; empty for other fields
};

// A user field of the open database as exchange sees it.
struct ExchangeField {
    QString caption;
    int column = 0; // in the record table
    ValueKind kind = ValueKind::Text;
    int width = 0; // of a character column
    int dateFormat = 0;
    std::string listTable;
};

// Field i of `sources` lives in column i + 2; the columns tell each field's kind. Sources
// beyond the table's columns are left out.
std::vector<ExchangeField> exchangeFields(const std::vector<dbase::ColumnDef>& columns,
                                          const std::vector<FieldSource>& sources);

// The field stored in `column`, or null.
const ExchangeField* fieldOfColumn(const std::vector<ExchangeField>& fields, int column);

// The options of a text file, as the options dialog gives them.
struct TextOptions {
    std::vector<int> columns; // the chosen fields' columns, in the order of the file
    char separator = kTab;    // 0 when "Other:" was left empty: nothing is exchanged then
    char delimiter = 0;       // 0: none
    Charset charset = Charset::Windows1252;

    bool usable() const { return separator != 0 && !columns.empty(); }
};

} // namespace exchange
