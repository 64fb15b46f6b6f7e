/*
 * Tests the attachment pieces: reducing a path to its file name, the TMultiMediaEdit field that
 * shows that name but keeps the full path, the AttachmentPrograms list of programs kept in an
 * opt.mmf file in a settings directory, and the TMultiMediaDlg dialog that picks a file and a
 * program. Programs are never started; the RecordingShell records each run as the program followed
 * by its arguments. The dialog tests write a two-program list in SetUp, then check what was run
 * and the list file's bytes after each action.
 */
#include "Directories.h"
#include "RecordingShell.h"
#include "TempDir.h"
#include "_MMEd.h"
#include "_mmedia.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using media::AttachmentPrograms;

namespace {

QString directoryOf(const TempDir& dir) {
    return QString::fromStdString(dir.path().string());
}

// A file that cannot be opened gives empty bytes.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Buttons are found by object name, and a missing one fails the test before any click.
void click(TMultiMediaDlg& dialog, const char* button) {
    auto* found = dialog.findChild<QPushButton*>(button);
    ASSERT_NE(found, nullptr) << button;
    found->click();
}

// A name a shell would split, unquote and run a second command from.
const QString awkwardPath = R"(/home/me/My "Songs"; rm -rf ~/it's $(here).wav)";

} // namespace

TEST(AttachmentFileName, IsTheLastPartOfThePathWhicheverSeparatorItUses) {
    EXPECT_EQ(attachmentFileName(R"(C:\docs\song.wav)"), "song.wav");
    EXPECT_EQ(attachmentFileName("/home/me/My Songs/a b.wav"), "a b.wav");
    EXPECT_EQ(attachmentFileName("song.wav"), "song.wav");
    EXPECT_EQ(attachmentFileName(""), "");
}

TEST(AttachmentEditor, ShowsTheFileNameKeepsThePathAndIgnoresTyping) {
    TMultiMediaEdit editor;
    editor.setPath(R"(C:\docs\song.wav)");
    EXPECT_EQ(editor.text(), "song.wav");
    EXPECT_EQ(editor.path(), R"(C:\docs\song.wav)");

    // Typed characters and Backspace and Delete at both ends must all leave the shown name and the
    // kept path as they were.
    editor.setCursorPosition(editor.text().size());
    QTest::keyClicks(&editor, "xyz");
    QTest::keyClick(&editor, Qt::Key_Backspace);
    QTest::keyClick(&editor, Qt::Key_Home);
    QTest::keyClick(&editor, Qt::Key_Delete);
    EXPECT_EQ(editor.text(), "song.wav");
    EXPECT_EQ(editor.path(), R"(C:\docs\song.wav)");
}

TEST(AttachmentPrograms, DefaultsAreTheOpenerAndThePlayersThatExist) {
    // The finder returns a full path for only two names. The defaults hold exactly those, the
    // opener first, and leave out every name the finder does not find.
    const auto finder = [](const QString& name) {
        return name == "vlc" || name == "xdg-open" ? "/usr/bin/" + name : QString();
    };
    EXPECT_EQ(AttachmentPrograms::defaults(finder),
              QStringList({"/usr/bin/xdg-open", "/usr/bin/vlc"}));

    TempDir dir;
    EXPECT_EQ(AttachmentPrograms::load(directoryOf(dir), finder).programs(),
              AttachmentPrograms::defaults(finder));
    // A list file holding only blank lines counts as empty, so the defaults are used.
    writeFile(directoryOf(dir) + "/OPT.MMF", "\r\n  \r\n");
    EXPECT_EQ(AttachmentPrograms::load(directoryOf(dir), finder).programs(),
              AttachmentPrograms::defaults(finder));
}

TEST(AttachmentPrograms, ListIsReadFromAnyLetterCaseAndWrittenWithCrLf) {
    TempDir dir;
    const auto nothingFound = [](const QString&) { return QString(); };
    // Mixed line ends are accepted, blank lines are dropped and a repeated entry is kept once. The
    // file is found although the letter case of its name differs.
    writeFile(directoryOf(dir) + "/Opt.Mmf",
              "/opt/a b/player\n\r\n/usr/bin/mpv\r\n/opt/a b/player");
    AttachmentPrograms list = AttachmentPrograms::load(directoryOf(dir), nothingFound);
    EXPECT_EQ(list.programs(), QStringList({"/opt/a b/player", "/usr/bin/mpv"}));

    list.moveToTop("/usr/bin/mpv");
    // Adding an entry already present leaves one copy. save writes back to the file that was
    // found, with each entry ending in CRLF.
    list.add("/usr/bin/vlc");
    list.add("/usr/bin/vlc");
    list.remove("/opt/a b/player");
    list.save(directoryOf(dir));
    EXPECT_EQ(fileBytes(directoryOf(dir) + "/Opt.Mmf"), "/usr/bin/mpv\r\n/usr/bin/vlc\r\n");
    EXPECT_EQ(AttachmentPrograms::load(directoryOf(dir), nothingFound).programs(),
              QStringList({"/usr/bin/mpv", "/usr/bin/vlc"}));
}

class AttachmentDialog : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(settings() + "/opt.mmf", "/usr/bin/first\r\n/opt/my player/second\r\n");
    }
    QString settings() const { return directoryOf(m_dir); }
    QByteArray listBytes() const { return fileBytes(settings() + "/opt.mmf"); }

    TempDir m_dir;
    RecordingShell m_shell;
};

TEST_F(AttachmentDialog, RunPassesThePathAsOneArgumentAndPutsTheProgramFirst) {
    // The first program in the list is shown at start. Choosing the second and clicking Run starts
    // it with the whole path as one argument, whatever quotes, spaces or semicolons it holds, and
    // moves it to the top of the saved list.
    TMultiMediaDlg dialog(awkwardPath, settings(), true);
    EXPECT_EQ(dialog.shownProgram(), "/usr/bin/first");
    dialog.findChild<QComboBox*>("Application")->setCurrentIndex(1);

    click(dialog, "Run");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.attachedPath(), awkwardPath);
    ASSERT_EQ(m_shell.programs().size(), 1);
    EXPECT_EQ(m_shell.programs().front(), QStringList({"/opt/my player/second", awkwardPath}));
    EXPECT_EQ(listBytes(), "/opt/my player/second\r\n/usr/bin/first\r\n");
}

TEST_F(AttachmentDialog, CloseStoresWithoutRunningAndCancelChangesNothing) {
    {
        TMultiMediaDlg dialog("/old.wav", settings(), true);
        // The choosers are replaced by functions returning fixed paths, so Select and Add take
        // these paths without asking.
        dialog.setFileChooser([](QWidget*) { return QString("/new file.wav"); });
        dialog.setProgramChooser([](QWidget*) { return QString("/usr/bin/added"); });
        click(dialog, "Select");
        click(dialog, "Add");
        // Cancel rejects the dialog and leaves the list file as SetUp wrote it, even after Add.
        click(dialog, "Cancel");
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(listBytes(), "/usr/bin/first\r\n/opt/my player/second\r\n");
    }
    TMultiMediaDlg dialog("/old.wav", settings(), true);
    dialog.setFileChooser([](QWidget*) { return QString("/new file.wav"); });
    dialog.setProgramChooser([](QWidget*) { return QString("/usr/bin/added"); });
    click(dialog, "Select");
    click(dialog, "Add");
    EXPECT_EQ(dialog.shownProgram(), "/usr/bin/added");
    // Close accepts with the newly selected file, runs nothing, and saves the list with the added
    // program at the top.
    click(dialog, "Close");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.attachedPath(), "/new file.wav");
    EXPECT_TRUE(m_shell.programs().isEmpty());
    EXPECT_EQ(listBytes(), "/usr/bin/added\r\n/usr/bin/first\r\n/opt/my player/second\r\n");
}

TEST_F(AttachmentDialog, DeletedProgramLeavesNothingToRun) {
    TMultiMediaDlg dialog("/a.wav", settings(), true);
    // Delete removes the shown program from the list and the file. With nothing shown, Run starts
    // nothing.
    click(dialog, "Delete");
    EXPECT_EQ(dialog.shownProgram(), "");
    click(dialog, "Run");
    EXPECT_TRUE(m_shell.programs().isEmpty());
    EXPECT_EQ(listBytes(), "/opt/my player/second\r\n");
}

TEST_F(AttachmentDialog, EditorButtonRunsItsAttachmentEvenWhenLocked) {
    // The editor's dialog reads its program list from the global settings directory, so that
    // directory is pointed at the fixture's list.
    directories().settingsDirectory = settings();
    TMultiMediaEdit editor;
    editor.setPath(awkwardPath);
    editor.setEnabled(false);
    EXPECT_TRUE(editor.isLocked());

    bool answered = false;
    // The zero-delay timer fires inside the modal dialog's event loop, which the button click
    // below enters and stays in until the dialog closes. The timer checks that Select is disabled
    // for a locked editor and clicks Run, and answered shows it ran.
    QTimer::singleShot(0, [&answered] {
        auto* dialog = qobject_cast<TMultiMediaDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        EXPECT_FALSE(dialog->findChild<QPushButton*>("Select")->isEnabled());
        click(*dialog, "Run");
        answered = true;
    });
    editor.button()->click();
    ASSERT_TRUE(answered);
    ASSERT_EQ(m_shell.programs().size(), 1);
    EXPECT_EQ(m_shell.programs().front(), QStringList({"/usr/bin/first", awkwardPath}));
    EXPECT_EQ(editor.path(), awkwardPath);
}
