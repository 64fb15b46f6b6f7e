/*
 * Builds the "Edit Lists" dialog, with one radio button per lookup field, the values of the chosen
 * list and a column of command buttons. Choosing a radio button calls showList, which points
 * m_editor at that field's list table and refills the list widget through refresh. Edit, New and
 * Delete each go through m_editor and then refresh, keeping the touched record selected where it
 * can. Update closes the editor, rebuilds every list from the record table and reopens the first
 * list. Every way of closing passes through done, which packs the lists before the dialog ends.
 */
#include "_listdlg.h"

#include "_Lookup.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "platform/WaitCursor.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kHelpTopic = 65;

// The two directories the list code works in, as standard strings; the editor and the rebuild pass
// both use them.
lookup::ListPlace placeOf(const ListDialogSetup& setup) {
    return {setup.databaseDirectory.toStdString(), setup.programDirectory.toStdString()};
}

// The busy cursor of a long pass; a message in between shows the normal cursor.
class BusyCursor : public platform::WaitCursor {
public:
    // Drops the busy cursor so the message box gets the normal pointer, then sets it again for the
    // rest of the pass.
    void error(const QString& text) {
        QApplication::restoreOverrideCursor();
        platform::error(text);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
};

// No button becomes the dialog's default merely by having focus.
QPushButton* button(const QString& caption, const QString& hint, QWidget* parent) {
    auto* result = new QPushButton(caption, parent);
    result->setToolTip(hint);
    result->setAutoDefault(false);
    return result;
}

} // namespace

// m_editor is built from m_setup, not from `setup`, because `setup` has already been moved from.
// This works only while m_setup stays declared before m_editor.
TListDlg::TListDlg(ListDialogSetup setup, int selected, QWidget* parent)
    : QDialog(parent), m_setup(std::move(setup)), m_editor(placeOf(m_setup)),
      m_lists(new QButtonGroup(this)), m_elements(new QListWidget(this)),
      m_edit(button(tr("&Edit"), tr("Edit List Item"), this)),
      m_new(button(tr("&New"), tr("Create New List Item"), this)),
      m_delete(button(tr("&Delete"), tr("Delete List Item"), this)),
      m_update(button(tr("&Update Lists"), tr("Update All Lists From Current Database"), this)),
      m_close(button(tr("&Close"), QString(), this)) {
    setWindowTitle(tr("Edit Lists"));

    auto* listsBox = new QGroupBox(tr("Lists"), this);
    auto* listsLayout = new QVBoxLayout(listsBox);
    // Button ids are the field positions, so idClicked hands showList an index into
    // m_setup.fields.
    for (int i = 0; i < static_cast<int>(m_setup.fields.size()); ++i) {
        auto* radio = new QRadioButton(m_setup.fields[static_cast<std::size_t>(i)].caption);
        m_lists->addButton(radio, i);
        listsLayout->addWidget(radio);
    }
    listsLayout->addStretch();

    // One row at a time and no in-place editing: values change only through the buttons and
    // m_editor.
    m_elements->setSelectionMode(QAbstractItemView::SingleSelection);
    m_elements->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_elements->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* elementsLabel = new QLabel(tr("List Elements:"), this);
    elementsLabel->setBuddy(m_elements);
    auto* elementsLayout = new QVBoxLayout;
    elementsLayout->addWidget(elementsLabel);
    elementsLayout->addWidget(m_elements);

    auto* help = button(tr("&Help"), QString(), this);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* each : {m_edit, m_new, m_delete, m_update, m_close, help})
        buttons->addWidget(each);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(listsBox);
    layout->addLayout(elementsLayout, 1);
    layout->addLayout(buttons);

    connect(m_lists, &QButtonGroup::idClicked, this, &TListDlg::showList);
    connect(m_edit, &QPushButton::clicked, this, &TListDlg::editClick);
    connect(m_new, &QPushButton::clicked, this, &TListDlg::newClick);
    connect(m_delete, &QPushButton::clicked, this, &TListDlg::deleteClick);
    connect(m_update, &QPushButton::clicked, this, &TListDlg::updateClick);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, [] { platform::help().showTopic(kHelpTopic); });

    // With no fields nothing is shown and the list stays empty. Otherwise an out-of-range
    // `selected` is pulled into range: 7 with 3 fields shows list 2, and -1 shows list 0.
    if (!m_setup.fields.empty())
        showList(std::clamp(selected, 0, static_cast<int>(m_setup.fields.size()) - 1));
}

TListDlg::~TListDlg() = default;

// `position` must index m_setup.fields, since it is used unchecked. The radio button is checked
// here so that lists opened from code match the buttons. The fallback row 0 selects the first
// value when the list has any.
void TListDlg::showList(int position) {
    if (QAbstractButton* radio = m_lists->button(position))
        radio->setChecked(true);
    m_editor.show(m_setup.fields[static_cast<std::size_t>(position)].listTable);
    refresh(0, 0);
}

// Each item keeps its record number under Qt::UserRole for selectedRecord. When no row holds
// `record`, fallbackRow is capped at the last row: deleting row 4 of 5 leaves 4 rows and selects
// row 3. In an empty list min(row, -1) gives -1, which leaves no row current.
void TListDlg::refresh(std::uint32_t record, int fallbackRow) {
    m_elements->clear();
    int selectedRow = -1;
    for (const lookup::ListRow& row : m_editor.rows()) {
        auto* item = new QListWidgetItem(row.value, m_elements);
        item->setData(Qt::UserRole, row.record);
        if (row.record == record)
            selectedRow = m_elements->count() - 1;
    }
    if (selectedRow < 0)
        selectedRow = std::min(fallbackRow, m_elements->count() - 1);
    m_elements->setCurrentRow(selectedRow);
}

// 0 stands for no current row; Edit and Delete then do nothing.
std::uint32_t TListDlg::selectedRecord() const {
    const QListWidgetItem* item = m_elements->currentItem();
    return item ? item->data(Qt::UserRole).toUInt() : 0;
}

void TListDlg::editClick() {
    const std::uint32_t record = selectedRecord();
    // The list is refilled only after a successful edit, with the edited record selected again
    // wherever its row now is.
    if (record != 0 && m_editor.editItem(record))
        refresh(record, m_elements->currentRow());
    m_elements->setFocus();
}

void TListDlg::newClick() {
    // newItem answers nothing when no item was made; otherwise the new record's row is selected.
    if (const std::optional<std::uint32_t> record = m_editor.newItem())
        refresh(*record, m_elements->currentRow());
    m_elements->setFocus();
}

void TListDlg::deleteClick() {
    const std::uint32_t record = selectedRecord();
    // After a deletion no record is asked for, so the row now at the deleted row's position is
    // selected, or the last row if it was last.
    if (record != 0 && m_editor.deleteItem(record))
        refresh(0, m_elements->currentRow());
    m_elements->setFocus();
}

void TListDlg::updateClick() {
    // The editor is closed and the list widget frozen during the rebuild, and each rebuild error
    // is shown through busy.error. Afterwards the first list is shown, whichever list was open
    // before.
    BusyCursor busy;
    m_editor.close();
    m_elements->setUpdatesEnabled(false);
    lookup::rebuildLists(placeOf(m_setup), m_setup.recordTable.toStdString(), m_setup.fields,
                         [&busy](const QString& text) { busy.error(text); });
    if (!m_setup.fields.empty())
        showList(0);
    m_elements->setUpdatesEnabled(true);
}

// Close accepts and Esc rejects, and both end here, so the lists are packed whatever the result.
// The busy cursor is scoped to the pack and is gone before the dialog closes.
void TListDlg::done(int result) {
    m_editor.close();
    {
        const BusyCursor busy;
        lookup::packLists(m_setup.databaseDirectory.toStdString(), m_setup.fields);
    }
    QDialog::done(result);
}

void editLookupLists(const ListDialogSetup& setup, int selected, const QList<TLookup*>& lookups,
                     QWidget* parent) {
    TListDlg dialog(setup, selected, parent);
    dialog.exec();
    // The dialog's result is ignored: the lookups reload after any close.
    for (TLookup* lookup : lookups)
        lookup->loadItems();
}
