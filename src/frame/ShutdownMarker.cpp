#include "ShutdownMarker.h"

#include "SettingsFile.h"

namespace {

const QString kMarkerFileName = "shut.dat";
const QByteArray kRunning = "#10*";
const QByteArray kClean = "@a$)";

void writeMarker(const QString& settingsDirectory, const QByteArray& marker) {
    writeWholeFile(settingsFilePath(settingsDirectory, kMarkerFileName), marker);
}

} // namespace

void MarkRunning(const QString& settingsDirectory) {
    writeMarker(settingsDirectory, kRunning);
}

void MarkCleanShutdown(const QString& settingsDirectory) {
    writeMarker(settingsDirectory, kClean);
}

bool LastShutdownWasClean(const QString& settingsDirectory) {
    const auto text = readWholeFile(settingsFilePath(settingsDirectory, kMarkerFileName));
    if (!text)
        return true;
    qsizetype end = 0;
    while (end < text->size() && text->at(end) != '\r' && text->at(end) != '\n')
        ++end;
    return text->left(end) == kClean;
}
