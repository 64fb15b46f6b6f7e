#pragma once

#include "IniText.h"

#include <QString>
#include <QStringList>

// The commands of one modem. Each is one AT command line, sent with a carriage return.
struct ModemEntry {
    QString name;
    QString init;   // sent first, after opening the port
    QString config; // sent after the initialisation
    QString dial;   // the number follows it
    QString hangUp;

    bool operator==(const ModemEntry&) const = default;
};

// The list of modems that ships with the program as "awmodem.ini": one section per modem,
// with the keys Init, Config, Dial and HangUp.
class ModemDatabase {
public:
    static const QString kFileName;
    // The user's own commands; always available, also without the file.
    static const QString kCustomSettings;

    // A missing or damaged file gives a list that holds only what could be read.
    static ModemDatabase read(const QString& path);
    static ModemDatabase parse(const QByteArray& bytes);

    // The modems in the order of the file.
    QStringList names() const { return m_ini.sections(); }
    // The modem of that name; an unknown name gives "Custom Settings". Commands the file leaves
    // out are those of a plain Hayes-compatible modem.
    ModemEntry entry(const QString& name) const;

private:
    explicit ModemDatabase(IniText ini) : m_ini(std::move(ini)) {}

    IniText m_ini;
};
