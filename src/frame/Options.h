#pragma once

#include <QString>
#include <array>
#include <cstdint>

// The program-wide options, read from the options files at start and written back at the end.
// The defaults here are the values before any file is read.

// A font as the options file keeps it: style bits 0 bold, 1 italic, 2 underline, 3 strike-out.
struct FontRecord {
    static constexpr std::uint32_t Bold = 1;
    static constexpr std::uint32_t Italic = 2;
    static constexpr std::uint32_t Underline = 4;
    static constexpr std::uint32_t StrikeOut = 8;

    QString name = "Arial";
    std::uint32_t style = Bold;
    std::int32_t size = 10;

    bool operator==(const FontRecord&) const = default;
};

struct GeneralOptions {
    std::int16_t menusAndSpeedBars = 0; // 0 both, 1 only menus, 2 only speed bars
    std::int16_t modemPort = 1;         // 0..3 = COM 1..COM 4
    std::int16_t dialType = 0;          // 0 tone, 1 pulse
    std::int16_t hintMessages = 0;      // 0 show, 1 hide
    std::int16_t letterTabs = 0;        // 0 use letter tabs, 1 don't
    std::int16_t initialDataFile = 1;   // 0 the default database, 1 the last used one
    std::int16_t reservedWord = 0;      // kept and written back
    std::int16_t filterDateFormat = 0;  // a date format code
    std::int16_t speedBarLocation = 1;  // 0 top, 1 bottom
    std::int16_t recordDeleteMode = 0;  // 0 confirm, 1 immediate
    QString lastDatabaseFileName = "data.dbf";
    QString databaseDirectory;           // the data directory once the directories are known
    std::int16_t startHidden = 0;        // above 5: start hidden in the tray
    std::int16_t letterTabsLocation = 0; // 0 centre, 1 right
    bool stayOnTop = false;
    bool displayTips = true;
    QString modemName = "Custom Settings";
    QString modemInitString;
    QString modemConfigString;
    QString modemHangUpString;
    // Record buttons, one-line edit fields, multi-line edit fields.
    std::array<FontRecord, 3> fonts;
    bool autoFill = true;
    bool displayReminders = true;
    bool trayIcon = false;

    bool startsHidden() const { return startHidden > 5; }
    bool operator==(const GeneralOptions&) const = default;
};

struct SecurityOptions {
    std::int16_t passwordMode = 1;       // 0 password required, 1 not required
    std::int16_t publicAccessRights = 0; // 0 per account, 1 read/write, 2 read only, 3 none
    // As configured; the directory in use this run may differ when this one cannot be reached.
    QString dataRootDirectory;   // the program's default once the program directory is known
    std::int16_t usersCount = 0; // 0 one-user system, 1 multi-user system
    QString singleUserPassword;

    bool operator==(const SecurityOptions&) const = default;
};

// Who logged in; the values without a log-in are those of the supervisor with full access.
struct LoginState {
    QString userId;
    std::int16_t accessMode = 1; // 1 read and write, 2 read only, 3 none (public files)
    bool supervisor = true;
    // A listed user's own directory; empty for the supervisor and without a log-in.
    QString privateDirectory;
};

GeneralOptions& generalOptions();
SecurityOptions& securityOptions();
LoginState& loginState();
