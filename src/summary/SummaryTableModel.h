#pragma once

#include "SummaryDialogModel.h"

#include <QAbstractTableModel>

namespace summary {

// The Summary window's grid: a row per group with its text, count, sum and share.
class SummaryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SummaryTableModel(const SummaryDialogModel& summary, QObject* parent = nullptr);

    // After the groups or their order changed.
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const SummaryDialogModel& m_summary;
};

} // namespace summary
