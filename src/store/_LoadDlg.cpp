/*
 * Shows the Load Database dialog on top of a DatabaseManager, which holds the list, the selection
 * and the allowed commands. The dialog only mirrors that state and passes on the clicks. Every
 * command ends in showDatabases, which rebuilds the list from the manager's entries, reselects its
 * selected row and enables the buttons from commands(). Choosing Private or Public makes the
 * manager reload its list under a wait cursor. runLoadDatabaseDialog runs the dialog modally and
 * returns the database that Load chose, or none.
 */
#include "_LoadDlg.h"

#include "DeleteConfirmDialog.h"
#include "_DbEdDlg.h"
#include "platform/Shell.h"
#include "platform/WaitCursor.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

using store::DatabaseEntry;
using store::DatabaseType;

namespace {

constexpr int kHelpTopic = 81;

// The typed YES and the password check of a deletion, as the user answers them.
class DialogDeletionChecks : public store::DeletionChecks {
public:
    // The security check is held by reference to the dialog's member, so these checks must not
    // outlive the dialog. B_DeleteClick keeps them on the stack for exactly one Delete call.
    DialogDeletionChecks(QWidget* parent, std::function<bool()>& securityCheck)
        : m_parent(parent), m_securityCheck(securityCheck) {}
    bool confirmed() override {
        return TDeleteDlg1::Confirm(m_parent, QObject::tr("Confirm"),
                                    QObject::tr("If you want to Delete the Database please"),
                                    QObject::tr("WARNING! This operation cannot be Undone!"));
    }
    // An empty function means there is nothing to check, and the deletion passes.
    bool passedSecurityCheck() override { return !m_securityCheck || m_securityCheck(); }

private:
    QWidget* m_parent;
    std::function<bool()>& m_securityCheck;
};

QPushButton* commandButton(const QString& caption, const QString& hint, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setToolTip(hint);
    // With auto-default off, Enter goes to Load, the one default button, and not to whichever
    // button has focus.
    button->setAutoDefault(false);
    return button;
}

QString entryHint(const DatabaseEntry& entry) {
    switch (entry.state) {
    // Entries that need the user say what Load or Edit will offer. A listed entry shows its
    // description, or a click hint when it has none.
    case DatabaseEntry::State::FileMissing:
        return QObject::tr("The file of this database is missing. Load offers to remove it from "
                           "the list or to start it again empty.");
    case DatabaseEntry::State::NotListed:
        return QObject::tr("This database file is not in the list. Load or Edit offers to add "
                           "it.");
    default:
        return entry.description.isEmpty() ? QObject::tr("Click Here To Select Database")
                                           : entry.description;
    }
}

} // namespace

TLoadDbDlg::TLoadDbDlg(store::DatabaseManager& manager, std::function<bool()> securityCheck,
                       QWidget* parent)
    : QDialog(parent), m_manager(manager), m_securityCheck(std::move(securityCheck)),
      m_private(new QRadioButton(tr("Private"), this)),
      m_public(new QRadioButton(tr("Public"), this)), m_list(new QListWidget(this)),
      m_realFileName(new QLineEdit(this)),
      m_load(commandButton(tr("&Load"), tr("Load Selected Database"), this)),
      m_new(commandButton(tr("&New"), tr("Create A New Database"), this)),
      m_edit(commandButton(tr("&Edit"), tr("Edit Database Information"), this)),
      m_delete(commandButton(tr("&Delete"), tr("Delete Database"), this)),
      m_cancel(commandButton(tr("&Cancel"), tr("Close Dialog Box"), this)),
      m_help(commandButton(tr("&Help"), {}, this)) {
    setObjectName("LoadDbDlg");
    setWindowTitle(tr("Load Database"));

    auto* typeBox = new QGroupBox(tr("Database Type"), this);
    typeBox->setToolTip(tr("Click Here To Display Public or Private Databases"));
    auto* typeLayout = new QHBoxLayout(typeBox);
    typeLayout->addWidget(m_private);
    typeLayout->addWidget(m_public);
    typeLayout->addStretch();
    auto* types = new QButtonGroup(this);
    types->addButton(m_private, static_cast<int>(DatabaseType::Private));
    types->addButton(m_public, static_cast<int>(DatabaseType::Public));
    // When the manager disallows switching, the whole type box is greyed out.
    typeBox->setEnabled(m_manager.typeSwitchEnabled());

    auto* listLabel = new QLabel(tr("&Available Databases:"), this);
    listLabel->setBuddy(m_list);
    m_list->setObjectName("DatabaseList");
    m_list->setToolTip(tr("Click Here To Select Database"));
    m_list->setMinimumSize(340, 200);
    // The mark of an entry that needs the user is no taller than its text.
    m_list->setIconSize(QSize(16, 16));
    auto* fileLabel = new QLabel(tr("Real File Name:"), this);
    m_realFileName->setObjectName("RealFileName");
    m_realFileName->setReadOnly(true);
    m_realFileName->setFocusPolicy(Qt::NoFocus);

    auto* left = new QVBoxLayout;
    left->addWidget(typeBox);
    left->addWidget(listLabel);
    left->addWidget(m_list, 1);
    left->addWidget(fileLabel);
    left->addWidget(m_realFileName);

    auto* right = new QVBoxLayout;
    // The list's own label row, so that the buttons start level with the list.
    right->addSpacing(typeBox->sizeHint().height() + listLabel->sizeHint().height());
    for (QPushButton* button : {m_load, m_new, m_edit, m_delete})
        right->addWidget(button);
    right->addStretch();
    right->addWidget(m_cancel);
    right->addWidget(m_help);
    m_load->setDefault(true);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    connect(types, &QButtonGroup::idClicked, this,
            [this](int type) { chooseType(static_cast<DatabaseType>(type)); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // The manager is told about the new row first, so that showSelection reads the file name
        // of the new selection.
        m_manager.select(row);
        showSelection();
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        // A double-click edits only while Edit is enabled, which is the same rule the button
        // follows.
        if (m_edit->isEnabled())
            B_EditClick();
    });
    connect(m_load, &QPushButton::clicked, this, &TLoadDbDlg::B_LoadClick);
    connect(m_new, &QPushButton::clicked, this, &TLoadDbDlg::B_NewClick);
    connect(m_edit, &QPushButton::clicked, this, &TLoadDbDlg::B_EditClick);
    connect(m_delete, &QPushButton::clicked, this, &TLoadDbDlg::B_DeleteClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    const auto showHelp = [] { platform::help().showTopic(kHelpTopic); };
    connect(m_help, &QPushButton::clicked, this, showHelp);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, showHelp);

    chooseType(m_manager.initialType());
    m_list->setFocus();
}

void TLoadDbDlg::chooseType(DatabaseType type) {
    {
        // The wait cursor lasts only while the manager loads, and it is gone before the list is
        // drawn.
        const platform::WaitCursor wait;
        m_manager.chooseType(type);
    }
    (type == DatabaseType::Private ? m_private : m_public)->setChecked(true);
    showDatabases();
}

void TLoadDbDlg::showDatabases() {
    {
        // Signals are blocked while the list is rebuilt, so clear and setCurrentRow do not call
        // the manager's select. showSelection is called explicitly at the end instead.
        const QSignalBlocker block(m_list);
        m_list->clear();
        const auto& entries = m_manager.entries();
        for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
            auto* item = new QListWidgetItem(m_manager.caption(i), m_list);
            item->setToolTip(entryHint(entries[i]));
            // Entries that are not Listed get a warning icon and greyed text.
            if (entries[i].state != DatabaseEntry::State::Listed) {
                item->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
                item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
            }
        }
        m_list->setCurrentRow(m_manager.selected());
    }
    const store::DatabaseCommands commands = m_manager.commands();
    m_load->setEnabled(commands.load);
    m_new->setEnabled(commands.create);
    m_edit->setEnabled(commands.edit);
    m_delete->setEnabled(commands.remove);
    showSelection();
}

void TLoadDbDlg::showSelection() {
    m_realFileName->setText(m_manager.realFileName(m_manager.selected()));
}

void TLoadDbDlg::B_LoadClick() {
    // Load gets the current row. When nothing is chosen, the list is redrawn from the manager and
    // the dialog stays open.
    m_chosen = m_manager.Load(m_list->currentRow());
    if (m_chosen)
        accept();
    else
        showDatabases();
}

void TLoadDbDlg::B_NewClick() {
    // An empty file name makes the edit dialog act as Create New Database.
    TEditDbDlg edit({}, {}, {}, this);
    if (edit.exec() != QDialog::Accepted)
        return;
    {
        const platform::WaitCursor wait;
        m_manager.Create(edit.name(), edit.description());
    }
    showDatabases();
}

void TLoadDbDlg::B_EditClick() {
    // The list is redrawn whether or not an entry comes back, before the edit dialog opens.
    const auto entry = m_manager.EditableEntry(m_list->currentRow());
    showDatabases();
    if (!entry)
        return;
    TEditDbDlg edit(entry->name, entry->description, QString::fromStdString(entry->fileName), this);
    if (edit.exec() == QDialog::Accepted)
        m_manager.Edit(m_manager.selected(), edit.name(), edit.description());
    showDatabases();
}

void TLoadDbDlg::B_DeleteClick() {
    DialogDeletionChecks checks(this, m_securityCheck);
    m_manager.Delete(m_list->currentRow(), checks);
    showDatabases();
}

std::optional<store::ChosenDatabase> runLoadDatabaseDialog(store::DatabaseManager& manager,
                                                           std::function<bool()> securityCheck,
                                                           QWidget* parent) {
    TLoadDbDlg dialog(manager, std::move(securityCheck), parent);
    dialog.exec();
    // Only a successful Load sets chosen. Cancel or closing the dialog leaves it empty.
    return dialog.chosen();
}
