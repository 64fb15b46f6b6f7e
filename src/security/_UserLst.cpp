/*
 * Lists the account names held by a UserAccounts object, and opens the account dialog to create or
 * edit an account. The accounts object makes every change in memory; the file is written only in
 * done. After a successful add or edit, the list is refilled and the changed name is selected
 * again; after a delete, the first row is selected. Every way of closing passes through done,
 * which keeps the dialog open when saving fails and the user declines to close anyway.
 */
#include "_UserLst.h"

#include "Directories.h"
#include "_UserDlg.h"
#include "platform/Messages.h"
#include "platform/Shell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kHelpTopic = 110;

} // namespace

TUserLstDlg::TUserLstDlg(const QString& dataRootDirectory, const QString& programDirectory,
                         QWidget* parent)
    : QDialog(parent), m_accounts(dataRootDirectory, programDirectory),
      m_list(new QListWidget(this)), m_new(new QPushButton(tr("&New"), this)),
      m_edit(new QPushButton(tr("&Edit"), this)), m_delete(new QPushButton(tr("&Delete"), this)),
      m_close(new QPushButton(tr("&Close"), this)) {
    setObjectName("UserLstDlg");
    setWindowTitle(tr("User Accounts"));
    auto* label = new QLabel(tr("User List:"), this);
    label->setBuddy(m_list);
    m_list->setMinimumSize(fontMetrics().averageCharWidth() * 36, fontMetrics().height() * 12);

    auto* help = new QPushButton(tr("&Help"), this);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_new, m_edit, m_delete, m_close, help})
        buttons->addWidget(button);
    buttons->addStretch();

    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(label);
    listColumn->addWidget(m_list, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(listColumn, 1);
    layout->addLayout(buttons);

    connect(m_new, &QPushButton::clicked, this, &TUserLstDlg::NewClick);
    connect(m_edit, &QPushButton::clicked, this, &TUserLstDlg::EditClick);
    connect(m_delete, &QPushButton::clicked, this, &TUserLstDlg::DeleteClick);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [] { platform::help().showTopic(kHelpTopic); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TUserLstDlg::EditClick);
    connect(m_list, &QListWidget::currentRowChanged, this, &TUserLstDlg::updateButtons);
    // An empty name selects the first row, or no row at all when there are no accounts.
    showNames({});
}

void TUserLstDlg::showNames(const QString& selected) {
    m_list->clear();
    m_list->addItems(m_accounts.names());
    const auto found = m_list->findItems(selected, Qt::MatchExactly);
    // A name that is not found falls back to row 0. An empty list gets -1, so no item is current
    // and updateButtons disables Edit and Delete.
    m_list->setCurrentRow(found.isEmpty() ? (m_list->count() > 0 ? 0 : -1)
                                          : m_list->row(found.first()));
    updateButtons();
}

QString TUserLstDlg::selectedName() const {
    const QListWidgetItem* item = m_list->currentItem();
    return item ? item->text() : QString();
}

void TUserLstDlg::updateButtons() {
    const bool selected = m_list->currentItem() != nullptr;
    m_edit->setEnabled(selected);
    m_delete->setEnabled(selected);
}

void TUserLstDlg::NewClick() {
    // When no account number is free, New does nothing and no dialog opens.
    if (!m_accounts.numberLeft())
        return;
    TUserDlg dialog(
        m_accounts.newForm(),
        [this](const security::AccountForm& form) { return m_accounts.problemWith(form, {}); },
        this);
    if (dialog.exec() == QDialog::Accepted && m_accounts.add(dialog.form()))
        showNames(dialog.form().name);
}

void TUserLstDlg::EditClick() {
    const QString name = selectedName();
    const auto form = m_accounts.formFor(name);
    // A name with no form, for example when no row is current, leaves Edit doing nothing.
    if (!form)
        return;
    TUserDlg dialog(
        *form,
        [this, name](const security::AccountForm& edited) {
            return m_accounts.problemWith(edited, name);
        },
        this);
    if (dialog.exec() == QDialog::Accepted && m_accounts.edit(name, dialog.form()))
        showNames(dialog.form().name);
}

void TUserLstDlg::DeleteClick() {
    // The list is refilled only when remove reports that an account went.
    if (m_accounts.remove(selectedName()))
        showNames({});
}

void TUserLstDlg::done(int result) {
    // This runs for Close, Escape and the window's close button alike, since all of them end in
    // done.
    if (!m_accounts.save() &&
        !platform::confirm(tr("Close without saving the changes to the user list?")))
        return;
    QDialog::done(result);
}

void showUserAccounts(QWidget* parent) {
    const Directories& dirs = directories();
    TUserLstDlg dialog(dirs.dataRootDirectory, dirs.programDirectory, parent);
    dialog.exec();
}
