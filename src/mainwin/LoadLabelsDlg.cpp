/*
 * Shows the label templates of a TLabelTemplateList in a list and lets the user pick or delete
 * one. The list rows match the template indices one to one, and fill() rebuilds them after each
 * deletion so that a row can be used directly as an index. The caller reads selectedName() after
 * the dialog is accepted.
 */
#include "LoadLabelsDlg.h"

#include "_Templ.h"
#include "platform/Messages.h"
#include "platform/Shell.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TLoadLabelsDlg::TLoadLabelsDlg(TLabelTemplateList& templates, QWidget* parent)
    : QDialog(parent), m_templates(templates) {
    setWindowTitle(tr("Load Labels From Template"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(tr("Label Templates:"), this);
    m_list = new QListWidget(this);
    heading->setBuddy(m_list);
    layout->addWidget(heading);
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    auto* remove = buttons->addButton(tr("&Delete"), QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Help);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [] { platform::help().showTopic(kHelpTopic); });
    connect(remove, &QPushButton::clicked, this, &TLoadLabelsDlg::DeleteBtnClick);
    // A double-click on a template accepts the dialog, just as OK does.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(buttons);
    // The list is filled last, once the list widget exists.
    fill();
}

void TLoadLabelsDlg::fill() {
    m_list->clear();
    for (int i = 0; i < m_templates.Count(); ++i)
        m_list->addItem(m_templates.Item(i).name);
    // The first template is preselected. An empty list gets row -1, so nothing is selected and
    // selectedName() returns an empty string.
    m_list->setCurrentRow(m_list->count() > 0 ? 0 : -1);
}

QString TLoadLabelsDlg::selectedName() const {
    const int row = m_list->currentRow();
    // A row outside the template range gives an empty name instead of an out-of-range Item call.
    return row >= 0 && row < m_templates.Count() ? m_templates.Item(row).name : QString();
}

void TLoadLabelsDlg::selectRow(int row) {
    m_list->setCurrentRow(row);
}

void TLoadLabelsDlg::DeleteBtnClick() {
    const int row = m_list->currentRow();
    // Nothing happens when no row is selected or the user declines to confirm.
    if (row < 0 || row >= m_templates.Count() ||
        !platform::confirm(tr("Delete Selected Template?")))
        return;
    m_templates.DeleteTemplate(row);
    // The template is already gone from memory when saving fails. The failure is only reported and
    // the list is still refilled.
    if (!m_templates.SaveList(TLabelTemplateList::ListFileName))
        platform::error(tr("Could not Save Options to a File!"));
    fill();
    // The selection stays at the same row, or moves to the new last row. Deleting 0-based row 4 of
    // 5 leaves 4 rows, and row 3 is selected. An emptied list gives -1, so nothing is selected.
    m_list->setCurrentRow(std::min(row, m_list->count() - 1));
}
