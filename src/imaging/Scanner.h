#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <functional>

namespace imaging {

inline constexpr const char* noScannerMessage = "No scanner is available.";

struct ScannerDevice {
    QString name; // what selects it
    QString description;
};

enum class ScanStatus { Scanned, Cancelled, Failed };

struct ScanResult {
    ScanStatus status = ScanStatus::Failed;
    QImage image;  // when Scanned
    QString error; // when Failed
};

// Asked now and then while a scan runs; true stops it. The caller may let window events run
// in it, so that a Cancel button can be pressed.
using CancelCheck = std::function<bool()>;

// A source of scanned pictures.
class Scanner {
public:
    virtual ~Scanner() = default;

    // There is a scanner to scan with; when not, scanning fails with noScannerMessage.
    virtual bool available() = 0;
    virtual QList<ScannerDevice> devices() = 0;
    // False, changing nothing, for a name that is not among devices().
    virtual bool selectDevice(const QString& name) = 0;
    // The chosen device; the first one found until one is chosen.
    virtual QString selectedDevice() = 0;
    virtual ScanResult acquire(const CancelCheck& cancelRequested) = 0;
};

} // namespace imaging
