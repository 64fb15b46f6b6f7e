/*
 * Builds settings file paths, taking an existing entry through platform::findEntry or else a plain
 * join, and reads and writes whole files, with Windows-1252 line files built on top.
 */
#include "SettingsFile.h"

#include "platform/Cp1252.h"
#include "platform/FileLookup.h"

#include <QFile>
#include <QSaveFile>
#include <string>

QString joinPath(const QString& directory, const QString& name) {
    QString joined = directory;
    // Trailing slashes are dropped but a lone "/" is kept: "/" and "a" give "/a", "dir//" and "a"
    // give "dir/a", and an empty directory gives just the name.
    while (joined.size() > 1 && joined.endsWith('/'))
        joined.chop(1);
    if (!joined.isEmpty() && !joined.endsWith('/'))
        joined += '/';
    return joined + name;
}

QString settingsFilePath(const QString& directory, const QString& name) {
    const auto found = platform::findEntry(directory.toStdString(), name.toStdString());
    // When no entry matches, the path keeps the spelling asked for.
    return found ? QString::fromStdString(found->string()) : joinPath(directory, name);
}

std::optional<QByteArray> readWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool writeWholeFile(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a short
    // write returns false before commit and the old file stays.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(bytes) == bytes.size() && file.commit();
}

std::optional<QStringList> readTextLines(const QString& path) {
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return std::nullopt;
    QStringList lines;
    qsizetype start = 0;
    while (start < bytes->size()) {
        qsizetype end = bytes->indexOf('\n', start);
        // `next` skips past the '\n'; with no newline left the line runs to the end of the data. A
        // CR before the line end is then dropped, so "a\r\nb" gives "a" and "b", and data ending
        // in "\n" gives no empty last line.
        const qsizetype next = end < 0 ? bytes->size() : end + 1;
        if (end < 0)
            end = bytes->size();
        if (end > start && bytes->at(end - 1) == '\r')
            --end;
        lines << platform::cp1252::toUnicode(
            std::string_view(bytes->constData() + start, static_cast<std::size_t>(end - start)));
        start = next;
    }
    return lines;
}

bool writeTextLines(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        const std::string encoded = platform::cp1252::fromUnicode(line);
        bytes.append(encoded.data(), static_cast<qsizetype>(encoded.size()));
        // Every line, the last one too, ends in CR LF.
        bytes.append("\r\n");
    }
    return writeWholeFile(path, bytes);
}
