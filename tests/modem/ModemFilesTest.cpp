/*
 * Checks two readers of INI-style text. ModemDatabase turns sections of modem commands into
 * ModemEntry values that are looked up by name, and ModemPorts maps serial port numbers to device
 * paths. Both read from a file path, and the database can also parse bytes held in memory. A
 * missing file yields the built-in defaults rather than an error. The tests pin down case folding
 * of keys and names, defaults for left-out or empty commands, the fallback entry for unknown
 * names, and how damaged bytes are cut down.
 */
#include "ModemDatabase.h"
#include "ModemPorts.h"
#include "TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Writes the bytes into the temporary directory and returns the path, so the result can go
// straight into a reader.
QString writeFile(const TempDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = QString::fromStdString((dir / name).string());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Each section exercises one rule: spaces around keys and values are trimmed, keys match in any
// case, and a repeated Dial keeps its first value, ATDT. Lines starting with ';' or '#' and a key
// with no '=' are skipped, and '[Broken' without a closing bracket opens no section.
const QByteArray kModemList = "; modems\r\n"
                              "[Custom Settings]\r\n"
                              "Init=AT&F\r\n"
                              "Dial=ATDP\r\n"
                              "\r\n"
                              "[Fast Modem]\r\n"
                              "init = ATZ1 \r\n"
                              "CONFIG=ATE1V1X4\r\n"
                              "Dial=ATDT\r\n"
                              "HangUp=ATH\r\n"
                              "# a remark\r\n"
                              "Dial=ATDP\r\n"
                              "[Half Done]\r\n"
                              "Dial=\r\n"
                              "HangUp=\r\n"
                              "Config\r\n"
                              "[Broken\r\n";

} // namespace

TEST(ModemDatabase, ReadsEntriesWhateverTheirLetterCase) {
    const ModemDatabase modems = ModemDatabase::parse(kModemList);
    EXPECT_EQ(modems.names(), (QStringList{"Custom Settings", "Fast Modem", "Half Done"}));
    // The lower-case lookup name still returns the entry under its spelling in the file.
    EXPECT_EQ(modems.entry("fast modem"),
              (ModemEntry{"Fast Modem", "ATZ1", "ATE1V1X4", "ATDT", "ATH"}));
    // Left out commands are those of a plain Hayes modem; an empty dial or hang-up too.
    EXPECT_EQ(modems.entry("Custom Settings"),
              (ModemEntry{"Custom Settings", "AT&F", "", "ATDP", "ATH0"}));
    // Every command of Half Done comes from the defaults: Init was never given, Dial and HangUp
    // are empty, and the bare Config line has no '='.
    EXPECT_EQ(modems.entry("Half Done"), (ModemEntry{"Half Done", "ATZ", "", "ATDT", "ATH0"}));
}

TEST(ModemDatabase, AnUnknownModemOrAMissingFileGivesCustomSettings) {
    // An unknown name falls back to the file's own Custom Settings section, so its ATDP dial comes
    // back, not the default ATDT.
    EXPECT_EQ(ModemDatabase::parse(kModemList).entry("Gone Modem").name, "Custom Settings");
    EXPECT_EQ(ModemDatabase::parse(kModemList).entry("Gone Modem").dial, "ATDP");
    TempDir dir;
    const ModemDatabase none =
        ModemDatabase::read(QString::fromStdString((dir / "x.ini").string()));
    // No file means no names, yet looking up Custom Settings still gives an entry built wholly
    // from the defaults.
    EXPECT_TRUE(none.names().isEmpty());
    EXPECT_EQ(none.entry("Custom Settings"),
              (ModemEntry{"Custom Settings", "ATZ", "", "ATDT", "ATH0"}));
}

TEST(ModemDatabase, ADamagedFileYieldsOnlySingleCommandLines) {
    // The length 45 ends the first literal right after its embedded NUL byte, which a plain
    // C-string constructor would stop before. After it come 300 0xff bytes and a section with a
    // non-ASCII name.
    const QByteArray damaged = QByteArray("[Custom Settings]\nInit=ATZ\x01"
                                          "ATDT911\nDial=ATDT\0junk",
                                          45) +
                               QByteArray(300, '\xff') + "\n[\xff\xfe]\nDial=ATX\n";
    const ModemDatabase modems = ModemDatabase::parse(damaged);
    // Only the command before the 0x01 byte survives; the text after it is not taken as a second
    // command.
    EXPECT_EQ(modems.entry("Custom Settings").init, "ATZ");
    EXPECT_EQ(modems.entry("Custom Settings").dial, "ATDT");
    // Two sections are expected to remain from the damaged input.
    EXPECT_EQ(modems.names().size(), 2);
}

TEST(ModemDatabase, TheShippedListOffersCustomSettingsAndDialsEveryModem) {
    const ModemDatabase modems = ModemDatabase::read(SHIPPED_MODEM_LIST);
    ASSERT_GE(modems.names().size(), 4);
    // The fallback entry is expected second in the shipped order, at index 1.
    EXPECT_EQ(modems.names().at(1), "Custom Settings");
    for (const QString& name : modems.names()) {
        const ModemEntry entry = modems.entry(name);
        EXPECT_EQ(entry.name, name);
        EXPECT_TRUE(entry.init.startsWith("AT")) << name.toStdString();
        EXPECT_TRUE(entry.dial == "ATDT" || entry.dial == "ATDP") << name.toStdString();
        EXPECT_TRUE(entry.hangUp.startsWith("ATH")) << name.toStdString();
        // Busy lines and missing dial tones are reported only with extended results.
        if (!entry.config.isEmpty()) {
            EXPECT_TRUE(entry.config.contains("X4")) << name.toStdString();
        }
    }
}

TEST(ModemPorts, MapsEachComPortToItsDevice) {
    TempDir dir;
    const ModemPorts defaults =
        ModemPorts::read(QString::fromStdString((dir / "none.ini").string()));
    // With no file, each port maps to /dev/ttyS plus its zero-based number, while its display name
    // is one-based; for example, port 0 is COM 1.
    for (int port = 0; port < ModemPorts::kCount; ++port) {
        EXPECT_EQ(defaults.devicePath(port), QString("/dev/ttyS%1").arg(port));
        EXPECT_EQ(ModemPorts::portName(port), QString("COM %1").arg(port + 1));
    }
    // Numbers outside the port range give an empty path rather than a default device.
    EXPECT_EQ(defaults.devicePath(-1), "");
    EXPECT_EQ(defaults.devicePath(4), "");

    const ModemPorts chosen = ModemPorts::read(
        writeFile(dir, "modem.ini", "[ports]\ncom1=/dev/ttyACM0\nCOM3=\nCOM4=/dev/ttyUSB1\n"));
    EXPECT_EQ(chosen.devicePath(0), "/dev/ttyACM0");
    EXPECT_EQ(chosen.devicePath(1), "/dev/ttyS1");
    EXPECT_EQ(chosen.devicePath(2), "/dev/ttyS2");
    EXPECT_EQ(chosen.devicePath(3), "/dev/ttyUSB1");
}
