/*
 * Maps the four port numbers to device paths: defaults first, then each non-empty COMn value of
 * the [Ports] section.
 */
#include "ModemPorts.h"

#include "IniText.h"

const QString ModemPorts::kFileName = QStringLiteral("modem.ini");

QString ModemPorts::portName(int port) {
    return QStringLiteral("COM %1").arg(port + 1);
}

ModemPorts ModemPorts::read(const QString& path) {
    ModemPorts ports;
    const IniText ini = IniText::read(path);
    for (int port = 0; port < kCount; ++port) {
        // The keys have no space ("COM1"), unlike portName().
        const QString device =
            ini.value("Ports", QStringLiteral("COM%1").arg(port + 1)).value_or(QString());
        if (!device.isEmpty())
            ports.m_devices[port] = device;
    }
    return ports;
}

QString ModemPorts::devicePath(int port) const {
    if (port < 0 || port >= kCount)
        return {};
    return m_devices[port];
}
