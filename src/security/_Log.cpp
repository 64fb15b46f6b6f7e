/*
 * Shows the maintenance log's entries in a four-column, read-only table and lets the user remove
 * the selected rows or every entry. The dialog holds a reference to the log, not a copy of it.
 * Each removal therefore goes to the log first, and fill then rebuilds the whole table from the
 * log's current entries. Both removals ask for confirmation before they touch the log, and a
 * refused confirmation changes nothing.
 */
#include "_Log.h"

#include "MaintenanceLog.h"
#include "platform/Messages.h"
#include "platform/Shell.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kHelpTopic = 131;

} // namespace

TLogForm::TLogForm(security::MaintenanceLog& log, QWidget* parent)
    : QDialog(parent), m_log(log), m_table(new QTableWidget(0, 4, this)) {
    setObjectName("LogForm");
    setWindowTitle(tr("Maintenance Log"));

    m_table->setObjectName("LogTable");
    m_table->setHorizontalHeaderLabels(
        {tr("Date"), tr("Time"), tr("Database File"), tr("Description")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setMinimumSize(620, 300);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Help, this);
    m_ok = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    m_delete = buttons->addButton(tr("&Delete"), QDialogButtonBox::ActionRole);
    m_delete->setToolTip(tr("Delete Selected Entries"));
    m_clear = buttons->addButton(tr("&Clear"), QDialogButtonBox::ActionRole);
    m_clear->setToolTip(tr("Delete All Entries"));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_delete, &QPushButton::clicked, this, &TLogForm::deleteSelected);
    connect(m_clear, &QPushButton::clicked, this, &TLogForm::clearAll);
    const auto showHelp = [] { platform::help().showTopic(kHelpTopic); };
    connect(buttons, &QDialogButtonBox::helpRequested, this, showHelp);
    // The platform's help key opens the same topic as the Help button, through the same lambda.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, showHelp);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(buttons);
    fill();
    m_ok->setDefault(true);
}

// Rebuilds every row from the log, so rows match entries by position: row 3 shows entries.at(3).
// deleteSelected relies on this when it passes table row numbers straight to Remove.
void TLogForm::fill() {
    const auto& entries = m_log.entries();
    m_table->setRowCount(static_cast<int>(entries.size()));
    for (int row = 0; row < entries.size(); ++row) {
        const security::LogEntry& entry = entries.at(row);
        const QString texts[] = {entry.date, entry.time, entry.database, entry.description};
        for (int column = 0; column < 4; ++column)
            m_table->setItem(row, column, new QTableWidgetItem(texts[column]));
    }
    m_table->resizeColumnsToContents();
    // Set again after the columns are sized to their contents, so the description column still
    // takes up the remaining width.
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Each refill, including the one after a removal, leaves the view on the last row.
    m_table->scrollToBottom();
}

void TLogForm::deleteSelected() {
    QList<int> rows;
    // Rows are table positions, which equal log positions only because fill keeps the two aligned.
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
        rows << index.row();
    // With nothing selected the method returns without asking; the log is changed only after a
    // yes.
    if (rows.isEmpty() || !platform::confirm(tr("Remove Selected Items?")))
        return;
    m_log.Remove(rows);
    fill();
}

void TLogForm::clearAll() {
    if (!platform::confirm(tr("Delete ALL Items?")))
        return;
    m_log.Clear();
    fill();
}
