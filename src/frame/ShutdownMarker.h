#pragma once

#include <QString>

// "shut.dat" in the settings directory tells whether the last run ended normally: the program
// marks it running at its first activation and clean at the end of the shut-down, so a crash
// leaves the running mark behind. Marks that cannot be written are skipped.

void MarkRunning(const QString& settingsDirectory);
void MarkCleanShutdown(const QString& settingsDirectory);
// A missing or unreadable marker counts as clean.
bool LastShutdownWasClean(const QString& settingsDirectory);
