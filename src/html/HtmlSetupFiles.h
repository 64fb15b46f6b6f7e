#pragma once

#include "_htmlhlp.h"

#include <QString>

// The set-up files of the settings directory: the current set-up ("html1.dat") and the saved
// set-ups ("htmls1.dat"). A missing file gives the defaults or an empty list without a word.
// A damaged file or one of another program is reported, its copy is kept beside it (the next
// save replaces the file) and nothing of it is guessed at.
namespace html {

inline constexpr const char* kCurrentSetupFileName = "html1.dat";
inline constexpr const char* kTemplateFileName = "htmls1.dat";

// A damaged file gives the default set-up.
THtmlData LoadCurrentSetup(const QString& settingsDirectory);
// The saved set-ups; from a damaged file, those before the damage.
THtmlList LoadTemplates(const QString& settingsDirectory);

// Each reports a file that cannot be written and answers false.
bool SaveCurrentSetup(const QString& settingsDirectory, const THtmlData& setup);
bool SaveTemplates(const QString& settingsDirectory, const THtmlList& templates);

// Where the pages go when the set-up names no directory: "html" in the settings directory.
QString defaultReportDirectory(const QString& settingsDirectory);

} // namespace html
