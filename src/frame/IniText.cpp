/*
 * Parses INI text line by line into a list of section/key/value entries and a list of distinct
 * section names. Each name and value is decoded from Windows-1252.
 */
#include "IniText.h"

#include "platform/Cp1252.h"

#include <QFile>

namespace {

// The shipped lists are a few kilobytes; anything far larger is not one of them.
constexpr qint64 kMaxFileSize = 1 << 20;

QString decoded(const QByteArray& bytes) {
    return platform::cp1252::toUnicode(std::string_view(bytes.constData(), bytes.size()));
}

} // namespace

IniText IniText::parse(const QByteArray& bytes) {
    IniText ini;
    QString section;
    for (QByteArray line : bytes.split('\n')) {
        // Trimming also drops the carriage return that CRLF line ends leave.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            const qsizetype end = line.indexOf(']');
            if (end < 0)
                continue;
            // Text after the first ']' is ignored. A header without ']' is skipped, and the
            // previous section stays current.
            section = decoded(line.mid(1, end - 1)).trimmed();
            if (!ini.hasSection(section))
                ini.m_sections << section;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // Lines before the first header, and lines with no key before '=', are dropped. The value
        // is everything after the first '=', so it may hold further '=' signs.
        if (equals <= 0 || section.isEmpty())
            continue;
        ini.m_entries.append({section, decoded(line.left(equals)).trimmed(),
                              decoded(line.mid(equals + 1)).trimmed()});
    }
    return ini;
}

IniText IniText::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // At most kMaxFileSize bytes are read; the rest of a larger file is left out.
    return parse(file.read(kMaxFileSize));
}

QStringList IniText::sections() const {
    return m_sections;
}

bool IniText::hasSection(const QString& section) const {
    return m_sections.contains(section, Qt::CaseInsensitive);
}

std::optional<QString> IniText::value(const QString& section, const QString& key) const {
    for (const Entry& entry : m_entries)
        if (entry.section.compare(section, Qt::CaseInsensitive) == 0 &&
            entry.key.compare(key, Qt::CaseInsensitive) == 0)
            return entry.value;
    return std::nullopt;
}
