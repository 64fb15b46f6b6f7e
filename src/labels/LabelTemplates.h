#pragma once

#include "_Lbls.h"

#include <QString>
#include <functional>
#include <optional>

namespace labels {

// Reads the saved label definitions of `settingsDirectory`. A damaged file keeps the
// definitions read before the damage; it is copied to "label.bad" before anything can replace
// it, and the user is told once in the run.
TLabelList::LoadResult loadLabelTemplates(TLabelList& list, const QString& settingsDirectory);

// Saves `definition` under a name: asks until the name is neither empty nor in use (exact
// comparison), then appends a copy under that name to the saved definitions and writes them.
// The name saved, or none when the user cancelled or the file could not be written.
std::optional<QString> saveLabelTemplate(const TLabelRec& definition,
                                         const QString& settingsDirectory,
                                         const std::function<std::optional<QString>()>& askName);

} // namespace labels
