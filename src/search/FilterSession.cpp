/*
 * Reads and writes the two-byte filter session file, with the state in byte 0 and the applied flag
 * in byte 1. read() returns the defaults when the file is missing, is not exactly two bytes long,
 * or holds a value out of range.
 */
#include "FilterSession.h"

#include "SettingsFile.h"

#include <QFileInfo>

QString FilterSession::fileNameFor(const QString& tableFileName) {
    return QFileInfo(tableFileName).completeBaseName() + ".fst";
}

FilterSession FilterSession::read(const QString& path) {
    const auto bytes = readWholeFile(path);
    if (!bytes || bytes->size() != 2)
        return {};
    // The bytes are read unsigned, so a high byte fails the range check instead of passing as a
    // negative state.
    const int state = static_cast<unsigned char>(bytes->at(0));
    const int applied = static_cast<unsigned char>(bytes->at(1));
    if (state > 2 || applied > 1)
        return {};
    return {state, applied == 1};
}

bool FilterSession::write(const QString& path) const {
    QByteArray bytes;
    bytes.append(static_cast<char>(state));
    bytes.append(static_cast<char>(applied ? 1 : 0));
    return writeWholeFile(path, bytes);
}
