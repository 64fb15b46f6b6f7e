#pragma once

#include "Scanner.h"

#include <QProcessEnvironment>
#include <optional>

namespace imaging {

// Scanning through SANE's command-line front end `scanimage` (Debian package sane-utils).
// Without the program, or when it finds no device, no scanner is available. The device list
// is asked for once, since backends that probe the network can take seconds to answer.
class SaneScanner : public Scanner {
public:
    // `program` empty: `scanimage` from the search path. `environment` lets a caller point
    // SANE at its own configuration (SANE_CONFIG_DIR).
    explicit SaneScanner(QString program = {}, QProcessEnvironment environment =
                                                   QProcessEnvironment::systemEnvironment());

    bool available() override;
    QList<ScannerDevice> devices() override;
    bool selectDevice(const QString& name) override;
    QString selectedDevice() override;
    ScanResult acquire(const CancelCheck& cancelRequested) override;

private:
    QString m_program;
    QProcessEnvironment m_environment;
    std::optional<QList<ScannerDevice>> m_devices;
    QString m_selected;
};

} // namespace imaging
