#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// The list of files a report wrote into its directory, kept there beside them. Deleting a
// report removes exactly those files, so a directory shared with the user's own files (or one
// chosen by mistake, such as the home directory) keeps everything else.
namespace html {

// Hidden, and never a name the report writes itself (those never start with a dot).
inline constexpr const char* kManifestFileName = ".larkspan-html-files";

// Collects the files written during one run; those outside the report directory (a main file
// saved elsewhere) are not the directory's and are left out.
class GeneratedFiles {
public:
    explicit GeneratedFiles(QString reportDirectory);

    void add(const QString& path);
    const QSet<QString>& names() const { return m_names; }

    // Adds the names to the directory's list, keeping those of earlier runs that are still
    // there. Reports a list that cannot be written and answers false.
    bool save() const;

private:
    QString m_directory;
    QSet<QString> m_names;
};

// The names the directory's list holds; nothing when it has none. Lines that are not plain
// file names of the directory (a path, "..", a hidden name) are ignored: a list edited by
// hand must never reach outside the directory.
std::optional<QStringList> readManifest(const QString& reportDirectory);

struct DeletedFiles {
    bool hadManifest = false;
    QStringList deleted;
    QStringList failed; // kept in the list, so a later Delete tries them again
};

// Deletes the listed files (sub-directories never) and then the list itself.
DeletedFiles deleteGeneratedFiles(const QString& reportDirectory);

} // namespace html
