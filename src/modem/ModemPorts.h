#pragma once

#include <QString>
#include <array>

// Where the ports "COM 1" to "COM 4" of the modem settings lead on this system. The settings
// directory's "modem.ini" may name another device for each, such as a USB modem:
//   [Ports]
//   COM1=/dev/ttyACM0
class ModemPorts {
public:
    static constexpr int kCount = 4;
    static const QString kFileName;

    // "COM 1" for port 0.
    static QString portName(int port);
    // A missing or damaged file leaves the defaults /dev/ttyS0 to /dev/ttyS3.
    static ModemPorts read(const QString& path);

    // Empty for a port outside 0..3.
    QString devicePath(int port) const;

private:
    std::array<QString, kCount> m_devices{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};
};
