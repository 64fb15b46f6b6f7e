/*
 * Drives the scanimage program through QProcess. devices() runs it once with a formatted device
 * list and caches the parsed result in m_devices, and every method that needs the list goes
 * through devices(). selectedDevice falls back to the first listed device. acquire scans that
 * device to PNM, polls every 50 ms so the cancel callback can kill the process, and decodes the
 * output with QImage::fromData.
 */
#include "SaneScanner.h"

#include <QProcess>
#include <QStandardPaths>

namespace imaging {
namespace {

constexpr int listingTimeoutMs = 30000;
constexpr int pollIntervalMs = 50;

ScanResult failed(QString error) {
    return {ScanStatus::Failed, {}, std::move(error)};
}

// Each line holds name, vendor, model and type, separated by tabs in the order of the format
// string. Lines with fewer than four fields, or with an empty name (such as the empty piece after
// the final newline), are skipped. For example, "dev\tAcme\tS1\tflatbed" gives the name "dev" and
// the description "Acme S1 (flatbed)".
QList<ScannerDevice> parseDeviceList(const QByteArray& output) {
    QList<ScannerDevice> devices;
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() < 4 || fields[0].isEmpty())
            continue;
        const QString description =
            QStringLiteral("%1 %2 (%3)")
                .arg(QString::fromLocal8Bit(fields[1]), QString::fromLocal8Bit(fields[2]),
                     QString::fromLocal8Bit(fields[3]));
        devices.append({QString::fromLocal8Bit(fields[0]), description});
    }
    return devices;
}

} // namespace

SaneScanner::SaneScanner(QString program, QProcessEnvironment environment)
    : m_program(program.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("scanimage"))
                                  : std::move(program)),
      m_environment(std::move(environment)) {}

bool SaneScanner::available() {
    return !devices().isEmpty();
}

QList<ScannerDevice> SaneScanner::devices() {
    if (m_devices)
        return *m_devices;
    // The cache is set to an empty list before anything can fail, so a missing program, a timeout
    // or a failing run is remembered as "no devices" and is never tried again.
    m_devices.emplace();
    if (m_program.isEmpty())
        return {};
    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.start(m_program, {QStringLiteral("--formatted-device-list=%d\t%v\t%m\t%t%n")});
    // On a timeout the process is killed and waited for, so nothing is left running. The list
    // stays empty.
    if (!process.waitForFinished(listingTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // Output is parsed only after a normal exit with code 0; any other ending keeps the cached
    // list empty.
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        *m_devices = parseDeviceList(process.readAllStandardOutput());
    return *m_devices;
}

bool SaneScanner::selectDevice(const QString& name) {
    for (const ScannerDevice& device : devices()) {
        if (device.name == name) {
            m_selected = name;
            return true;
        }
    }
    return false;
}

QString SaneScanner::selectedDevice() {
    // The first device becomes the stored choice, so later calls return it even if the choice is
    // never made explicitly.
    if (m_selected.isEmpty() && !devices().isEmpty())
        m_selected = devices().first().name;
    return m_selected;
}

ScanResult SaneScanner::acquire(const CancelCheck& cancelRequested) {
    const QString device = selectedDevice();
    if (device.isEmpty())
        return failed(QString::fromLatin1(noScannerMessage));

    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.start(m_program,
                  {QStringLiteral("--device-name=") + device, QStringLiteral("--format=pnm")});
    if (!process.waitForStarted())
        return failed(QStringLiteral("The scanner program could not be started: %1")
                          .arg(process.errorString()));
    // waitForFinished returns false both on a timeout and when the process is already gone. The
    // state test tells the two apart and ends the loop in the second case. Cancellation is checked
    // about every 50 ms.
    while (!process.waitForFinished(pollIntervalMs) && process.state() != QProcess::NotRunning) {
        if (cancelRequested && cancelRequested()) {
            process.kill();
            process.waitForFinished();
            return {ScanStatus::Cancelled, {}, {}};
        }
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return failed(QStringLiteral("The scanner reported an error: %1")
                          .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed()));
    // QImage::fromData detects the format from the bytes, which here should be the PNM output
    // requested with --format=pnm.
    QImage image = QImage::fromData(process.readAllStandardOutput());
    if (image.isNull())
        return failed(QStringLiteral("The scanned picture could not be read."));
    return {ScanStatus::Scanned, std::move(image), {}};
}

} // namespace imaging
