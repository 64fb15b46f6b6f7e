#pragma once

#include "_Reps.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace reports {

// Reads the report templates of `settingsDirectory`. A damaged file keeps the templates read
// before the damage; it is copied to "report.bad" before anything can replace it, and the
// user is told once in the run.
TReportList::LoadResult loadReportTemplates(TReportList& list, const QString& settingsDirectory);

// Saves `definition` as a template: asks for a name until one is neither empty nor in use
// (exact comparison), then appends a copy under that name to the saved templates and writes
// them. The name saved, or none when the user cancelled or the file could not be written.
std::optional<QString> saveReportTemplate(const TReportRec& definition,
                                          const QString& settingsDirectory,
                                          const std::function<std::optional<QString>()>& askName);

// Asks with `askName` until the name is neither empty nor one of `used` (exact comparison),
// saying "This Name Is Already In Use. Please Try Again." after each refused one; none when the
// user cancelled.
std::optional<QString> askUnusedName(const QStringList& used,
                                     const std::function<std::optional<QString>()>& askName);

// A settings file that could be read only in part: copies it to `copyName` beside it before
// anything can replace it, and tells the user `message`, once in the run for each file.
void keepDamagedFile(const QString& directory, const QString& fileName, const QString& copyName,
                     const QString& message);

} // namespace reports
