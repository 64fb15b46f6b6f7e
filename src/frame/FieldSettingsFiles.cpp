/*
 * Reads and writes the captions file and the date-format file of a settings directory as text
 * lines. Both saves go through saveLines, which reports a failed write with an error message and
 * returns false.
 */
#include "FieldSettingsFiles.h"

#include "SettingsFile.h"
#include "platform/Messages.h"

namespace {

const QString kCaptionsFileName = "labels.dat";
const QString kDateFormatsFileName = "date.dat";
constexpr int kLastDateFormat = 3;

bool saveLines(const QString& settingsDirectory, const QString& fileName,
               const QStringList& lines) {
    if (writeTextLines(settingsFilePath(settingsDirectory, fileName), lines))
        return true;
    platform::error("Could not Save Options to a File!");
    return false;
}

} // namespace

QStringList LoadFieldCaptions(const QString& settingsDirectory) {
    return readTextLines(settingsFilePath(settingsDirectory, kCaptionsFileName))
        .value_or(QStringList{});
}

bool SaveFieldCaptions(const QString& settingsDirectory, const QStringList& captions) {
    return saveLines(settingsDirectory, kCaptionsFileName, captions);
}

QList<int> LoadDateFormats(const QString& settingsDirectory) {
    QList<int> formats;
    const auto lines = readTextLines(settingsFilePath(settingsDirectory, kDateFormatsFileName));
    for (const QString& line : lines.value_or(QStringList{})) {
        bool ok = false;
        // Each line read gives one entry, so positions stay matched to the date fields. A line of
        // " 2 " gives 2, while "7" or "x" give 0.
        const int code = line.trimmed().toInt(&ok);
        formats << (ok && code >= 0 && code <= kLastDateFormat ? code : 0);
    }
    return formats;
}

bool SaveDateFormats(const QString& settingsDirectory, const QList<int>& formats) {
    QStringList lines;
    for (int code : formats)
        lines << QString::number(code);
    return saveLines(settingsDirectory, kDateFormatsFileName, lines);
}
