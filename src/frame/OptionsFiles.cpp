/*
 * Encodes and decodes the general and security option records as fixed sequences of raw
 * little-endian words, one-byte flags, scrambled length-prefixed strings and fixed-size font
 * records, and loads or saves them as "options.dat". Decoding runs inside readUntilEnd, which
 * catches the StreamReadError that a short file raises. Every field reached before the end takes
 * the file's value, and the rest keep what the caller passed in. Security options are read from
 * the program directory, then from each directory that the last copy read names as its data root,
 * with later copies overwriting earlier ones. Saving writes the program directory's copy unless
 * that is an installed directory, and the data root's copy when that names another directory.
 */
#include "OptionsFiles.h"

#include "Directories.h"
#include "Scrambler.h"
#include "SettingsFile.h"
#include "SettingsStream.h"
#include "platform/Cp1252.h"

#include <QStringList>
#include <algorithm>

namespace {

const QString kOptionsFileName = "options.dat";
constexpr int kFontNameCapacity = 255;
// One length byte, 255 name bytes, a 4-byte style and a 4-byte size make 264 bytes, exactly what
// writeFont emits through writeFixedString(name, 255) and two 32-bit words.
constexpr int kFontRecordSize = 1 + kFontNameCapacity + 4 + 4;
constexpr qsizetype kMaxStringBytes = 255;

// The text is converted to Windows-1252 and cut to 255 bytes so its length fits the single length
// byte; a 300-byte name is stored as its first 255 bytes. The length byte stays in the clear and
// only the text bytes are scrambled.
void writeScrambledString(StreamWriter& out, const QString& text) {
    const std::string encoded = platform::cp1252::fromUnicode(text);
    const QByteArray bytes =
        QByteArray(encoded.data(), static_cast<qsizetype>(encoded.size())).left(kMaxStringBytes);
    out.writeRawUInt8(static_cast<std::uint8_t>(bytes.size()));
    out.writeRawBytes(scrambled(bytes, kOptionsScrambleKey));
}

// A string cut short by the end of the file reads empty (and says so through `cutShort`); its
// text ends at the first 0 byte.
QString readScrambledString(StreamReader& in, bool* cutShort = nullptr) {
    const std::uint8_t length = in.readRawUInt8();
    // Checked before reading, so a length running past the data consumes the rest of it; the next
    // raw read then throws, which ends the decoding in readUntilEnd.
    if (in.remaining() < length) {
        in.skipToEnd();
        if (cutShort)
            *cutShort = true;
        return {};
    }
    // Scrambling is its own inverse, so the same call unscrambles, and the key index restarts at 0
    // for each string, matching writeScrambledString.
    QByteArray bytes = scrambled(in.readRawBytes(length), kOptionsScrambleKey);
    if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0)
        bytes.truncate(zero);
    return platform::cp1252::toUnicode(std::string_view(bytes.constData(), bytes.size()));
}

void writeFont(StreamWriter& out, const FontRecord& font) {
    out.writeFixedString(font.name, kFontNameCapacity);
    out.writeRawInt32(static_cast<std::int32_t>(font.style));
    out.writeRawInt32(font.size);
}

// A record cut short by the end of the file leaves the font as it was.
void readFont(StreamReader& in, FontRecord& font) {
    // The whole 264-byte record is taken first: when fewer bytes remain, readRawBytes throws
    // before any font field is assigned, which is what leaves the font unchanged.
    StreamReader record(in.readRawBytes(kFontRecordSize));
    // readFixedString caps the length byte at the capacity and skips the unused padding.
    font.name = record.readFixedString(kFontNameCapacity);
    font.style = static_cast<std::uint32_t>(record.readRawInt32());
    font.size = record.readRawInt32();
}

// Reads fields until the data ends; the fields after that keep their values. False when the
// data ended before the last field.
template <class ReadFields> bool readUntilEnd(const QByteArray& bytes, ReadFields&& readFields) {
    StreamReader in(bytes);
    // readFields writes through references into the caller's object, so values assigned before the
    // throw remain there.
    try {
        readFields(in);
    } catch (const StreamReadError&) {
        return false;
    }
    return true;
}

} // namespace

// The order of these writes is the file layout and must match decodeGeneralOptions step for step;
// the ten leading words take 20 bytes, so lastDatabaseFileName's length byte is at offset 20.
QByteArray encodeGeneralOptions(const GeneralOptions& o) {
    StreamWriter out;
    for (std::int16_t word : {o.menusAndSpeedBars, o.modemPort, o.dialType, o.hintMessages,
                              o.letterTabs, o.initialDataFile, o.reservedWord, o.filterDateFormat,
                              o.speedBarLocation, o.recordDeleteMode})
        out.writeRawInt16(word);
    writeScrambledString(out, o.lastDatabaseFileName);
    writeScrambledString(out, o.databaseDirectory);
    out.writeRawInt16(o.startHidden);
    out.writeRawInt16(o.letterTabsLocation);
    out.writeRawFlag(o.stayOnTop);
    out.writeRawFlag(o.displayTips);
    for (const QString* text :
         {&o.modemName, &o.modemInitString, &o.modemConfigString, &o.modemHangUpString})
        writeScrambledString(out, *text);
    // The number of font records comes from o.fonts, not from the file; decoding reads exactly as
    // many as o.fonts holds.
    for (const FontRecord& font : o.fonts)
        writeFont(out, font);
    out.writeRawFlag(o.autoFill);
    out.writeRawFlag(o.displayReminders);
    out.writeRawFlag(o.trayIcon);
    return out.bytes();
}

void decodeGeneralOptions(const QByteArray& bytes, GeneralOptions& o) {
    // The result of readUntilEnd is dropped: a short general options file is accepted, its
    // unreached fields unchanged.
    readUntilEnd(bytes, [&o](StreamReader& in) {
        for (std::int16_t* word : {&o.menusAndSpeedBars, &o.modemPort, &o.dialType, &o.hintMessages,
                                   &o.letterTabs, &o.initialDataFile, &o.reservedWord,
                                   &o.filterDateFormat, &o.speedBarLocation, &o.recordDeleteMode})
            *word = in.readRawInt16();
        o.lastDatabaseFileName = readScrambledString(in);
        o.databaseDirectory = readScrambledString(in);
        o.startHidden = in.readRawInt16();
        o.letterTabsLocation = in.readRawInt16();
        o.stayOnTop = in.readRawFlag();
        o.displayTips = in.readRawFlag();
        for (QString* text :
             {&o.modemName, &o.modemInitString, &o.modemConfigString, &o.modemHangUpString})
            *text = readScrambledString(in);
        for (FontRecord& font : o.fonts)
            readFont(in, font);
        o.autoFill = in.readRawFlag();
        o.displayReminders = in.readRawFlag();
        o.trayIcon = in.readRawFlag();
    });
}

QByteArray encodeSecurityOptions(const SecurityOptions& o) {
    StreamWriter out;
    out.writeRawInt16(o.passwordMode);
    out.writeRawInt16(o.publicAccessRights);
    writeScrambledString(out, o.dataRootDirectory);
    out.writeRawInt16(o.usersCount);
    writeScrambledString(out, o.singleUserPassword);
    return out.bytes();
}

bool decodeSecurityOptions(const QByteArray& bytes, SecurityOptions& o) {
    bool cutShort = false;
    const bool reachedEnd = readUntilEnd(bytes, [&o, &cutShort](StreamReader& in) {
        o.passwordMode = in.readRawInt16();
        o.publicAccessRights = in.readRawInt16();
        o.dataRootDirectory = readScrambledString(in, &cutShort);
        o.usersCount = in.readRawInt16();
        o.singleUserPassword = readScrambledString(in, &cutShort);
    });
    // False when a raw read ran out of data, or when a string's length ran past the end, which
    // readScrambledString reports through cutShort without throwing.
    return reachedEnd && !cutShort;
}

bool LoadGeneralOptions(const QString& settingsDirectory, GeneralOptions& options) {
    // Nothing comes back only when the file cannot be opened; an empty file still counts as loaded
    // and changes no option.
    const auto bytes = readWholeFile(settingsFilePath(settingsDirectory, kOptionsFileName));
    if (!bytes)
        return false;
    decodeGeneralOptions(*bytes, options);
    return true;
}

void SaveGeneralOptions(const QString& settingsDirectory, const GeneralOptions& options) {
    writeWholeFile(settingsFilePath(settingsDirectory, kOptionsFileName),
                   encodeGeneralOptions(options));
}

SecurityFileState ReadSecurityOptions(const QString& programDirectory, SecurityOptions& options) {
    bool whole = true;
    // Answers whether a file was opened; a file that opened but decoded short clears `whole`, yet
    // still counts as read, and the fields it reached still overwrite `options`.
    const auto readFrom = [&options, &whole](const QString& directory) {
        const auto bytes = readWholeFile(settingsFilePath(directory, kOptionsFileName));
        if (bytes && !decodeSecurityOptions(*bytes, options))
            whole = false;
        return bytes.has_value();
    };
    bool anyRead = readFrom(programDirectory);
    // The data root as the program directory's file left it, or the caller's default when that
    // file was missing or ended first; it is restored after the chain below overwrites it.
    const QString configuredRoot = options.dataRootDirectory;
    // Each copy may name yet another directory; one read before ends the chain.
    QStringList visited{programDirectory};
    const auto isVisited = [&visited](const QString& directory) {
        return std::any_of(visited.cbegin(), visited.cend(),
                           [&](const QString& seen) { return sameDirectory(seen, directory); });
    };
    QString next = configuredRoot;
    // The chain stops at an empty name, a directory already read (compared with sameDirectory), or
    // one whose file cannot be opened; if program directory P names R and R names P, R is read,
    // then P is found in `visited` and the loop ends.
    while (!next.isEmpty() && !isVisited(next) && readFrom(next)) {
        anyRead = true;
        visited << next;
        next = options.dataRootDirectory;
    }
    // A later save then writes the copy where the program directory's file points, not where the
    // last copy of the chain pointed.
    options.dataRootDirectory = configuredRoot;
    if (!anyRead)
        return SecurityFileState::Missing;
    // Damaged when any file read was short, even when a later copy was whole.
    return whole ? SecurityFileState::Whole : SecurityFileState::Damaged;
}

bool LoadSecurityOptions(const QString& programDirectory, SecurityOptions& options) {
    // A damaged file counts as read here.
    return ReadSecurityOptions(programDirectory, options) != SecurityFileState::Missing;
}

void SaveSecurityOptions(const QString& programDirectory, const SecurityOptions& options) {
    const QByteArray bytes = encodeSecurityOptions(options);
    // An installation's copy is the administrator's to write; the user's goes to the data root.
    if (!isInstalledProgramDirectory(programDirectory))
        writeWholeFile(settingsFilePath(programDirectory, kOptionsFileName), bytes);
    // The data root copy is skipped when it names the program directory, so the same file is not
    // written twice.
    if (!options.dataRootDirectory.isEmpty() &&
        !sameDirectory(options.dataRootDirectory, programDirectory))
        writeWholeFile(settingsFilePath(options.dataRootDirectory, kOptionsFileName), bytes);
}
