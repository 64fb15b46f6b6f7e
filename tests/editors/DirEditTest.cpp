/*
 * Tests the directory field in three areas: the static check for whether a path names an existing
 * directory, the rule that focus may not leave while the text names no directory, and the picker
 * button that opens a folder dialog. The fixture builds a temporary tree holding Reports/Web and a
 * plain file notes.txt, and puts the field and an ordinary line edit in an active window. leave()
 * moves focus to the line edit and runs pending events, so the field's exit check has finished
 * before anything is asserted. Messages are captured by ScriptedMessages. Every test also confirms
 * that the process's current directory is left unchanged.
 */
#include "QStringPrinter.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "_DirEd.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The filesystem path's narrow string is read as UTF-8 by QString::fromStdString.
QString qpath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// A window with a directory field and a plain field to leave it for, over a directory tree.
class DirEditTest : public testing::Test {
protected:
    // Opening notes.txt for writing creates an empty file, which gives the tests a path that
    // exists but is not a directory.
    void SetUp() override {
        QDir().mkpath(qpath(m_tree / "Reports" / "Web"));
        QFile file(qpath(m_tree / "notes.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        auto* layout = new QVBoxLayout(&m_window);
        m_dir = new TDirEdit(&m_window);
        m_other = new QLineEdit(&m_window);
        layout->addWidget(m_dir);
        layout->addWidget(m_other);
        m_window.show();
        // The window has to be active before the field takes focus, otherwise the later focus
        // changes would produce no focus events for the exit check.
        QApplication::setActiveWindow(&m_window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        m_dir->setFocus(Qt::TabFocusReason);
    }

    // processEvents lets the focus-out handling, and any message it shows, complete before the
    // caller checks focus or messages.
    void leave() {
        m_other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    // m_tree and m_messages are declared before m_window, so they are built first and outlive the
    // window. The two editors are children of m_window and are deleted along with it.
    TempDir m_tree;
    ScriptedMessages m_messages;
    QWidget m_window;
    TDirEdit* m_dir = nullptr;
    QLineEdit* m_other = nullptr;
};

} // namespace

// These expectations accept a different letter case ("reports/WEB"), a trailing slash, and "." for
// the current directory. An empty path and a plain file are rejected.
TEST_F(DirEditTest, KnowsAnExistingDirectoryWithoutChangingTheCurrentOne) {
    const QString current = QDir::currentPath();
    const std::pair<QString, bool> cases[] = {
        {qpath(m_tree / "Reports"), true},
        {qpath(m_tree / "reports" / "WEB"), true},
        {qpath(m_tree / "Reports") + "/", true},
        {qpath(m_tree / "notes.txt"), false},
        {qpath(m_tree / "Missing"), false},
        {"", false},
        {".", true},
    };
    for (const auto& [path, exists] : cases)
        EXPECT_EQ(TDirEdit::isExistingDirectory(path), exists) << path.toStdString();
    EXPECT_EQ(QDir::currentPath(), current);
}

// checkOnExit is on by default. A missing directory raises one Error message, keeps focus in the
// field and keeps the typed text. A real directory lets focus go without a new message. Once the
// check is switched off, any text can be left.
TEST_F(DirEditTest, ADirectoryThatDoesNotExistCannotBeLeft) {
    EXPECT_TRUE(m_dir->checkOnExit());
    const QString current = QDir::currentPath();
    QTest::keyClicks(m_dir, qpath(m_tree / "Missing"));
    leave();
    EXPECT_EQ(m_messages.texts(), QStringList{"Invalid directory!"});
    EXPECT_EQ(m_messages.shown().first().kind, platform::MessageKind::Error);
    EXPECT_TRUE(m_dir->hasFocus());
    EXPECT_EQ(m_dir->text(), qpath(m_tree / "Missing"));

    m_dir->setText(qpath(m_tree / "Reports"));
    leave();
    EXPECT_EQ(m_messages.shown().size(), 1);
    EXPECT_TRUE(m_other->hasFocus());
    EXPECT_EQ(QDir::currentPath(), current);

    m_dir->setCheckOnExit(false);
    m_dir->setFocus(Qt::TabFocusReason);
    m_dir->setText("no such place");
    leave();
    EXPECT_EQ(m_messages.shown().size(), 1);
    EXPECT_TRUE(m_other->hasFocus());
}

// click() blocks inside the dialog's modal loop. The zero-delay timer therefore runs while the
// dialog is open: it records the starting directory and then either rejects or picks Reports/Web.
// If no file dialog is active, start stays empty, so the comparison fails.
TEST_F(DirEditTest, ThePickerStartsAtTheFieldsDirectoryAndSetsTheChosenOne) {
    EXPECT_EQ(m_dir->buttonHint(), "Click here to select a directory");
    EXPECT_FALSE(m_dir->autoSelect());
    const struct {
        QString text;
        QString start;
        bool choose;
        QString result;
    } cases[] = {
        {qpath(m_tree / "Reports"), qpath(m_tree / "Reports"), true,
         qpath(m_tree / "Reports" / "Web")},
        // A directory still to be made: the picker starts at the nearest one that exists.
        {qpath(m_tree / "Reports" / "New" / "Sub"), qpath(m_tree / "Reports"), true,
         qpath(m_tree / "Reports" / "Web")},
        {qpath(m_tree / "Reports"), qpath(m_tree / "Reports"), false, qpath(m_tree / "Reports")},
    };
    // The three cases are: an existing directory, a path under Reports that does not exist yet
    // (the picker starts at Reports), and a cancelled pick, which must leave the text as it was.
    for (const auto& each : cases) {
        m_dir->setText(each.text);
        QString start;
        QTimer::singleShot(0, [&] {
            auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!picker)
                return;
            start = picker->directory().absolutePath();
            if (!each.choose) {
                picker->reject();
                return;
            }
            picker->setDirectory(qpath(m_tree / "Reports" / "Web"));
            static_cast<QDialog*>(picker)->accept();
        });
        const QString current = QDir::currentPath();
        m_dir->button()->click();
        EXPECT_EQ(start, each.start);
        EXPECT_EQ(m_dir->text(), each.result);
        EXPECT_EQ(QDir::currentPath(), current);
    }
    EXPECT_TRUE(m_messages.shown().isEmpty());
}
