#include "ModemDatabase.h"

const QString ModemDatabase::kFileName = QStringLiteral("awmodem.ini");
const QString ModemDatabase::kCustomSettings = QStringLiteral("Custom Settings");

namespace {

// A command line stops at the first control character, so that a damaged value cannot slip a
// second command in.
QString commandLine(const QString& value) {
    for (qsizetype i = 0; i < value.size(); ++i)
        if (value[i] < QChar(' '))
            return value.left(i).trimmed();
    return value;
}

} // namespace

ModemDatabase ModemDatabase::read(const QString& path) {
    return ModemDatabase(IniText::read(path));
}

ModemDatabase ModemDatabase::parse(const QByteArray& bytes) {
    return ModemDatabase(IniText::parse(bytes));
}

ModemEntry ModemDatabase::entry(const QString& name) const {
    QString section = kCustomSettings;
    for (const QString& known : m_ini.sections())
        if (known.compare(name, Qt::CaseInsensitive) == 0)
            section = known;
    // Without a dial or hang-up command nothing could be dialled or ended: those two fall back
    // to the Hayes commands also when the file gives them empty.
    const auto command = [&](const char* key, const QString& fallback, bool required) {
        const QString line = commandLine(m_ini.value(section, key).value_or(fallback));
        return line.isEmpty() && required ? fallback : line;
    };
    return ModemEntry{section, command("Init", "ATZ", false), command("Config", {}, false),
                      command("Dial", "ATDT", true), command("HangUp", "ATH0", true)};
}
