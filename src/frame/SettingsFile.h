#pragma once

#include "SettingsStream.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Settings files are read whole and written whole. A file is found in its directory whatever
// the letter case of its name (settings may come from a Windows disk); a new one gets the
// spelling asked for.

// Paths are joined with "/"; a trailing separator of `directory` is dropped first.
QString joinPath(const QString& directory, const QString& name);

// The path of `name` in `directory`: the existing entry in any letter case, else as given.
QString settingsFilePath(const QString& directory, const QString& name);

// The bytes of a file, or nothing when it cannot be opened.
std::optional<QByteArray> readWholeFile(const QString& path);
// Reads a file of tagged values with `readContent(reader)` (an optional signature, then the
// list). A missing file or a read error ends the reading: the owner keeps what it took before.
// True when the whole content was read.
template <class ReadContent> bool readStreamFile(const QString& path, ReadContent&& readContent) {
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return false;
    StreamReader reader(*bytes);
    try {
        readContent(reader);
    } catch (const StreamReadError&) {
        return false;
    }
    return true;
}

// Replaces the file at once, so that a failure leaves the old file whole.
bool writeWholeFile(const QString& path, const QByteArray& bytes);

// Windows-1252 text lines ending in CR LF. Reading also takes lines ending in a bare LF and a
// last line without a line end.
std::optional<QStringList> readTextLines(const QString& path);
bool writeTextLines(const QString& path, const QStringList& lines);
