#pragma once

#include "_Reps.h"

#include <QString>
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

} // namespace reports
