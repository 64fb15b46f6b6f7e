/*
 * Builds the sort dialog's field list from the record store and holds the dialog's choices as
 * positions in that list: position 0 is "Entry Order" for the primary or "NONE" for the secondary,
 * and position i + 1 is listed field i. load turns a stored SortColumns into positions, each
 * choose call changes one choice, and result turns the positions back into columns. load and the
 * two field choices run applyRules afterwards, so the state always describes an order an index can
 * hold.
 */
#include "SortDialogModel.h"

#include "RecordStore.h"
#include "TemplateLayout.h"

#include <QCoreApplication>

QList<SortField> sortFields(const QStringList& captions, const store::RecordStore& store) {
    QList<SortField> fields;
    for (int i = 0; i < captions.size(); ++i) {
        const int column = i + store::kFirstUserColumn;
        // A field is listed unless its column is a memo or picture column, and it counts as text
        // when its column is a text column.
        fields.push_back({captions.at(i), column, store.isTextColumn(column),
                          !store.isMemoColumn(column) && !store.isPictureColumn(column)});
    }
    return fields;
}

// Only listed fields are kept, so positions skip the others: with fields A, memo B and C, position
// 1 is A and position 2 is C.
SortDialogModel::SortDialogModel(const QList<SortField>& fields) {
    for (const SortField& field : fields)
        if (field.listed)
            m_fields.push_back(field);
}

QStringList SortDialogModel::primaryItems() const {
    QStringList items{QCoreApplication::translate("TSortDlg", "Entry Order")};
    for (const SortField& field : m_fields)
        items << field.name;
    return items;
}

QStringList SortDialogModel::secondaryItems() const {
    QStringList items{QCoreApplication::translate("TSortDlg", "NONE")};
    for (const SortField& field : m_fields)
        items << field.name;
    return items;
}

// A column that belongs to no listed field also gives 0, so an unknown stored column reads back as
// "Entry Order" or "NONE".
int SortDialogModel::positionOf(int column) const {
    if (column < store::kFirstUserColumn)
        return 0;
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).column == column)
            return i + 1;
    return 0;
}

int SortDialogModel::columnAt(int position) const {
    return position >= 1 && position <= m_fields.size() ? m_fields.at(position - 1).column : 0;
}

bool SortDialogModel::isText(int position) const {
    return position >= 1 && position <= m_fields.size() && m_fields.at(position - 1).text;
}

// Position 0 is never text, so this is false whenever either choice is "Entry Order" or "NONE".
bool SortDialogModel::bothText() const {
    return isText(m_primary) && isText(m_secondary);
}

bool SortDialogModel::secondaryDirectionEnabled() const {
    return m_secondary != 0 && !bothText();
}

// Any nonzero stored byte means descending; applyRules then repairs a stored order that breaks the
// rules.
void SortDialogModel::load(const store::SortColumns& order) {
    m_primary = positionOf(order.primaryColumn);
    m_secondary = positionOf(order.secondaryColumn);
    m_primaryDescending = order.primaryDescending != 0;
    m_secondaryDescending = order.secondaryDescending != 0;
    applyRules();
}

store::SortColumns SortDialogModel::result() const {
    return {static_cast<std::uint8_t>(columnAt(m_primary)),
            static_cast<std::uint8_t>(m_primaryDescending ? 1 : 0),
            static_cast<std::uint8_t>(columnAt(m_secondary)),
            static_cast<std::uint8_t>(m_secondaryDescending ? 1 : 0)};
}

// The steps run in this order: directions are matched first, then a secondary that repeats the
// primary, or that follows "Entry Order", becomes "NONE", and only then is a "NONE" secondary set
// back to ascending. For example, primary 2 descending with secondary 2 ends as secondary 0,
// ascending.
void SortDialogModel::applyRules() {
    // Two text parts of one key can only run in one direction.
    if (bothText())
        m_secondaryDescending = m_primaryDescending;
    if (m_secondary == m_primary || m_primary == 0)
        m_secondary = 0;
    if (m_secondary == 0)
        m_secondaryDescending = false;
}

void SortDialogModel::choosePrimary(int position) {
    // An out-of-range position is ignored, and the state stays as it was.
    if (position < 0 || position > m_fields.size())
        return;
    m_primary = position;
    applyRules();
}

void SortDialogModel::chooseSecondary(int position) {
    if (position < 0 || position > m_fields.size())
        return;
    m_secondary = position;
    applyRules();
}

// applyRules is not needed here because a direction change cannot break the other rules; only the
// shared direction of two text fields has to follow.
void SortDialogModel::choosePrimaryDirection(bool descending) {
    m_primaryDescending = descending;
    if (bothText())
        m_secondaryDescending = descending;
}

// While the secondary is "NONE" or both fields are text, the call changes nothing.
void SortDialogModel::chooseSecondaryDirection(bool descending) {
    if (secondaryDirectionEnabled())
        m_secondaryDescending = descending;
}
