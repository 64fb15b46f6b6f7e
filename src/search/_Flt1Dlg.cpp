/*
 * Shows the templates of a filter template list by name so one can be picked for loading or
 * deleted. The dialog holds the list by reference, and row i of the list widget is always template
 * i, so `selectedName` and `DeleteBtnClick` index the list by the current row. `fill` rebuilds the
 * rows after construction and after each deletion, and also sets whether OK can be used.
 */
#include "_Flt1Dlg.h"

#include "FilterTemplates.h"
#include "_Templ.h"
#include "platform/Messages.h"
#include "platform/Shell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

TFilterLoadDlg::TFilterLoadDlg(TFilterTemplateList& templates, QWidget* parent)
    : QDialog(parent), m_templates(templates), m_list(new QListWidget(this)),
      m_ok(new QPushButton(tr("&OK"), this)) {
    setWindowTitle(tr("Load Filter Template"));
    auto* heading = new QLabel(tr("Filter Templates:"), this);
    heading->setBuddy(m_list);
    auto* remove = new QPushButton(tr("&Delete"), this);
    remove->setToolTip(tr("Delete Selected Template"));
    auto* cancel = new QPushButton(tr("&Cancel"), this);
    auto* help = new QPushButton(tr("&Help"), this);
    m_ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(remove);
    buttons->addStretch();
    for (QPushButton* each : {m_ok, cancel, help})
        buttons->addWidget(each);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_list);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(remove, &QPushButton::clicked, this, &TFilterLoadDlg::DeleteBtnClick);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    const auto showHelp = [] { platform::help().showTopic(kHelpTopic); };
    connect(help, &QPushButton::clicked, this, showHelp);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, showHelp);
    // Runs last because it enables or disables `m_ok` and fills `m_list`, and both must exist by
    // then.
    fill();
}

void TFilterLoadDlg::fill() {
    m_list->clear();
    for (int i = 0; i < m_templates.Count(); ++i)
        m_list->addItem(m_templates.Item(i).name);
    // An empty list gets row -1, meaning nothing is selected, and the next line disables OK, so
    // the OK button cannot accept without a template.
    m_list->setCurrentRow(m_list->count() > 0 ? 0 : -1);
    m_ok->setEnabled(m_list->count() > 0);
}

QString TFilterLoadDlg::selectedName() const {
    const int row = m_list->currentRow();
    // A row outside the template range, including -1, gives an empty name rather than an
    // out-of-range access.
    return row >= 0 && row < m_templates.Count() ? m_templates.Item(row).name : QString();
}

void TFilterLoadDlg::DeleteBtnClick() {
    const int row = m_list->currentRow();
    // With no selection, or if the user declines the question, nothing is deleted.
    if (row < 0 || row >= m_templates.Count() ||
        !platform::confirm(tr("Delete Selected Template?")))
        return;
    deleteFilterTemplate(m_templates, row);
    // Rebuilt because every later row has shifted up by one.
    fill();
    // Keeps the same row, or the new last row. Example: with three templates, deleting row 2
    // leaves two, and min(2, 1) selects row 1. If the list is now empty, min(row, -1) clears the
    // selection.
    m_list->setCurrentRow(std::min(row, m_list->count() - 1));
}
