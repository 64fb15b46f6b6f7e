#pragma once

#include <QKeySequence>
#include <QObject>
#include <array>

class QAbstractButton;
class QAction;
class CommandTarget;

// Every command of the main window that a menu item, a speed bar button or a key can reach.
enum class Command {
    New,
    Load,
    Print,
    Table,
    Html,
    Exit,
    Find,
    Replace,
    Options,
    First,
    PageUp,
    PageDown,
    Last,
    Previous,
    Next,
    Synchronize,
    Export,
    Import,
    Password,
    Maintenance,
    Filter,
    Sort,
    Summary,
    PrintRecord,
    DeleteRecord,
    UndoRecord,
    CopyRecord,
    PasteRecord,
    CaptureWebPage,
    GoToWebPage,
    SiteButton,
    HelpContents,
    Tips,
    Manual,
    HomePage,
    OnlineFaq,
    EmailSupport,
    About,
};
inline constexpr int kCommandCount = static_cast<int>(Command::About) + 1;

// Runs the window operation behind `command`.
void runCommand(CommandTarget& target, Command command);

// One action per command, shared by its menu item, its buttons and its key, so that a
// disabled command is disabled everywhere at once. Triggering a disabled action does nothing.
class CommandActions : public QObject {
    Q_OBJECT
public:
    CommandActions(CommandTarget& target, QObject* parent = nullptr);

    QAction* action(Command command) const { return m_actions[static_cast<int>(command)]; }
    void setEnabled(Command command, bool enabled);
    bool isEnabled(Command command) const;
    void trigger(Command command) const;
    // The button runs the command and is enabled while it is.
    void bind(QAbstractButton* button, Command command) const;
    static bool isBound(const QAbstractButton* button, Command command);

    static QString menuText(Command command);
    // The key that reaches the command, or none.
    static QKeySequence key(Command command);

private:
    std::array<QAction*, kCommandCount> m_actions{};
};
