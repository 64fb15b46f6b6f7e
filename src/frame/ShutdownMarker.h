#pragma once

#include <QString>

// "shut.dat" in the settings directory tells whether the last run ended normally: the program
// marks it running at its first activation and clean at the end of the shut-down, so a crash
// leaves the running mark behind. Marks that cannot be written are skipped.
//
// Several stations may share one settings directory. Each running station holds a shared lock
// on "shut.lck" beside the marker, so the running mark of a station that is still running is
// never taken for a crash, and the clean mark is written only by the last station to end.

// Joins the running stations (holding the lock until MarkCleanShutdown) and marks the run.
void MarkRunning(const QString& settingsDirectory);
// Leaves the running stations; writes the clean mark when no other station is running.
void MarkCleanShutdown(const QString& settingsDirectory);
// False only when the marker says running and no other station is running: the last run of
// the directory ended abnormally. A missing or unreadable marker counts as clean.
bool LastShutdownWasClean(const QString& settingsDirectory);
