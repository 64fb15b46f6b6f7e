/*
 * Builds the exchange view of the user fields by pairing each FieldSource with its record-table
 * column definition, which supplies the field's ValueKind and width; fieldOfColumn then finds a
 * field by that column with a linear scan, and the first match wins.
 */
#include "ExchangeFields.h"

#include "TemplateLayout.h"

namespace exchange {
namespace {

// Numeric and Float columns count as numbers and Binary ones as pictures; any kind not listed
// falls to Text.
ValueKind kindOf(const dbase::ColumnDef& column) {
    switch (column.kind) {
    case dbase::ColumnKind::Numeric:
    case dbase::ColumnKind::Float:
        return ValueKind::Number;
    case dbase::ColumnKind::Date:
        return ValueKind::Date;
    case dbase::ColumnKind::Memo:
        return ValueKind::Memo;
    case dbase::ColumnKind::Binary:
        return ValueKind::Picture;
    default:
        return ValueKind::Text;
    }
}

} // namespace

std::vector<ExchangeField> exchangeFields(const std::vector<dbase::ColumnDef>& columns,
                                          const std::vector<FieldSource>& sources) {
    std::vector<ExchangeField> fields;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const int column = static_cast<int>(i) + store::kFirstUserColumn;
        // Sources map to columns in order, so the first source past the last column ends the loop
        // and every later source is dropped too.
        if (column >= static_cast<int>(columns.size()))
            break;
        const dbase::ColumnDef& def = columns[static_cast<std::size_t>(column)];
        fields.push_back({sources[i].caption, column, kindOf(def), def.width, sources[i].dateFormat,
                          sources[i].listTable});
    }
    return fields;
}

const ExchangeField* fieldOfColumn(const std::vector<ExchangeField>& fields, int column) {
    for (const ExchangeField& field : fields)
        if (field.column == column)
            return &field;
    return nullptr;
}

} // namespace exchange
