/*
 * Tests the mailtoLink helper and the e-mail address field. The field's button and its "Send
 * E-mail" menu item both pass a mailto link to RecordingShell, which records each one as "mail "
 * followed by the link. Other tests cover the error shown when the shell refuses, the hints, the
 * menu contents and its font, colour and help items, and disabling the field, which leaves it
 * enabled but locked and read-only.
 */
#include "MenuTexts.h"
#include "RecordingShell.h"
#include "ScriptedMessages.h"
#include "_EMed.h"

#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

// Surrounding spaces are trimmed. The prefix is added only when the text does not already start
// with mailto in any letter case. An address that has mailto elsewhere in it is left alone, and
// blank input gives an empty link.
TEST(MailtoLink, PrefixesABareAddressOnly) {
    const std::pair<QString, QString> cases[] = {
        {"me@example.org", "mailto:me@example.org"},
        {"  me@example.org ", "mailto:me@example.org"},
        {"mailto:me@example.org", "mailto:me@example.org"},
        {"MAILTO:me@example.org", "MAILTO:me@example.org"},
        {"Me <mailto:me@example.org>", "Me <mailto:me@example.org>"},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& [text, link] : cases)
        EXPECT_EQ(mailtoLink(text), link) << text.toStdString();
}

TEST(EMailEdit, ButtonAndMenuHandTheAddressToTheMailProgram) {
    RecordingShell shell;
    ScriptedMessages messages;
    TEMailEdit editor;
    // An empty field makes no request, so only the two later sends show up in shell.requests.
    editor.button()->click(); // no address: nothing to send
    editor.setText("me@example.org");
    editor.button()->click();
    editor.setText("mailto:you@example.org");
    // The text already carries its prefix, so the menu item passes it on without adding a second
    // one.
    menuItem(*editor.popupMenu(), "Send E-mail")->trigger();
    EXPECT_EQ(shell.requests,
              (QStringList{"mail mailto:me@example.org", "mail mailto:you@example.org"}));
    EXPECT_TRUE(messages.shown().isEmpty());
}

// After refuse() the shell takes no address. Exactly one Error message appears, and the field's
// text stays as typed.
TEST(EMailEdit, SaysSoWhenNoMailProgramTakesTheAddress) {
    RecordingShell shell;
    shell.refuse();
    ScriptedMessages messages;
    TEMailEdit editor;
    editor.setText("me@example.org");
    editor.button()->click();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().kind, platform::MessageKind::Error);
    EXPECT_EQ(messages.shown().first().text,
              "Could not locate your email client software!\nMake sure you have selected Email "
              "software in Internet Properties (Programs page).");
    EXPECT_EQ(editor.text(), "me@example.org");
}

// In menuTexts a "-" stands for a separator. The help item is checked through the topic number
// that the shell records.
TEST(EMailEdit, HasItsHintsAndItsOwnMenu) {
    RecordingShell shell;
    TEMailEdit editor;
    EXPECT_EQ(editor.toolTip(), "E-Mail Address Field");
    EXPECT_EQ(editor.buttonHint(), "Click Here To Send E-mail");
    EXPECT_FALSE(editor.autoSelect());
    QMenu& menu = *editor.popupMenu();
    EXPECT_EQ(menuTexts(menu),
              (QStringList{"Send E-mail", "-", "&Undo", "Cu&t", "&Copy", "&Paste", "Delete", "-",
                           "Set Font...", "Set Color...", "-", "&Help"}));

    QSignalSpy font(&editor, &AddressEdit::fontRequested);
    QSignalSpy color(&editor, &AddressEdit::colorRequested);
    menuItem(menu, "Set Font...")->trigger();
    menuItem(menu, "Set Color...")->trigger();
    menuItem(menu, "&Help")->trigger();
    EXPECT_EQ(font.count(), 1);
    EXPECT_EQ(color.count(), 1);
    EXPECT_EQ(shell.helpTopics(), QList<int>{36});
}

// setEnabled(false) does not disable the editor. It stays enabled and becomes locked and
// read-only, so sending still works. aboutToShow is emitted by hand because item states are
// refreshed when the menu is about to show.
TEST(EMailEdit, AReadOnlyCardLocksItButStillSendsAndCopies) {
    RecordingShell shell;
    TEMailEdit editor;
    editor.setText("me@example.org");
    editor.setEnabled(false);
    EXPECT_TRUE(editor.isEnabled());
    EXPECT_TRUE(editor.isLocked());
    EXPECT_TRUE(editor.isReadOnly());
    editor.button()->click();
    EXPECT_EQ(shell.requests, QStringList{"mail mailto:me@example.org"});

    editor.selectAll();
    QMenu& menu = *editor.popupMenu();
    emit menu.aboutToShow();
    for (const char* changing : {"&Undo", "Cu&t", "&Paste", "Delete"})
        EXPECT_FALSE(menuItem(menu, changing)->isEnabled()) << changing;
    EXPECT_TRUE(menuItem(menu, "&Copy")->isEnabled());
    EXPECT_TRUE(menuItem(menu, "Send E-mail")->isEnabled());

    // Once unlocked, the editing items are enabled again, and Delete clears the whole selection
    // made earlier.
    editor.setLocked(false);
    emit menu.aboutToShow();
    EXPECT_TRUE(menuItem(menu, "Cu&t")->isEnabled());
    EXPECT_TRUE(menuItem(menu, "Delete")->isEnabled());
    menuItem(menu, "Delete")->trigger();
    EXPECT_EQ(editor.text(), "");
}
