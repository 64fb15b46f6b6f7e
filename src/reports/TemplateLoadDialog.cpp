/*
 * Builds the shared dialog for loading a saved template: a list of names with OK, Delete, Cancel
 * and Help. The subclass supplies the names and performs each deletion and the write through the
 * pure virtuals `names`, `deleteAt` and `save`. Delete asks first, removes the row through
 * `deleteAt` and redraws with `showList`, keeping the same row where one is left. OK, or a double
 * click on a name, writes the list through `save` before closing, so a failed write keeps the
 * dialog open and shows the message given in `Texts`.
 */
#include "TemplateLoadDialog.h"

#include "platform/Messages.h"
#include "platform/Shell.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kHelpTopic = 100;

} // namespace

TemplateLoadDialog::TemplateLoadDialog(const Texts& texts, QWidget* parent)
    : QDialog(parent), m_saveFailed(texts.saveFailed), m_list(new QListWidget(this)),
      m_delete(new QPushButton(tr("&Delete"), this)), m_ok(new QPushButton(tr("&OK"), this)) {
    setWindowTitle(texts.title);
    auto* heading = new QLabel(texts.heading, this);
    heading->setBuddy(m_list);
    m_delete->setToolTip(texts.deleteHint);
    m_ok->setToolTip(texts.okHint);
    m_ok->setDefault(true);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_delete, QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    buttons->addButton(QDialogButtonBox::Help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TemplateLoadDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TemplateLoadDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [] { platform::help().showTopic(kHelpTopic); });
    connect(m_delete, &QPushButton::clicked, this, &TemplateLoadDialog::deleteSelected);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TemplateLoadDialog::accept);
    resize(320, 300);
}

void TemplateLoadDialog::showList(int selected) {
    const QStringList all = names();
    m_list->clear();
    m_list->addItems(all);
    // `std::min` keeps the selection inside the shortened list. With three names, deleting row 2
    // leaves two names, so row 2 becomes row 1. An empty list gives -1, which sets no current row.
    m_list->setCurrentRow(std::min(selected, static_cast<int>(all.size()) - 1));
    m_delete->setEnabled(!all.isEmpty());
}

void TemplateLoadDialog::deleteSelected() {
    const int row = m_list->currentRow();
    if (row < 0 || !platform::confirm(tr("Delete Selected Item?"), platform::MessageKind::Warning))
        return;
    deleteAt(row);
    showList(row);
}

void TemplateLoadDialog::accept() {
    // A failed write leaves the dialog open with `m_chosen` unchanged, so the user can retry or
    // cancel.
    if (!save()) {
        platform::error(m_saveFailed);
        return;
    }
    // The row is read only after `save` succeeds, so it indexes the list as written. It is -1 when
    // every template was deleted.
    m_chosen = m_list->currentRow();
    QDialog::accept();
}
