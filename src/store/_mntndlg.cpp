/*
 * Builds the maintenance dialog's two groups of command buttons from the two tables below and
 * routes every click through run(). Lists and log go to the main window's actions; the other
 * commands go to the DatabaseMaintenance member, with Close disabled and a wait cursor up while
 * they run. The dialog is also that member's checks object, so the confirmation and password
 * prompts it asks for during an operation come back to typedYes and passedSecurityCheck. Each of
 * those lowers the wait cursor while its prompt is open. m_buttons and m_marks are indexed by a
 * command's enum value.
 */
#include "_mntndlg.h"

#include "DeleteConfirmDialog.h"
#include "platform/Shell.h"
#include "platform/WaitCursor.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

constexpr int kHelpTopic = 28;

// One row of a group: the command its button runs, the button's caption with its mnemonic, and its
// tooltip.
struct CommandButton {
    TMntnDlg::Command command;
    const char* caption;
    const char* hint;
    bool advised; // marked when the reminder opened the dialog
};

// Together with kFileCommands this names each of the ten commands exactly once, so every slot of
// m_buttons and m_marks gets filled; the order here is the order of the rows on screen.
const CommandButton kDatabaseCommands[] = {
    {TMntnDlg::Command::Reindex, "&Reindex Database", "Rebuild All Indexes", true},
    {TMntnDlg::Command::DeleteIndexes, "Delete &Indexes",
     "Delete Indexes - Decreases Size Of Index File", false},
    {TMntnDlg::Command::Pack, "&Pack Database", "Remove Deleted Records", true},
    {TMntnDlg::Command::DeleteAll, "Delete &All Records", "Very Dangerous - Use With Caution",
     false},
    {TMntnDlg::Command::DeleteSelected, "&Delete Selected Records",
     "Delete All Displayed Records (Selected By A Filter)", false},
};

const CommandButton kFileCommands[] = {
    {TMntnDlg::Command::Repair, "Repair Data &File", "Try To Recreate A Corrupt Data File", false},
    {TMntnDlg::Command::Backup, "&Backup", "Backup Current Data File", true},
    {TMntnDlg::Command::Restore, "Re&store", "Restore Current Data File from The Backup File",
     false},
    {TMntnDlg::Command::EditLists, "&Edit Lists", "Modify/Create/Delete List Items", false},
    {TMntnDlg::Command::DisplayLog, "Display &Log", "Display Maintenance Log", false},
};

// While a confirmation waits for the user, the pointer is the ordinary one.
class NormalCursor {
public:
    // Removes the override cursor only when one is set, and m_busy remembers that so the
    // destructor puts a wait cursor back; with no override cursor neither does anything.
    NormalCursor() : m_busy(QApplication::overrideCursor() != nullptr) {
        if (m_busy)
            QApplication::restoreOverrideCursor();
    }
    ~NormalCursor() {
        if (m_busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Copying is forbidden so that one removal cannot lead to the wait cursor being set back
    // twice.
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;

private:
    bool m_busy;
};

} // namespace

// m_maintenance receives the dialog itself as its checks, which is how its questions reach
// typedYes and passedSecurityCheck.
TMntnDlg::TMntnDlg(store::RecordStore& store, store::MaintenanceHooks hooks,
                   MaintenanceDialogActions actions, bool reminderMarks, QWidget* parent)
    : QDialog(parent), m_maintenance(store, *this, std::move(hooks)),
      m_actions(std::move(actions)) {
    setObjectName("MntnDlg");
    setWindowTitle(tr("Database Maintenance"));
    // One null slot per command, up to DisplayLog as the last enumerator (ten in all), so that
    // indexing by a command's value in the group builder stays in range.
    for (int i = 0; i <= static_cast<int>(Command::DisplayLog); ++i) {
        m_buttons << nullptr;
        m_marks << nullptr;
    }

    // Builds a titled box with one grid row per table entry: the ">>" mark in column 0, the button
    // in column 1. Both are stored at the command's index. A mark shows only when the dialog came
    // from the reminder and the entry is advised.
    const auto group = [&](const QString& title, const auto& commands) {
        auto* box = new QGroupBox(title, this);
        auto* grid = new QGridLayout(box);
        int row = 0;
        for (const CommandButton& entry : commands) {
            auto* mark = new QLabel(">>", box);
            mark->setVisible(reminderMarks && entry.advised);
            mark->setStyleSheet("font-weight: bold; color: #b00000;");
            auto* button = new QPushButton(tr(entry.caption), box);
            button->setToolTip(tr(entry.hint));
            // Keeps Enter from running a command just because its button has focus; Enter goes to
            // Close, made the default at the end.
            button->setAutoDefault(false);
            button->setMinimumWidth(210);
            const Command command = entry.command;
            connect(button, &QPushButton::clicked, this, [this, command] { run(command); });
            grid->addWidget(mark, row, 0);
            grid->addWidget(button, row, 1);
            m_buttons[static_cast<int>(command)] = button;
            m_marks[static_cast<int>(command)] = mark;
            ++row;
        }
        // Column 0 keeps the width of ">>" even when every mark is hidden, so the buttons sit in
        // the same place whether or not marks show.
        grid->setColumnMinimumWidth(0, fontMetrics().horizontalAdvance(">>") + 4);
        return box;
    };

    auto* columns = new QHBoxLayout;
    columns->addWidget(group(tr("Database"), kDatabaseCommands));
    columns->addWidget(group(tr("Data File and Lists"), kFileCommands));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Help, this);
    m_close = buttons->addButton(tr("&Close"), QDialogButtonBox::RejectRole);
    // Close has the reject role for its placement, yet its click accepts the dialog; Escape still
    // rejects it through QDialog.
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    const auto showHelp = [] { platform::help().showTopic(kHelpTopic); };
    // The Help button and the help key sequence open the same topic.
    connect(buttons, &QDialogButtonBox::helpRequested, this, showHelp);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, showHelp);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
    m_close->setDefault(true);
}

// isHidden reports what the constructor set even before the dialog is shown, when isVisible would
// still be false.
bool TMntnDlg::markShown(Command command) const {
    return !m_marks.at(static_cast<int>(command))->isHidden();
}

bool TMntnDlg::typedYes(const QString& firstLine) {
    const NormalCursor normal;
    return TDeleteDlg1::Confirm(this, tr("Confirm"), firstLine,
                                tr("WARNING! This operation cannot be Undone!"));
}

// With no security check supplied, the check passes.
bool TMntnDlg::passedSecurityCheck() {
    const NormalCursor normal;
    return !m_actions.securityCheck || m_actions.securityCheck();
}

void TMntnDlg::run(Command command) {
    // Lists and log run through the window's actions without disabling Close or showing the wait
    // cursor. A missing action does nothing.
    if (command == Command::EditLists || command == Command::DisplayLog) {
        const auto& action =
            command == Command::EditLists ? m_actions.editLists : m_actions.showLog;
        if (action)
            action();
        return;
    }
    m_close->setEnabled(false);
    {
        const platform::WaitCursor wait;
        switch (command) {
        case Command::Reindex:
            m_maintenance.Reindex();
            break;
        case Command::DeleteIndexes:
            m_maintenance.DeleteIndexes();
            break;
        case Command::Pack:
            m_maintenance.Pack();
            break;
        case Command::DeleteAll:
            m_maintenance.DeleteAllRecords();
            break;
        case Command::DeleteSelected:
            m_maintenance.DeleteSelectedRecords();
            break;
        case Command::Repair:
            m_maintenance.Repair();
            break;
        case Command::Backup:
            m_maintenance.Backup();
            break;
        case Command::Restore:
            m_maintenance.Restore();
            break;
        // Reached only by EditLists and DisplayLog, which have already returned above.
        default:
            break;
        }
    }
    m_close->setEnabled(true);
}
