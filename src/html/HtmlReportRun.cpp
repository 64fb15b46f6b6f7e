/*
 * Runs the wizard's Go and Delete actions. runHtmlReport has a THtmlGenerator confirm the
 * grouping. Then, inside a Waiting scope, it prepares the directory, asks the windows for the main
 * file, generates the pages and, when asked, opens the main file in the browser. The errors the
 * generator counted are reported only after that scope has ended the wait. deleteReportFiles
 * refuses the program and settings directories, needs a manifest in the directory and a
 * confirmation, and then warns of any files deleteGeneratedFiles could not remove.
 */
#include "HtmlReportRun.h"

#include "Directories.h"
#include "GeneratedFiles.h"
#include "_Html.h"
#include "dbase/DbError.h"
#include "platform/Messages.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace html {
namespace {

// Texts are translated in the "THtmlRepDlg" context.
QString tr(const char* text) {
    return QCoreApplication::translate("THtmlRepDlg", text);
}

// Ends the waiting however the run ends.
class Waiting {
public:
    // The constructor begins the wait and the destructor ends it, so every return inside
    // runHtmlReport's block, including the one in the catch, ends the wait. Copying is deleted so
    // that endWaiting cannot run twice for one beginWaiting.
    explicit Waiting(ReportRunWindows& windows) : m_windows(windows) { m_windows.beginWaiting(); }
    ~Waiting() { m_windows.endWaiting(); }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

private:
    ReportRunWindows& m_windows;
};

void openInBrowser(const QString& mainFile) {
    const QFileInfo file(mainFile);
    if (!file.exists())
        return;
    if (!platform::shell().openWeb("file://" + file.absoluteFilePath()))
        platform::error(QStringLiteral("The HTML report could not be shown: no web browser "
                                       "opened %1.")
                            .arg(file.absoluteFilePath()));
}

// The slash is appended only when missing, so "a/b" and "a/b/" compare as equal below.
QString withSeparator(const QString& directory) {
    return directory.endsWith('/') ? directory : directory + '/';
}

// An empty protected directory protects nothing. Otherwise both paths are cleaned, given a
// trailing slash and compared ignoring case; for example "C:/Prog/./x" and "c:/prog/x/" both
// become forms of "C:/Prog/x/". sameDirectory is a second way for the two to match.
bool isProtected(const QString& directory, const QString& protectedDirectory) {
    if (protectedDirectory.isEmpty())
        return false;
    return withSeparator(QDir::cleanPath(directory))
                   .compare(withSeparator(QDir::cleanPath(protectedDirectory)),
                            Qt::CaseInsensitive) == 0 ||
           sameDirectory(directory, protectedDirectory);
}

} // namespace

bool runHtmlReport(const THtmlData& setup, HtmlRecordSet& records, const QStringList& captions,
                   bool viewInBrowser, ReportRunWindows& windows) {
    THtmlGenerator generator(setup, records, captions);
    // A refused grouping returns before the wait window appears.
    if (!generator.confirmGrouping())
        return false;
    int errors = 0;
    bool generated = false;
    {
        // The wait lasts until the closing brace below, so reportErrors runs after the wait window
        // has gone.
        const Waiting waiting(windows);
        if (!generator.prepareDirectory())
            return false;
        const auto mainFile = windows.askMainFile(generator.reportDirectory());
        // A cancelled dialog or an empty file name ends the run with nothing written.
        if (!mainFile || mainFile->isEmpty())
            return false;
        // A DbError thrown while generating is reported and answers false. The Waiting destructor
        // still ends the wait.
        try {
            generated = generator.generate(*mainFile);
            errors = generator.errorCount();
        } catch (const dbase::DbError& error) {
            platform::error(tr("The HTML report stopped: the database could not be read (%1).")
                                .arg(QString::fromUtf8(error.what())));
            return false;
        }
        if (generated && viewInBrowser)
            openInBrowser(generator.mainFilePath());
    }
    THtmlGenerator::reportErrors(errors);
    return generated;
}

bool deleteReportFiles(const QString& reportDirectory, const QString& programDirectory,
                       const QString& settingsDirectory) {
    // Backslashes become forward slashes and a trailing slash is added before any check. The
    // protection test, the manifest lookup and the messages all use this one form.
    const QString shown = withSeparator(QString(reportDirectory).replace('\\', '/'));
    if (isProtected(shown, programDirectory) || isProtected(shown, settingsDirectory)) {
        platform::warning(tr("Files in ") + shown + tr(" directory cannot be deleted!"));
        return false;
    }
    if (!readManifest(shown)) {
        platform::information(
            tr("There are no files made by the HTML report in %1: nothing was deleted.")
                .arg(shown));
        return false;
    }
    if (!platform::confirm(tr("Are you sure you want to delete all files in ") + shown +
                           tr(" directory?")))
        return false;
    const DeletedFiles result = deleteGeneratedFiles(shown);
    if (!result.failed.isEmpty())
        platform::warning(
            tr("These files in %1 could not be deleted:\r%2").arg(shown, result.failed.join(", ")));
    // True only when at least one file went. Files that failed are warned of but do not make the
    // result false on their own.
    return !result.deleted.isEmpty();
}

} // namespace html
