#pragma once

#include "_Filter.h"
#include "dbase/Column.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// A field the filter dialogs offer, with how its values are typed and compared.
struct FilterField {
    QString name;
    int column = 0;
    std::uint8_t kind = TFilter::Text;
    // The field's drop-down values, for a lookup field; empty for the others.
    std::function<QStringList()> lookupItems;
};

// The fields a filter can use: every field but notes and pictures, by the record table's
// column kinds (text, real numbers, dates; others keep a kind that is never evaluated).
// Caption i names field i, which lives in column i + 2.
QList<FilterField> filterFields(const QStringList& captions,
                                const std::vector<dbase::ColumnDef>& columns);

// "Set Filter": which fields the filter uses and how it is shown afterwards. The dialog works on
// the program's filter list itself; the window keeps a copy to put back when it is cancelled.
class FilterDialogModel {
public:
    // The filter scope: all records, normal filter, reversed filter.
    enum Scope { AllRecords = 0, NormalFilter = 1, ReversedFilter = 2 };

    FilterDialogModel(TFilterList& filter, QList<FilterField> fields, int scope);

    QStringList allFieldNames() const;
    const QList<FilterField>& fields() const { return m_fields; }

    // "Fields Used In Filter:", in the filter's order.
    struct UsedField {
        QString name;
        bool defined = false;
    };
    QList<UsedField> usedFields() const;
    // The field of a used row; null for a column the dialog does not offer.
    const FilterField* fieldOfUsed(int row) const;

    // Adds an undefined condition for field `index` unless it has one; answers the used row
    // to select.
    int Add(int index);
    // Removes a used row; answers the row to select afterwards (-1 when none is left).
    int Remove(int row);
    void RemoveAll();

    bool editEnabled() const { return m_filter.Count() > 0; }
    bool applyEnabled() const { return m_filter.hasDefinedCondition(); }

    int scope() const { return m_scope; }
    void setScope(int scope) { m_scope = scope; }

    TFilterList& filter() { return m_filter; }

private:
    TFilterList& m_filter;
    QList<FilterField> m_fields;
    int m_scope = AllRecords;
};

// The field filter dialog's rules: which inputs the operator shows, and what OK makes of the
// typed values.
class FieldFilterModel {
public:
    FieldFilterModel(FilterField field, const TFilter& condition);

    const FilterField& field() const { return m_field; }
    const TFilter& condition() const { return m_condition; }

    int op() const { return m_op; }
    void setOp(int op);
    static QStringList operatorNames();

    bool showsFirstValue() const { return m_op != TFilter::OneOf; }
    bool showsSecondValue() const { return m_op == TFilter::Between; }
    bool showsLines() const { return m_op == TFilter::OneOf; }
    // The word before the first value: "THAN" after "<" and ">", "TO" after "<=", "=", ">=".
    QString firstWord() const;
    // "&Populate" fills the lines from a lookup field's list; "&Add" picks dates.
    bool canPopulate() const { return static_cast<bool>(m_field.lookupItems); }
    bool canAddDates() const { return m_field.kind == TFilter::Date; }

    enum class Outcome { Unchanged, Refused, Set };
    // OK: an empty "One Of" list or an empty upper end of "Between" is refused with a message;
    // an empty first value leaves the condition as it was; otherwise the condition takes the
    // values, the operator and the lines without their empty ones.
    Outcome accept(const QString& value1, const QString& value2, const QStringList& lines);

private:
    FilterField m_field;
    TFilter m_condition;
    int m_op = TFilter::Equal;
};
