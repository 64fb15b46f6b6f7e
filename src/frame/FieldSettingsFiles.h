#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The per-field settings files of the settings directory: the field captions as the user
// changed them ("labels.dat", one caption per field) and the date format codes of the date
// fields ("date.dat", 0 month/day/year, 1 day/month/year, 2 year/month/day, 3 year only).
// A missing file gives an empty list; a file that cannot be written shows an error and the
// lists stay as they are in memory.

QStringList LoadFieldCaptions(const QString& settingsDirectory);
bool SaveFieldCaptions(const QString& settingsDirectory, const QStringList& captions);

// A line that is no format code reads as 0.
QList<int> LoadDateFormats(const QString& settingsDirectory);
bool SaveDateFormats(const QString& settingsDirectory, const QList<int>& formats);
