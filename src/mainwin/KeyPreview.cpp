/*
 * Decides what the main window does with each key press before the focused control sees it, and
 * carries that out. An application-wide event filter catches a press once, at the window's focus
 * widget, and builds a KeyContext from the window's current state. decideKey maps key, modifiers
 * and context to a KeyAction without touching any widget. handleKey then runs a command, switches
 * a card page, opens a menu, picks a letter tab or moves the focus. Tab movement is planned by the
 * TabOrder functions over a list of editors, rebuilt from the card's tab widget on each key.
 */
#include "KeyPreview.h"

#include "ProductParameters.h"
#include "WindowMenus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabWidget>

namespace {

// Only these four modifiers are compared; others, such as the keypad flag, are masked off so they
// do not spoil an exact match.
constexpr Qt::KeyboardModifiers kModifierKeys =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

KeyAction run(Command command) {
    return {KeyAction::Kind::Run, command};
}

KeyAction swallow() {
    return {KeyAction::Kind::Swallow};
}

// Ctrl alone: navigation and file commands; any other key gives the default action, Pass, so the
// control gets it.
KeyAction withCtrl(int key) {
    switch (key) {
    case Qt::Key_PageUp:
        return run(Command::PageUp);
    case Qt::Key_PageDown:
        return run(Command::PageDown);
    case Qt::Key_End:
        return run(Command::Last);
    case Qt::Key_Home:
        return run(Command::First);
    case Qt::Key_F:
        return run(Command::Find);
    case Qt::Key_G:
        return run(Command::SiteButton);
    case Qt::Key_N:
        return run(Command::New);
    case Qt::Key_O:
        return run(Command::Options);
    case Qt::Key_P:
        return run(Command::Print);
    default:
        return {};
    }
}

// Alt+1 to Alt+9 select card pages 0 to 8. A digit beyond the card's pages passes on: Alt+4 with
// three pages gives page 3, which is not below 3, so Pass.
KeyAction withAlt(int key, const KeyContext& context) {
    if (key >= Qt::Key_1 && key <= Qt::Key_9) {
        const int page = key - Qt::Key_1;
        if (page >= context.cardPageCount)
            return {};
        KeyAction action{KeyAction::Kind::CardPage};
        action.page = page;
        return action;
    }
    switch (key) {
    case Qt::Key_PageUp:
        return run(Command::Previous);
    case Qt::Key_PageDown:
        return run(Command::Next);
    case Qt::Key_Delete:
        return run(Command::DeleteRecord);
    case Qt::Key_C:
        return run(Command::CopyRecord);
    case Qt::Key_G:
        // Without web features the web keys are swallowed rather than passed, so the control never
        // sees Alt+G or Alt+W.
        return context.webFeatures ? run(Command::GoToWebPage) : swallow();
    case Qt::Key_P:
        return run(Command::PrintRecord);
    case Qt::Key_T:
        return run(Command::PasteRecord);
    case Qt::Key_U:
        return run(Command::UndoRecord);
    case Qt::Key_W:
        return context.webFeatures ? run(Command::CaptureWebPage) : swallow();
    case Qt::Key_Y:
        return run(Command::Synchronize);
    default:
        return {};
    }
}

// With letter tabs off every Ctrl+Alt key is swallowed, letters or not; with them on only A to Z
// choose a tab, e.g. Ctrl+Alt+D gives 'A' + 3 = 'D'.
KeyAction withCtrlAlt(int key, const KeyContext& context) {
    if (!context.letterTabsInForce)
        return swallow();
    if (key < Qt::Key_A || key > Qt::Key_Z)
        return {};
    KeyAction action{KeyAction::Kind::Letter};
    action.letter = static_cast<char>('A' + (key - Qt::Key_A));
    return action;
}

// The table follows Qt's consecutive function-key codes, so F2 opens the display menu and F8 the
// filter menu; F1 and keys above F8 pass.
KeyAction functionKey(int key) {
    static constexpr KeyMenu menus[] = {
        KeyMenu::Display,     KeyMenu::RecordList,    KeyMenu::RecordCard, KeyMenu::Header,
        KeyMenu::PrimarySort, KeyMenu::SecondarySort, KeyMenu::Filter};
    if (key < Qt::Key_F2 || key > Qt::Key_F8)
        return {};
    KeyAction action{KeyAction::Kind::Menu};
    action.menu = menus[key - Qt::Key_F2];
    return action;
}

} // namespace

KeyAction decideKey(int key, Qt::KeyboardModifiers modifiers, const KeyContext& context) {
    const Qt::KeyboardModifiers held = modifiers & kModifierKeys;
    // Tab is checked before the modifier tables and only without Ctrl. Backtab and Tab with Shift
    // both count as backwards. Forward Tab on a record row enters the card; Tab outside the field
    // editors passes on.
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !(held & Qt::ControlModifier)) {
        const bool backwards = key == Qt::Key_Backtab || (held & Qt::ShiftModifier);
        if (context.focusOnRecordRow && !backwards)
            return {KeyAction::Kind::EnterCard};
        if (!context.focusOnFieldEditor)
            return {};
        return {backwards ? KeyAction::Kind::TabBackward : KeyAction::Kind::TabForward};
    }
    if (held == Qt::ControlModifier)
        return withCtrl(key);
    if (held == Qt::AltModifier)
        return withAlt(key, context);
    if (held == (Qt::ControlModifier | Qt::AltModifier))
        return withCtrlAlt(key, context);
    // Keys without modifiers reach only the function-key table, so plain typing passes to the
    // control; any other modifier mix passes too.
    if (held == Qt::NoModifier)
        return functionKey(key);
    return {};
}

namespace TabOrder {

namespace {

bool takesTab(const Editor& editor, int page) {
    return editor.tabStop && editor.page == page;
}

// Scans from the back when going backwards, so Shift+Tab onto a page lands on that page's last tab
// stop.
int firstOnPage(const std::vector<Editor>& editors, int page, bool backwards) {
    const int count = static_cast<int>(editors.size());
    for (int k = 0; k < count; ++k) {
        const int i = backwards ? count - 1 - k : k;
        if (takesTab(editors[i], page))
            return i;
    }
    return -1;
}

} // namespace

// An out-of-range current editor or no pages gives no target. The rest of the current page is
// searched first in the step's direction; editors of other pages in between are skipped by
// takesTab.
Target next(const std::vector<Editor>& editors, int current, int pageCount, bool backwards) {
    const int count = static_cast<int>(editors.size());
    if (current < 0 || current >= count || pageCount <= 0)
        return {};
    const int page = editors[current].page;
    const int step = backwards ? -1 : 1;
    for (int i = current + step; i >= 0 && i < count; i += step)
        if (takesTab(editors[i], page))
            return {i, -1};
    // A page without such an editor is passed over, so the focus never stays on a page
    // that is not shown.
    for (int turn = 1; turn <= pageCount; ++turn) {
        // The double modulo keeps the page in range when stepping back: with 3 pages on page 0,
        // turn 1 gives ((0 - 1) % 3 + 3) % 3 = (-1 + 3) % 3 = 2. The last turn comes back to the
        // same page and wraps to its first or last stop, with no page switch.
        const int other = ((page + step * turn) % pageCount + pageCount) % pageCount;
        if (const int i = firstOnPage(editors, other, backwards); i >= 0)
            return {i, other == page ? -1 : other};
    }
    return {};
}

// Walks forward only, starting at the page shown; turn 0 needs no switch, so its page is -1. A
// pageCount of 0 runs no turn and gives no target.
Target enter(const std::vector<Editor>& editors, int page, int pageCount) {
    for (int turn = 0; turn < pageCount; ++turn) {
        const int other = (page + turn) % pageCount;
        if (const int i = firstOnPage(editors, other, false); i >= 0)
            return {i, turn == 0 ? -1 : other};
    }
    return {};
}

} // namespace TabOrder

// An empty anchor puts the menu at the window's top. With the window's left edge at 100 and a
// 300-pixel anchor, the filter menu goes to x = 100 + 50 + 200 = 350.
QPoint keyMenuPosition(KeyMenu menu, const QRect& window, const QRect& anchor) {
    constexpr int kLeft = 50;
    const int anchorTop = anchor.isEmpty() ? window.top() : anchor.top();
    switch (menu) {
    case KeyMenu::Display:
        return {window.left() + kLeft, window.top() + 100};
    case KeyMenu::RecordCard:
        return {window.left() + window.width() / 2 + kLeft, window.top() + 200};
    case KeyMenu::SecondarySort:
        return {window.left() + kLeft + anchor.width() / 3, anchorTop};
    case KeyMenu::Filter:
        return {window.left() + kLeft + anchor.width() * 2 / 3, anchorTop};
    case KeyMenu::RecordList:
    case KeyMenu::Header:
    case KeyMenu::PrimarySort:
        break;
    }
    return {window.left() + kLeft, anchorTop};
}

KeyPreview::KeyPreview(QWidget* window, CommandTarget& target, const CommandActions& commands,
                       WindowMenus& menus)
    : QObject(window), m_window(window), m_target(target), m_commands(commands), m_menus(menus) {
    // Filtering the whole application lets presses meant for any child widget be seen before they
    // arrive; the destructor removes the filter again.
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() {
    qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    // A disabled window (while a search drives it) runs no command.
    if (!m_window->isEnabled())
        return false;
    // A key travels from the focused control up to the window; it is read once, on arrival.
    // The window's own focus widget receives it first, also while the application counts no
    // window as active (as without a window manager).
    QWidget* firstReceiver = m_window->focusWidget();
    if (!firstReceiver)
        firstReceiver = m_window;
    // The same press is delivered again to each parent it propagates to; only the first delivery
    // is handled.
    if (watched != firstReceiver)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // A true result stops the event, so a consumed key never reaches the control.
    return handleKey(key->key(), key->modifiers());
}

// Read afresh for each key, since focus, pages and letter-tab state change between presses.
// Without card pages the page count stays 0, so every Alt+digit passes.
KeyContext KeyPreview::context() const {
    KeyContext context;
    context.letterTabsInForce = m_target.letterTabsInForce();
    if (const QTabWidget* pages = m_target.cardPages())
        context.cardPageCount = pages->count();
    context.webFeatures = productParameters().webFeaturesEnabled;
    context.focusOnFieldEditor = focusedEditor() >= 0;
    context.focusOnRecordRow = m_target.focusedRow() >= 0;
    return context;
}

// An editor also matches when the focus is inside it, e.g. on a child of a compound editor; null
// entries are skipped.
int KeyPreview::focusedEditor() const {
    const QWidget* focus = m_window->focusWidget();
    if (!focus)
        return -1;
    const QList<QWidget*> editors = m_target.fieldEditors();
    for (int i = 0; i < editors.size(); ++i)
        if (editors[i] && (editors[i] == focus || editors[i]->isAncestorOf(focus)))
            return i;
    return -1;
}

// Pass and Menu return false so the control still gets the key; Swallow returns true and does
// nothing.
bool KeyPreview::handleKey(int key, Qt::KeyboardModifiers modifiers) {
    const KeyAction action = decideKey(key, modifiers, context());
    switch (action.kind) {
    case KeyAction::Kind::Pass:
    case KeyAction::Kind::Swallow:
        break;
    case KeyAction::Kind::Run:
        m_commands.trigger(action.command);
        break;
    case KeyAction::Kind::CardPage:
        // CardPage only arises when the context counted more than zero pages, which it does only
        // when cardPages() gave a tab widget.
        m_target.cardPages()->setCurrentIndex(action.page);
        break;
    case KeyAction::Kind::Menu:
        openMenu(action.menu);
        break;
    case KeyAction::Kind::Letter:
        m_target.A_BtnClick(action.letter);
        break;
    case KeyAction::Kind::TabForward:
    case KeyAction::Kind::TabBackward:
        moveByTab(action.kind == KeyAction::Kind::TabBackward);
        break;
    case KeyAction::Kind::EnterCard:
        // A card whose editors take no focus (read-only) leaves Tab to the list.
        return enterCard();
    }
    return action.consumesKey();
}

// One entry per field editor, in fieldEditors order, so its indices match focusedEditor and the
// setFocus calls. An editor on no page, or a null one, keeps page -1 and no tab stop and is never
// chosen. Visibility is judged relative to its page, so editors on pages not shown still count.
std::vector<TabOrder::Editor> KeyPreview::tabOrder() const {
    QTabWidget* pages = m_target.cardPages();
    const QList<QWidget*> editors = m_target.fieldEditors();
    std::vector<TabOrder::Editor> order;
    for (QWidget* editor : editors) {
        TabOrder::Editor entry{-1, false};
        for (int page = 0; pages && editor && page < pages->count(); ++page) {
            QWidget* panel = pages->widget(page);
            if (panel->isAncestorOf(editor)) {
                entry.page = page;
                entry.tabStop = (editor->focusPolicy() & Qt::TabFocus) && editor->isEnabled() &&
                                editor->isVisibleTo(panel);
                break;
            }
        }
        order.push_back(entry);
    }
    return order;
}

void KeyPreview::moveByTab(bool backwards) {
    QTabWidget* pages = m_target.cardPages();
    const TabOrder::Target target =
        TabOrder::next(tabOrder(), focusedEditor(), pages ? pages->count() : 0, backwards);
    if (target.editor < 0)
        return;
    // The page is switched first so the editor that takes the focus is on the page shown.
    if (target.page >= 0)
        pages->setCurrentIndex(target.page);
    m_target.fieldEditors()[target.editor]->setFocus(backwards ? Qt::BacktabFocusReason
                                                               : Qt::TabFocusReason);
}

// Gives false without a card or without any tab stop; handleKey then returns that false, so the
// Tab goes on to the control.
bool KeyPreview::enterCard() {
    QTabWidget* pages = m_target.cardPages();
    if (!pages)
        return false;
    const TabOrder::Target target =
        TabOrder::enter(tabOrder(), pages->currentIndex(), pages->count());
    if (target.editor < 0)
        return false;
    if (target.page >= 0)
        pages->setCurrentIndex(target.page);
    m_target.fieldEditors()[target.editor]->setFocus(Qt::TabFocusReason);
    return true;
}

void KeyPreview::openMenu(KeyMenu menu) {
    // The window's rectangle is in screen coordinates, so keyMenuPosition gives screen positions
    // for the popups.
    const QRect window(m_window->mapToGlobal(QPoint(0, 0)), m_window->size());
    switch (menu) {
    case KeyMenu::Display:
        m_menus.popUpDisplayMenu(keyMenuPosition(menu, window, {}));
        return;
    case KeyMenu::RecordList: {
        // Without a focused row the record list menu is for row 0.
        const int row = std::max(0, m_target.focusedRow());
        m_menus.popUpRecordListMenu(row,
                                    keyMenuPosition(menu, window, m_target.menuAnchor(menu, row)));
        return;
    }
    case KeyMenu::RecordCard:
        m_menus.popUpCardMenu(keyMenuPosition(menu, window, {}));
        return;
    case KeyMenu::Header:
    case KeyMenu::PrimarySort:
    case KeyMenu::SecondarySort:
    case KeyMenu::Filter:
        m_target.popUpBarMenu(menu, keyMenuPosition(menu, window, m_target.menuAnchor(menu, -1)));
        return;
    }
}
