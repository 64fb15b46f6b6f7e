/*
 * Keeps one table row per command, holding its menu text, its key and the window method that runs
 * it. The table is indexed by the enum value. runCommand calls that method on a CommandTarget
 * through a member pointer. CommandActions builds one QAction per row and routes each action's
 * trigger to runCommand. Buttons bound to a command click that shared action and copy its enabled
 * state, so menus, buttons and keys enable and disable together.
 */
#include "Commands.h"

#include "CommandTarget.h"
#include "ProductParameters.h"
#include "_browse0.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>

namespace {

// One command's row: its enum value, the menu text that is also the translation source, the key in
// portable text, and the target method.
struct CommandEntry {
    Command command;
    const char* menuText; // "-" for a command no menu item carries
    // An empty key text gives an empty QKeySequence, so the action carries no shortcut.
    const char* keyText;
    // A pointer to a virtual member, so calling it through a target reaches the window's override
    // when there is one.
    void (CommandTarget::*run)();
};

// In the order of the enumeration.
constexpr CommandEntry kCommands[] = {
    {Command::New, "&New Record", "Ctrl+N", &CommandTarget::B_NewClick},
    {Command::Load, "&Load Database", "", &CommandTarget::B_LoadClick},
    {Command::Print, "&Print", "Ctrl+P", &CommandTarget::B_PrintClick},
    {Command::Table, "&Table View", "", &CommandTarget::B_TableClick},
    {Command::Html, "&HTML Report", "", &CommandTarget::B_HTMLClick},
    {Command::Exit, "&Exit", "", &CommandTarget::B_ExitClick},
    {Command::Find, "&Find", "Ctrl+F", &CommandTarget::B_SearchClick},
    {Command::Replace, "&Replace", "", &CommandTarget::Replace1Click},
    {Command::Options, "&Options", "", &CommandTarget::B_OptionsClick},
    {Command::First, "&First", "Ctrl+Home", &CommandTarget::B_FirstClick},
    {Command::PageUp, "Page&Up", "Ctrl+PgUp", &CommandTarget::B_PgUpClick},
    {Command::PageDown, "Page&Down", "Ctrl+PgDown", &CommandTarget::B_PgDnClick},
    {Command::Last, "&Last", "Ctrl+End", &CommandTarget::B_LastClick},
    {Command::Previous, "&Previous", "Alt+PgUp", &CommandTarget::Previous1Click},
    {Command::Next, "&Next", "Alt+PgDown", &CommandTarget::Next1Click},
    {Command::Synchronize, "S&ynchronize", "Alt+Y", &CommandTarget::B_RSynchroClick},
    {Command::Export, "&Export", "", &CommandTarget::B_ExportClick},
    {Command::Import, "&Import", "", &CommandTarget::B_ImportClick},
    {Command::Password, "&Password", "", &CommandTarget::B_PasswordClick},
    {Command::Maintenance, "&Maintenance", "", &CommandTarget::B_MaintenanceClick},
    {Command::Filter, "&Filter", "", &CommandTarget::B_FilterClick},
    {Command::Sort, "&Sort", "", &CommandTarget::SortButton1Click},
    {Command::Summary, "S&ummary", "", &CommandTarget::B_SummaryClick},
    {Command::PrintRecord, "P&rint Record", "Alt+P", &CommandTarget::B_RPrintClick},
    {Command::DeleteRecord, "&Delete Record", "Alt+Del", &CommandTarget::B_RDeleteClick},
    {Command::UndoRecord, "&Undo Changes", "Alt+U", &CommandTarget::B_RUndoClick},
    {Command::CopyRecord, "&Copy Record", "Alt+C", &CommandTarget::B_RCopyClick},
    {Command::PasteRecord, "&Paste Record", "Alt+T", &CommandTarget::B_RPasteClick},
    {Command::CaptureWebPage, "Capture &Web Page", "Alt+W", &CommandTarget::B_RCaptureClick},
    {Command::GoToWebPage, "&Go To Web Page", "Alt+G", &CommandTarget::B_RGoClick},
    {Command::SiteButton, "-", "Ctrl+G", &CommandTarget::SponsorBtnClick},
    {Command::HelpContents, "&Help Contents", "", &CommandTarget::Help2Click},
    {Command::Tips, "&Tips", "", &CommandTarget::DisplayHints1Click},
    {Command::Manual, "&Manual", "", &CommandTarget::Manual1Click},
    {Command::HomePage, "Home &Page", "", &CommandTarget::HomePage1Click},
    {Command::OnlineFaq, "&Online FAQ", "", &CommandTarget::Online1Click},
    {Command::EmailSupport, "&Email Support", "", &CommandTarget::EmailSupport1Click},
    {Command::About, "&About", "", &CommandTarget::B_AboutClick},
};
// This checks only the count of rows. Whether each row sits at its enum's index is checked by the
// assertion in the CommandActions constructor, in debug builds only.
static_assert(std::size(kCommands) == kCommandCount);

const CommandEntry& entry(Command command) {
    // The row is found by position. For example, Command::Exit has the value 5 and so picks
    // kCommands[5], the Exit row.
    return kCommands[static_cast<int>(command)];
}

} // namespace

// The call goes through the member pointer, so an overriding window method runs in place of the
// CommandTarget default.
void runCommand(CommandTarget& target, Command command) {
    (target.*entry(command).run)();
}

QString CommandActions::menuText(Command command) {
    // The English table text is the source passed to tr, so translations must use exactly these
    // strings, ampersands included.
    return QObject::tr(entry(command).menuText);
}

QKeySequence CommandActions::key(Command command) {
    // fromLatin1 suits the ASCII key texts, and QKeySequence parses portable names such as
    // "Ctrl+PgDown".
    return QKeySequence(QString::fromLatin1(entry(command).keyText));
}

CommandActions::CommandActions(CommandTarget& target, QObject* parent) : QObject(parent) {
    for (const CommandEntry& e : kCommands) {
        // Catches a table row placed out of enum order before any command runs the wrong method.
        Q_ASSERT(&e == &entry(e.command));
        auto* action = new QAction(menuText(e.command), this);
        // Menus show the key; the window reads every key itself, so the shortcut only works
        // while the menu has the focus.
        action->setShortcut(key(e.command));
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this,
                [&target, command = e.command] { runCommand(target, command); });
        m_actions[static_cast<int>(e.command)] = action;
    }
    // Without web features both web commands vanish. Capture stays disabled even when shown, and
    // its tool tip tells why.
    const bool web = productParameters().webFeaturesEnabled;
    for (Command command : {Command::CaptureWebPage, Command::GoToWebPage})
        action(command)->setVisible(web);
    QAction* capture = action(Command::CaptureWebPage);
    capture->setEnabled(false);
    capture->setToolTip(browserReadingUnavailableHint());
}

void CommandActions::setEnabled(Command command, bool enabled) {
    action(command)->setEnabled(enabled);
}

bool CommandActions::isEnabled(Command command) const {
    return action(command)->isEnabled();
}

void CommandActions::trigger(Command command) const {
    action(command)->trigger();
}

namespace {
constexpr char kCommandProperty[] = "command";
}

void CommandActions::bind(QAbstractButton* button, Command command) const {
    QAction* commandAction = action(command);
    // The command's enum value is stored on the button so that isBound can later tell which
    // command the button carries.
    button->setProperty(kCommandProperty, static_cast<int>(command));
    button->setEnabled(commandAction->isEnabled());
    // QAction::changed fires for any change to the action, and the button re-reads only the
    // enabled state. The button is the context, so the connection ends when the button is
    // destroyed.
    connect(commandAction, &QAction::changed, button,
            [button, commandAction] { button->setEnabled(commandAction->isEnabled()); });
    // The click goes through the action's trigger, so a click on a disabled command does nothing.
    connect(button, &QAbstractButton::clicked, commandAction, &QAction::trigger);
}

bool CommandActions::isBound(const QAbstractButton* button, Command command) {
    const QVariant bound = button->property(kCommandProperty);
    // The validity test matters: an unbound button's invalid property converts to 0, which equals
    // Command::New and would falsely match it.
    return bound.isValid() && bound.toInt() == static_cast<int>(command);
}
