/*
 * Builds the fields a filter may offer from the table's column definitions and backs the filter
 * dialogs. One model edits the list of conditions, adding by offered field and removing by row;
 * the other edits one condition's operator and values and writes them back only when they are
 * accepted. Conditions are matched back to offered fields by column number.
 */
#include "FilterDialogModel.h"

#include "TextHelpers.h"
#include "dbase/Column.h"
#include "platform/Messages.h"

namespace {

const QString kEmptyExpression = "The Field expression cannot be Empty!";

} // namespace

QList<FilterField> filterFields(const QStringList& captions,
                                const std::vector<dbase::ColumnDef>& columns) {
    QList<FilterField> fields;
    for (int i = 0; i < captions.size(); ++i) {
        // Captions pair with columns from the third on: caption 0 is column 2 and caption 1 is
        // column 3. The loop stops at the last column or at column 255, whichever comes first.
        const int column = i + 2;
        if (column >= static_cast<int>(columns.size()) || column > 255)
            break;
        FilterField field;
        field.name = captions.at(i);
        field.column = column;
        switch (columns[column].kind) {
        case dbase::ColumnKind::Memo:
        case dbase::ColumnKind::Binary:
            // Memo and binary columns are left out but still use up their column number, so later
            // captions keep their pairing.
            continue;
        case dbase::ColumnKind::Character:
            field.kind = TFilter::Text;
            break;
        case dbase::ColumnKind::Numeric:
        case dbase::ColumnKind::Float:
            field.kind = TFilter::Real;
            break;
        case dbase::ColumnKind::Date:
            field.kind = TFilter::Date;
            break;
        case dbase::ColumnKind::Logical:
            field.kind = TFilter::Logical;
            break;
        }
        fields << field;
    }
    return fields;
}

FilterDialogModel::FilterDialogModel(TFilterList& filter, QList<FilterField> fields, int scope)
    : m_filter(filter), m_fields(std::move(fields)), m_scope(scope) {}

QStringList FilterDialogModel::allFieldNames() const {
    QStringList names;
    for (const FilterField& field : m_fields)
        names << field.name;
    return names;
}

// nullptr for a row out of range, or for a column that is not among the offered fields.
const FilterField* FilterDialogModel::fieldOfUsed(int row) const {
    const TFilter* condition = m_filter.Condition(row);
    if (!condition)
        return nullptr;
    for (const FilterField& field : m_fields)
        if (field.column == condition->column)
            return &field;
    return nullptr;
}

QList<FilterDialogModel::UsedField> FilterDialogModel::usedFields() const {
    QList<UsedField> used;
    for (int row = 0; row < m_filter.Count(); ++row) {
        const TFilter& condition = *m_filter.Condition(row);
        const FilterField* field = fieldOfUsed(row);
        // A condition from a filter file of another layout names a column by its number.
        used << UsedField{field ? field->name : QString("Column %1").arg(condition.column),
                          !condition.undefined};
    }
    return used;
}

// The index counts offered fields, not table columns; the result is AddCondition's answer, or -1
// when out of range.
int FilterDialogModel::Add(int index) {
    if (index < 0 || index >= m_fields.size())
        return -1;
    const FilterField& field = m_fields.at(index);
    return m_filter.AddCondition(field.column, field.kind);
}

int FilterDialogModel::Remove(int row) {
    if (row < 0 || row >= m_filter.Count())
        return -1;
    m_filter.DeleteCondition(row);
    // Gives the row to select next: the same row, or the new last row when the last one was
    // removed, and -1 once the list is empty. Removing row 2 of 3 leaves 2 rows and gives 1.
    return std::min(row, m_filter.Count() - 1);
}

void FilterDialogModel::RemoveAll() {
    m_filter.clear();
}

FieldFilterModel::FieldFilterModel(FilterField field, const TFilter& condition)
    : m_field(std::move(field)), m_condition(condition),
      m_op(condition.op < TFilter::kOperatorCount ? int(condition.op) : int(TFilter::Equal)) {}

QStringList FieldFilterModel::operatorNames() {
    return {"<", "<=", "=", ">=", ">", "Between", "One Of"};
}

void FieldFilterModel::setOp(int op) {
    if (op >= 0 && op < TFilter::kOperatorCount)
        m_op = op;
}

// The word shown after the operator; Between and One Of get none.
QString FieldFilterModel::firstWord() const {
    switch (m_op) {
    case TFilter::Less:
    case TFilter::Greater:
        return "THAN";
    case TFilter::LessOrEqual:
    case TFilter::Equal:
    case TFilter::GreaterOrEqual:
        return "TO";
    default:
        return {};
    }
}

FieldFilterModel::Outcome FieldFilterModel::accept(const QString& value1, const QString& value2,
                                                   const QStringList& lines) {
    QStringList kept;
    // One Of keeps only the lines that are not blank and refuses when none remain; the two single
    // values are still copied over.
    if (m_op == TFilter::OneOf) {
        for (const QString& line : lines)
            if (!IsBlank(line))
                kept << line;
        if (kept.isEmpty()) {
            platform::error(kEmptyExpression);
            return Outcome::Refused;
        }
    } else if (value1.isEmpty()) {
        return Outcome::Unchanged;
    } else if (m_op == TFilter::Between && value2.isEmpty()) {
        platform::error(kEmptyExpression);
        return Outcome::Refused;
    }
    // All values are written together, so an operator other than One Of clears any earlier lines,
    // and the condition is marked as defined.
    m_condition.value1 = value1;
    m_condition.value2 = value2;
    m_condition.values = kept;
    m_condition.kind = m_field.kind;
    m_condition.op = static_cast<std::uint8_t>(m_op);
    m_condition.undefined = false;
    return Outcome::Set;
}
