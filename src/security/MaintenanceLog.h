#pragma once

#include <QList>
#include <QString>

// The maintenance log: every completed maintenance operation (and every Replace pass) with its
// date, time and database, kept in "log.dat" in the settings directory.
namespace security {

struct LogEntry {
    QString date; // the user's short date format
    QString time; // the user's time format, with seconds
    QString database;
    QString description;

    bool operator==(const LogEntry&) const = default;
};

class MaintenanceLog {
public:
    static constexpr const char* FileName = "log.dat";

    // The log kept in `path`; nothing is read until Load.
    explicit MaintenanceLog(QString path = {});

    const QString& path() const { return m_path; }
    // The entries of the file; an unreadable file gives an empty log without a message.
    void Load();
    // Writes the whole log; "Error Saving Log to a file!" when the file cannot be written, the
    // entries stay.
    bool Save();

    // Appends an entry stamped with the clock's now and writes the log at once. An entry with
    // the same date, time, database and description is there already: nothing happens.
    void AddLogEntry(const QString& database, const QString& description);

    const QList<LogEntry>& entries() const { return m_entries; }
    // The rows go at once; the file follows with the next entry or at the end of the run.
    void Remove(QList<int> rows);
    void Clear();
    // Rows were removed since the log was last written.
    bool unsaved() const { return m_unsaved; }

private:
    QString m_path;
    QList<LogEntry> m_entries;
    bool m_unsaved = false;
};

// The program's log, in the settings directory of the run; read at its first use.
MaintenanceLog& programLog();
// Puts the program's log in `settingsDirectory` (at log-in) and reads it.
void openProgramLog(const QString& settingsDirectory);
// At the end of the run: writes removals that no later entry wrote. A log that was never
// changed is not written, so a log.dat that could not be read stays as it was.
void saveProgramLog();

// The one call for whoever completes a maintenance operation: appends "description" for the
// database named `database` to the program's log and writes log.dat.
void AddLogEntry(const QString& database, const QString& description);

} // namespace security
