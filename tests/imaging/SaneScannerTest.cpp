/*
 * Tests the wrapper around the scanimage program against SANE's "test" backend, so the tests need
 * no scanner hardware. Each fixture test first writes a dll.conf that names only that backend into
 * a temporary directory. scanner() then builds a SaneScanner whose environment points
 * SANE_CONFIG_DIR at that directory, so device listing, selection, scanning, cancelling and error
 * reports all follow from the config files a test writes. The final test uses no fixture and
 * checks that an empty backend list and a missing program both report no scanner.
 */
#include "imaging/SaneScanner.h"

#include "TempDir.h"

#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace imaging;

namespace {

// SANE's "test" backend, configured through a private SANE_CONFIG_DIR, scans without
// hardware; its settings file test.conf chooses the picture and how slowly it arrives.
class SaneTestDevice : public ::testing::Test {
protected:
    // When the program is not on the search path, every fixture test is skipped rather than
    // failed.
    void SetUp() override {
        if (QStandardPaths::findExecutable("scanimage").isEmpty())
            GTEST_SKIP() << "scanimage (Debian package sane-utils) is not installed";
        writeConfig("dll.conf", "test\n");
    }

    // A failed ASSERT here returns only from this helper, not from the calling test, so the test
    // goes on without its config file.
    void writeConfig(const char* name, const QByteArray& text) {
        QFile file(QString::fromStdString((m_dir / name).string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Each call reads the current environment and builds a new scanner, so config files written
    // before the call are the ones it sees.
    SaneScanner scanner() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("SANE_CONFIG_DIR", QString::fromStdString(m_dir.path().string()));
        return SaneScanner({}, environment);
    }

    TempDir m_dir;
};

TEST_F(SaneTestDevice, ListsAndSelectsDevices) {
    SaneScanner sane = scanner();
    EXPECT_TRUE(sane.available());
    const QList<ScannerDevice> devices = sane.devices();
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices[0].name, "test:0");
    EXPECT_EQ(devices[1].name, "test:1");
    EXPECT_EQ(sane.selectedDevice(), "test:0");
    // Selecting an unknown device fails and leaves the earlier selection in place.
    EXPECT_FALSE(sane.selectDevice("epson:libusb:001"));
    EXPECT_EQ(sane.selectedDevice(), "test:0");
    EXPECT_TRUE(sane.selectDevice("test:1"));
    EXPECT_EQ(sane.selectedDevice(), "test:1");
}

TEST_F(SaneTestDevice, ScansTheConfiguredPicture) {
    // br_x and br_y are in millimetres. At 25 dpi, 20 mm is 20 / 25.4 × 25 ≈ 19.7 and 10 mm is ≈
    // 9.8, which the test expects as 19 × 9 whole pixels.
    writeConfig("test.conf", "mode Color\nresolution 25\nbr_x 20.0\nbr_y 10.0\n"
                             "test-picture \"Solid white\"\n");
    SaneScanner sane = scanner();
    ASSERT_TRUE(sane.selectDevice("test:1"));
    const ScanResult scanned = sane.acquire({});
    ASSERT_EQ(scanned.status, ScanStatus::Scanned) << scanned.error.toStdString();
    // 20 x 10 mm at 25 dots per inch.
    EXPECT_EQ(scanned.image.size(), QSize(19, 9));
    EXPECT_EQ(scanned.image.pixel(0, 0), qRgb(255, 255, 255));
    // (18, 8) is the bottom-right pixel of a 19 × 9 picture, so both corners are checked.
    EXPECT_EQ(scanned.image.pixel(18, 8), qRgb(255, 255, 255));
}

TEST_F(SaneTestDevice, CancellingStopsASlowScan) {
    // Large and delayed: this scan would take more than a minute.
    writeConfig("test.conf", "resolution 300\nbr_x 200.0\nbr_y 200.0\n"
                             "read-delay true\nread-delay-duration 200000\n");
    SaneScanner sane = scanner();
    int asked = 0;
    // The callback returns true on its third call. The count must then stay at 3, so the scanner
    // asks no more once cancelling is requested, and it returns no partial picture.
    const ScanResult result = sane.acquire([&asked] { return ++asked == 3; });
    EXPECT_EQ(result.status, ScanStatus::Cancelled);
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(result.image.isNull());
}

TEST_F(SaneTestDevice, ScannerErrorsAreReported) {
    // This makes the backend's reads fail with the jammed status. The message must carry the fixed
    // prefix and the backend's own wording.
    writeConfig("test.conf", "read-status-code \"SANE_STATUS_JAMMED\"\n");
    const ScanResult result = scanner().acquire({});
    EXPECT_EQ(result.status, ScanStatus::Failed);
    EXPECT_TRUE(result.error.startsWith("The scanner reported an error: "))
        << result.error.toStdString();
    EXPECT_TRUE(result.error.contains("jammed")) << result.error.toStdString();
}

TEST(SaneScanner, WithoutDevicesOrProgramNoScannerIsAvailable) {
    TempDir dir;
    QFile emptyList(QString::fromStdString((dir / "dll.conf").string()));
    ASSERT_TRUE(emptyList.open(QIODevice::WriteOnly));
    emptyList.close();
    QProcessEnvironment noBackends = QProcessEnvironment::systemEnvironment();
    noBackends.insert("SANE_CONFIG_DIR", QString::fromStdString(dir.path().string()));
    SaneScanner withoutDevices({}, noBackends);
    // A program path that does not exist: the scanner reports the same failure as with no
    // backends.
    SaneScanner withoutProgram(QString::fromStdString((dir / "no-such-scanimage").string()));

    for (SaneScanner* scanner : {&withoutDevices, &withoutProgram}) {
        EXPECT_FALSE(scanner->available());
        EXPECT_TRUE(scanner->devices().isEmpty());
        const ScanResult result = scanner->acquire({});
        EXPECT_EQ(result.status, ScanStatus::Failed);
        EXPECT_EQ(result.error, "No scanner is available.");
    }
}

} // namespace
