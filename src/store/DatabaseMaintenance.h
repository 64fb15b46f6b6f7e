#pragma once

#include "TableCopy.h"

#include <QString>
#include <functional>
#include <string>

// The operations that keep the open database's files healthy: rebuilding and deleting indexes,
// packing, deleting all or the filtered records, repairing a damaged record table, backing the
// database and its lookup lists up into "BACKUP" and restoring from there. Each completed one
// is written to the maintenance log.
namespace store {

class RecordStore;

// The questions before a destructive operation.
class MaintenanceChecks {
public:
    virtual ~MaintenanceChecks() = default;
    // The user typed YES under `firstLine`.
    virtual bool typedYes(const QString& firstLine) = 0;
    // The user passed the password check.
    virtual bool passedSecurityCheck() = 0;
};

// What the main window does once the dialog closes.
struct MaintenanceResults {
    bool databaseChanged = false; // open the database again
    bool resetSortOrder = false;  // back to record-number order
    bool listsEdited = false;     // the lookup editors read their lists again
};

// Where the work reports to: the log, the reminders' dates, a progress window.
struct MaintenanceHooks {
    std::function<void(const QString& database, const QString& description)> log;
    std::function<void()> maintenanceDone; // a reindex or pack
    std::function<void()> backupDone;
    // A long copy begins (caption and total), moves on, ends.
    std::function<void(const QString& caption, std::uint64_t total)> beginProgress;
    CopyProgress progress;
    std::function<void()> endProgress;
};

class DatabaseMaintenance {
public:
    static constexpr const char* kRepairTable = "TEMP$00.DBF";
    static constexpr int kBackupHelpTopic = 123;

    DatabaseMaintenance(RecordStore& store, MaintenanceChecks& checks, MaintenanceHooks hooks);

    // Each answers whether it completed; what went wrong was shown.
    bool Reindex();
    bool DeleteIndexes();
    bool Pack();
    bool DeleteAllRecords();
    bool DeleteSelectedRecords();
    bool Repair();
    bool Backup();
    bool Restore();

    const MaintenanceResults& results() const { return m_results; }
    // The open database's name, as the log names it.
    QString databaseName();
    // Where the last repair or restore kept the table as it was before.
    const std::string& lastSafetyCopy() const { return m_safetyCopy; }

private:
    const std::filesystem::path& directory() const;
    const std::string& table() const;
    std::filesystem::path backupDirectory() const;
    bool confirmed(const QString& firstLine);
    // Closes the browse cursor so that this program holds the record table nowhere; the
    // window opens the database again afterwards.
    void letGoOfTable();
    void log(const QString& description);
    static void refuseSharedUse();
    // Builds "TEMP$00.DBF" from `source` (in `sourceDirectory`) with a progress window.
    CopyReport buildFrom(const std::filesystem::path& sourceDirectory, const std::string& source,
                         const QString& caption);
    CopyReport copyWithProgress(dbase::Table& source, dbase::Cursor& target,
                                const QString& caption);
    // Puts "TEMP$00.DBF" in place of the record table, keeping the old one as a safety copy.
    void installRebuiltTable(std::uint64_t records);
    void removeReadableCopy();

    RecordStore& m_store;
    MaintenanceChecks& m_checks;
    MaintenanceHooks m_hooks;
    MaintenanceResults m_results;
    std::string m_safetyCopy;
};

} // namespace store
