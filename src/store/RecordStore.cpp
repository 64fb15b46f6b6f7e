/*
 * Keeps the open database's three tables in one directory: the record table shown in the browse,
 * the copy table whose first record is the copy/paste buffer and whose later records are
 * templates, and the master table whose row per record table holds its counter. CreateCursors
 * comes first; OpenDatabase then opens master, copy and record table in that order, repairing an
 * index or recreating a table that fails, and fixes the record table's master row and counter.
 * Sort orders become index tags of the record table, applied by reopening the browse cursor on
 * them. Letter tabs narrow the browse to one initial letter, with per-letter counts kept in step
 * by paste and delete.
 */
#include "RecordStore.h"

#include "StoreMessages.h"
#include "TemplateLayout.h"
#include "dbase/TableOps.h"
#include "dbase/TablePaths.h"
#include "platform/FileLookup.h"
#include "platform/Messages.h"

#include <QString>
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

namespace store {
namespace fs = std::filesystem;
using dbase::ColumnKind;
using dbase::Cursor;
using dbase::DbError;
using dbase::ErrorKind;
using dbase::OpenMode;

namespace {

// With 10, a shared open is tried 11 times before the user is first asked to retry; an exclusive
// open is tried 11 times in all.
constexpr int kSilentRetries = 10;
// A record table holding this many tags gives one up before a new sort tag is added.
constexpr int kMaxTags = 47;
// Attempts are 2 ms apart, so about a second of waiting before an InUse error on the master row
// goes to the caller.
constexpr int kCounterLockAttempts = 500;
const char* const kRecordTemplate = "data.dbf";
const char* const kMasterTemplate = "master.dbf";
QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// Only ASCII letters change; other bytes stay as they are, which is enough for comparing file and
// tag names without regard to case.
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string letterKey(char letter) {
    return std::string(1, letter);
}

// The active tag is matched by name without regard to case; a name that matches no tag counts as
// ascending.
bool activeTagDescending(const Cursor& cursor) {
    for (const auto& tag : cursor.tags())
        if (upper(tag.name) == upper(cursor.activeTag()))
            return tag.descending;
    return false;
}

} // namespace

// Answers the first of "bad$$$", "bad$$$1", "bad$$$2" ... for which no .dbf, .dbt or .mdx file
// exists, so a damaged table is set aside without overwriting one set aside earlier.
std::string freeBadName(const fs::path& directory) {
    for (int n = 0;; ++n) {
        const std::string base = n == 0 ? "bad$$$" : "bad$$$" + std::to_string(n);
        bool used = false;
        for (const char* extension : {".dbf", ".dbt", ".mdx"})
            used = used || platform::findEntry(directory, base + extension).has_value();
        if (!used)
            return base;
    }
}

RecordStore::RecordStore(fs::path programDirectory)
    : m_programDirectory(std::move(programDirectory)) {}

RecordStore::~RecordStore() {
    CloseAll();
}

// Only builds the cursors; nothing is opened until OpenDatabase. Only the browse cursor gets the
// hooks that number new records.
void RecordStore::CreateCursors(const fs::path& databaseDirectory,
                                const std::string& tableFileName) {
    // Another directory has another copy table, whose record this run did not copy.
    if (databaseDirectory != m_directory)
        m_bufferFilled = false;
    m_directory = databaseDirectory;
    m_tableFileName = tableFileName;
    m_browse = std::make_unique<Cursor>(m_directory, m_tableFileName);
    m_copy = std::make_unique<Cursor>(m_directory, "copy.dbf");
    m_master = std::make_unique<Cursor>(m_directory, "master.dbf");
    attachHooks(*m_browse);
}

// An unopened cursor on the open record table, without the numbering hook.
std::unique_ptr<Cursor> RecordStore::createRecordCursor() const {
    return std::make_unique<Cursor>(m_directory, m_tableFileName);
}

void RecordStore::attachHooks(Cursor& cursor) {
    // The number is taken as the new record is first stored, under the master row's lock,
    // so that a discarded blank record uses none and two stations never share one.
    cursor.setBeforePost([this](Cursor& record) {
        // Column 0 holds the record number: only an appended record without one is numbered, so an
        // edited record keeps its number.
        if (record.isAppending() && record.isEmpty(0))
            AssignRecordNumber(record);
        if (m_statusHook)
            m_statusHook(record);
    });
}

// Stops at the first table that fails. The master row and counter are fixed only once the record
// table is open, since both look at its highest record number; index errors are reported from here
// on.
bool RecordStore::OpenDatabase() {
    if (!OpenMaster() || !OpenCopyTable() || !OpenRecordTable())
        return false;
    EnsureMasterRow(m_tableFileName);
    RaiseCounterAboveRecords();
    m_quietIndexErrors = false;
    return true;
}

void RecordStore::RaiseCounterAboveRecords() {
    if (!findMasterRow(m_tableFileName))
        return;
    try {
        const long highest = highestRecordNumber();
        // Example: a counter of 40 with records numbered up to 45 is raised to 45, so the next
        // record gets 46; a counter already at 45 or more returns here without taking the row's
        // lock.
        if (std::lround(m_master->number(kMasterCounter)) >= highest)
            return;
        // Another station numbering a record holds the row: numbering checks the records too.
        m_master->edit();
    } catch (const DbError&) {
        // A counter that cannot be read is left to numbering, which reports what it meets.
        return;
    }
    try {
        // Read again under the lock: the other station may have moved it on meanwhile.
        const long counter = std::lround(m_master->number(kMasterCounter));
        m_master->setNumber(kMasterCounter,
                            static_cast<double>(std::max(counter, highestRecordNumber())));
        m_master->post();
    } catch (const DbError&) {
        // Cancelling releases the row's lock after a failed write.
        m_master->cancel();
    }
}

// Closes the copy, browse and master cursors in that order, skipping any not yet created.
void RecordStore::CloseAll() {
    for (Cursor* cursor : {m_copy.get(), m_browse.get(), m_master.get()}) {
        if (!cursor)
            continue;
        try {
            cursor->close();
        } catch (const DbError&) {
            // Closing at the end of a run must not stop the rest of the shut-down.
        }
    }
}

// An open cursor is taken as it is. When opening fails with anything but InUse on a table that
// exists, the index is taken to be at fault: it is replaced from the template beside the program,
// regenerated when asked, and the open tried once more. m_lastOpenError keeps the kind of the last
// failure, cleared on success, for callers that decide whether to recreate the table.
bool RecordStore::OpenWithIndexRepair(Cursor& cursor, OpenMode mode, bool regenerate) {
    if (cursor.isOpen())
        return true;
    try {
        cursor.open(mode);
        return true;
    } catch (const DbError& error) {
        m_lastOpenError = error.kind();
        // A table that another station holds is never repaired; a missing one cannot be.
        if (error.kind() == ErrorKind::InUse ||
            !dbase::tableExists(cursor.directory(), cursor.fileName()))
            return false;
    }
    try {
        replaceIndexFromTemplate(cursor.directory(), cursor.fileName());
        if (regenerate)
            dbase::regenerateIndexes(cursor.directory(), cursor.fileName());
        cursor.open(mode);
        m_lastOpenError.reset();
        return true;
    } catch (const DbError& error) {
        m_lastOpenError = error.kind();
        return false;
    }
}

void RecordStore::replaceIndexFromTemplate(const fs::path& directory,
                                           const std::string& fileName) const {
    const std::string name = upper(fileName);
    // master.dbf, in any letter case, takes MASTER.MDX; every other table takes DATA.MDX.
    const char* source = name == "MASTER.DBF" ? "MASTER.MDX" : "DATA.MDX";
    const auto templateIndex = platform::findEntry(m_programDirectory, source);
    if (!templateIndex)
        throw DbError(ErrorKind::NotFound, std::string("The template index ") + source +
                                               " is missing beside the program");
    const fs::path target = dbase::TablePaths::find(directory, fileName).mdx;
    std::error_code ec;
    // Overwrites the table's current index file.
    fs::copy_file(*templateIndex, target, fs::copy_options::overwrite_existing, ec);
    if (ec)
        throw DbError(ErrorKind::Io,
                      "Cannot replace the index " + target.string() + ": " + ec.message());
}

// A missing table fails at once with NotFound, without retries or questions.
bool RecordStore::OpenTableWithRetry(std::unique_ptr<Cursor>& cursor, const std::string& fileName,
                                     OpenMode mode) {
    m_lastOpenError.reset();
    if (!dbase::tableExists(m_directory, fileName)) {
        m_lastOpenError = ErrorKind::NotFound;
        return false;
    }
    // A replacement cursor for another file or directory keeps the active tag of the one it
    // replaces, so a tag set before this call survives.
    const std::string tag = cursor ? cursor->activeTag() : std::string();
    if (!cursor || cursor->fileName() != fileName || cursor->directory() != m_directory) {
        cursor = std::make_unique<Cursor>(m_directory, fileName);
        cursor->setActiveTag(tag);
    }
    for (int failures = 0;; ++failures) {
        if (OpenWithIndexRepair(*cursor, mode, true))
            return true;
        // Trace: failures 0 to 9 retry silently; at 10 an exclusive open gives up and a shared one
        // asks.
        if (failures < kSilentRetries)
            continue;
        if (mode == OpenMode::Exclusive)
            return false;
        // Each Retry makes one more attempt and, if it fails, asks again.
        if (!platform::confirm("Cannot open the file: " + qs(fileName) + "\rRetry?",
                               platform::MessageKind::Warning))
            return false;
    }
}

// Makes fileName a fresh copy of the record template, deleting an existing table of that name.
// Without keepIndexTags every tag of the copy is deleted, last first, which needs the table open
// exclusively.
void RecordStore::CreateFromTemplate(const fs::path& directory, const std::string& fileName,
                                     bool keepIndexTags) const {
    if (dbase::tableExists(directory, fileName))
        dbase::deleteTable(directory, fileName);
    dbase::copyTable(m_programDirectory, kRecordTemplate, directory, fileName);
    if (keepIndexTags)
        return;
    Cursor table(directory, fileName);
    table.open(OpenMode::Exclusive);
    const auto tags = table.tags();
    for (auto it = tags.rbegin(); it != tags.rend(); ++it)
        table.deleteTag(it->name);
    table.close();
}

// Replaces a table that could not be opened: the old one is renamed to a free bad$$$ name, a fresh
// one made from the master template or the tagless record template, and cursor replaced by an
// unopened cursor on it. Any engine error answers false.
bool RecordStore::recreateTable(std::unique_ptr<Cursor>& cursor, const std::string& fileName,
                                const std::string& templateName) {
    // A table that another station holds, or that the engine reports busy, is left alone.
    if (m_lastOpenError == ErrorKind::InUse)
        return false;
    try {
        if (dbase::tableExists(m_directory, fileName))
            dbase::renameTable(m_directory, fileName, freeBadName(m_directory) + ".dbf");
        if (templateName == kMasterTemplate)
            dbase::copyTable(m_programDirectory, kMasterTemplate, m_directory, fileName);
        else
            CreateFromTemplate(m_directory, fileName, false);
        cursor = std::make_unique<Cursor>(m_directory, fileName);
        return true;
    } catch (const DbError&) {
        return false;
    }
}

// IDX0 is set before the first open, before the open after a recreation and again at the end, so
// the cursor ends on it whichever path was taken.
bool RecordStore::OpenMaster() {
    m_master->setActiveTag("IDX0");
    if (!OpenTableWithRetry(m_master, "master.dbf", OpenMode::Shared)) {
        try {
            if (!recreateTable(m_master, "master.dbf", kMasterTemplate))
                throw DbError(ErrorKind::InUse, "master.dbf");
            m_master->setActiveTag("IDX0");
            m_master->open(OpenMode::Shared);
        } catch (const DbError&) {
            platform::error("Could not Open the Master.dbf file!");
            return false;
        }
    }
    m_master->setActiveTag("IDX0");
    return true;
}

// A copy table that cannot be opened is recreated without index tags. Once it is open, its first
// record, the buffer, is appended if the table is empty.
bool RecordStore::OpenCopyTable() {
    if (!OpenTableWithRetry(m_copy, "copy.dbf", OpenMode::Shared)) {
        try {
            if (!recreateTable(m_copy, "copy.dbf", kRecordTemplate))
                throw DbError(ErrorKind::InUse, "copy.dbf");
            m_copy->open(OpenMode::Shared);
        } catch (const DbError&) {
            platform::error("Could not Open the Copy/Paste file!");
            return false;
        }
    }
    try {
        copyRecordForWriting(0);
    } catch (const DbError&) {
        platform::error("Could not Open the Copy/Paste file!");
        return false;
    }
    return true;
}

// The record table is opened only when its memo file exists; otherwise, and when the open fails
// with anything but InUse, the table is treated as damaged and made anew.
bool RecordStore::OpenRecordTable() {
    // Opened without a tag; ApplySortOrder chooses the tag afterwards.
    m_browse->setActiveTag("");
    const auto memo = dbase::TablePaths::find(m_directory, m_tableFileName).dbt;
    if (dbase::fileExists(memo) &&
        OpenTableWithRetry(m_browse, m_tableFileName, OpenMode::Shared)) {
        rememberColumns();
        m_sortOrder.LoadSortOrder(sortOrderFile(m_directory, m_tableFileName));
        // Sort columns beyond the table's column count are dropped from the saved order.
        m_sortOrder.DiscardColumnsBeyond(m_browse->columnCount());
        // The filter state of the last run gives way to all records when its index cannot be
        // made now (another station has the table open).
        const bool quiet = std::exchange(m_quietIndexErrors, true);
        const bool filtered = m_filterState != FilterState::Off && ApplySortOrder();
        m_quietIndexErrors = quiet;
        // When no filter was saved, or it could not be applied, the browse ends unfiltered with
        // the saved sort order.
        if (!filtered) {
            m_filterState = FilterState::Off;
            m_sortOrder.filteredMode = false;
            ApplySortOrder();
        }
        return true;
    }
    if (m_lastOpenError == ErrorKind::InUse)
        return false;
    // Earlier damaged files keep their names: the message names the one made now.
    const std::string bad = freeBadName(m_directory);
    platform::warning("Could not Open the database! A new database will be created. The "
                      "original file (if existed) was renamed to " +
                      qs(upper(bad)) + ".DBF.");
    try {
        const auto paths = dbase::TablePaths::find(m_directory, m_tableFileName);
        // The .dbf, .dbt and .mdx are renamed under the same bad name, each only if it exists.
        for (const auto& [file, extension] :
             {std::pair{paths.dbf, ".dbf"}, std::pair{paths.dbt, ".dbt"},
              std::pair{paths.mdx, ".mdx"}}) {
            if (dbase::fileExists(file))
                dbase::renameFile(file, m_directory / (bad + extension));
        }
        // Unlike the copy table, the new record table keeps the template's index tags; the sort
        // order is reset to match the empty table.
        CreateFromTemplate(m_directory, m_tableFileName, true);
        m_browse = std::make_unique<Cursor>(m_directory, m_tableFileName);
        attachHooks(*m_browse);
        m_browse->open(OpenMode::Shared);
        m_sortOrder.ResetSortOrder();
        m_filterState = FilterState::Off;
        m_sortOrder.filteredMode = false;
        rememberColumns();
        ApplySortOrder();
        return true;
    } catch (const DbError&) {
        platform::error("Could not Open the new database!");
        return false;
    }
}

// Caches, for the first 256 columns, each column's decimals and, from kFirstUserColumn on, whether
// it is text, memo or picture; earlier columns stay out of the kind sets. Runs after each reopen
// of the browse cursor, since the table may have changed.
void RecordStore::rememberColumns() {
    m_textColumns.reset();
    m_memoColumns.reset();
    m_pictureColumns.reset();
    m_decimals.fill(0);
    const auto& columns = m_browse->columns();
    for (int i = 0; i < static_cast<int>(columns.size()) && i < 256; ++i) {
        m_decimals[i] = columns[i].decimals;
        if (i < kFirstUserColumn)
            continue;
        switch (columns[i].kind) {
        case ColumnKind::Character:
            m_textColumns.set(i);
            break;
        case ColumnKind::Memo:
            m_memoColumns.set(i);
            break;
        case ColumnKind::Binary:
            m_pictureColumns.set(i);
            break;
        default:
            break;
        }
    }
}

// Example: a column stored with 4 decimals is shown with 2, one with 0 decimals with none; a
// column outside 0..255 shows none.
int RecordStore::shownDecimals(int column) const {
    return column >= 0 && column < 256 && m_decimals[column] > 0 ? 2 : 0;
}

fs::path RecordStore::sortOrderFile(const fs::path& directory, const std::string& tableFileName) {
    return TIndex::sortOrderPath(platform::resolvePath(directory / tableFileName));
}

// A closed cursor counts as empty without asking the engine.
std::uint64_t RecordStore::RecordCount(Cursor& cursor) {
    return cursor.isOpen() ? cursor.recordCount() : 0;
}

// Positions are counted from the first record: n up to the count moves n steps from the first
// record, and a larger n goes past the last record, the place where PasteFromBuffer appends.
bool RecordStore::GoToRecord(Cursor& cursor, std::uint64_t n) {
    if (!cursor.isOpen())
        return false;
    if (n < RecordCount(cursor) + 1) {
        cursor.first();
        cursor.moveBy(static_cast<int>(n));
    } else {
        cursor.last();
        cursor.next();
    }
    return true;
}

// Looks the row up by file name; false when the master table is not open.
bool RecordStore::findMasterRow(const std::string& fileName) {
    return m_master->isOpen() && m_master->findKey({fileName});
}

long RecordStore::highestRecordNumber() {
    // The record-number tag puts the highest number last: one step answers.
    Cursor numbers(m_directory, m_tableFileName);
    numbers.setActiveTag("IDX0");
    try {
        numbers.open(OpenMode::Shared);
        // Reads from the last key backwards, skipping numbers reported Damaged; any other error,
        // or no readable number, answers 0.
        for (numbers.last(); numbers.hasRecord(); numbers.prior()) {
            try {
                return std::lround(numbers.number(0));
            } catch (const DbError& error) {
                // A number that cannot be read says nothing; the one before it does.
                if (error.kind() != ErrorKind::Damaged)
                    throw;
            }
        }
    } catch (const DbError&) {
    }
    return 0;
}

// Example: a counter of 41 while the records reach 45 gives 46, written to the counter and then to
// the record.
void RecordStore::AssignRecordNumber(Cursor& cursor) {
    if (!findMasterRow(m_tableFileName))
        EnsureMasterRow(m_tableFileName);
    // Read, increment and write under the master row's lock, re-reading after the lock is
    // taken, so that two stations never hand out one number. Another station holds that lock
    // only while it numbers a record of its own, so it is worth a few short tries.
    for (int attempt = 1;; ++attempt) {
        try {
            m_master->edit();
            break;
        } catch (const DbError& error) {
            // Only InUse is waited out; any other error, or the 500th refusal, goes to the caller.
            if (error.kind() != ErrorKind::InUse || attempt == kCounterLockAttempts)
                throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    try {
        // Records another program added carry numbers the counter never handed out.
        const long next =
            std::max(std::lround(m_master->number(kMasterCounter)), highestRecordNumber()) + 1;
        m_master->setNumber(kMasterCounter, static_cast<double>(next));
        m_master->post();
        // The record gets its number only after the master row is posted, so a failed write hands
        // none out.
        cursor.setNumber(0, static_cast<double>(next));
    } catch (...) {
        m_master->cancel();
        throw;
    }
}

// The row is looked up again after posting so the master cursor stands on it, as SetCounter needs.
// Example: a new row for the open table whose records reach 45 starts at 45; a row for any other
// table starts at 1.
void RecordStore::EnsureMasterRow(const std::string& fileName) {
    if (findMasterRow(fileName))
        return;
    // A master table made anew for a database that already has records continues after
    // their highest number instead of handing the old numbers out again.
    const long counter = fileName == m_tableFileName ? std::max(1L, highestRecordNumber()) : 1;
    m_master->append();
    m_master->setText(kMasterFileName, fileName);
    m_master->setText(kMasterName, fileName);
    m_master->setNumber(kMasterCounter, static_cast<double>(counter));
    m_master->post();
    findMasterRow(fileName);
}

// Sets the counter outright, neither raised to the highest record number nor retried on a held
// lock.
void RecordStore::SetCounter(const std::string& fileName, long counter) {
    EnsureMasterRow(fileName);
    findMasterRow(fileName);
    m_master->edit();
    m_master->setNumber(kMasterCounter, static_cast<double>(counter));
    m_master->post();
}

// Examples: "smith" gives 'S'; an empty value and "1st" give 'A'; a first byte above 'Z', such as
// '~', gives 'Z'. Answers 0 with no record or a primary column that is not text, a value
// AdjustLetterCounts ignores.
char RecordStore::RecordLetter(const Cursor& cursor) const {
    const int column = m_sortOrder.order.primaryColumn;
    if (!cursor.hasRecord() || !isTextColumn(column))
        return 0;
    const std::string text = cursor.text(column);
    if (text.empty())
        return 'A';
    char letter = text.front();
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    const auto code = static_cast<unsigned char>(letter);
    return code < 'A' ? 'A' : code > 'Z' ? 'Z' : letter;
}

// Record 0 of the copy table is the buffer, records 1 on the templates; blank records are appended
// until `index` exists.
Cursor& RecordStore::copyRecordForWriting(int index) {
    while (RecordCount(*m_copy) <= static_cast<std::uint64_t>(index)) {
        m_copy->append();
        m_copy->post();
    }
    GoToRecord(*m_copy, static_cast<std::uint64_t>(index));
    return *m_copy;
}

void RecordStore::copyUserColumns(const Cursor& from, Cursor& to) {
    // The number and the filter mark belong to the record, never to its values.
    for (int column = kFirstUserColumn; column < to.columnCount(); ++column)
        to.assign(column, from, column);
}

Cursor& RecordStore::GoToBuffer() {
    return copyRecordForWriting(0);
}

// Template `index` is copy record index + 1; unlike the writing form it appends nothing, so a
// negative or absent template answers false.
bool RecordStore::GoToTemplate(int index) {
    return index >= 0 && GoToRecord(*m_copy, static_cast<std::uint64_t>(index) + 1) &&
           m_copy->hasRecord();
}

Cursor& RecordStore::GoToTemplateForWriting(int index) {
    return copyRecordForWriting(index + 1);
}

bool RecordStore::CopyToBuffer(std::uint64_t position) {
    GoToRecord(*m_browse, position);
    if (!m_browse->hasRecord()) {
        platform::warning("Empty Record - Not Copied!");
        return false;
    }
    try {
        Cursor& buffer = GoToBuffer();
        buffer.edit();
        copyUserColumns(*m_browse, buffer);
        buffer.post();
        buffer.flush();
    } catch (const DbError&) {
        // A cancel here leaves the buffer unchanged and unlocked.
        if (m_copy->isEditing())
            m_copy->cancel();
        return false;
    }
    // Only a completed copy marks the buffer filled; CreateCursors clears the mark when the
    // directory changes.
    m_bufferFilled = true;
    return true;
}

// Over an existing record the record is edited; past the last one a new record is appended, which
// the hook numbers on post. Example: pasting a "Kent" buffer over a "Miller" record lowers M's
// count by one and raises K's.
bool RecordStore::PasteFromBuffer(std::uint64_t position) {
    if (!m_bufferFilled || !GoToRecord(*m_browse, position))
        return false;
    try {
        char oldLetter = 0;
        if (m_browse->hasRecord()) {
            oldLetter = RecordLetter(*m_browse);
            m_browse->edit();
        } else {
            m_browse->append();
        }
        const Cursor& buffer = GoToBuffer();
        copyUserColumns(buffer, *m_browse);
        const char newLetter = RecordLetter(buffer);
        m_browse->post();
        m_browse->flush();
        AdjustLetterCounts(oldLetter, newLetter);
        return true;
    } catch (const DbError&) {
        if (m_browse->isEditing())
            m_browse->cancel();
        return false;
    }
}

// The letter is read before removal so its count can be lowered. A failure cancels only an edit
// begun here, never one the caller had started.
bool RecordStore::DeleteRecord(Cursor& cursor) {
    const bool wasEditing = cursor.isEditing();
    try {
        cursor.edit();
        const char letter = RecordLetter(cursor);
        cursor.remove();
        cursor.flush();
        AdjustLetterCounts(letter, 0);
        return true;
    } catch (const DbError&) {
        if (!wasEditing && cursor.isEditing())
            cursor.cancel();
        platform::error("Record in use - not Deleted!");
        return false;
    }
}

// Packing needs the table closed; it is reopened shared only if it was open before, and a failed
// pack or reopen both give the one message.
bool RecordStore::PackTable(Cursor& table, bool regenerateIndexes) {
    const bool wasOpen = table.isOpen();
    table.close();
    bool packed = true;
    try {
        dbase::packTable(table.directory(), table.fileName(), regenerateIndexes);
    } catch (const DbError&) {
        packed = false;
    }
    if (wasOpen) {
        try {
            table.open(OpenMode::Shared);
        } catch (const DbError&) {
            packed = false;
        }
    }
    if (!packed)
        platform::error(QString("Function Failed!\r") + kExclusiveUseText);
    return packed;
}

bool RecordStore::LetterTabsActive() const {
    return m_letterTabsOption == 0 && isTextColumn(m_sortOrder.order.primaryColumn);
}

// Built as the sort order's options are, the expression bit always plus the descending bit, so a
// tag can be compared with m_sortOrder.options().
int RecordStore::tagOptions(const dbase::TagInfo& tag) {
    return kExpressionIndex | (tag.descending ? kDescendingIndex : 0);
}

// Example: with tags IDX0, IDX1 and IDX3 the count 3 gives "IDX3", taken, so the new tag is
// "IDX4".
std::string RecordStore::makeRoomForTag(Cursor& exclusive) {
    const auto tags = exclusive.tags();
    if (static_cast<int>(tags.size()) >= kMaxTags) {
        // A full index gives up its oldest sort tag rather than refuse a new sort order.
        for (const auto& tag : tags) {
            const std::string name = upper(tag.name);
            // IDX0, IDX1 and the tag the browse uses are never removed; the first other tag listed
            // goes.
            if (name != "IDX0" && name != "IDX1" && name != upper(m_browse->activeTag())) {
                exclusive.deleteTag(tag.name);
                break;
            }
        }
    }
    const std::string prefix = m_sortOrder.filteredMode ? "IDXF" : "IDX";
    const auto current = exclusive.tags();
    for (std::size_t n = current.size();; ++n) {
        const std::string name = prefix + std::to_string(n);
        bool taken = false;
        for (const auto& tag : current)
            taken = taken || upper(tag.name) == name;
        if (!taken)
            return name;
    }
}

// Reuses a tag with the same expression and options; otherwise adds one, which needs the table
// exclusively and answers an empty name when that open or the add fails.
std::string RecordStore::FindOrCreateTag() {
    // The browse cursor is closed here: the definitions come from a short look at the table.
    std::vector<dbase::TagInfo> tags;
    {
        Cursor definitions(m_directory, m_tableFileName);
        definitions.open(OpenMode::Shared);
        tags = definitions.tags();
        m_sortOrder.BuildExpression(definitions.columns());
    }
    const std::string& expression = m_sortOrder.activeExpression();
    const std::string prefix = m_sortOrder.filteredMode ? "IDXF" : "IDX";
    // With no expression only a name is answered; no tag is added.
    if (expression.empty())
        return prefix + std::to_string(tags.size());
    for (const auto& tag : tags)
        if (tag.expression == expression && tagOptions(tag) == m_sortOrder.options())
            return tag.name;

    std::unique_ptr<Cursor> exclusive = std::make_unique<Cursor>(m_directory, m_tableFileName);
    if (!OpenTableWithRetry(exclusive, m_tableFileName, OpenMode::Exclusive))
        return {};
    try {
        const std::string name = makeRoomForTag(*exclusive);
        exclusive->addTag(name, expression, (m_sortOrder.options() & kDescendingIndex) != 0);
        exclusive->close();
        return name;
    } catch (const DbError&) {
        return {};
    }
}

// On success the browse reopens on the tag, the column caches are refreshed and the after-index
// hook runs. On failure the browse reopens on its previous tag, the sort order is restored and the
// error is shown unless index errors are quiet.
bool RecordStore::ApplySortOrder() {
    const std::string previousTag = m_browse->activeTag();
    m_browse->close();
    m_browse->setActiveTag("");
    try {
        const std::string tag = FindOrCreateTag();
        if (!tag.empty()) {
            m_browse->setActiveTag(tag);
            m_browse->open(OpenMode::Shared);
            rememberColumns();
            if (m_afterIndex)
                m_afterIndex();
            return true;
        }
    } catch (const DbError&) {
    }
    try {
        m_browse->close();
        m_browse->setActiveTag(previousTag);
        m_browse->open(OpenMode::Shared);
        rememberColumns();
    } catch (const DbError&) {
    }
    m_sortOrder.RestoreSortOrder();
    if (!m_quietIndexErrors)
        platform::error(QString("Unable to create Index!\r") + kExclusiveUseText);
    return false;
}

// Narrows the cursor to one initial letter only when a tag is active, the primary column is a user
// text column and the letter-tab option is not 1, and then answers true; otherwise only the
// filter-mark range is set and it answers false. Filtered keys begin with the mark, "2" for
// Normal, "0" for Reversed.
bool RecordStore::ApplyLetterRange(Cursor& cursor, char letter) {
    std::string status;
    if (m_filterState == FilterState::Normal)
        status = "2";
    else if (m_filterState == FilterState::Reversed)
        status = "0";
    const int column = m_sortOrder.order.primaryColumn;
    if (!cursor.activeTag().empty() && column >= kFirstUserColumn && isTextColumn(column) &&
        m_letterTabsOption != 1) {
        // 'A' starts at byte 1 and 'Z' ends at byte 0xFF, so keys before 'A' count under A and
        // keys after 'Z' under Z, as RecordLetter clamps them.
        const std::string low = letter == 'A' ? std::string(1, '\x01') : letterKey(letter);
        const std::string high =
            letter == 'Z' ? std::string(1, '\xFF') : letterKey(letter) + '\xFF';
        const bool descending = m_sortOrder.order.primaryDescending != 0;
        // In a descending tag the range runs from the high key down to the low one.
        const std::string& start = descending ? high : low;
        const std::string& end = descending ? low : high;
        std::vector<std::string> from;
        std::vector<std::string> to;
        if (!status.empty()) {
            from.push_back(status);
            to.push_back(status);
        }
        from.push_back(start);
        to.push_back(end);
        cursor.setRange(from, to);
        cursor.first();
        return true;
    }
    // A descending tag runs from the higher mark down to the lower one.
    const bool descending = activeTagDescending(cursor);
    const auto markRange = [&](const char* low, const char* high) {
        if (descending)
            cursor.setRange({high}, {low});
        else
            cursor.setRange({low}, {high});
    };
    // Normal keeps marks "2" to "3", Reversed "0" to "1", Off clears the range.
    if (m_filterState == FilterState::Off)
        cursor.cancelRange();
    else if (m_filterState == FilterState::Normal)
        markRange("2", "3");
    else
        markRange("0", "1");
    cursor.first();
    return false;
}

// Each letter's count is the record count of its range; when letter ranges do not apply, every
// count stays 0. Going from Z down leaves the browse ranged on A.
void RecordStore::CountLetters() {
    if (!LetterTabsActive())
        return;
    for (char letter = 'Z'; letter >= 'A'; --letter) {
        std::uint32_t& count = m_letterCounts[letter - 'A'];
        count = 0;
        if (ApplyLetterRange(*m_browse, letter))
            count = static_cast<std::uint32_t>(RecordCount(*m_browse));
    }
}

// A count never drops below zero, and a letter outside A to Z, such as the 0 for no letter,
// changes nothing.
void RecordStore::AdjustLetterCounts(char oldLetter, char newLetter) {
    if (oldLetter >= 'A' && oldLetter <= 'Z' && m_letterCounts[oldLetter - 'A'] > 0)
        --m_letterCounts[oldLetter - 'A'];
    if (newLetter >= 'A' && newLetter <= 'Z')
        ++m_letterCounts[newLetter - 'A'];
}

// A letter outside A to Z is ignored.
void RecordStore::RecountLetter(char letter, std::uint32_t count) {
    if (letter >= 'A' && letter <= 'Z')
        m_letterCounts[letter - 'A'] = count;
}

std::uint32_t RecordStore::letterCount(char letter) const {
    return letter >= 'A' && letter <= 'Z' ? m_letterCounts[letter - 'A'] : 0;
}

} // namespace store
