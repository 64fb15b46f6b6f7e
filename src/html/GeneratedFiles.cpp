/*
 * Records the names a report writes in a hidden manifest inside the report directory, and later
 * deletes exactly those. GeneratedFiles gathers plain names during a run, and save merges them
 * with earlier names whose files still exist. readManifest passes each line through isPlainName.
 * deleteGeneratedFiles then removes the manifest, or rewrites it with only the names that failed.
 */
#include "GeneratedFiles.h"

#include "SettingsFile.h"
#include "platform/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace html {
namespace {

const QString kHeading =
    QStringLiteral("# Files written here by the HTML report; its Delete removes only these.");

QString manifestPath(const QString& directory) {
    return joinPath(directory, kManifestFileName);
}

bool isPlainName(const QString& name) {
    return !name.isEmpty() && !name.startsWith('.') && !name.contains('/') &&
           !name.contains('\\') && !name.contains(QChar(0));
}

bool writeManifest(const QString& directory, QStringList names) {
    // Sorting gives a fixed line order, as QSet values come out in no set order.
    std::sort(names.begin(), names.end());
    // QSaveFile replaces the manifest only on commit, so a failed write leaves the earlier list
    // intact.
    QSaveFile file(manifestPath(directory));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((kHeading + '\n').toUtf8());
    for (const QString& name : names)
        file.write((name + '\n').toUtf8());
    return file.commit();
}

} // namespace

GeneratedFiles::GeneratedFiles(QString reportDirectory) : m_directory(std::move(reportDirectory)) {}

void GeneratedFiles::add(const QString& path) {
    const QFileInfo file(path);
    // For the directory "/r", "/r/a.html" is kept but "/r/sub/a.html" is not; dot names are
    // dropped too.
    if (file.absoluteDir() == QDir(m_directory) && isPlainName(file.fileName()))
        m_names.insert(file.fileName());
}

bool GeneratedFiles::save() const {
    if (m_names.isEmpty())
        return true;
    QSet<QString> names = m_names;
    // Earlier names whose files are gone drop out, so the manifest shrinks as files disappear.
    for (const QString& earlier : readManifest(m_directory).value_or(QStringList()))
        if (QFileInfo::exists(joinPath(m_directory, earlier)))
            names.insert(earlier);
    if (writeManifest(m_directory, names.values()))
        return true;
    platform::error(QStringLiteral("The list of generated files could not be written to %1. "
                                   "Delete will not find the files of this report.")
                        .arg(manifestPath(m_directory)));
    return false;
}

std::optional<QStringList> readManifest(const QString& reportDirectory) {
    QFile file(manifestPath(reportDirectory));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringList names;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString name = QString::fromUtf8(line).trimmed();
        if (isPlainName(name) && !name.startsWith('#') && !names.contains(name))
            names << name;
    }
    return names;
}

DeletedFiles deleteGeneratedFiles(const QString& reportDirectory) {
    DeletedFiles result;
    const auto names = readManifest(reportDirectory);
    if (!names)
        return result;
    result.hadManifest = true;
    for (const QString& name : *names) {
        const QString path = joinPath(reportDirectory, name);
        const QFileInfo file(path);
        // exists() follows links, so the isSymLink test lets a dangling link through; removing a
        // link deletes only the link.
        if (!file.exists() && !file.isSymLink())
            continue;
        if (file.isDir() && !file.isSymLink())
            continue;
        if (QFile::remove(path))
            result.deleted << name;
        else
            result.failed << name;
    }
    // A manifest that cannot be removed after a complete delete is reported as a failure under its
    // own name.
    const bool listDone = result.failed.isEmpty() ? QFile::remove(manifestPath(reportDirectory))
                                                  : writeManifest(reportDirectory, result.failed);
    if (!listDone && result.failed.isEmpty())
        result.failed << kManifestFileName;
    return result;
}

} // namespace html
