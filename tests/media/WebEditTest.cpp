/*
 * Tests how a typed internet address becomes a request to the desktop. completeAddress adds a
 * scheme from the service type, and TBrowser0 hands on only web and mail addresses and explains
 * each refusal. TWebEdit, an edit field with a button and its own menu, sends its text to the
 * browser. RecordingShell collects requests and help topics and can refuse them; ScriptedMessages
 * collects the messages shown.
 */
#include "MenuTexts.h"
#include "RecordingShell.h"
#include "ScriptedMessages.h"
#include "WebAddress.h"
#include "_WebEd.h"
#include "_browse0.h"

#include <QToolButton>
#include <gtest/gtest.h>

TEST(WebAddress, IsCompletedByItsServiceTypeUnlessItNamesItsScheme) {
    struct Case {
        QString address;
        QString serviceType;
        QString completed;
    };
    const Case cases[] = {
        {"www.example.org", "WWW", "http://www.example.org"},
        {"www.example.org", "www", "http://www.example.org"},
        {"https://www.example.org/a", "WWW", "https://www.example.org/a"},
        {"files.example.org", "Ftp", "ftp://files.example.org"},
        {"hole.example.org", "GOPHER", "gopher://hole.example.org"},
        {"comp.lang.c", "Newsgroup", "news:comp.lang.c"},
        {"news:comp.lang.c", "News", "news:comp.lang.c"},
        {"me@example.org", "Mail", "me@example.org"},
        // A mail address names its scheme without "://".
        {"mailto:me@example.org", "WWW", "mailto:me@example.org"},
        {"MailTo:me@example.org", "WWW", "MailTo:me@example.org"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(media::completeAddress(c.address, c.serviceType), c.completed)
            << c.address.toStdString() << " / " << c.serviceType.toStdString();
}

// An accepted address becomes one request prefixed web or mail: outer spaces are trimmed, an inner
// space becomes %20 and the host is lower-cased. Any other address is refused with a two-line
// error, the first line naming the address and the second giving the reason. Schemes other than
// http, https and mailto, control characters and empty hosts or mail addresses are all refused.
TEST(WebAddress, OnlyWebAndMailAddressesReachTheDesktop) {
    struct Case {
        QString typed;
        QString handed; // empty: refused with `reason`
        QString reason = {};
    };
    const QString notWeb = "Only web addresses (http:// or https://) and mail addresses "
                           "(mailto:) are handed to your Web Browser.";
    const QString invalid = "It is not a valid web address.";
    const Case cases[] = {
        {" www.example.org/a b ", "web http://www.example.org/a%20b"},
        {"HTTPS://Larkspan.Example.org/faq/", "web https://larkspan.example.org/faq/"},
        {"localhost:8080/stock", "web http://localhost:8080/stock"},
        {"mailto:orders@example.org?subject=Stock", "mail mailto:orders@example.org?subject=Stock"},
        {"file:///etc/passwd", "", notWeb},
        {"ftp://files.example.org", "", notWeb},
        {"; xdg-open file:///etc/passwd", "", notWeb},
        {"`rm -rf ~`", "", invalid},
        {"$(reboot)", "", invalid},
        {"javascript:alert(1)", "", invalid},
        {"http://", "", invalid},
        {"www.example.org\nfile:///etc/passwd", "",
         "It holds a line break or another control "
         "character."},
        {"mailto:", "", "It names no mail address."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        RecordingShell shell;
        ScriptedMessages messages;
        TBrowser0 browser;
        // OpenAddress and found() agree: both are true only when the address was handed on.
        EXPECT_EQ(browser.OpenAddress(c.typed), !c.handed.isEmpty());
        EXPECT_EQ(browser.found(), !c.handed.isEmpty());
        if (!c.handed.isEmpty()) {
            EXPECT_EQ(shell.requests, QStringList{c.handed});
            EXPECT_TRUE(messages.shown().isEmpty());
            continue;
        }
        EXPECT_TRUE(shell.requests.isEmpty());
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].kind, platform::MessageKind::Error);
        const QStringList lines = messages.shown()[0].text.split('\n');
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines[0].startsWith("The address \"")) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].endsWith("\" was not opened.")) << lines[0].toStdString();
        EXPECT_EQ(lines[1], c.reason);
    }
}

// When the shell refuses, the request is still recorded, but OpenAddress fails and shows the
// Browser Not Found error with OK and Help buttons and its help topic.
TEST(WebAddress, SaysSoWhenNoBrowserTakesIt) {
    RecordingShell shell;
    shell.refuse();
    ScriptedMessages messages;
    TBrowser0 browser;
    EXPECT_FALSE(browser.OpenAddress("www.example.org"));
    EXPECT_FALSE(browser.found());
    EXPECT_EQ(shell.requests, QStringList{"web http://www.example.org"});
    ASSERT_EQ(messages.shown().size(), 1);
    const platform::Message& shown = messages.shown().first();
    EXPECT_EQ(shown.text, "Browser Not Found!\nYou have to start your Web Browser before using "
                          "this function.\nSee Help for a list of currently supported browsers.");
    EXPECT_EQ(shown.kind, platform::MessageKind::Error);
    EXPECT_EQ(shown.buttons, platform::MessageButtons::OkHelp);
    EXPECT_EQ(shown.helpTopic, 113);
}

// The button on an empty field sends nothing. The button and the menu item both send the trimmed,
// completed text, and no message appears.
TEST(WebEdit, ButtonAndMenuOpenTheAddressInTheBrowser) {
    RecordingShell shell;
    ScriptedMessages messages;
    TWebEdit editor;
    editor.button()->click(); // no address: nothing to open
    editor.setText(" www.example.org ");
    editor.button()->click();
    editor.setText("https://files.example.org");
    menuItem(*editor.popupMenu(), "Send Address To Web Browser")->trigger();
    EXPECT_EQ(shell.requests,
              (QStringList{"web http://www.example.org", "web https://files.example.org"}));
    EXPECT_TRUE(messages.shown().isEmpty());
}

// Checks the field's tooltip, the button hint and the menu's items. Get Address From Web Browser
// is disabled with a hint, and Help asks the shell for topic 36. Disabling the field locks it, yet
// its button still sends the address.
TEST(WebEdit, HasItsHintsAndItsOwnMenu) {
    RecordingShell shell;
    TWebEdit editor;
    EXPECT_EQ(editor.toolTip(),
              "Internet Address Field - see Help on how to use it with your Web Browser");
    EXPECT_EQ(editor.buttonHint(), "Click here to Send this Address to your Web Browser");
    QMenu& menu = *editor.popupMenu();
    EXPECT_EQ(menuTexts(menu),
              (QStringList{"Send Address To Web Browser", "Get Address From Web Browser", "-",
                           "&Undo", "Cu&t", "&Copy", "&Paste", "Delete", "-", "Set Font...",
                           "Set Color...", "-", "&Help"}));
    // aboutToShow is emitted by hand so the menu updates its items without being opened.
    emit menu.aboutToShow();
    QAction* read = menuItem(menu, "Get Address From Web Browser");
    EXPECT_FALSE(read->isEnabled());
    EXPECT_EQ(read->toolTip(), browserReadingUnavailableHint());
    EXPECT_TRUE(menu.toolTipsVisible());
    menuItem(menu, "&Help")->trigger();
    EXPECT_EQ(shell.helpTopics(), QList<int>{36});

    editor.setText("www.example.org");
    editor.setEnabled(false);
    EXPECT_TRUE(editor.isLocked());
    editor.button()->click();
    EXPECT_EQ(shell.requests, QStringList{"web http://www.example.org"});
}
