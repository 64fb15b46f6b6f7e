/*
 * Edits a sort order's primary and secondary field and their directions. Each control change first
 * goes to `SortDialogModel`. `showChoices` then copies the model's whole state back into the
 * controls, so the model may adjust other choices or enable and disable the secondary direction.
 * The constructor loads the current order into the model after wiring the signals. Only `accept`
 * writes the model's result back into the referenced `TIndex`, so Cancel leaves it unchanged.
 * `runSortDialog` builds the dialog on the stack and runs it modally.
 */
#include "_SortDlg.h"

#include "platform/Shell.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int kHelpTopic = 22;
constexpr int kVisibleFieldRows = 12;

// A "Sort Order" box with its two choices.
QGroupBox* directionBox(QRadioButton*& ascending, QRadioButton*& descending, QWidget* parent) {
    auto* box = new QGroupBox(QCoreApplication::translate("TSortDlg", "Sort Order"), parent);
    ascending = new QRadioButton(QCoreApplication::translate("TSortDlg", "Ascending"), box);
    descending = new QRadioButton(QCoreApplication::translate("TSortDlg", "Descending"), box);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(ascending);
    layout->addWidget(descending);
    return box;
}

// Items keep the model's order, so a combo index is the same position that is passed to and read
// back from the model.
QComboBox* fieldList(const QStringList& items, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->addItems(items);
    list->setMaxVisibleItems(kVisibleFieldRows);
    // Without this, styles that pop the list up as a menu show every row at once.
    list->setStyleSheet("combobox-popup: 0;");
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    list->setMinimumContentsLength(20);
    return list;
}

} // namespace

TSortDlg::TSortDlg(store::TIndex& sortOrder, const QList<SortField>& fields, QWidget* parent)
    : QDialog(parent), m_sortOrder(sortOrder), m_model(fields),
      m_primaryField(fieldList(m_model.primaryItems(), this)),
      m_secondaryField(fieldList(m_model.secondaryItems(), this)),
      m_ok(new QPushButton(tr("&OK"), this)), m_cancel(new QPushButton(tr("&Cancel"), this)),
      m_help(new QPushButton(tr("&Help"), this)) {
    setWindowTitle(tr("Sort Options"));

    auto* primaryLabel = new QLabel(tr("Primary Sort Field:"), this);
    primaryLabel->setBuddy(m_primaryField);
    auto* secondaryLabel = new QLabel(tr("Secondary Sort Field:"), this);
    secondaryLabel->setBuddy(m_secondaryField);

    auto* grid = new QGridLayout;
    grid->addWidget(primaryLabel, 0, 0);
    grid->addWidget(m_primaryField, 1, 0, Qt::AlignTop);
    // The direction box spans rows 0 and 1, beside the label and its combo box.
    grid->addWidget(directionBox(m_primaryAscending, m_primaryDescending, this), 0, 1, 2, 1);
    grid->addWidget(secondaryLabel, 2, 0);
    grid->addWidget(m_secondaryField, 3, 0, Qt::AlignTop);
    grid->addWidget(directionBox(m_secondaryAscending, m_secondaryDescending, this), 2, 1, 2, 1);

    m_ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* each : {m_ok, m_cancel, m_help})
        buttons->addWidget(each);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // The model is updated first and the whole state is redrawn afterwards, because one choice can
    // change others; for example, the secondary direction can become disabled.
    connect(m_primaryField, &QComboBox::currentIndexChanged, this, [this](int position) {
        m_model.choosePrimary(position);
        showChoices();
    });
    connect(m_secondaryField, &QComboBox::currentIndexChanged, this, [this](int position) {
        m_model.chooseSecondary(position);
        showChoices();
    });
    // Only the descending button is watched. In an exclusive pair it toggles on every change of
    // direction: it gives true when descending is picked and false when ascending is picked.
    connect(m_primaryDescending, &QRadioButton::toggled, this, [this](bool descending) {
        m_model.choosePrimaryDirection(descending);
        showChoices();
    });
    connect(m_secondaryDescending, &QRadioButton::toggled, this, [this](bool descending) {
        m_model.chooseSecondaryDirection(descending);
        showChoices();
    });
    connect(m_ok, &QPushButton::clicked, this, &TSortDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &TSortDlg::reject);
    const auto showHelp = [] { platform::help().showTopic(kHelpTopic); };
    connect(m_help, &QPushButton::clicked, this, showHelp);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, showHelp);

    // The model is loaded after the connections are made. This is harmless because `showChoices`
    // blocks the controls' signals while it sets them.
    m_model.load(m_sortOrder.order);
    showChoices();
}

void TSortDlg::showChoices() {
    // Without these blockers, setting an index or a check would emit the signals above, call the
    // model's choose methods again and recurse into `showChoices`. Checking an ascending button
    // unchecks its descending partner, which is why blocking only the descending buttons is
    // enough.
    const QSignalBlocker blockPrimary(m_primaryField);
    const QSignalBlocker blockSecondary(m_secondaryField);
    const QSignalBlocker blockPrimaryDirection(m_primaryDescending);
    const QSignalBlocker blockSecondaryDirection(m_secondaryDescending);
    m_primaryField->setCurrentIndex(m_model.primaryPosition());
    m_secondaryField->setCurrentIndex(m_model.secondaryPosition());
    (m_model.primaryDescending() ? m_primaryDescending : m_primaryAscending)->setChecked(true);
    (m_model.secondaryDescending() ? m_secondaryDescending : m_secondaryAscending)
        ->setChecked(true);
    // Whether the secondary direction can be chosen is decided by the model, not by the dialog.
    const bool free = m_model.secondaryDirectionEnabled();
    m_secondaryAscending->setEnabled(free);
    m_secondaryDescending->setEnabled(free);
}

void TSortDlg::accept() {
    // The order is written only here, so rejecting the dialog leaves `sortOrder` as it was.
    m_sortOrder.order = m_model.result();
    QDialog::accept();
}

bool runSortDialog(store::TIndex& sortOrder, const QList<SortField>& fields, QWidget* parent) {
    TSortDlg dialog(sortOrder, fields, parent);
    // True only for OK. Cancel, Esc and closing the window all return false.
    return dialog.exec() == QDialog::Accepted;
}
