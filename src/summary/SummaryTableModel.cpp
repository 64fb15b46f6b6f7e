/*
 * Presents the dialog model's groups as a flat four-column Qt table, reading them on each call
 * instead of copying them. refresh must therefore follow any change to the groups or their order.
 * Cells use the same text helpers as the printout, so the screen matches the paper.
 */
#include "SummaryTableModel.h"

#include <QFont>

namespace summary {

SummaryTableModel::SummaryTableModel(const SummaryDialogModel& summary, QObject* parent)
    : QAbstractTableModel(parent), m_summary(summary) {}

void SummaryTableModel::refresh() {
    // A reset with nothing between tells views to drop every cached row and index.
    beginResetModel();
    endResetModel();
}

int SummaryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_summary.groups().size();
}

int SummaryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 4;
}

QVariant SummaryTableModel::data(const QModelIndex& index, int role) const {
    // Also rejects an index whose row no longer exists after the groups shrank.
    if (!index.isValid() || index.row() >= m_summary.groups().size())
        return {};
    const SummaryGroups& groups = m_summary.groups();
    const TSummaryRec& group = groups.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return groupLabel(group.text);
        case 1:
            return countText(group.count);
        case 2:
            return sumText(group.sum);
        default:
            // Column 3 is the share.
            return shareText(groups.shareTenths(index.row()));
        }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (index.column() == 0 ? Qt::AlignLeft : Qt::AlignRight));
    case Qt::FontRole:
        // The empty group's placeholder label is shown in italics.
        if (index.column() == 0 && group.text.isEmpty()) {
            QFont font;
            font.setItalic(true);
            return font;
        }
        return {};
    default:
        return {};
    }
}

QVariant SummaryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return m_summary.columnTitles().value(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (section == 0 ? Qt::AlignLeft : Qt::AlignRight));
    return {};
}

} // namespace summary
