#pragma once

#include <QString>

// The program's way up to the main window and its last steps after it: the directories,
// the options files, the log-in gate and the clean-shut-down marker.
namespace Startup {

// Reads the settings and prepares the directories; false when the program must end.
bool prepare(const QString& programDirectory);
// At the first activation: warns when the last run did not end normally, then marks this
// run as running.
void checkLastShutdown();
// After the main window is gone: marks the run as ended normally and keeps the reminder dates.
void finish();

} // namespace Startup
