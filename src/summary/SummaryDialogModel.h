#pragma once

#include "SummaryFields.h"
#include "SummaryGroups.h"
#include "SummaryReport.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace store {
enum class FilterState : std::uint8_t;
}

namespace summary {

// The open database as a summary sees it.
struct SummaryDatabase {
    std::filesystem::path directory;
    std::string tableFileName;
    store::FilterState filter{};
    QStringList captions;
    std::vector<dbase::ColumnDef> columns;
    // The quantity field's caption position; negative when there is none.
    int quantityField = -1;
};

// What the Summary window holds: the fields offered, the ones chosen, the groups and their
// order. Choosing a field collects the groups again from the table.
class SummaryDialogModel {
public:
    explicit SummaryDialogModel(SummaryDatabase database);

    const QList<SummaryField>& groupFields() const { return m_groupFields; }
    // -1 while none is chosen.
    int groupChoice() const { return m_groupChoice; }
    // Collects the groups of field `choice`. Throws dbase::DbError; the choice stays.
    void chooseGroupField(int choice);

    const QList<SummaryField>& numericFields() const { return m_numericFields; }
    // The choice is offered only when there is more than one field to add up.
    bool numericChoiceShown() const { return m_numericFields.size() > 1; }
    // The current numeric field among the choices, or -1.
    int numericChoice() const;
    // Makes field `choice` the one added up for the rest of the run and collects again; false,
    // changing nothing, while no group field is chosen. Throws dbase::DbError.
    bool chooseNumericField(int choice);

    const SummaryGroups& groups() const { return m_groups; }
    bool listEmpty() const { return m_groups.empty(); }
    void sortBy(SummaryColumn column, Qt::SortOrder order);
    SummaryColumn sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // The group field's heading ("" while none is chosen), "Count", the numeric field's heading
    // and "   %".
    QStringList columnTitles() const;
    QString groupCaption() const;
    SummaryPrintout printout() const;

private:
    void collect();

    SummaryDatabase m_database;
    QList<SummaryField> m_groupFields;
    QList<SummaryField> m_numericFields;
    int m_groupChoice = -1;
    SummaryGroups m_groups;
    SummaryColumn m_sortColumn = SummaryColumn::Name;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace summary
