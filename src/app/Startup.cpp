/*
 * Takes the program from its directory to a chosen database: directories first, then the security
 * file and log-in gate, then options, the initial database and the captions, date formats and
 * current report. prepare must succeed before the other two calls, since checkLastShutdown and
 * finish both use the settings directory that it sets only after the gate passes.
 */
#include "Startup.h"

#include "Directories.h"
#include "FieldLists.h"
#include "FieldSettingsFiles.h"
#include "Options.h"
#include "OptionsFiles.h"
#include "ProductParameters.h"
#include "SecurityOperations.h"
#include "SecurityOptionsStore.h"
#include "ShutdownMarker.h"
#include "StartupDecisions.h"
#include "_Reps.h"
#include "platform/FileLookup.h"
#include "platform/Messages.h"

#include <QApplication>

namespace {

// A database deleted since the last run, perhaps by another station, would otherwise come back
// empty under its old name; a name that is no plain file name comes from a damaged file.
bool tableStillThere(const QString& directory, const QString& fileName) {
    // Any path separator or the name ".." rejects the name, so "../x.dbf" never leaves the
    // directory; a plain name is then looked up ignoring case.
    return !fileName.contains('/') && !fileName.contains('\\') && fileName != ".." &&
           platform::existsIgnoringCase((directory + '/' + fileName).toStdString());
}

} // namespace

namespace Startup {

bool prepare(const QString& programDirectory) {
    Directories& dirs = directories();
    dirs.programDirectory = programDirectory;

    // The default root is in place before the security file is read; the effective root is then
    // derived from whatever securityOptions() holds afterwards.
    securityOptions().dataRootDirectory = defaultDataRootDirectory(programDirectory);
    const SecurityFileState securityFile = security::readSecurityOptionsAtStart(programDirectory);
    dirs.dataRootDirectory =
        effectiveDataRootDirectory(securityOptions().dataRootDirectory, programDirectory);
    dirs.dataDirectory = dataDirectoryOf(dirs.dataRootDirectory);
    dirs.databaseDirectory = dirs.dataDirectory;
    EnsureDataDirectories(dirs.dataDirectory);

    // On a refused log-in nothing below runs: options, captions and the settings directory stay
    // unset.
    if (!security::LoginGate(securityFile))
        return false;

    dirs.settingsDirectory = dirs.databaseDirectory;
    GeneralOptions& options = generalOptions();
    options.trayIcon = false;
    options.databaseDirectory = dirs.databaseDirectory;
    LoadGeneralOptions(dirs.settingsDirectory, options);
    const InitialDatabase initial = chooseInitialDatabase(
        options, loginState(), dirs.dataRootDirectory, dirs.dataDirectory, dirs.databaseDirectory);
    // When the chosen table is gone, only the file name falls back to a default GeneralOptions
    // value; the chosen directory is still used.
    options.lastDatabaseFileName = tableStillThere(initial.directory, initial.fileName)
                                       ? initial.fileName
                                       : GeneralOptions().lastDatabaseFileName;
    options.databaseDirectory = initial.directory;
    dirs.databaseDirectory = initial.directory;

    fieldCaptions() = LoadFieldCaptions(dirs.settingsDirectory);
    dateFormats() = LoadDateFormats(dirs.settingsDirectory);
    currentReport().LoadCurrent(dirs.settingsDirectory);
    return true;
}

void checkLastShutdown() {
    const QString settings = directories().settingsDirectory;
    // The warning comes before MarkRunning, which runs in either case, so the marker read here is
    // the one the previous run left.
    if (!LastShutdownWasClean(settings)) {
        QApplication::beep();
        platform::showMessage(
            {platform::MessageKind::Warning,
             productParameters().productTitle +
                 " was not Closed normally!\rIt is STRONGLY recommended that you Restore the "
                 "last used database from your backup. For more information click on Help.",
             platform::MessageButtons::OkHelp, 123});
    }
    MarkRunning(settings);
}

void finish() {
    MarkCleanShutdown(directories().settingsDirectory);
}

} // namespace Startup
