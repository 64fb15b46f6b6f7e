/*
 * Builds the lists of fields a summary offers by testing each caption position's column
 * definition. Positions map to columns by a fixed offset. summarySettings is a function-local
 * static, made on first call from the product parameters and shared by every caller for the rest
 * of the run.
 */
#include "SummaryFields.h"

#include "ProductParameters.h"

#include <functional>

namespace summary {
namespace {

constexpr int kFirstUserColumn = 2;

// A position whose column lies beyond the column list is skipped: with four columns, position 2
// maps to column 4 and is left out.
QList<SummaryField> fieldsWhere(const QStringList& captions,
                                const std::vector<dbase::ColumnDef>& columns,
                                const std::function<bool(const dbase::ColumnDef&)>& wanted) {
    QList<SummaryField> fields;
    for (int position = 0; position < captions.size(); ++position) {
        const auto column = static_cast<std::size_t>(columnOfField(position));
        if (column < columns.size() && wanted(columns[column]))
            fields.push_back({position, headingOf(captions[position])});
    }
    return fields;
}

} // namespace

int columnOfField(int position) {
    return position + kFirstUserColumn;
}

// "&Amount: " loses the '&' to become "Amount: ", is trimmed to "Amount:", and loses the colon to
// give "Amount".
QString headingOf(QString caption) {
    caption.remove('&');
    caption = caption.trimmed();
    if (caption.endsWith(':'))
        caption.chop(1);
    return caption.trimmed();
}

QList<SummaryField> groupFieldChoices(const QStringList& captions,
                                      const std::vector<dbase::ColumnDef>& columns) {
    return fieldsWhere(captions, columns,
                       [](const dbase::ColumnDef& column) { return !column.isMemoBlock(); });
}

QList<SummaryField> numericFieldChoices(const QStringList& captions,
                                        const std::vector<dbase::ColumnDef>& columns) {
    return fieldsWhere(captions, columns, [](const dbase::ColumnDef& column) {
        // Numeric columns with no decimals are left out of the fields that can be added up.
        return column.kind == dbase::ColumnKind::Float ||
               (column.kind == dbase::ColumnKind::Numeric && column.decimals > 0);
    });
}

SummarySettings& summarySettings() {
    // Read from the product parameters only on the first call; changes later go through the
    // returned reference.
    static SummarySettings settings{productParameters().summaryValueField, 10};
    return settings;
}

} // namespace summary
