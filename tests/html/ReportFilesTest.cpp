/*
 * Tests the file bookkeeping around an HTML report and the run that wraps generation. Each
 * generation records the names it wrote in a manifest in the report directory. deleteReportFiles
 * removes only those names, after asking, and refuses the program and settings directories and any
 * directory with no manifest. runHtmlReport is checked with FakeWindows and a RecordingShell: the
 * order of wait, main-file question and done, the browser request, and the messages when the user
 * declines or the directory cannot be written or made. The ReportFiles fixture plants notes.txt
 * and drafts/plan.htm, which deletion must leave.
 */
#include "GeneratedFiles.h"
#include "HtmlReportRun.h"
#include "RecordingShell.h"
#include "SiteFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <filesystem>

using namespace html;
using platform::MessageAnswer;

namespace {

// An ASSERT here returns only from this helper, so the calling test goes on after the failure is
// recorded.
void writeFile(const QString& path, const QByteArray& bytes = "mine") {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Returns empty bytes when the file cannot be opened, so a missing file never compares equal to
// "mine".
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The windows around a run, answering the main-file question with `mainFile`.
class FakeWindows : public ReportRunWindows {
public:
    void beginWaiting() override { events << "wait"; }
    void endWaiting() override { events << "done"; }
    // Records the directory it is asked about and answers with mainFile. Resetting mainFile makes
    // the question return no file, which ends the run without writing.
    std::optional<QString> askMainFile(const QString& directory) override {
        events << "ask " + directory;
        return mainFile;
    }
    std::optional<QString> mainFile = QStringLiteral("index.htm");
    QStringList events;
};

class ReportFiles : public SiteFixture {
protected:
    // A two-level report grouped by Category, with two record pictures and a header picture,
    // written into a site directory that already holds the user's own files.
    ReportFiles() {
        showFields({"Name", "Category", "Picture"});
        m_records.add({"Anvil", "Tools", {}, {}, storedPicture(qRgb(200, 0, 0))});
        m_records.add({"Kite", "Toys", {}, {}, storedPicture(qRgb(0, 200, 0))});
        m_setup.reportType = TReportType::TwoLevel;
        m_setup.groupBy1 = 2; // Category
        m_setup.mainPage.header.picture = pictureFile("logo.bmp", smallPicture(qRgb(0, 0, 200)));
        std::filesystem::create_directories(m_dir / "site" / "drafts");
        writeFile(path("notes.txt"));
        writeFile(path("drafts/plan.htm"));
    }

    QString path(const QString& name) const { return siteDirectory() + '/' + name; }
    QString settings() const { return QString::fromStdString((m_dir / "settings").string()); }
    bool deleteFiles() {
        return deleteReportFiles(siteDirectory(), "/nowhere/program", settings());
    }

    // A directory that exists but takes no new file, whoever runs the test: a read-only one,
    // or, for a user whom permissions do not stop, one of the kernel's.
    QString unwritableDirectory() {
        const QString directory = QString::fromStdString((m_dir / "locked").string());
        QDir().mkpath(directory);
        QFile::setPermissions(directory, QFile::ReadOwner | QFile::ExeOwner);
        QTemporaryFile probe(directory + "/probe-XXXXXX");
        // If a probe file can still be created, permissions do not stop this user, so a kernel
        // directory is used instead.
        return probe.open() ? QStringLiteral("/proc/self") : directory;
    }

    FakeWindows m_windows;
    RecordingShell m_shell;
};

TEST_F(ReportFiles, PublishingListsExactlyTheFilesItWrote) {
    ASSERT_TRUE(generate());
    // The manifest lists just the six generated files, sorted; notes.txt and drafts sit in the
    // directory but not in the list.
    EXPECT_EQ(readManifest(siteDirectory()),
              (QStringList{"a1.htm", "a3.htm", "a4_1.gif", "a4_2.gif", "index.htm", "logo.gif"}));
    EXPECT_EQ(siteFiles(), (QStringList{"a1.htm", "a3.htm", "a4_1.gif", "a4_2.gif", "drafts",
                                        "index.htm", "logo.gif", "notes.txt"}));
}

TEST_F(ReportFiles, DeleteRemovesTheReportAndLeavesTheUsersFiles) {
    ASSERT_TRUE(generate());
    // Deletion also removes the manifest itself, and the last message is the confirmation
    // question.
    EXPECT_TRUE(deleteFiles());
    EXPECT_EQ(siteFiles(), (QStringList{"drafts", "notes.txt"}));
    EXPECT_FALSE(QFile::exists(path(kManifestFileName)));
    EXPECT_EQ(fileBytes(path("notes.txt")), "mine");
    EXPECT_EQ(fileBytes(path("drafts/plan.htm")), "mine");
    EXPECT_EQ(m_messages.texts().last(),
              "Are you sure you want to delete all files in " + siteDirectory() + "/ directory?");
}

TEST_F(ReportFiles, DeleteAsksFirst) {
    ASSERT_TRUE(generate());
    // Answering No to the confirmation keeps every file, the manifest included.
    m_messages.answerNext(MessageAnswer::No);
    EXPECT_FALSE(deleteFiles());
    EXPECT_TRUE(QFile::exists(path("index.htm")));
    EXPECT_TRUE(QFile::exists(path(kManifestFileName)));
}

TEST_F(ReportFiles, ADirectoryWithoutAListHasNothingToDelete) {
    EXPECT_FALSE(deleteFiles());
    EXPECT_EQ(m_messages.texts(), QStringList{"There are no files made by the HTML report in " +
                                              siteDirectory() + "/: nothing was deleted."});
    EXPECT_EQ(siteFiles(), (QStringList{"drafts", "notes.txt"}));
}

TEST_F(ReportFiles, TheProgramAndSettingsDirectoriesAreRefused) {
    std::filesystem::create_directories(m_dir / "settings");
    m_setup.reportDirectory = settings();
    ASSERT_TRUE(generate());
    // Each pair is a program and a settings directory. The refusal applies when either one
    // matches, including a settings path that differs only in letter case and a trailing slash.
    for (const auto& [program, settingsDirectory] :
         {std::pair{settings(), QString("/nowhere")}, std::pair{QString("/nowhere"), settings()},
          std::pair{QString("/nowhere"), settings().toUpper() + "/"}}) {
        ScriptedMessages messages;
        EXPECT_FALSE(deleteReportFiles(settings(), program, settingsDirectory));
        EXPECT_EQ(messages.texts(),
                  QStringList{"Files in " + settings() + "/ directory cannot be deleted!"});
    }
    // The report written there earlier is left in place.
    EXPECT_TRUE(QFile::exists(settings() + "/index.htm"));
}

// In a hand-edited list, the comment, names that climb out, the absolute path, the dot-name, '..'
// and the directory name are all passed over. Only notes.txt is deleted.
TEST_F(ReportFiles, AListNeverReachesOutsideItsDirectory) {
    writeFile(QString::fromStdString((m_dir / "outside.txt").string()));
    writeFile(path(".profile"));
    writeFile(path(kManifestFileName),
              QByteArray::fromStdString("# a list edited by hand\n../outside.txt\n" +
                                        (m_dir / "outside.txt").string() +
                                        "\n.profile\n..\ndrafts\nnotes.txt\n"));
    EXPECT_TRUE(deleteFiles());
    EXPECT_TRUE(std::filesystem::exists(m_dir / "outside.txt"));
    EXPECT_TRUE(QFile::exists(path(".profile")));
    EXPECT_TRUE(QFile::exists(path("drafts/plan.htm")));
    // A name the list holds is the report's, even one the user would call theirs.
    EXPECT_FALSE(QFile::exists(path("notes.txt")));
}

// The second run is one-level with image letter p. Its files are added to the first run's list, so
// one delete clears the output of both.
TEST_F(ReportFiles, ALaterRunAddsToTheListOfEarlierOnes) {
    ASSERT_TRUE(generate());
    m_setup.reportType = TReportType::OneLevel;
    m_setup.groupBy1 = 0;
    m_setup.imageLetter = 'p';
    ASSERT_TRUE(generate());
    EXPECT_TRUE(readManifest(siteDirectory())->contains("a3.htm"));
    EXPECT_TRUE(readManifest(siteDirectory())->contains("p4_2.gif"));
    EXPECT_TRUE(deleteFiles());
    EXPECT_EQ(siteFiles(), (QStringList{"drafts", "notes.txt"}));
}

// The generator is driven directly: prepareDirectory first, then generate with the main file's
// full path. A main file outside the report directory is written but never entered in that
// directory's list.
TEST_F(ReportFiles, AMainFileSavedElsewhereIsNotTheDirectorysToDelete) {
    std::filesystem::create_directories(m_dir / "elsewhere");
    const QString main = QString::fromStdString((m_dir / "elsewhere" / "home.htm").string());
    THtmlGenerator generator(m_setup, m_records, captions());
    ASSERT_TRUE(generator.prepareDirectory());
    ASSERT_TRUE(generator.generate(main));
    EXPECT_FALSE(readManifest(siteDirectory())->contains("home.htm"));
    EXPECT_TRUE(deleteFiles());
    EXPECT_TRUE(QFile::exists(main));
}

TEST_F(ReportFiles, GoWritesTheReportAndShowsItInTheBrowser) {
    EXPECT_TRUE(runHtmlReport(m_setup, m_records, captions(), true, m_windows));
    EXPECT_EQ(m_windows.events, (QStringList{"wait", "ask " + siteDirectory(), "done"}));
    EXPECT_EQ(m_shell.requests, QStringList{"web file://" + path("index.htm")});
    EXPECT_TRUE(QFile::exists(path("a3.htm")));
    EXPECT_EQ(m_messages.texts(),
              QStringList{"When you want to Group records by a data field your database MUST BE "
                          "SORTED by this field. Do you want to Continue?"});
}

// Declining the sorting warning stops before waiting begins. Cancelling the main-file question
// stops after it, with nothing written and no browser request.
TEST_F(ReportFiles, GoStopsWhereTheUserSaysSo) {
    m_messages.answerNext(MessageAnswer::No); // not sorted by the group field
    EXPECT_FALSE(runHtmlReport(m_setup, m_records, captions(), true, m_windows));
    EXPECT_TRUE(m_windows.events.isEmpty());

    m_windows.mainFile.reset();
    EXPECT_FALSE(runHtmlReport(m_setup, m_records, captions(), true, m_windows));
    EXPECT_EQ(m_windows.events.last(), "done");
    EXPECT_TRUE(m_shell.requests.isEmpty());
    EXPECT_EQ(siteFiles(), (QStringList{"drafts", "notes.txt"}));
}

// The write check comes before the main-file question, so the windows see only wait and done.
TEST_F(ReportFiles, AReportDirectoryThatCannotBeWrittenIsReportedBeforeAnythingIsWritten) {
    m_setup.reportDirectory = unwritableDirectory();
    m_setup.groupBy1 = 0;
    m_setup.reportType = TReportType::OneLevel;
    EXPECT_FALSE(runHtmlReport(m_setup, m_records, captions(), true, m_windows));
    EXPECT_EQ(m_messages.texts(),
              QStringList{"Files cannot be written in the directory " + m_setup.reportDirectory +
                          " (it is read-only or you have no permission to write there). Choose "
                          "another directory for the HTML report."});
    EXPECT_EQ(m_windows.events, (QStringList{"wait", "done"})); // the main file is not asked for
    EXPECT_TRUE(m_shell.requests.isEmpty());
}

// A report directory below a plain file cannot be created; the run reports it and still closes the
// waiting period.
TEST_F(ReportFiles, AReportDirectoryThatCannotBeMadeIsReported) {
    writeFile(path("plain-file"));
    m_setup.reportDirectory = path("plain-file/site");
    m_setup.groupBy1 = 0;
    m_setup.reportType = TReportType::OneLevel;
    EXPECT_FALSE(runHtmlReport(m_setup, m_records, captions(), false, m_windows));
    EXPECT_EQ(m_messages.texts(),
              QStringList{path("plain-file/site") + " directory could not be created!"});
    EXPECT_EQ(m_windows.events, (QStringList{"wait", "done"}));
}

} // namespace
