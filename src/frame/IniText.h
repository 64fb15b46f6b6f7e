#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The INI text of the shipped lists (modems, label stock): "[Section]" headers and "Key=Value" lines. Names of sections
// and keys match whatever their letter case; values are taken as written, spaces at their ends
// dropped. Lines starting with ";" or "#", and lines that are neither, are passed over, so a
// damaged file gives what can still be read.
class IniText {
public:
    static IniText parse(const QByteArray& bytes);
    // A missing or unreadable file reads as empty.
    static IniText read(const QString& path);

    // In the order of the text; a section given twice counts once.
    QStringList sections() const;
    bool hasSection(const QString& section) const;
    // The first value given for the key in the section.
    std::optional<QString> value(const QString& section, const QString& key) const;

private:
    struct Entry {
        QString section;
        QString key;
        QString value;
    };
    QList<Entry> m_entries;
    QStringList m_sections;
};
