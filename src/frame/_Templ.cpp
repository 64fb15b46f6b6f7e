/*
 * Keeps a list of named templates in memory, loads and saves it as a stream file in the settings
 * directory, and maps each template to its own content file there. The base class handles names,
 * content file names and deletion. Subclasses supply the extension and the way content is written
 * and read: as caption text lines, or through a TemplateContent owner. AddTemplate does not call
 * SaveList, so the list file changes only when SaveList is called.
 */
#include "_Templ.h"

#include "FieldSettingsFiles.h"
#include "SettingsFile.h"
#include "SettingsStream.h"

#include <QFile>
#include <QSet>

namespace {

constexpr int kMaxContentFileNumber = 32000;
constexpr qsizetype kMaxContentFileNameLength = 12;

// A content file name from a list file must name a file of the settings directory itself:
// deleting a template deletes that file.
bool isPlainFileName(const QString& name) {
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') &&
           !name.contains('\\') && !name.contains(QChar(0));
}

} // namespace

bool TTemplateList::LoadList(const QString& fileName) {
    m_templates.clear();
    // An entry with an unsafe file name is skipped, not treated as damage, so the return value
    // still tells only whether the stream was read whole.
    const auto readTemplate = [this](StreamReader& in) {
        Template entry;
        entry.name = in.readString();
        entry.fileName = in.readString();
        if (isPlainFileName(entry.fileName))
            m_templates.append(entry);
    };
    return readStreamFile(settingsFilePath(m_settingsDirectory, fileName),
                          [&readTemplate](StreamReader& in) { in.readList(readTemplate); });
}

bool TTemplateList::SaveList(const QString& fileName) const {
    StreamWriter writer;
    writer.BeginList();
    for (const Template& entry : m_templates) {
        writer.writeItem([&entry](StreamWriter& out) {
            out.writeString(entry.name);
            out.writeString(entry.fileName);
        });
    }
    writer.EndList();
    return writeWholeFile(settingsFilePath(m_settingsDirectory, fileName), writer.bytes());
}

int TTemplateList::Find(const QString& name) const {
    for (int i = 0; i < Count(); ++i)
        if (m_templates.at(i).name == name)
            return i;
    return -1;
}

QString TTemplateList::freeContentFileName() const {
    // Content file names compare without regard to letter case, as the files are found.
    QSet<QString> used;
    for (const Template& entry : m_templates)
        used.insert(entry.fileName.toLower());
    // Candidates run tml1, tml2 and on. With a four-character extension the longest,
    // "tml32000.lab", is exactly 12 characters, so left() cuts nothing.
    for (int n = 1; n <= kMaxContentFileNumber; ++n) {
        const QString candidate =
            ("tml" + QString::number(n) + ContentExtension()).left(kMaxContentFileNameLength);
        if (!used.contains(candidate.toLower()))
            return candidate;
    }
    return {};
}

QString TTemplateList::contentPath(const QString& fileName) const {
    return settingsFilePath(m_settingsDirectory, fileName);
}

bool TTemplateList::AddTemplate(const QString& name) {
    if (Find(name) >= 0)
        return false;
    const QString fileName = freeContentFileName();
    // The content is saved before the entry is appended, so a failed save leaves the list
    // unchanged.
    if (fileName.isEmpty() || !SaveContent(contentPath(fileName)))
        return false;
    m_templates.append({name, fileName});
    return true;
}

bool TTemplateList::LoadTemplate(const QString& name) {
    const int index = Find(name);
    return index >= 0 && LoadContent(contentPath(m_templates.at(index).fileName));
}

void TTemplateList::DeleteTemplate(int index) {
    if (index < 0 || index >= Count())
        return;
    // The entry stays out of the list whatever QFile::remove reports.
    const Template removed = m_templates.takeAt(index);
    QFile::remove(contentPath(removed.fileName));
}

bool TLabelTemplateList::SaveContent(const QString& path) {
    return writeTextLines(path, m_captions);
}

bool TLabelTemplateList::LoadContent(const QString& path) {
    if (const auto lines = readTextLines(path)) {
        m_captions = *lines;
        return true;
    }
    // The captions fall back, yet false is returned, so the caller learns the template itself was
    // not loaded.
    m_captions = LoadFieldCaptions(settingsDirectory());
    return false;
}

bool TContentTemplateList::LoadContent(const QString& path) {
    // Because of this clear, a failed loadFrom leaves the owner empty instead of holding its
    // earlier content.
    m_content.clear();
    return m_content.loadFrom(path);
}
