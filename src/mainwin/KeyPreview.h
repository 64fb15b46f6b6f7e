#pragma once

#include "CommandTarget.h"
#include "Commands.h"

#include <QObject>
#include <QPoint>
#include <vector>

class WindowMenus;

// What the window does with a key before the focused control sees it.
struct KeyAction {
    enum class Kind {
        Pass,     // the focused control gets the key
        Swallow,  // the key is taken without effect
        Run,      // the command runs, when it is enabled
        CardPage, // the card page `page` (0-based) becomes active
        Menu,     // the menu opens and the focused control still gets the key
        Letter,   // the letter tab `letter` is chosen
        TabForward,
        TabBackward,
        EnterCard, // from the record list into the card's first field
    };
    Kind kind = Kind::Pass;
    Command command = Command::New;
    int page = 0;
    KeyMenu menu = KeyMenu::Display;
    char letter = 0;

    bool consumesKey() const { return kind != Kind::Pass && kind != Kind::Menu; }
};

struct KeyContext {
    bool letterTabsInForce = false;
    int cardPageCount = 0;
    bool webFeatures = false;
    bool focusOnFieldEditor = false;
    bool focusOnRecordRow = false;
};

// The window's keyboard table. Ctrl means Ctrl alone and Alt means Alt alone; the function
// keys count only without any modifier.
KeyAction decideKey(int key, Qt::KeyboardModifiers modifiers, const KeyContext& context);

// Moving between field editors with Tab: within the card page first, then on to the next
// page (or back to the previous one), around the end.
namespace TabOrder {

struct Editor {
    int page = 0;        // index of its card page in the pages' current order
    bool tabStop = true; // it takes the focus by Tab
};
struct Target {
    int editor = -1; // -1: no editor takes the focus
    int page = -1;   // the card page to activate, -1 when it stays the same
};
Target next(const std::vector<Editor>& editors, int current, int pageCount, bool backwards);
// Coming from outside the editors: the first editor of `page` that takes Tab, else the first
// of the pages after it.
Target enter(const std::vector<Editor>& editors, int page, int pageCount);

} // namespace TabOrder

// Where a key opens a menu: 50 pixels right of the window's left edge (the card menu: of its
// middle; the secondary sort and filter menus one and two thirds of the sort bar further
// right), 100 (display) or 200 (card) pixels below the window's top, the others at the top
// of their row, header or sort bar.
QPoint keyMenuPosition(KeyMenu menu, const QRect& window, const QRect& anchor);

// Sees every key pressed in the window before its focused control.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    KeyPreview(QWidget* window, CommandTarget& target, const CommandActions& commands,
               WindowMenus& menus);
    ~KeyPreview() override;

    // Runs the key as the window does; true when the key is consumed.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyContext context() const;
    int focusedEditor() const;
    std::vector<TabOrder::Editor> tabOrder() const;
    void moveByTab(bool backwards);
    // True when an editor took the focus.
    bool enterCard();
    void openMenu(KeyMenu menu);

    QWidget* m_window;
    CommandTarget& m_target;
    const CommandActions& m_commands;
    WindowMenus& m_menus;
};
