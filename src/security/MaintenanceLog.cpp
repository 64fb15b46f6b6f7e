/*
 * Keeps the maintenance log in memory and in a stream file. Load takes the whole file or nothing.
 * AddLogEntry stamps an entry and writes at once, while Remove and Clear only mark the log unsaved
 * until the next Save. One program-wide instance lives in a function-local optional.
 * openProgramLog creates it, or programLog creates it lazily from the settings directory.
 */
#include "MaintenanceLog.h"

#include "Directories.h"
#include "SettingsFile.h"
#include "platform/Clock.h"
#include "platform/Locale.h"
#include "platform/Messages.h"

#include <QLocale>
#include <algorithm>
#include <optional>

namespace security {
namespace {

// The user's time format with seconds, whether or not the short format shows them.
QString timeFormatWithSeconds() {
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    if (!format.contains('s')) {
        // Seconds go right after the last minutes field, so "h:mm AP" becomes "h:mm:ss AP". A
        // format without "mm" is replaced by "HH:mm:ss".
        const qsizetype minutes = format.lastIndexOf("mm");
        format = minutes < 0 ? QString("HH:mm:ss") : format.insert(minutes + 2, ":ss");
    }
    return format;
}

std::optional<MaintenanceLog>& theProgramLog() {
    static std::optional<MaintenanceLog> log;
    return log;
}

} // namespace

MaintenanceLog::MaintenanceLog(QString path) : m_path(std::move(path)) {}

void MaintenanceLog::Load() {
    QList<LogEntry> read;
    const bool whole = readStreamFile(m_path, [&read](StreamReader& in) {
        in.readList([&read](StreamReader& item) {
            LogEntry entry;
            entry.date = item.readString();
            entry.time = item.readString();
            entry.database = item.readString();
            entry.description = item.readString();
            read << entry;
        });
    });
    // A partial read is thrown away, so a damaged file never yields half a log.
    m_entries = whole ? read : QList<LogEntry>();
}

bool MaintenanceLog::Save() {
    StreamWriter out;
    out.BeginList();
    for (const LogEntry& entry : m_entries) {
        out.writeString(entry.date);
        out.writeString(entry.time);
        out.writeString(entry.database);
        out.writeString(entry.description);
    }
    out.EndList();
    if (writeWholeFile(m_path, out.bytes())) {
        m_unsaved = false;
        return true;
    }
    platform::error("Error Saving Log to a file!");
    return false;
}

void MaintenanceLog::AddLogEntry(const QString& database, const QString& description) {
    const QDateTime now = platform::currentClock().now();
    const LogEntry entry{now.date().toString(platform::locale().shortDateFormat),
                         now.time().toString(timeFormatWithSeconds()), database, description};
    // Two identical operations within the same second produce equal entries, and only the first is
    // kept.
    if (m_entries.contains(entry))
        return;
    m_entries << entry;
    // The result is not checked here. Save shows its own error message, and the entry stays in
    // memory either way.
    Save();
}

void MaintenanceLog::Remove(QList<int> rows) {
    // Sorting in descending order and dropping duplicates removes from the end first, which keeps
    // the lower indices valid. For example, rows {1,3,1} remove row 3, then row 1; rows out of
    // range are skipped.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows)
        if (row >= 0 && row < m_entries.size())
            m_entries.removeAt(row);
    m_unsaved = true;
}

void MaintenanceLog::Clear() {
    m_entries.clear();
    m_unsaved = true;
}

MaintenanceLog& programLog() {
    auto& log = theProgramLog();
    if (!log)
        openProgramLog(directories().settingsDirectory);
    return *log;
}

void openProgramLog(const QString& settingsDirectory) {
    auto& log = theProgramLog();
    // emplace replaces any log already open, so removals that log had not yet saved are lost.
    log.emplace(settingsFilePath(settingsDirectory, MaintenanceLog::FileName));
    log->Load();
}

void saveProgramLog() {
    if (auto& log = theProgramLog(); log && log->unsaved())
        log->Save();
}

void AddLogEntry(const QString& database, const QString& description) {
    programLog().AddLogEntry(database, description);
}

} // namespace security
