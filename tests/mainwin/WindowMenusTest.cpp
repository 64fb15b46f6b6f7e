/*
 * Checks the main window's menu bar, the dispatch of every command and the two context menus,
 * using a CommandTestWindow. Menu contents are compared as text lists built from visible actions
 * with their shortcuts appended, so order, hiding and key bindings are checked at once. Command
 * effects are observed through the window's recorded calls, the messages captured by
 * ScriptedMessages, and the RecordingShell's desktop requests and help topics. The context-menu
 * tests call the prepare methods before reading enabled states, because those states follow the
 * window's read-only flag, copy buffer and row only after preparing.
 */
#include "WindowMenus.h"

#include "CommandTestWindow.h"
#include "Directories.h"
#include "ProductParameters.h"
#include "RecordingShell.h"
#include "ScriptedMessages.h"

#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

// Lists the visible actions in menu order. A separator becomes "-", an action without a shortcut
// gives its bare text, and any other gives text=shortcut, for example "&Find=Ctrl+F".
QStringList texts(const QMenu* menu) {
    QStringList result;
    for (const QAction* action : menu->actions())
        if (action->isVisible())
            result << (action->isSeparator() ? "-"
                       : action->shortcut().isEmpty()
                           ? action->text()
                           : action->text() + "=" + action->shortcut().toString());
    return result;
}

// Returns the first action whose text matches exactly, ampersands included. A missing item is
// recorded as a test failure and yields nullptr.
QAction* item(const QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    ADD_FAILURE() << "no item " << text.toStdString();
    return nullptr;
}

} // namespace

TEST(MainMenu, HoldsTheCommandsInOrderAndOptionsIsACommandOfItsOwn) {
    CommandTestWindow window;
    QStringList titles;
    QList<QStringList> items;
    for (QAction* title : window.menuBar()->actions()) {
        titles << title->text();
        // A title without a submenu contributes an empty list, which is how Options shows it is a
        // plain command rather than a menu.
        items << (title->menu() ? texts(title->menu()) : QStringList());
    }
    EXPECT_EQ(titles, QStringList({"&File", "&Search", "&Options", "&Move", "&Advanced", "&Help"}));
    EXPECT_EQ(items[0], QStringList({"&New Record=Ctrl+N", "&Load Database", "&Print=Ctrl+P",
                                     "&Table View", "&HTML Report", "-", "&Exit"}));
    EXPECT_EQ(items[1], QStringList({"&Find=Ctrl+F", "&Replace"}));
    EXPECT_TRUE(items[2].isEmpty());
    EXPECT_EQ(items[3],
              QStringList({"&First=Ctrl+Home", "Page&Up=Ctrl+PgUp", "Page&Down=Ctrl+PgDown",
                           "&Last=Ctrl+End", "&Previous=Alt+PgUp", "&Next=Alt+PgDown"}));
    EXPECT_EQ(items[4], QStringList({"&Export", "&Import", "&Password", "&Maintenance", "&Filter",
                                     "&Sort", "S&ummary"}));
    EXPECT_EQ(items[5], QStringList({"&Help Contents", "&Tips", "&Manual", "-", "Home &Page",
                                     "&Online FAQ", "&Email Support", "-", "&About"}));
}

TEST(Commands, EachReachesItsOperationOrSaysItIsNotAvailableYet) {
    ScriptedMessages messages;
    RecordingShell shell;
    CommandTestWindow window;
    const CommandActions& actions = window.commands().actions();
    // The test window carries these; the rest are not there yet.
    const QMap<Command, QString> carried{
        {Command::New, "B_NewClick"},
        {Command::Exit, "B_ExitClick"},
        {Command::First, "B_FirstClick"},
        {Command::PageUp, "B_PgUpClick"},
        {Command::PageDown, "B_PgDnClick"},
        {Command::Last, "B_LastClick"},
        {Command::Previous, "Previous1Click"},
        {Command::Next, "Next1Click"},
        {Command::Synchronize, "B_RSynchroClick"},
        {Command::DeleteRecord, "B_RDeleteClick"},
        {Command::CopyRecord, "B_RCopyClick"},
    };
    // These commands do their work through the shell rather than the window, so they must show no
    // message. Their requests are checked after the loop.
    const QList<Command> ownWork{Command::HelpContents, Command::Manual,   Command::EmailSupport,
                                 Command::SiteButton,   Command::HomePage, Command::OnlineFaq};
    // Capturing needs the browser's page, which it does not give: the command stays disabled.
    const QList<Command> disabled{Command::CaptureWebPage};
    // The program directory and the product's page addresses are set to known values so the manual
    // path and web requests can be compared. Both are put back after the loop.
    const QString programDirectory = directories().programDirectory;
    directories().programDirectory = "/opt/larkspan";
    const ProductParameters product = productParameters();
    ProductParameters withPages = product;
    withPages.webPageAddress = "larkspan.example.org";
    withPages.questionsPageAddress = "https://larkspan.example.org/faq/";
    installProductParameters(withPages);
    // Walks every value from 0 to kCommandCount - 1, so each command in the enum is triggered
    // once. The calls are cleared and the message count noted first, so each pass sees only its
    // own effects.
    for (int i = 0; i < kCommandCount; ++i) {
        const auto command = static_cast<Command>(i);
        SCOPED_TRACE(i);
        window.calls.clear();
        const qsizetype shown = messages.shown().size();
        actions.trigger(command);
        if (carried.contains(command)) {
            EXPECT_EQ(window.calls, QStringList{carried[command]});
            EXPECT_EQ(messages.shown().size(), shown);
        } else if (ownWork.contains(command) || disabled.contains(command)) {
            EXPECT_EQ(messages.shown().size(), shown);
        } else if (command == Command::GoToWebPage) {
            // The test window's fields hold no web address.
            EXPECT_EQ(messages.shown().last().text, "This record has no web address.");
        } else {
            // Every other command must add exactly one information message and nothing more.
            ASSERT_EQ(messages.shown().size(), shown + 1);
            EXPECT_EQ(messages.shown().last().text, "Not available yet.");
            EXPECT_EQ(messages.shown().last().kind, platform::MessageKind::Information);
        }
    }
    directories().programDirectory = programDirectory;
    installProductParameters(product);
    EXPECT_EQ(shell.helpTopics(), QList<int>{1});
    EXPECT_EQ(
        shell.requests,
        QStringList({"web http://larkspan.example.org", "document /opt/larkspan/manual.rtf",
                     "web http://larkspan.example.org", "web https://larkspan.example.org/faq/",
                     "mail mailto:support@larkspan.example.org"}));
}

TEST(Commands, ManualAndMailSayWhenTheDesktopCannotOpenThem) {
    ScriptedMessages messages;
    RecordingShell shell;
    // refuse() makes the shell fail every request without a reason, so both commands fall back to
    // their fixed error text.
    shell.refuse();
    CommandTestWindow window;
    window.commands().actions().trigger(Command::Manual);
    window.commands().actions().trigger(Command::EmailSupport);
    ASSERT_EQ(messages.shown().size(), 2);
    // Lines in these messages are separated by a carriage return alone.
    EXPECT_EQ(messages.shown()[0].text, "Could not load Manual.rtf file!\rTry to load "
                                        "Manual.rtf file into your word processor.");
    EXPECT_EQ(messages.shown()[1].text,
              "Could not locate your email client software!\rMake sure you have selected "
              "Email software in Internet Properties (Programs page).");
    for (const platform::Message& message : messages.shown()) {
        EXPECT_EQ(message.kind, platform::MessageKind::Error);
        EXPECT_EQ(message.buttons, platform::MessageButtons::Ok);
    }
}

TEST(Commands, ManualAndMailGiveTheDesktopsReasonForRefusing) {
    ScriptedMessages messages;
    RecordingShell shell;
    // When the shell gives a reason, it follows the fixed text after an empty line, that is, after
    // two carriage returns.
    shell.refuse("xdg-open: no method available");
    CommandTestWindow window;
    window.commands().actions().trigger(Command::Manual);
    window.commands().actions().trigger(Command::EmailSupport);
    EXPECT_EQ(messages.texts(),
              (QStringList{"Could not load Manual.rtf file!\rTry to load Manual.rtf file into your "
                           "word processor.\r\rxdg-open: no method available",
                           "Could not locate your email client software!\rMake sure you have "
                           "selected Email software in Internet Properties (Programs page).\r\r"
                           "xdg-open: no method available"}));
}

TEST(RecordListMenu, FollowsReadOnlyModeTheCopyBufferAndTheRow) {
    RecordingShell shell;
    CommandTestWindow window;
    WindowMenus& menus = window.commands().menus();
    const QMenu* menu = menus.recordListMenu();
    EXPECT_EQ(texts(menu),
              QStringList({"&Quick View", "&View Copy Buffer", "&Copy Record", "&Paste Record",
                           "&Delete Record", "P&rint Record", "&Font...", "C&olor...", "&Help"}));
    struct Case {
        bool readOnly;
        bool buffer;
        int row;
        bool copy, paste, quickView, viewBuffer;
    };
    // Copy and Delete are enabled unless the window is read-only, even past the last record. Paste
    // needs a writable window and a buffer. Quick View needs a row that exists. View Copy Buffer
    // matches Paste in every case.
    const Case cases[] = {
        {false, false, 0, true, false, true, false},
        {false, true, 1, true, true, true, true},
        {true, true, 2, false, false, true, false},
        {false, true, 5, true, true, false, true}, // a row past the records
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        window.readOnly = c.readOnly;
        window.copyBuffer = c.buffer;
        menus.prepareRecordListMenu(c.row);
        EXPECT_EQ(item(menu, "&Copy Record")->isEnabled(), c.copy);
        EXPECT_EQ(item(menu, "&Delete Record")->isEnabled(), c.copy);
        EXPECT_EQ(item(menu, "&Paste Record")->isEnabled(), c.paste);
        QMenu* quickView = item(menu, "&Quick View")->menu();
        EXPECT_EQ(quickView->isEnabled(), c.quickView);
        EXPECT_EQ(item(menu, "&View Copy Buffer")->menu()->isEnabled(), c.viewBuffer);
        if (c.quickView) {
            // One entry per field, cut to 50 characters.
            EXPECT_EQ(texts(quickView),
                      QStringList({QString("Row %1").arg(c.row), QString(50, 'x')}));
        }
    }
    window.readOnly = false;
    // The row given to prepareRecordListMenu is the one Delete acts on: it reaches the window as
    // Deleterecord1Click with row 2, and Help asks for topic 105.
    menus.prepareRecordListMenu(2);
    item(menu, "&Delete Record")->trigger();
    item(menu, "&Help")->trigger();
    EXPECT_EQ(window.calls, QStringList{"Deleterecord1Click 2"});
    EXPECT_EQ(shell.helpTopics(), QList<int>{105});
}

TEST(RecordCardMenu, SharesTheRecordCommandsAndTheirEnabledStates) {
    ScriptedMessages messages;
    CommandTestWindow window;
    WindowMenus& menus = window.commands().menus();
    const QMenu* menu = menus.cardMenu();
    EXPECT_EQ(texts(menu),
              QStringList({"R&eplace Record With Template", "&Save Record To Template",
                           "&View Copy Buffer", "&Paste Record=Alt+T", "&Copy Record=Alt+C",
                           "&Undo Changes=Alt+U", "&Delete Record=Alt+Del", "P&rint Record=Alt+P",
                           "S&ynchronize=Alt+Y", "&Help"}));
    // Paste's enabled state is read from the shared command actions when the card menu is
    // prepared, and the View Copy Buffer submenu follows it.
    window.commands().actions().setEnabled(Command::PasteRecord, false);
    menus.prepareCardMenu();
    EXPECT_FALSE(item(menu, "&Paste Record")->isEnabled());
    EXPECT_FALSE(item(menu, "&View Copy Buffer")->menu()->isEnabled());
    window.commands().actions().setEnabled(Command::PasteRecord, true);
    menus.prepareCardMenu();
    EXPECT_EQ(texts(item(menu, "&View Copy Buffer")->menu()), QStringList{"Buffered"});
    // Synchronize reaches the window, while Replace Record With Template only shows the
    // not-available message.
    item(menu, "S&ynchronize")->trigger();
    item(menu, "R&eplace Record With Template")->trigger();
    EXPECT_EQ(window.calls, QStringList{"B_RSynchroClick"});
    EXPECT_EQ(messages.texts(), QStringList{"Not available yet."});
}
