/*
 * Checks the options files against byte layouts built by hand: the general options record of
 * words, flags, scrambled strings and fixed-size font records, and the five-field security record.
 * Round trips go through a temporary settings directory. Truncated encodings show that decoding
 * fills fields in order and leaves the rest at their defaults. The fixture tests follow the
 * security file from the program directory to the data root it names, checking which copy wins,
 * where saving writes, and what happens when the root is missing or the program directory is
 * marked installed.
 */
#include "OptionsFiles.h"

#include "Directories.h"
#include "Scrambler.h"
#include "SettingsFile.h"
#include "TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Converts a filesystem path to the QString form that the functions under test take.
QString qpath(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// The file layout, written out independently of the code under test.
QByteArray word(int value) {
    // Two bytes, low byte first: word(300) is 2C 01.
    return QByteArray(1, char(value & 0xFF)) + QByteArray(1, char((value >> 8) & 0xFF));
}

// One byte, 1 for true and 0 for false.
QByteArray flag(bool value) {
    return QByteArray(1, value ? '\1' : '\0');
}

QByteArray scrambledText(const QByteArray& text) {
    // A length byte, then each text byte XORed with the key byte at its index modulo 10, so the
    // 11th byte reuses the first key byte; XORing twice restores the text.
    static const unsigned char key[10] = {0x03, 0x0A, 0x11, 0x07, 0x0C,
                                          0x04, 0x09, 0x0D, 0x02, 0x08};
    QByteArray bytes(1, char(text.size()));
    for (int i = 0; i < text.size(); ++i)
        bytes += char(text[i] ^ key[i % 10]);
    return bytes;
}

QByteArray font(const QByteArray& name, int style, int size) {
    // 264 bytes in all: a length byte, the name padded with zeros to 255 bytes, then four words
    // with style first, size third and zero in the second and fourth.
    QByteArray bytes(1, char(name.size()));
    bytes += name + QByteArray(255 - name.size(), '\0');
    bytes += word(style) + word(0) + word(size) + word(0);
    return bytes;
}

// The string lengths here are what kEndOfField16 and kEndOfField25 count on, so changing a string
// means changing those offsets too.
GeneralOptions changedGeneralOptions() {
    GeneralOptions o;
    o.menusAndSpeedBars = 2;
    o.modemPort = 3;
    o.dialType = 1;
    o.hintMessages = 1;
    o.letterTabs = 1;
    o.initialDataFile = 0;
    o.reservedWord = -7;
    o.filterDateFormat = 2;
    o.speedBarLocation = 0;
    o.recordDeleteMode = 1;
    o.lastDatabaseFileName = "data_3.dbf";
    // The é takes one byte in the file, so this directory costs 1 + 17 bytes.
    o.databaseDirectory = QString::fromUtf8("/srv/lark/Données");
    o.startHidden = 6;
    o.letterTabsLocation = 1;
    o.stayOnTop = true;
    o.displayTips = false;
    o.modemName = "Hayes";
    o.modemInitString = "ATZ";
    o.modemConfigString = "AT&F";
    o.modemHangUpString = "ATH0";
    // Each font costs 264 bytes whatever its name length.
    o.fonts[0] = {"Courier New", FontRecord::Italic | FontRecord::Underline, 12};
    o.fonts[1] = {"Tahoma", 0, 8};
    o.fonts[2] = {"Verdana", FontRecord::StrikeOut, 14};
    o.autoFill = false;
    o.displayReminders = false;
    o.trayIcon = true;
    return o;
}

// Where the fields after 16 and after 25 begin in the encoding of changedGeneralOptions().
constexpr int kEndOfField16 = 20 + (1 + 10) + (1 + 17) + 4 + 2;
// Field 16 ends after ten words (20 bytes), the file name (1 + 10), the directory (1 + 17), two
// words (4) and two flags (2). Field 25 adds the four modem strings, three fonts and two flags,
// leaving only the tray icon flag after it.
constexpr int kEndOfField25 = kEndOfField16 + (1 + 5) + (1 + 3) + (1 + 4) + (1 + 4) + 3 * 264 + 2;

} // namespace

// A default-constructed struct must encode to exactly this sequence, assembled field by field with
// the helpers above.
TEST(GeneralOptionsFile, DefaultsAreWrittenByteForByte) {
    GeneralOptions defaults;
    // A known directory is set so that its scrambled bytes can be written out below.
    defaults.databaseDirectory = "/lark/DATA";
    QByteArray expected;
    // The ten leading word fields.
    for (int value : {0, 1, 0, 0, 0, 1, 0, 0, 1, 0})
        expected += word(value);
    expected += QByteArray::fromHex("08 67 6B 65 66 22 60 6B 6B"); // "data.dbf"
    expected += scrambledText("/lark/DATA");
    // Two more word fields, then two flags.
    expected += word(0) + word(0) + flag(false) + flag(true);
    // The four modem strings: a name and three empty command strings.
    expected += scrambledText("Custom Settings") + scrambledText("") + scrambledText("") +
                scrambledText("");
    for (int i = 0; i < 3; ++i)
        expected += font("Arial", 1, 10);
    // Three closing flags; the last one, the tray icon, defaults to false.
    expected += flag(true) + flag(true) + flag(false);

    // Comparing hex text makes a failure show the differing bytes.
    EXPECT_EQ(encodeGeneralOptions(defaults).toHex(' '), expected.toHex(' '));
}

TEST(GeneralOptionsFile, ReadsBackWhatItWrote) {
    TempDir settings;
    const GeneralOptions written = changedGeneralOptions();
    // Saves into a temporary directory, loads back, and compares the whole struct.
    SaveGeneralOptions(qpath(settings.path()), written);
    GeneralOptions read;
    ASSERT_TRUE(LoadGeneralOptions(qpath(settings.path()), read));
    EXPECT_EQ(read, written);
    // The total length confirms the offset arithmetic: exactly one flag byte follows field 25.
    EXPECT_EQ(encodeGeneralOptions(written).size(), kEndOfField25 + 1);
}

TEST(GeneralOptionsFile, AShortFileLeavesTheDefaultsForWhatItLacks) {
    const QByteArray whole = encodeGeneralOptions(changedGeneralOptions());
    const GeneralOptions changed = changedGeneralOptions();
    const GeneralOptions defaults;

    GeneralOptions afterField16;
    // Cut right after field 16: fields up to displayTips take the changed values, while the modem
    // strings, the fonts and the later flags keep what a default-constructed struct holds.
    decodeGeneralOptions(whole.left(kEndOfField16), afterField16);
    EXPECT_EQ(afterField16.databaseDirectory, changed.databaseDirectory);
    EXPECT_EQ(afterField16.displayTips, changed.displayTips);
    EXPECT_EQ(afterField16.modemName, defaults.modemName);
    EXPECT_EQ(afterField16.fonts, defaults.fonts);
    EXPECT_EQ(afterField16.autoFill, defaults.autoFill);
    EXPECT_EQ(afterField16.displayReminders, defaults.displayReminders);
    EXPECT_FALSE(afterField16.trayIcon);

    GeneralOptions afterField25;
    // Cut after field 25, so only the tray icon keeps its default.
    decodeGeneralOptions(whole.left(kEndOfField25), afterField25);
    GeneralOptions expected = changed;
    expected.trayIcon = defaults.trayIcon;
    EXPECT_EQ(afterField25, expected);

    // The file ends inside the modem name: it reads empty, the rest keeps the defaults.
    GeneralOptions insideString;
    // Three bytes past field 16 are the modem name's length byte 5 and two of its five characters.
    decodeGeneralOptions(whole.left(kEndOfField16 + 3), insideString);
    EXPECT_EQ(insideString.modemName, "");
    EXPECT_EQ(insideString.modemInitString, defaults.modemInitString);
    EXPECT_EQ(insideString.fonts, defaults.fonts);

    // The file ends inside a font record: that font keeps its value.
    GeneralOptions insideFont;
    // Stepping back two flag bytes and one 264-byte font from the end of field 25 reaches the
    // start of the third font; 100 bytes further lands inside its padded name.
    decodeGeneralOptions(whole.left(kEndOfField25 - 264 - 2 + 100), insideFont);
    EXPECT_EQ(insideFont.fonts[1], changed.fonts[1]);
    EXPECT_EQ(insideFont.fonts[2], defaults.fonts[2]);
}

TEST(ScrambledStrings, ScrambleTwiceAndStopAtTheFirstZeroByte) {
    const QByteArray text = "S3cret password!";
    // Scrambling is its own inverse, so applying it twice returns the text.
    EXPECT_NE(scrambled(text, kOptionsScrambleKey), text);
    EXPECT_EQ(scrambled(scrambled(text, kOptionsScrambleKey), kOptionsScrambleKey), text);

    // Both strings start as "old" so the test shows that decoding overwrites them.
    SecurityOptions read;
    read.singleUserPassword = "old";
    read.dataRootDirectory = "old";
    // Data root "ab\0c" ends at its zero byte; the password is a 0-byte string.
    decodeSecurityOptions(word(0) + word(2) + scrambledText(QByteArray("ab\0c", 4)) + word(1) +
                              scrambledText(""),
                          read);
    // Field order: passwordMode, publicAccessRights, scrambled data root, usersCount, scrambled
    // password.
    EXPECT_EQ(read.dataRootDirectory, "ab");
    EXPECT_EQ(read.singleUserPassword, "");
    EXPECT_EQ(read.publicAccessRights, 2);
    EXPECT_EQ(read.usersCount, 1);
}

TEST(SecurityOptionsFile, WritesItsFiveFieldsByteForByte) {
    SecurityOptions o;
    o.passwordMode = 0;
    o.publicAccessRights = 3;
    o.dataRootDirectory = "/srv/lark";
    o.usersCount = 1;
    o.singleUserPassword = "pw";
    const QByteArray expected =
        word(0) + word(3) + scrambledText("/srv/lark") + word(1) + scrambledText("pw");
    // The same five fields with nothing between or after them; decoding these bytes restores the
    // struct.
    EXPECT_EQ(encodeSecurityOptions(o).toHex(' '), expected.toHex(' '));
    SecurityOptions read;
    decodeSecurityOptions(expected, read);
    EXPECT_EQ(read, o);
}

namespace {

// Builds a program directory and two candidate data roots under one temporary base; each test
// writes options.dat copies that point at one another.
class SecurityRedirection : public ::testing::Test {
protected:
    TempDir base;
    fs::path program = base / "program";
    fs::path rootA = base / "rootA";
    fs::path rootB = base / "rootB";

    void SetUp() override {
        for (const auto& dir : {program, rootA, rootB})
            fs::create_directory(dir);
    }

    // Writes options.dat in dir, naming root as the data root; publicAccessRights and usersCount
    // keep their defaults.
    static void writeSecurityFile(const fs::path& dir, int passwordMode, const fs::path& root,
                                  const QString& password) {
        SecurityOptions o;
        o.passwordMode = static_cast<std::int16_t>(passwordMode);
        o.dataRootDirectory = qpath(root);
        o.singleUserPassword = password;
        ASSERT_TRUE(writeWholeFile(qpath(dir / "options.dat"), encodeSecurityOptions(o)));
    }

    // The state a load starts from: the program directory as the data root.
    SecurityOptions defaults() const {
        SecurityOptions o;
        o.dataRootDirectory = qpath(program);
        return o;
    }
};

} // namespace

TEST_F(SecurityRedirection, WithoutAFileTheDefaultsStay) {
    SecurityOptions o = defaults();
    // With no options.dat, loading returns false and leaves the struct untouched.
    EXPECT_FALSE(LoadSecurityOptions(qpath(program), o));
    EXPECT_EQ(o, defaults());
}

TEST_F(SecurityRedirection, TheDataRootCopyWinsButTheRootStaysTheOneNamed) {
    // The program copy points to rootA, whose copy points to itself.
    writeSecurityFile(program, 1, rootA, "");
    writeSecurityFile(rootA, 0, rootA, "shared secret");
    SecurityOptions o = defaults();
    // Mode and password come from the rootA copy, and the data root stays rootA.
    ASSERT_TRUE(LoadSecurityOptions(qpath(program), o));
    EXPECT_EQ(o.passwordMode, 0);
    EXPECT_EQ(o.singleUserPassword, "shared secret");
    EXPECT_EQ(o.dataRootDirectory, qpath(rootA));
}

TEST_F(SecurityRedirection, FollowsFurtherCopiesAndStopsAtADirectoryReadBefore) {
    // program names rootA, rootA names rootB, and rootB names rootA again, which was already read,
    // so following stops there with rootB's mode and password and rootA as the root.
    writeSecurityFile(program, 1, rootA, "");
    writeSecurityFile(rootA, 1, rootB, "from A");
    writeSecurityFile(rootB, 0, rootA, "from B");
    SecurityOptions o = defaults();
    ASSERT_TRUE(LoadSecurityOptions(qpath(program), o));
    EXPECT_EQ(o.passwordMode, 0);
    EXPECT_EQ(o.singleUserPassword, "from B");
    EXPECT_EQ(o.dataRootDirectory, qpath(rootA));
}

TEST_F(SecurityRedirection, AnUnreachableRootFallsBackForThisRunOnly) {
    const fs::path share = base / "share-that-is-down";
    // The named share is never created.
    writeSecurityFile(program, 0, share, "pw");
    SecurityOptions o = defaults();
    ASSERT_TRUE(LoadSecurityOptions(qpath(program), o));
    // Loading keeps the unreachable path, while effectiveDataRootDirectory substitutes the program
    // directory for use in this run.
    EXPECT_EQ(o.dataRootDirectory, qpath(share));
    EXPECT_EQ(effectiveDataRootDirectory(o.dataRootDirectory, qpath(program)), qpath(program));

    // Saving afterwards still records the share, so the fallback is never written back.
    SaveSecurityOptions(qpath(program), o);
    SecurityOptions again = defaults();
    ASSERT_TRUE(LoadSecurityOptions(qpath(program), again));
    EXPECT_EQ(again.dataRootDirectory, qpath(share));
    EXPECT_EQ(again.singleUserPassword, "pw");
}

TEST_F(SecurityRedirection, SavingWritesTheRootCopyToo) {
    SecurityOptions o = defaults();
    o.dataRootDirectory = qpath(rootA);
    o.usersCount = 1;
    // With a root other than the program directory, saving writes identical copies to both places.
    SaveSecurityOptions(qpath(program), o);
    const auto programCopy = readWholeFile(qpath(program / "options.dat"));
    ASSERT_TRUE(programCopy.has_value());
    EXPECT_EQ(programCopy, readWholeFile(qpath(rootA / "options.dat")));
    EXPECT_EQ(*programCopy, encodeSecurityOptions(o));
    EXPECT_EQ(effectiveDataRootDirectory(o.dataRootDirectory, qpath(program)), qpath(rootA));

    // Once the root is the program directory itself, saving still writes the program copy; it was
    // removed first, so its reappearance proves the write.
    fs::remove(program / "options.dat");
    o.dataRootDirectory = qpath(program);
    SaveSecurityOptions(qpath(program), o);
    EXPECT_TRUE(fs::exists(program / "options.dat"));
}

TEST_F(SecurityRedirection, AnInstalledProgramDirectoryIsReadButNeverWritten) {
    writeSecurityFile(program, 0, rootA, "from the administrator");
    const auto administrators = readWholeFile(qpath(program / "options.dat"));
    // A file named installed in the program directory marks that directory as installed.
    std::ofstream(program / "installed") << "installed copy\n";
    SecurityOptions o = defaults();
    ASSERT_TRUE(LoadSecurityOptions(qpath(program), o));
    EXPECT_EQ(o.dataRootDirectory, qpath(rootA));

    o.singleUserPassword = "the user's";
    // Saving leaves the administrator's program copy byte-identical, yet the changed password
    // loads back, so it was stored outside the program directory.
    SaveSecurityOptions(qpath(program), o);
    EXPECT_EQ(readWholeFile(qpath(program / "options.dat")), administrators);
    SecurityOptions again = defaults();
    ASSERT_TRUE(LoadSecurityOptions(qpath(program), again));
    EXPECT_EQ(again.singleUserPassword, "the user's");
}
