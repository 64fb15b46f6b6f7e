/*
 * Checks HelpKeyFilter, an application-wide event filter that answers a plain F1 by showing a help
 * topic through the help seam, which RecordingShell captures. The topic comes from the nearest
 * widget in the focused window that has a topic set by setHelpTopic, or else from that window's
 * Help button. A window with neither, or one with its own F1 shortcut, keeps the key.
 */
#include "platform/HelpKey.h"

#include "RecordingShell.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A dialog with an edit box inside a group, and optionally a Help button for topic 42.
struct Dialog {
    // Declared first, so it exists when group and edit are created as its children; deleting it
    // deletes them.
    QDialog window;
    QGroupBox* group = new QGroupBox("Fields", &window);
    QLineEdit* edit = new QLineEdit(group);
    explicit Dialog(bool withHelpButton) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(group);
        (new QVBoxLayout(group))->addWidget(edit);
        if (withHelpButton) {
            auto* help = new QPushButton("&Help", &window);
            layout->addWidget(help);
            // Clicking the button is the only way this dialog names a topic, so seeing 42 shows
            // that the filter pressed it.
            QObject::connect(help, &QPushButton::clicked, [] { platform::help().showTopic(42); });
        }
        window.show();
        edit->setFocus();
    }
};

struct F1Test : ::testing::Test {
    RecordingShell shell;
    HelpKeyFilter filter;
    // Installed on qApp so key presses to any widget pass through it. The destructor body removes
    // it before the filter member itself is destroyed.
    F1Test() { qApp->installEventFilter(&filter); }
    ~F1Test() override { qApp->removeEventFilter(&filter); }
};

} // namespace

TEST_F(F1Test, PressesTheWindowsHelpButton) {
    Dialog dialog(true);
    QTest::keyClick(dialog.edit, Qt::Key_F1);
    EXPECT_EQ(shell.helpTopics(), QList<int>{42});

    // Only plain F1: Shift+F1 and other keys are the controls' own.
    QTest::keyClick(dialog.edit, Qt::Key_F1, Qt::ShiftModifier);
    QTest::keyClick(dialog.edit, Qt::Key_F2);
    EXPECT_EQ(shell.helpTopics(), QList<int>{42});
}

TEST_F(F1Test, TheNearestNamedTopicWinsOverTheHelpButton) {
    Dialog dialog(true);
    setHelpTopic(&dialog.window, 7);
    setHelpTopic(dialog.group, 8);
    QTest::keyClick(dialog.edit, Qt::Key_F1);
    // Clearing the property on the group makes the window's topic the nearest one.
    dialog.group->setProperty(kHelpTopicProperty, QVariant());
    QTest::keyClick(dialog.edit, Qt::Key_F1);
    EXPECT_EQ(shell.helpTopics(), (QList<int>{8, 7}));
}

TEST_F(F1Test, AWindowWithoutHelpLeavesTheKeyToItsControls) {
    Dialog dialog(false);
    QDialog child(&dialog.window); // a topic on the parent window is not the child window's
    setHelpTopic(&dialog.window, 7);
    auto* edit = new QLineEdit(&child);
    child.show();
    edit->setFocus();
    // The focused edit belongs to the child dialog, which has neither a topic nor a Help button,
    // so nothing is shown.
    QTest::keyClick(edit, Qt::Key_F1);
    EXPECT_TRUE(shell.helpTopics().isEmpty());
}

TEST_F(F1Test, AWindowsOwnF1BindingIsKept) {
    Dialog dialog(true);
    // A QShortcut with the default context fires only while its window is active, hence this call.
    QApplication::setActiveWindow(&dialog.window);
    int own = 0;
    QObject::connect(new QShortcut(QKeySequence::HelpContents, &dialog.window),
                     &QShortcut::activated, [&own] { ++own; });
    // The window's own shortcut runs once and the Help button is not pressed.
    QTest::keyClick(dialog.edit, Qt::Key_F1);
    EXPECT_EQ(own, 1);
    EXPECT_TRUE(shell.helpTopics().isEmpty());
}
