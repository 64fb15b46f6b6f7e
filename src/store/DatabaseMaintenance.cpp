/*
 * Runs the maintenance commands on the store's table: rebuilding and deleting indexes, packing,
 * deleting all or only the filtered records, and repair, backup and restore. Each command asks
 * first, works on the table files by directory and name, and reports errors of kind InUse through
 * one shared message about exclusive use. Most commands first close the store's browse cursor
 * through letGoOfTable, and they record in m_results what the caller must refresh. Repair and
 * restore copy records into kRepairTable, and installRebuiltTable then puts the current table
 * aside under a safety-copy name and moves the rebuilt one into its place. Backup copies into a
 * NEW$ draft that replaces the old backup only when no record was lost. Each successful command
 * writes one line to the log hook.
 */
#include "DatabaseMaintenance.h"

#include "Options.h"
#include "RecordStore.h"
#include "StoreMessages.h"
#include "TemplateLayout.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "dbase/Table.h"
#include "dbase/TableOps.h"
#include "platform/Cp1252.h"
#include "platform/FileLookup.h"
#include "platform/Messages.h"

#include <optional>

namespace store {
namespace fs = std::filesystem;
using dbase::DbError;
using dbase::ErrorKind;
using dbase::OpenMode;
using platform::MessageButtons;
using platform::MessageKind;

namespace {

const char* const kBackupDirectory = "BACKUP";
// A torn table is read from a copy of this name.
const char* const kReadableCopy = "TEMP$01.DBF";
// The new backup is written beside the old one under this prefix and replaces it when whole.
const char* const kNewBackupPrefix = "NEW$";

QString number(std::uint64_t n) {
    return QString::number(n);
}

// Puts the error's text on a new line, in parentheses, after the message it is appended to.
QString reasonOf(const DbError& error) {
    return "\r(" + QString::fromLocal8Bit(error.what()) + ")";
}

// Takes the name by value and upper-cases only ASCII letters, so "idx0" and "Idx1" are kept and
// "IDX2" is not.
bool isKeptTag(std::string name) {
    for (char& c : name)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return name == "IDX0" || name == "IDX1";
}

// Returns an empty text for zero, so callers can always append the result. For example, 3 gives a
// new line beginning "3 damaged fields".
QString fieldsLostText(std::uint64_t fields) {
    if (fields == 0)
        return {};
    return "\r" + number(fields) +
           " damaged fields (memos, numbers or dates) could not be read; their records were "
           "kept without them.";
}

// Every backup message offers Help on the backup topic.
void showWithBackupHelp(MessageKind kind, const QString& text) {
    platform::showMessage(
        {kind, text, MessageButtons::OkHelp, DatabaseMaintenance::kBackupHelpTopic});
}

} // namespace

DatabaseMaintenance::DatabaseMaintenance(RecordStore& store, MaintenanceChecks& checks,
                                         MaintenanceHooks hooks)
    : m_store(store), m_checks(checks), m_hooks(std::move(hooks)) {}

const fs::path& DatabaseMaintenance::directory() const {
    return m_store.databaseDirectory();
}

const std::string& DatabaseMaintenance::table() const {
    return m_store.tableFileName();
}

fs::path DatabaseMaintenance::backupDirectory() const {
    // Uses the entry that the lookup finds in the database directory. Otherwise it uses
    // directory/BACKUP, which Backup creates when needed.
    return platform::findEntry(directory(), kBackupDirectory)
        .value_or(directory() / kBackupDirectory);
}

QString DatabaseMaintenance::databaseName() {
    try {
        dbase::Cursor& master = m_store.master();
        // The name is read from the master record keyed by the table's file name and converted
        // from Windows-1252. A closed master or a missing key also falls back to the file name.
        if (master.isOpen() && master.findKey({table()}))
            return platform::cp1252::toUnicode(master.text(kMasterName));
    } catch (const DbError&) {
        // The log names the file instead.
    }
    return QString::fromStdString(table());
}

bool DatabaseMaintenance::confirmed(const QString& firstLine) {
    // The security check runs only after the user has typed yes.
    return m_checks.typedYes(firstLine) && m_checks.passedSecurityCheck();
}

void DatabaseMaintenance::letGoOfTable() {
    // Gives up the browse cursor before the table files are worked on. databaseChanged tells the
    // caller to reopen, even when the command then fails.
    m_store.browse().close();
    m_results.databaseChanged = true;
}

void DatabaseMaintenance::log(const QString& description) {
    if (m_hooks.log)
        m_hooks.log(databaseName(), description);
}

void DatabaseMaintenance::refuseSharedUse() {
    platform::error(QString("Function Failed!\r") + kExclusiveUseText);
}

bool DatabaseMaintenance::Reindex() {
    if (!platform::confirm("Rebuilding indexes may be time consuming. Are you sure you want to "
                           "do this?",
                           MessageKind::Warning))
        return false;
    letGoOfTable();
    try {
        // Works on the table files directly, so a hold by another user surfaces here as InUse.
        dbase::regenerateIndexes(directory(), table());
    } catch (const DbError& error) {
        if (error.kind() == ErrorKind::InUse)
            refuseSharedUse();
        else
            platform::error("The indexes could not be rebuilt." + reasonOf(error) +
                            "\rYou may have to use the Repair Data File function.");
        return false;
    }
    // The store's master table is packed as well, and only after the rebuild has succeeded.
    m_store.PackTable(m_store.master(), true);
    if (m_hooks.maintenanceDone)
        m_hooks.maintenanceDone();
    log("Database Reindexed.");
    return true;
}

bool DatabaseMaintenance::DeleteIndexes() {
    if (!platform::confirm("Deleting indexes may be time consuming. Are you sure you want to do "
                           "this?",
                           MessageKind::Warning))
        return false;
    letGoOfTable();
    // Set before the exclusive open, so the caller resets the sort order even when the deletion is
    // refused.
    m_results.resetSortOrder = true;
    // A cursor of its own, opened exclusively, so that any other user of the table makes the open
    // fail with InUse.
    dbase::Cursor exclusive(directory(), table());
    try {
        exclusive.open(OpenMode::Exclusive);
    } catch (const DbError& error) {
        if (error.kind() == ErrorKind::InUse)
            refuseSharedUse();
        else
            platform::error("The indexes could not be deleted." + reasonOf(error));
        return false;
    }
    const auto tags = exclusive.tags();
    // Tags are deleted from last to first, and IDX0 and IDX1 are always kept.
    for (auto tag = tags.rbegin(); tag != tags.rend(); ++tag) {
        if (isKeptTag(tag->name))
            continue;
        try {
            exclusive.deleteTag(tag->name);
        } catch (const DbError&) {
            // A tag that will not go stays; the others still do.
        }
    }
    exclusive.close();
    log("Indexes Deleted.");
    return true;
}

bool DatabaseMaintenance::Pack() {
    if (!platform::confirm("Packing the Database may be time consuming. Are you sure you want to "
                           "do this?",
                           MessageKind::Warning))
        return false;
    letGoOfTable();
    try {
        dbase::packTable(directory(), table(), true);
    } catch (const DbError& error) {
        if (error.kind() == ErrorKind::InUse)
            refuseSharedUse();
        else
            platform::error("The Database could not be packed; nothing was changed." +
                            reasonOf(error) +
                            "\rYou may have to use the Repair Data File function.");
        return false;
    }
    m_store.PackTable(m_store.master(), true);
    if (m_hooks.maintenanceDone)
        m_hooks.maintenanceDone();
    log("Database Packed.");
    return true;
}

bool DatabaseMaintenance::DeleteAllRecords() {
    if (!confirmed("If you want to Delete All Records please"))
        return false;
    // The count is used only for the log line. If it cannot be read, the log says 0 and the
    // deletion still goes ahead.
    std::uint64_t count = 0;
    try {
        dbase::Cursor& browse = m_store.browse();
        // If the window had closed the browse cursor, it is opened shared just long enough to
        // count.
        if (!browse.isOpen())
            browse.open(OpenMode::Shared);
        count = RecordStore::RecordCount(browse);
    } catch (const DbError&) {
        count = 0;
    }
    // The browse cursor is closed only after counting, because the count uses it.
    letGoOfTable();
    try {
        dbase::emptyTable(directory(), table());
    } catch (const DbError& error) {
        if (error.kind() == ErrorKind::InUse)
            refuseSharedUse();
        else
            platform::error("The records could not be deleted; nothing was changed." +
                            reasonOf(error));
        return false;
    }
    platform::information("All Records Deleted.");
    log("All Records Deleted - " + number(count) + " records.");
    return true;
}

bool DatabaseMaintenance::DeleteSelectedRecords() {
    // Refused unless a normal or reversed filter limits the displayed set.
    if (m_store.filterState() == FilterState::Off) {
        platform::warning("You have to set a Normal or Reversed Filter first!");
        return false;
    }
    if (!confirmed("If you want to Delete All Displayed Records please"))
        return false;
    dbase::Cursor& browse = m_store.browse();
    std::uint64_t deleted = 0;
    std::uint64_t held = 0;
    try {
        // A closed browse cursor is reopened by applying the sort order. If that fails, the method
        // returns false without a message of its own.
        if (!browse.isOpen() && !m_store.ApplySortOrder())
            return false;
        // The filter's records of every letter, whatever tab the window shows.
        m_store.setLetterTabsOption(1);
        m_store.ApplyLetterRange(browse, 'A');
        // The window keeps the store's option equal to the program's.
        m_store.setLetterTabsOption(generalOptions().letterTabs);
        // Marked as changed before any deletion, so the caller refreshes even when an error stops
        // the loop part way.
        m_results.databaseChanged = true;
        // Records that another station holds stay where they are, at the front of the set.
        for (;;) {
            // Each pass restarts at the first record and steps over the held ones, and a removed
            // record brings the next one into its place. For example, with 2 records held, a
            // moveBy(2) that returns less than 2 means no record lies beyond them, and the loop
            // ends.
            browse.first();
            if (held > 0 && browse.moveBy(static_cast<int>(held)) < static_cast<int>(held))
                break;
            // Also ends on an empty set, or when the held records reach exactly to the end.
            if (browse.atEnd())
                break;
            try {
                browse.edit();
                browse.remove();
                ++deleted;
            } catch (const DbError& error) {
                // A failed edit or remove may leave the record in edit mode, so the edit is
                // cancelled before the error is judged.
                if (browse.isEditing())
                    browse.cancel();
                // Only a record that someone else holds is skipped and counted. Any other error
                // leaves the loop and reaches the outer handler, which reports how many records
                // were deleted so far.
                if (error.kind() != ErrorKind::InUse)
                    throw;
                ++held;
            }
        }
    } catch (const DbError& error) {
        platform::error(number(deleted) +
                        " records were deleted before an error stopped the "
                        "deletion." +
                        reasonOf(error));
        return false;
    }
    QString text = "All Displayed Records Deleted.";
    if (held > 0)
        text += "\r" + number(held) +
                " Record(s) Skipped - In Use By Someone Else. They were not deleted.";
    platform::information(text);
    log("Selected Records Deleted - " + number(deleted) + " records.");
    return true;
}

CopyReport DatabaseMaintenance::copyWithProgress(dbase::Table& source, dbase::Cursor& target,
                                                 const QString& caption) {
    // The total for the progress bar is read while a Table::Reading object on the source exists,
    // and that object ends with this block.
    if (m_hooks.beginProgress) {
        const dbase::Table::Reading reading(source);
        m_hooks.beginProgress(caption, source.dbf().recordCount());
    }
    // The guard calls endProgress when the copy returns and when it throws, whether or not a
    // progress display was begun.
    struct EndProgress {
        const std::function<void()>& end;
        ~EndProgress() {
            if (end)
                end();
        }
    } endProgress{m_hooks.endProgress};
    return CopyAllRecords(source, target, m_hooks.progress);
}

// Creates kRepairTable fresh from the template and copies every record of the source into it. The
// caller installs the result; the source is only read.
CopyReport DatabaseMaintenance::buildFrom(const fs::path& sourceDirectory,
                                          const std::string& source, const QString& caption) {
    dbase::Table from(sourceDirectory, source, OpenMode::Shared, dbase::IndexUse::Inspect);
    m_store.CreateFromTemplate(directory(), kRepairTable, true);
    dbase::Cursor target(directory(), kRepairTable);
    target.open(OpenMode::Exclusive);
    CopyReport report = copyWithProgress(from, target, caption);
    target.close();
    return report;
}

void DatabaseMaintenance::installRebuiltTable(std::uint64_t records) {
    // Cleared first, so that when no current table exists, Restore sees an empty name and mentions
    // no safety copy.
    m_safetyCopy.clear();
    // Only an existing table is put aside, under a free name, before kRepairTable takes its place.
    if (dbase::tableExists(directory(), table())) {
        m_safetyCopy = FreeSafetyCopyName(directory());
        KeepSafetyCopy(directory(), table(), m_safetyCopy);
    }
    ReplaceTable(directory(), kRepairTable, table());
    try {
        // The counter becomes the copied count plus one; for example, 120 copied records give 121.
        m_store.SetCounter(table(), static_cast<long>(records + 1));
    } catch (const DbError&) {
        // The counter stays above every new number; it is only higher than needed.
    }
}

void DatabaseMaintenance::removeReadableCopy() {
    try {
        if (dbase::tableExists(directory(), kReadableCopy))
            dbase::deleteTable(directory(), kReadableCopy);
    } catch (const DbError&) {
        // The next repair replaces it.
    }
}

bool DatabaseMaintenance::Repair() {
    if (!confirmed("If you want to Repair the Data File please"))
        return false;
    letGoOfTable();
    m_results.resetSortOrder = true;
    CopyReport report;
    // Counts the records lost when a torn file is copied into a readable one. They are added to
    // the copy's own losses.
    std::uint64_t cutOff = 0;
    try {
        // Held to ourselves from the first read until the repaired table is in place; the
        // damaged original is only read.
        std::optional<dbase::Table> original;
        try {
            original.emplace(directory(), table(), OpenMode::Exclusive, dbase::IndexUse::Inspect);
        } catch (const DbError& error) {
            // Only damage is handled here. InUse and every other error go on to the outer handler.
            if (error.kind() != ErrorKind::Damaged)
                throw;
            // Torn off in the middle of a record: what the file holds is read from a copy.
            cutOff = MakeReadableCopy(directory(), table(), kReadableCopy);
            original.emplace(directory(), kReadableCopy, OpenMode::Exclusive,
                             dbase::IndexUse::Inspect);
        }
        m_store.CreateFromTemplate(directory(), kRepairTable, true);
        dbase::Cursor target(directory(), kRepairTable);
        target.open(OpenMode::Exclusive);
        report = copyWithProgress(*original, target, "Data Repair Progress");
        // For example, 3 records cut off plus 2 that the copy could not read give 5 lost.
        report.lostRecords += cutOff;
        target.close();
        // The exclusively held original is closed before installRebuiltTable moves the files.
        original.reset();
        installRebuiltTable(report.copied);
    } catch (const DbError& error) {
        // InUse after a completed copy is a failure of the install, not a refusal, so it gets the
        // general message.
        if (error.kind() == ErrorKind::InUse && !report.completed)
            refuseSharedUse();
        else
            platform::warning("Data File Repair Failed! Check if you have enough free disk "
                              "space." +
                              reasonOf(error));
        // The readable copy is removed after a failure as well as after success.
        removeReadableCopy();
        return false;
    }
    removeReadableCopy();
    // Starts with a space so it can follow the success text, and it is trimmed when it opens a
    // line of its own.
    const QString kept = " The original file is saved as " + QString::fromStdString(m_safetyCopy);
    if (report.lostRecords > 0)
        platform::warning(number(report.lostRecords) + "  records could not be Recovered!\r" +
                          kept.trimmed() + fieldsLostText(report.lostFields));
    else
        platform::information("Data File Repaired Successfully." + kept +
                              fieldsLostText(report.lostFields));
    log("Database Repaired.");
    return true;
}

bool DatabaseMaintenance::Backup() {
    if (!confirmed("If you want to Backup the Data File please"))
        return false;
    const fs::path backup = backupDirectory();
    // The draft sits beside the backup; for example, DATA.DBF gives NEW$DATA.DBF.
    const std::string draft = kNewBackupPrefix + table();
    CopyReport report;
    try {
        fs::create_directories(backup);
        // The source is opened shared and the browse cursor stays open, so others can keep working
        // during the backup.
        dbase::Table source(directory(), table(), OpenMode::Shared, dbase::IndexUse::Inspect);
        m_store.CreateFromTemplate(backup, draft, false);
        dbase::Cursor target(backup, draft);
        target.open(OpenMode::Exclusive);
        report = copyWithProgress(source, target, "Backup Progress");
        target.close();
        // A backup that lost records would replace a better one: the earlier one stays.
        if (report.lostRecords == 0)
            ReplaceTable(backup, draft, table());
    } catch (const std::exception& error) {
        // Marked incomplete so the method returns false once the draft has been cleared.
        report.completed = false;
        showWithBackupHelp(MessageKind::Warning,
                           "Backup Failed! Check if you have enough free disk space.\r(" +
                               QString::fromLocal8Bit(error.what()) + ")");
    }
    try {
        // The draft is removed whether or not it replaced the backup; the existence check skips
        // this step when nothing is left.
        if (dbase::tableExists(backup, draft))
            dbase::deleteTable(backup, draft);
    } catch (const DbError&) {
        // The next backup clears it.
    }
    // A failed backup has already shown its message.
    if (!report.completed)
        return false;
    if (report.lostRecords > 0) {
        showWithBackupHelp(MessageKind::Warning,
                           number(report.lostRecords) +
                               "  records could not be Backed Up!\rThe earlier backup was kept.");
        return false;
    }
    // Lookup lists are copied only after a whole table backup. Failures are counted and mentioned,
    // but they do not fail the backup.
    const int listFailures = CopyLookupLists(directory(), backup);
    QString text = "Database Backed Up Successfully.\rIMPORTANT: You should now copy all files "
                   "from BACKUP directory to a diskette or backup media. You may have to use "
                   "some compression or backup software.";
    text += fieldsLostText(report.lostFields);
    if (listFailures > 0)
        text += "\r" + QString::number(listFailures) + " lookup list files could not be copied.";
    showWithBackupHelp(MessageKind::Information, text);
    if (m_hooks.backupDone)
        m_hooks.backupDone();
    log("Database Backed Up - " + number(report.copied) + " records.");
    return true;
}

bool DatabaseMaintenance::Restore() {
    if (!confirmed("If you want to Restore data from the Backup file please"))
        return false;
    // Asked before the check that a backup exists.
    const bool withLists =
        platform::confirm("Do you also want to Restore Lists?\r(Recommended Answer - YES)");
    const fs::path backup = backupDirectory();
    if (!dbase::tableExists(backup, table())) {
        platform::warning("Backup Data File not found!");
        return false;
    }
    letGoOfTable();
    m_results.resetSortOrder = true;
    CopyReport report;
    try {
        // Nobody may use the database while it is replaced. A table too damaged to open is
        // held by nobody either.
        std::optional<dbase::Table> current;
        try {
            current.emplace(directory(), table(), OpenMode::Exclusive, dbase::IndexUse::Inspect);
        } catch (const DbError& error) {
            // Any other error is dropped, so a missing or damaged current table is still replaced.
            if (error.kind() == ErrorKind::InUse)
                throw;
        }
        report = buildFrom(backup, table(), "Restore Progress");
        installRebuiltTable(report.copied);
    } catch (const DbError& error) {
        if (error.kind() == ErrorKind::InUse && !report.completed)
            refuseSharedUse();
        else
            platform::warning("Data File Restore Failed! The database was left as it was." +
                              reasonOf(error));
        return false;
    }
    // listsEdited is set even when some lists could not be copied.
    if (withLists) {
        if (const int failures = CopyLookupLists(backup, directory()); failures > 0)
            platform::warning(QString::number(failures) +
                              " lookup list files could not be restored; those lists stay as "
                              "they were.");
        m_results.listsEdited = true;
    }
    // Empty when there was no current table to put aside.
    const QString kept = m_safetyCopy.empty()
                             ? QString()
                             : " Original File Renamed To: " + QString::fromStdString(m_safetyCopy);
    if (report.lostRecords > 0)
        platform::warning(number(report.lostRecords) + " records could not be Restored!" +
                          (kept.isEmpty() ? QString() : "\r" + kept.trimmed()));
    else
        platform::information("Data File Restored Successfully." + kept);
    log("Database Restored from backup - " + number(report.copied) + " records.");
    return true;
}

} // namespace store
