#pragma once

#include "Options.h"

#include <QByteArray>
#include <QString>

// The two "options.dat" files: the general options in the settings directory and the
// security options in the program directory (with a copy in the data root directory that
// stations sharing that root read). Little-endian words, one-byte flags, scrambled strings.
// A file that ends early leaves the options it did not reach as they were; a file that cannot
// be written is skipped.

QByteArray encodeGeneralOptions(const GeneralOptions& options);
void decodeGeneralOptions(const QByteArray& bytes, GeneralOptions& options);
QByteArray encodeSecurityOptions(const SecurityOptions& options);
// True when all five fields were there.
bool decodeSecurityOptions(const QByteArray& bytes, SecurityOptions& options);

// True when the settings directory holds a general options file.
bool LoadGeneralOptions(const QString& settingsDirectory, GeneralOptions& options);
void SaveGeneralOptions(const QString& settingsDirectory, const GeneralOptions& options);

// Reads the program directory's file into `options`, whose data root directory holds the
// default, then the data root directory's copy, which wins, following each copy that names
// yet another directory not read before. The data root directory stays the one the program
// directory's file names. True when a file was read.
bool LoadSecurityOptions(const QString& programDirectory, SecurityOptions& options);
// The same reading, telling also whether a file read was cut short: such a file may have lost
// the very fields that ask for a log-in.
enum class SecurityFileState { Missing, Damaged, Whole };
SecurityFileState ReadSecurityOptions(const QString& programDirectory, SecurityOptions& options);
// Writes the program directory's file and, when the data root directory is another
// directory, the data root directory's copy.
void SaveSecurityOptions(const QString& programDirectory, const SecurityOptions& options);
