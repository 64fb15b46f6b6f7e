/*
 * Holds the Summary window's state. The field choices are worked out once from the captions and
 * columns. The model also keeps the chosen group field, the groups last collected and their sort.
 * Choosing a group or numeric field collects again through collectSummary and then applies the
 * stored sort again. The numeric field lives in the run-wide settings, not in the model, so a new
 * model starts from the last field picked.
 */
#include "SummaryDialogModel.h"

#include "SummaryCollector.h"

#include <QCoreApplication>

namespace summary {

// m_database is declared before the field lists, so it is already filled when they are computed
// from it.
SummaryDialogModel::SummaryDialogModel(SummaryDatabase database)
    : m_database(std::move(database)),
      m_groupFields(groupFieldChoices(m_database.captions, m_database.columns)),
      m_numericFields(numericFieldChoices(m_database.captions, m_database.columns)) {}

void SummaryDialogModel::chooseGroupField(int choice) {
    if (choice < 0 || choice >= m_groupFields.size())
        return;
    m_groupChoice = choice;
    // The groups are emptied before collecting, so if collect throws, the list is left empty while
    // the new choice stays.
    m_groups = {};
    collect();
}

int SummaryDialogModel::numericChoice() const {
    // Returns -1 when the field in the settings, such as the product's default, is not among the
    // numeric choices.
    const int field = summarySettings().numericField;
    for (int i = 0; i < m_numericFields.size(); ++i)
        if (m_numericFields[i].position == field)
            return i;
    return -1;
}

bool SummaryDialogModel::chooseNumericField(int choice) {
    // Requires a group field because collect indexes m_groupFields with m_groupChoice.
    if (m_groupChoice < 0 || choice < 0 || choice >= m_numericFields.size())
        return false;
    summarySettings().numericField = m_numericFields[choice].position;
    collect();
    return true;
}

void SummaryDialogModel::collect() {
    SummaryColumns columns;
    columns.group = columnOfField(m_groupFields[m_groupChoice].position);
    columns.value = columnOfField(summarySettings().numericField);
    // A negative quantity field stays -1 instead of being shifted to a column, so collectSummary
    // sees no quantity.
    columns.quantity = m_database.quantityField < 0 ? -1 : columnOfField(m_database.quantityField);
    m_groups =
        collectSummary(m_database.directory, m_database.tableFileName, m_database.filter, columns);
    // collectSummary returns the groups sorted by name; this restores the order the user last
    // chose.
    m_groups.sortBy(m_sortColumn, m_sortOrder);
}

void SummaryDialogModel::sortBy(SummaryColumn column, Qt::SortOrder order) {
    m_sortColumn = column;
    m_sortOrder = order;
    m_groups.sortBy(column, order);
}

QString SummaryDialogModel::groupCaption() const {
    return m_groupChoice < 0 ? QString() : m_groupFields[m_groupChoice].caption;
}

QStringList SummaryDialogModel::columnTitles() const {
    return {groupCaption(), QCoreApplication::translate("summary", "Count"),
            headingOf(m_database.captions.value(summarySettings().numericField)), "   %"};
}

SummaryPrintout SummaryDialogModel::printout() const {
    return printoutOf(m_groups, groupCaption(), columnTitles());
}

} // namespace summary
