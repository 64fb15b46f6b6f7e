/*
 * Tests how keys in the main window become actions, first as pure functions and then through a
 * live window. decideKey maps a key, its exact modifiers and a KeyContext to a KeyAction: run a
 * command, swallow the key, switch card page, open a menu, jump to a letter, or pass it on;
 * consumesKey tells whether the focused control still sees the key. TabOrder picks the next field
 * editor across card pages, and keyMenuPosition places the function-key menus. The fixture sends
 * real keys to a CommandTestWindow, whose recorded calls and per-editor key lists show which slot
 * ran and which keys got through.
 */
#include "KeyPreview.h"

#include "CommandTestWindow.h"
#include "ScriptedMessages.h"
#include "WindowMenus.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Kind = KeyAction::Kind;
// Short modifier names for the case table.
constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Alt = Qt::AltModifier;
constexpr auto Shift = Qt::ShiftModifier;
constexpr auto None = Qt::NoModifier;

struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    Kind kind;
    // Only compared for Run cases, so other kinds leave it at its default.
    Command command = Command::New;
};

KeyContext fourPages() {
    // Four card pages, with every other flag left at its default; the cases below treat web
    // features, letter tabs and editor or row focus as off.
    KeyContext context;
    context.cardPageCount = 4;
    return context;
}

} // namespace

TEST(KeyTable, EveryListedKeyReachesItsCommandWithExactModifiers) {
    const KeyCase cases[] = {
        {"Ctrl+PgUp", Qt::Key_PageUp, Ctrl, Kind::Run, Command::PageUp},
        {"Ctrl+PgDn", Qt::Key_PageDown, Ctrl, Kind::Run, Command::PageDown},
        {"Ctrl+End", Qt::Key_End, Ctrl, Kind::Run, Command::Last},
        {"Ctrl+Home", Qt::Key_Home, Ctrl, Kind::Run, Command::First},
        {"keypad Ctrl+Home", Qt::Key_Home, Ctrl | Qt::KeypadModifier, Kind::Run, Command::First},
        {"Ctrl+F", Qt::Key_F, Ctrl, Kind::Run, Command::Find},
        {"Ctrl+G", Qt::Key_G, Ctrl, Kind::Run, Command::SiteButton},
        {"Ctrl+N", Qt::Key_N, Ctrl, Kind::Run, Command::New},
        {"Ctrl+O", Qt::Key_O, Ctrl, Kind::Run, Command::Options},
        {"Ctrl+P", Qt::Key_P, Ctrl, Kind::Run, Command::Print},
        {"Alt+PgUp", Qt::Key_PageUp, Alt, Kind::Run, Command::Previous},
        {"Alt+PgDn", Qt::Key_PageDown, Alt, Kind::Run, Command::Next},
        {"Alt+Delete", Qt::Key_Delete, Alt, Kind::Run, Command::DeleteRecord},
        {"Alt+C", Qt::Key_C, Alt, Kind::Run, Command::CopyRecord},
        {"Alt+P", Qt::Key_P, Alt, Kind::Run, Command::PrintRecord},
        {"Alt+T", Qt::Key_T, Alt, Kind::Run, Command::PasteRecord},
        {"Alt+U", Qt::Key_U, Alt, Kind::Run, Command::UndoRecord},
        {"Alt+Y", Qt::Key_Y, Alt, Kind::Run, Command::Synchronize},
        // Without the web features the web keys are taken and do nothing.
        {"Alt+G", Qt::Key_G, Alt, Kind::Swallow},
        {"Alt+W", Qt::Key_W, Alt, Kind::Swallow},
        {"Ctrl+Shift+N", Qt::Key_N, Ctrl | Shift, Kind::Pass},
        {"Alt+Shift+Y", Qt::Key_Y, Alt | Shift, Kind::Pass},
        {"Ctrl+Y", Qt::Key_Y, Ctrl, Kind::Pass},
        {"Alt+N", Qt::Key_N, Alt, Kind::Pass},
        {"Home", Qt::Key_Home, None, Kind::Pass},
        {"A", Qt::Key_A, None, Kind::Pass},
        {"Alt+1", Qt::Key_1, Alt, Kind::CardPage},
        {"Alt+4", Qt::Key_4, Alt, Kind::CardPage},
        {"Alt+5 with four pages", Qt::Key_5, Alt, Kind::Pass},
        {"Alt+9 with four pages", Qt::Key_9, Alt, Kind::Pass},
        {"Ctrl+1", Qt::Key_1, Ctrl, Kind::Pass},
        {"F1", Qt::Key_F1, None, Kind::Pass},
        {"F2", Qt::Key_F2, None, Kind::Menu},
        {"F8", Qt::Key_F8, None, Kind::Menu},
        {"F9", Qt::Key_F9, None, Kind::Pass},
        {"Shift+F2", Qt::Key_F2, Shift, Kind::Pass},
        {"Ctrl+F4", Qt::Key_F4, Ctrl, Kind::Pass},
        {"Alt+F4 closes the window as usual", Qt::Key_F4, Alt, Kind::Pass},
        // Letter tabs not in force: every Ctrl+Alt key is taken without effect.
        {"Ctrl+Alt+B", Qt::Key_B, Ctrl | Alt, Kind::Swallow},
        {"Ctrl+Alt+1", Qt::Key_1, Ctrl | Alt, Kind::Swallow},
        // Tab outside the field editors is the control's own.
        {"Tab", Qt::Key_Tab, None, Kind::Pass},
    };
    // SCOPED_TRACE names the failing case. A key is consumed for every kind except Pass and Menu,
    // so a function key that opens a menu still reaches the control.
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const KeyAction action = decideKey(c.key, c.modifiers, fourPages());
        EXPECT_EQ(action.kind, c.kind);
        if (c.kind == Kind::Run) {
            EXPECT_EQ(action.command, c.command);
        }
        EXPECT_EQ(action.consumesKey(), c.kind != Kind::Pass && c.kind != Kind::Menu);
    }
    // Alt+4 selects page index 3 because pages count from zero while the digits start at 1, which
    // is also why Alt+5 passes with four pages.
    EXPECT_EQ(decideKey(Qt::Key_4, Alt, fourPages()).page, 3);
}

TEST(KeyTable, FunctionKeysOpenTheirMenus) {
    const KeyMenu menus[] = {KeyMenu::Display, KeyMenu::RecordList,  KeyMenu::RecordCard,
                             KeyMenu::Header,  KeyMenu::PrimarySort, KeyMenu::SecondarySort,
                             KeyMenu::Filter};
    // Qt's function key codes are consecutive, so Key_F2 + i walks F2 through F8 against the menus
    // in order.
    for (int i = 0; i < 7; ++i) {
        const KeyAction action = decideKey(Qt::Key_F2 + i, None, fourPages());
        EXPECT_EQ(action.kind, Kind::Menu);
        EXPECT_EQ(action.menu, menus[i]);
    }
}

TEST(KeyTable, CtrlAltLettersGoToLettersOnlyWhileLetterTabsAreInForce) {
    KeyContext context = fourPages();
    context.letterTabsInForce = true;
    // The letter comes back in upper case; only exactly Ctrl+Alt with a letter key counts.
    const KeyAction letter = decideKey(Qt::Key_Q, Ctrl | Alt, context);
    EXPECT_EQ(letter.kind, Kind::Letter);
    EXPECT_EQ(letter.letter, 'Q');
    EXPECT_EQ(decideKey(Qt::Key_Z, Ctrl | Alt, context).letter, 'Z');
    // Not a letter: left alone.
    EXPECT_EQ(decideKey(Qt::Key_1, Ctrl | Alt, context).kind, Kind::Pass);
    EXPECT_EQ(decideKey(Qt::Key_PageUp, Ctrl | Alt, context).kind, Kind::Pass);
    // Not exactly Ctrl+Alt.
    EXPECT_EQ(decideKey(Qt::Key_Q, Ctrl | Alt | Shift, context).kind, Kind::Pass);
}

TEST(KeyTable, WebKeysRunWithTheWebFeatures) {
    KeyContext context = fourPages();
    context.webFeatures = true;
    // With web features on, Alt+G and Alt+W run their commands instead of being swallowed.
    EXPECT_EQ(decideKey(Qt::Key_G, Alt, context).command, Command::GoToWebPage);
    EXPECT_EQ(decideKey(Qt::Key_W, Alt, context).command, Command::CaptureWebPage);
    EXPECT_EQ(decideKey(Qt::Key_W, Alt, context).kind, Kind::Run);
}

TEST(KeyTable, TabMovesBetweenFieldEditorsUnlessCtrlIsHeld) {
    KeyContext context = fourPages();
    context.focusOnFieldEditor = true;
    // Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift, and both go backward; any Ctrl
    // leaves Tab to the control.
    EXPECT_EQ(decideKey(Qt::Key_Tab, None, context).kind, Kind::TabForward);
    EXPECT_EQ(decideKey(Qt::Key_Backtab, Shift, context).kind, Kind::TabBackward);
    EXPECT_EQ(decideKey(Qt::Key_Tab, Shift, context).kind, Kind::TabBackward);
    EXPECT_EQ(decideKey(Qt::Key_Tab, Ctrl, context).kind, Kind::Pass);
    EXPECT_EQ(decideKey(Qt::Key_Backtab, Ctrl | Shift, context).kind, Kind::Pass);
}

TEST(KeyTable, TabFromARecordRowEntersTheCard) {
    KeyContext context = fourPages();
    context.focusOnRecordRow = true;
    // Only a plain forward Tab enters the card from a record row.
    EXPECT_EQ(decideKey(Qt::Key_Tab, None, context).kind, Kind::EnterCard);
    EXPECT_EQ(decideKey(Qt::Key_Backtab, Shift, context).kind, Kind::Pass);
    EXPECT_EQ(decideKey(Qt::Key_Tab, Ctrl, context).kind, Kind::Pass);
}

TEST(TabOrder, EntersAtTheFirstEditorOfTheShownPageOrTheNextPageThatHasOne) {
    using TabOrder::Editor;
    // Fields 0..3 on pages 1, 0, 1, 3; field 1 takes no focus by Tab; page 2 is empty.
    const std::vector<Editor> editors{{1, true}, {0, false}, {1, true}, {3, true}};
    struct Case {
        int page;
        int editor;
        int activated;
    };
    // Page 1 holds editor 0, so there is no page switch (-1). Page 0 holds only field 1, which
    // refuses Tab, so entry moves to page 1. Page 2 is empty, so entry goes to page 3 and editor
    // 3.
    for (const Case& c : {Case{1, 0, -1}, Case{0, 0, 1}, Case{2, 3, 3}, Case{3, 3, -1}}) {
        SCOPED_TRACE(testing::Message() << "page " << c.page);
        const TabOrder::Target target = TabOrder::enter(editors, c.page, 4);
        EXPECT_EQ(target.editor, c.editor);
        EXPECT_EQ(target.page, c.activated);
    }
    // With no editor that takes Tab there is nowhere to enter.
    EXPECT_EQ(TabOrder::enter({{0, false}}, 0, 1).editor, -1);
}

TEST(TabOrder, StaysOnThePageThenMovesToTheNextPageAroundTheEnd) {
    using TabOrder::Editor;
    // Fields 0..5 on pages 0, 1, 0, 1, 3, 3; field 5 takes no focus by Tab; page 2 is empty.
    const std::vector<Editor> editors{{0, true}, {1, true}, {0, true},
                                      {1, true}, {3, true}, {3, false}};
    struct Case {
        int from;
        bool backwards;
        int editor;
        int page;
    };
    const Case cases[] = {
        {0, false, 2, -1},                  // next in field order on the same page
        {2, false, 1, 1},                   // none left on page 0: first of page 1
        {3, false, 4, 3},                   // page 2 has none: on to page 3
        {4, false, 0, 0},                   // after the last page the first
        {2, true, 0, -1},  {0, true, 4, 3}, // before the first page the last, its last editor
        {1, true, 2, 0},                    // the last editor of the previous page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << (c.backwards ? " back" : ""));
        // The result's page is -1 when the target lies on the current page, and otherwise the page
        // to activate.
        const TabOrder::Target target = TabOrder::next(editors, c.from, 4, c.backwards);
        EXPECT_EQ(target.editor, c.editor);
        EXPECT_EQ(target.page, c.page);
    }
    // The only editor that takes Tab stays focused.
    const TabOrder::Target alone = TabOrder::next({{0, true}, {1, false}}, 0, 2, false);
    EXPECT_EQ(alone.editor, 0);
    EXPECT_EQ(alone.page, -1);
}

TEST(KeyMenuPosition, MenusOpenBesideTheWindowsLeftEdgeAtTheirRows) {
    const QRect window(100, 200, 800, 600);
    const QRect sortBar(110, 260, 300, 20);
    // Display opens at (100 + 50, 200 + 100). The card menu opens at the window's middle plus 50
    // and 200 down: (100 + 400 + 50, 200 + 200) = (550, 400).
    EXPECT_EQ(keyMenuPosition(KeyMenu::Display, window, {}), QPoint(150, 300));
    EXPECT_EQ(keyMenuPosition(KeyMenu::RecordCard, window, {}), QPoint(550, 400));
    EXPECT_EQ(keyMenuPosition(KeyMenu::RecordList, window, QRect(110, 330, 200, 18)),
              QPoint(150, 330));
    // Anchored menus take the anchor's top, and the three sort-bar menus step right 100 pixels
    // each from left + 50: 150, 250, 350.
    EXPECT_EQ(keyMenuPosition(KeyMenu::PrimarySort, window, sortBar), QPoint(150, 260));
    EXPECT_EQ(keyMenuPosition(KeyMenu::SecondarySort, window, sortBar), QPoint(250, 260));
    EXPECT_EQ(keyMenuPosition(KeyMenu::Filter, window, sortBar), QPoint(350, 260));
}

class KeyPreviewTest : public ::testing::Test {
protected:
    // Shows and activates the window before any key is sent, then focuses editor 0 on its page.
    KeyPreviewTest() {
        m_window.resize(700, 500);
        m_window.show();
        m_window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window));
        focus(0);
    }
    ~KeyPreviewTest() override {
        // Closes any menu a test left open so no popup outlives the test.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    void focus(int editor) {
        // The editor's page is shown first, since a widget on a hidden page cannot take focus.
        m_window.pages()->setCurrentWidget(m_window.editor(editor)->parentWidget());
        m_window.editor(editor)->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), m_window.editor(editor));
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Sends the key to whatever has focus, as a real key press would go.
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    }
    KeyRecordingEdit* focused() {
        // Assumes focus is on one of the window's recording editors.
        return static_cast<KeyRecordingEdit*>(QApplication::focusWidget());
    }
    CommandActions& actions() { return m_window.commands().actions(); }

    ScriptedMessages m_messages;
    CommandTestWindow m_window;
};

TEST_F(KeyPreviewTest, CommandKeysRunAndNeverReachTheControl) {
    // Ctrl+Home, Alt+PgDn and Alt+Y run First, Next and Synchronize, and the editor records none
    // of them.
    press(Qt::Key_Home, Qt::ControlModifier);
    press(Qt::Key_PageDown, Qt::AltModifier);
    press(Qt::Key_Y, Qt::AltModifier);
    EXPECT_EQ(m_window.calls, QStringList({"B_FirstClick", "Next1Click", "B_RSynchroClick"}));
    EXPECT_TRUE(m_window.editor(0)->keys.isEmpty());
}

TEST_F(KeyPreviewTest, CommandKeysRunWhileAnotherWindowIsActive) {
    // Without a window manager keys may reach the window while another one is active.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_EQ(m_window.focusWidget(), m_window.editor(0));
    QTest::keyClick(m_window.editor(0), Qt::Key_Y, Qt::AltModifier);
    EXPECT_EQ(m_window.calls, QStringList{"B_RSynchroClick"});
    EXPECT_TRUE(m_window.editor(0)->keys.isEmpty());
}

TEST_F(KeyPreviewTest, ADisabledCommandsKeyIsTakenWithoutEffect) {
    // Disabled commands still consume their keys: no slot runs and the editor sees nothing.
    actions().setEnabled(Command::DeleteRecord, false);
    actions().setEnabled(Command::Last, false);
    press(Qt::Key_Delete, Qt::AltModifier);
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(m_window.calls.isEmpty());
    EXPECT_TRUE(m_window.editor(0)->keys.isEmpty());
    actions().setEnabled(Command::DeleteRecord, true);
    press(Qt::Key_Delete, Qt::AltModifier);
    EXPECT_EQ(m_window.calls, QStringList{"B_RDeleteClick"});
}

TEST_F(KeyPreviewTest, AltDigitActivatesAnExistingPageAndPassesOnOtherwise) {
    // Four pages: Alt+5 changes nothing and goes on to the focused control.
    press(Qt::Key_5, Qt::AltModifier);
    EXPECT_EQ(m_window.pages()->currentIndex(), 0);
    EXPECT_EQ(m_window.editor(0)->keys, QList<int>{Qt::Key_5});
    // Alt+4 switches to page index 3 and is consumed, so the editor's list still holds only the 5.
    press(Qt::Key_4, Qt::AltModifier);
    EXPECT_EQ(m_window.pages()->currentIndex(), 3);
    EXPECT_EQ(m_window.editor(0)->keys, QList<int>{Qt::Key_5});
    EXPECT_TRUE(m_window.calls.isEmpty());
}

TEST_F(KeyPreviewTest, FunctionKeysOpenTheirMenusAndStillReachTheControl) {
    // Expected positions follow keyMenuPosition with the window's global origin as its top-left:
    // Display at +50, +100; the secondary sort menu 100 pixels right of the first menu column at
    // the anchor's top; the card menu at half the width plus 50 and 200 down.
    const QPoint origin = m_window.mapToGlobal(QPoint(0, 0));
    press(Qt::Key_F2);
    QMenu* display = m_window.commands().menus().displayMenu();
    EXPECT_EQ(QApplication::activePopupWidget(), display);
    EXPECT_EQ(display->pos(), origin + QPoint(50, 100));
    display->close();

    m_window.anchors[KeyMenu::SecondarySort] = QRect(origin + QPoint(10, 40), QSize(300, 22));
    press(Qt::Key_F7);
    QMenu* secondary = m_window.barMenus[KeyMenu::SecondarySort];
    EXPECT_EQ(QApplication::activePopupWidget(), secondary);
    EXPECT_EQ(secondary->pos(), origin + QPoint(50 + 100, 40));
    secondary->close();

    press(Qt::Key_F4);
    EXPECT_EQ(QApplication::activePopupWidget(), m_window.commands().menus().cardMenu());
    EXPECT_EQ(QApplication::activePopupWidget()->pos(),
              origin + QPoint(m_window.width() / 2 + 50, 200));
    QApplication::activePopupWidget()->close();

    // Each function key opened its menu and also reached the focused editor.
    EXPECT_EQ(m_window.editor(0)->keys, (QList<int>{Qt::Key_F2, Qt::Key_F7, Qt::Key_F4}));
}

TEST_F(KeyPreviewTest, F3OpensTheRecordListMenuForTheFocusedRowOrTheFirst) {
    // Row 2 is used as the focused row, then no row (-1), which falls back to row 0, as the Copy
    // Record calls show.
    for (int focusedRow : {2, -1}) {
        m_window.focused = focusedRow;
        press(Qt::Key_F3);
        QMenu* menu = m_window.commands().menus().recordListMenu();
        ASSERT_EQ(QApplication::activePopupWidget(), menu);
        menu->close();
        for (QAction* action : menu->actions())
            if (action->text() == "&Copy Record")
                action->trigger();
    }
    EXPECT_EQ(m_window.calls, QStringList({"CopyRecord1Click 2", "CopyRecord1Click 0"}));
}

TEST_F(KeyPreviewTest, CtrlAltLetterGoesToTheLetterOnlyWithLetterTabsInForce) {
    // Without letter tabs Ctrl+Alt+C is swallowed. With them it jumps to C, while Ctrl+Alt+3 is no
    // letter and reaches the editor.
    press(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(m_window.calls.isEmpty());
    EXPECT_TRUE(m_window.editor(0)->keys.isEmpty());
    m_window.letterTabs = true;
    press(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    press(Qt::Key_3, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(m_window.calls, QStringList{"A_BtnClick C"});
    EXPECT_EQ(m_window.editor(0)->keys, QList<int>{Qt::Key_3});
}

TEST_F(KeyPreviewTest, TabWalksTheFieldsAcrossCardPages) {
    // Editors 0..4 lie on pages 0, 1, 0, 1, 3.
    const int forward[] = {2, 1, 3, 4, 0};
    for (int expected : forward) {
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), m_window.editor(expected));
        EXPECT_TRUE(m_window.pages()->currentWidget()->isAncestorOf(focused()));
    }
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), m_window.editor(4));
    EXPECT_EQ(m_window.pages()->currentIndex(), 3);
    // Tab moves were consumed, so neither end editor recorded a key.
    for (KeyRecordingEdit* editor : {m_window.editor(0), m_window.editor(4)})
        EXPECT_TRUE(editor->keys.isEmpty());
}

TEST_F(KeyPreviewTest, TabFromTheRecordListLandsOnTheShownPagesFirstFieldWithItsTextSelected) {
    // A focusable button outside the card takes focus, and focused = 0 marks record row 0 as
    // focused, so Tab is handled as coming from the list.
    auto* row = new QPushButton("row", m_window.centralWidget());
    row->show();
    row->setFocus();
    m_window.focused = 0;
    m_window.pages()->setCurrentIndex(1);
    m_window.editor(1)->setText("Acme Tools");
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), m_window.editor(1));
    // Entering the card lands on editor 1, the first editor on the shown page 1, and selects its
    // whole text.
    EXPECT_EQ(m_window.editor(1)->selectedText(), "Acme Tools");
    EXPECT_TRUE(m_window.editor(1)->keys.isEmpty());

    // A card whose editors take no focus (read-only) leaves Tab to the list.
    row->setFocus();
    // Disabled editors take no focus, so the card cannot be entered. Tab is left to Qt, which
    // moves focus off the button, and the shown page stays 1.
    for (int i = 0; i < 5; ++i)
        m_window.editor(i)->setEnabled(false);
    press(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), row);
    EXPECT_EQ(m_window.pages()->currentIndex(), 1);
}
