#include "MenuTexts.h"
#include "RecordingShell.h"
#include "ScriptedMessages.h"
#include "WebAddress.h"
#include "_WebEd.h"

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
    };
    for (const Case& c : cases)
        EXPECT_EQ(media::completeAddress(c.address, c.serviceType), c.completed)
            << c.address.toStdString() << " / " << c.serviceType.toStdString();
}

TEST(WebAddress, SaysSoWhenNoBrowserTakesIt) {
    RecordingShell shell;
    shell.refuse();
    ScriptedMessages messages;
    EXPECT_FALSE(media::openAddress("www.example.org"));
    EXPECT_EQ(shell.requests, QStringList{"web http://www.example.org"});
    ASSERT_EQ(messages.shown().size(), 1);
    const platform::Message& shown = messages.shown().first();
    EXPECT_EQ(shown.text, "Browser Not Found!\nYou have to start your Web Browser before using "
                          "this function.\nSee Help for a list of currently supported browsers.");
    EXPECT_EQ(shown.kind, platform::MessageKind::Error);
    EXPECT_EQ(shown.buttons, platform::MessageButtons::OkHelp);
    EXPECT_EQ(shown.helpTopic, 113);
}

TEST(WebEdit, ButtonAndMenuOpenTheAddressInTheBrowser) {
    RecordingShell shell;
    ScriptedMessages messages;
    TWebEdit editor;
    editor.button()->click(); // no address: nothing to open
    editor.setText(" www.example.org ");
    editor.button()->click();
    editor.setText("ftp://files.example.org");
    menuItem(*editor.popupMenu(), "Send Address To Web Browser")->trigger();
    EXPECT_EQ(shell.requests,
              (QStringList{"web http://www.example.org", "web ftp://files.example.org"}));
    EXPECT_TRUE(messages.shown().isEmpty());
}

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
    emit menu.aboutToShow();
    EXPECT_FALSE(menuItem(menu, "Get Address From Web Browser")->isEnabled());
    menuItem(menu, "&Help")->trigger();
    EXPECT_EQ(shell.helpTopics(), QList<int>{36});

    editor.setText("www.example.org");
    editor.setEnabled(false);
    EXPECT_TRUE(editor.isLocked());
    editor.button()->click();
    EXPECT_EQ(shell.requests, QStringList{"web http://www.example.org"});
}
