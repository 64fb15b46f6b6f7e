#pragma once

#include <QList>
#include <QStringList>

// The field captions and the date formats of the date fields, read at start-up before the
// main window exists and shared by everything that names a field or shows a date.
QStringList& fieldCaptions();
QList<int>& dateFormats();
