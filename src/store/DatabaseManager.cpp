/*
 * Keeps the list of databases in a master table that sits in either the public or the private
 * directory, and adds, edits, creates, deletes and opens the databases it names. chooseType picks
 * the directory and opens its master cursor. That cursor is the store's own when the directory is
 * the open database's, and otherwise a separate one, made from the program's template if the table
 * is missing. refresh then rebuilds m_entries through ListDatabases and sets m_selected. findRow
 * leaves the master cursor on a row that Load, Edit and removeRow go on to read or change.
 * askToAdd ends with a refresh that moves m_selected to the added row, and Load and EditableEntry
 * read that index straight after. The free functions turn the user's rights into the starting
 * type, whether the type can be switched, and which commands are on.
 */
#include "DatabaseManager.h"

#include "Directories.h"
#include "RecordStore.h"
#include "TemplateLayout.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "dbase/TableOps.h"
#include "dbase/TablePaths.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/FileLookup.h"
#include "platform/Messages.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <set>

namespace store {
namespace fs = std::filesystem;
using dbase::Cursor;
using dbase::DbError;
using dbase::ErrorKind;
using dbase::OpenMode;
using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageKind;

namespace {

// openMaster makes attempts 0 through 10, so up to 11 tries, and returns on the first that
// succeeds.
constexpr int kSilentRetries = 10;
// A stray table whose name is longer than this is renamed by askToAdd: "customers2023.dbf" has 17
// characters, so it gets a data_N.dbf name.
constexpr std::size_t kFileNameWidth = 12;
// The master table inside the chosen directory, and below it the template in the program directory
// that is copied when a private directory has none.
const char* const kMasterFile = "master.dbf";
const char* const kMasterTemplate = "master.dbf";
const char* const kInUseText = "Table in use - cannot be deleted at this time!";
const char* const kNotDeletedText = "Table Could Not Be Deleted!";

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// Text in the master table is stored as cp1252; addRow and Edit convert it back with fromUnicode.
QString fromTable(const std::string& bytes) {
    return platform::cp1252::toUnicode(bytes);
}

// Only ASCII letters change and bytes above 127 stay as they are; this is enough to compare file
// names without regard to case.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

// Used only to show file names, in messages and in realFileName.
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    });
    return text;
}

// The program's own tables, which live beside the databases but are none.
bool isProgramTable(const std::string& fileName) {
    // It is static, so it is compiled once. It matches names such as master.dbf, TEMP$00.DBF,
    // list12.dbf or temp$$$3.dbf in any case, and none of these is ever offered as a stray
    // database.
    static const QRegularExpression own(
        R"(^(master|copy|temp\$0[01]|temp\$\$\$\d*|list\d*|bad\$\$\$\d*)\.dbf$)",
        QRegularExpression::CaseInsensitiveOption);
    return own.match(qs(fileName)).hasMatch();
}

bool hasDbfExtension(const std::string& fileName) {
    // The size test rejects ".dbf" on its own; "a.DBF", with 5 characters, passes.
    return fileName.size() > 4 && lower(fileName.substr(fileName.size() - 4)) == ".dbf";
}

// A table of another layout would show garbage on the card, or nothing at all.
bool hasRecordLayout(const fs::path& directory, const std::string& fileName) {
    // Only the number of columns and their kinds are compared, not their names. Any DbError,
    // whether the table is locked or damaged, counts as a foreign layout, so that file is not
    // offered.
    try {
        Cursor table(directory, fileName);
        table.open(OpenMode::Shared);
        const auto expected = recordTableColumns();
        const auto& columns = table.columns();
        if (columns.size() != expected.size())
            return false;
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].kind != expected[i].kind)
                return false;
        return true;
    } catch (const DbError&) {
        return false;
    }
}

// The number a database's counter must stand at so that no record number is handed out twice.
long highestRecordNumber(const fs::path& directory, const std::string& fileName) {
    // Starting at 1 means an empty or unreadable table gives 1. Column 0 is rounded for each
    // record, so numbers 3, 17 and 9 give 17. An error partway through keeps the highest seen so
    // far.
    long highest = 1;
    try {
        Cursor table(directory, fileName);
        table.open(OpenMode::Shared);
        for (table.first(); !table.atEnd(); table.next())
            highest = std::max(highest, std::lround(table.number(0)));
    } catch (const DbError&) {
    }
    return highest;
}

// An empty path never matches, so a directory that has not been chosen never counts as the store's
// directory.
bool directoriesMatch(const fs::path& a, const fs::path& b) {
    return !a.empty() && !b.empty() && sameDirectory(qs(a.string()), qs(b.string()));
}

} // namespace

// Rows come first, in the master cursor's order, each marked Listed or FileMissing. Strays follow,
// only when withStrayFiles is set: .dbf files with the record layout that are not program tables
// and not listed in any case. They are sorted, named after their file, and given no description.
std::vector<DatabaseEntry> ListDatabases(Cursor& master, const fs::path& directory,
                                         bool withStrayFiles) {
    std::vector<DatabaseEntry> entries;
    std::set<std::string> listed;
    for (master.first(); !master.atEnd(); master.next()) {
        DatabaseEntry entry;
        entry.fileName = master.text(kMasterFileName);
        entry.name = fromTable(master.text(kMasterName));
        entry.description = fromTable(master.text(kMasterDescription));
        entry.state = dbase::tableExists(directory, entry.fileName)
                          ? DatabaseEntry::State::Listed
                          : DatabaseEntry::State::FileMissing;
        listed.insert(lower(entry.fileName));
        entries.push_back(std::move(entry));
    }
    if (!withStrayFiles)
        return entries;
    std::vector<std::string> strays;
    std::error_code ec;
    // The error_code overloads mean an unreadable directory, or a step that fails, ends the scan
    // without throwing; the strays found so far are still listed.
    for (fs::directory_iterator file(directory, ec), end; !ec && file != end; file.increment(ec)) {
        const std::string name = file->path().filename().string();
        // An entry whose type cannot be read makes is_regular_file return false, so it is skipped.
        std::error_code kindError;
        if (file->is_regular_file(kindError) && hasDbfExtension(name) && !isProgramTable(name) &&
            listed.count(lower(name)) == 0 && hasRecordLayout(directory, name))
            strays.push_back(name);
    }
    // The sort is by bytes, so "Z.dbf" comes before "a.dbf".
    std::sort(strays.begin(), strays.end());
    for (const std::string& name : strays)
        entries.push_back({name, fromTable(name), {}, DatabaseEntry::State::NotListed});
    return entries;
}

// A missing table counts as free. Otherwise only an InUse error from the exclusive open counts as
// held.
bool TableIsFree(const fs::path& directory, const std::string& fileName) {
    if (!dbase::tableExists(directory, fileName))
        return true;
    try {
        Cursor table(directory, fileName);
        table.open(OpenMode::Exclusive);
        return true;
    } catch (const DbError& error) {
        // A damaged table that nobody holds is free: it can still be deleted.
        return error.kind() != ErrorKind::InUse;
    }
}

std::optional<fs::path> KeepBackupOfDeletedTable(const fs::path& directory,
                                                 const std::string& fileName, const QDate& today) {
    const auto backup = platform::findEntry(directory, "BACKUP");
    // There is no kept backup when no BACKUP entry is found or it holds no copy of this table.
    if (!backup || !dbase::tableExists(*backup, fileName))
        return std::nullopt;
    // For data_5.dbf the name becomes "data_5-deleted-" followed by the day as yyyyMMdd. A second
    // deletion on the same day adds "-2", a third "-3".
    const std::string base =
        fs::path(fileName).stem().string() + "-deleted-" + today.toString("yyyyMMdd").toStdString();
    // A candidate is skipped if any of its .dbf, .dbt or .mdx files exists, so no earlier kept
    // copy, even a partial one, is overwritten.
    for (int n = 1;; ++n) {
        const std::string kept = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".dbf";
        const auto paths = dbase::TablePaths::find(*backup, kept);
        if (dbase::fileExists(paths.dbf) || dbase::fileExists(paths.dbt) ||
            dbase::fileExists(paths.mdx))
            continue;
        // If the rename fails, no path is returned and Delete reports no kept backup.
        try {
            dbase::renameTable(*backup, fileName, kept);
            return paths.dbf;
        } catch (const DbError&) {
            return std::nullopt;
        }
    }
}

// For 7 this gives "data_7.dbf", ten characters, within kFileNameWidth.
std::string NewDatabaseFileName(int number) {
    return "data_" + std::to_string(number) + ".dbf";
}

// The supervisor always starts in public and a user without public access always in private.
// Anyone else starts where the open database lives.
DatabaseType InitialDatabaseType(const DatabaseRights& rights, bool openDatabaseIsPublic) {
    if (rights.supervisor)
        return DatabaseType::Public;
    if (!rights.publicAccess)
        return DatabaseType::Private;
    return openDatabaseIsPublic ? DatabaseType::Public : DatabaseType::Private;
}

// Switching is on only for a non-supervisor with public access, the only case where
// InitialDatabaseType can give either type.
bool TypeSwitchEnabled(const DatabaseRights& rights) {
    return !rights.supervisor && rights.publicAccess;
}

// Anyone manages their private list, but only the supervisor manages the public one.
bool ManagesDatabases(DatabaseType type, const DatabaseRights& rights) {
    return type == DatabaseType::Private || rights.supervisor;
}

// The first command needs at least one entry, the second only the right to manage, and the last
// two need both.
DatabaseCommands AllowedCommands(DatabaseType type, const DatabaseRights& rights, int entries) {
    const bool manages = ManagesDatabases(type, rights);
    return {entries > 0, manages, manages && entries > 0, manages && entries > 0};
}

DatabaseManager::DatabaseManager(RecordStore& store, DatabasePlaces places, DatabaseRights rights)
    : m_store(store), m_places(std::move(places)), m_rights(rights) {}

// The manager's findKey calls can move the store's shared master cursor, so it is put back on the
// open database's row. Errors are swallowed because a destructor must not throw.
DatabaseManager::~DatabaseManager() {
    try {
        if (m_store.master().isOpen())
            m_store.master().findKey({m_store.tableFileName()});
    } catch (const DbError&) {
        // The window reads the caption from wherever the cursor stands; nothing is lost.
    }
}

DatabaseType DatabaseManager::initialType() const {
    const QString open = qs(m_store.databaseDirectory().string());
    return InitialDatabaseType(m_rights,
                               IsSharedDataDirectory(open, qs(m_places.publicDirectory.string())));
}

// When the chosen directory is the open database's own, the store's master cursor is used instead
// of opening a second cursor on the same table.
bool DatabaseManager::usesStoreMaster() const {
    return directoriesMatch(m_directory, m_store.databaseDirectory());
}

Cursor& DatabaseManager::master() {
    return usesStoreMaster() ? m_store.master() : *m_ownMaster;
}

bool DatabaseManager::openMaster() {
    // This destroys the cursor for the previously chosen directory before another is made.
    m_ownMaster.reset();
    if (m_directory.empty())
        return false;
    if (!usesStoreMaster()) {
        m_ownMaster = std::make_unique<Cursor>(m_directory, kMasterFile);
        // A user who never opened a private database has no master table yet.
        if (!dbase::tableExists(m_directory, kMasterFile) && fs::is_directory(m_directory)) {
            try {
                dbase::copyTable(m_store.programDirectory(), kMasterTemplate, m_directory,
                                 kMasterFile);
            } catch (const DbError&) {
                return false;
            }
        }
    }
    Cursor& cursor = master();
    // The tag is set before opening, so the findKey calls made later look rows up by it.
    cursor.setActiveTag("IDX0");
    for (int attempt = 0; attempt <= kSilentRetries; ++attempt)
        if (m_store.OpenWithIndexRepair(cursor, OpenMode::Shared, true))
            return true;
    return false;
}

bool DatabaseManager::chooseType(DatabaseType type) {
    // Entries and selection are cleared first, so after a failed open the list is empty and
    // commands() turns everything off.
    m_type = type;
    m_directory =
        type == DatabaseType::Public ? m_places.publicDirectory : m_places.privateDirectory;
    m_entries.clear();
    m_selected = -1;
    m_masterOpen = openMaster();
    if (!m_masterOpen) {
        platform::error("Error openning master.dbf file!");
        return false;
    }
    refresh();
    return true;
}

void DatabaseManager::refresh(const std::string& selectFile) {
    // Strays are read only when the user manages this list, since only then can they be added. If
    // reading fails, the list stays empty.
    m_entries.clear();
    if (m_masterOpen) {
        try {
            m_entries = ListDatabases(master(), m_directory, manages());
        } catch (const DbError&) {
            platform::error("Error openning master.dbf file!");
        }
    }
    // The first row is selected, or else the row whose file name equals selectFile exactly, with
    // case; if several match, the last one wins.
    m_selected = m_entries.empty() ? -1 : 0;
    for (int i = 0; i < static_cast<int>(m_entries.size()); ++i)
        if (!selectFile.empty() && m_entries[i].fileName == selectFile)
            m_selected = i;
}

QString DatabaseManager::caption(int index) const {
    // at() throws for an index outside the list.
    const DatabaseEntry& entry = m_entries.at(index);
    // A row without a name would be a blank line that nobody can tell apart.
    const QString name = entry.name.trimmed().isEmpty() ? qs(entry.fileName) : entry.name;
    switch (entry.state) {
    case DatabaseEntry::State::FileMissing:
        return name + "  (file missing)";
    case DatabaseEntry::State::NotListed:
        return name + "  (not in the list)";
    default:
        return name;
    }
}

QString DatabaseManager::realFileName(int index) const {
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return {};
    // For data_3.dbf this gives the directory followed by DATA_3.DBF. An index outside the list
    // gives an empty string.
    return qs((m_directory / upper(m_entries[index].fileName)).string());
}

void DatabaseManager::select(int index) {
    // -1 means no selection; any other index outside the list is ignored.
    if (index >= -1 && index < static_cast<int>(m_entries.size()))
        m_selected = index;
}

DatabaseCommands DatabaseManager::commands() const {
    DatabaseCommands allowed =
        AllowedCommands(m_type, m_rights, static_cast<int>(m_entries.size()));
    // With no open master, every command is off whatever the rights.
    if (!m_masterOpen)
        allowed = {};
    return allowed;
}

bool DatabaseManager::findRow(const std::string& fileName) {
    try {
        // On success the master cursor stands on the found row; the && order keeps a closed cursor
        // from being searched.
        return m_masterOpen && master().isOpen() && master().findKey({fileName});
    } catch (const DbError&) {
        return false;
    }
}

bool DatabaseManager::addRow(const DatabaseEntry& entry) {
    try {
        Cursor& rows = master();
        rows.append();
        rows.setText(kMasterFileName, entry.fileName);
        rows.setText(kMasterName, platform::cp1252::fromUnicode(entry.name));
        rows.setText(kMasterDescription, platform::cp1252::fromUnicode(entry.description));
        // The counter starts above every record number already in the table, so an added stray
        // keeps its numbering; a new empty table gives 1.
        rows.setNumber(kMasterCounter,
                       static_cast<double>(highestRecordNumber(m_directory, entry.fileName)));
        rows.post();
        rows.flush();
        return true;
    } catch (const DbError&) {
        // Cancelling drops the half-written appended row, so a failed add leaves no blank row
        // behind.
        if (master().isEditing())
            master().cancel();
        return false;
    }
}

bool DatabaseManager::removeRow(const std::string& fileName) {
    try {
        if (!findRow(fileName))
            return false;
        // The cursor stands on the row findRow found.
        master().edit();
        master().remove();
        master().flush();
        return true;
    } catch (const DbError&) {
        if (master().isEditing())
            master().cancel();
        return false;
    }
}

bool DatabaseManager::createTable(const std::string& fileName) {
    try {
        // On failure the upper-cased file name is shown, as realFileName shows it.
        m_store.CreateFromTemplate(m_directory, fileName, true);
        return true;
    } catch (const DbError&) {
        platform::error("Could not create the database file " + qs(upper(fileName)) + "!");
        return false;
    }
}

std::optional<ChosenDatabase> DatabaseManager::chooseMissing(const DatabaseEntry& entry) {
    const QString path = qs((m_directory / entry.fileName).string());
    // A user who cannot manage the list is only told, and nothing opens.
    if (!manages()) {
        platform::information("The file of the database \"" + entry.name + "\" is missing:\r" +
                              path + "\rOnly the System Supervisor can change the list of " +
                              "public databases.");
        return std::nullopt;
    }
    const MessageAnswer answer = platform::showMessage(
        {MessageKind::Confirmation,
         "The file of the database \"" + entry.name + "\" is missing:\r" + path +
             "\rDo you want to remove the database from the list?\r(Answer No to start it "
             "again as an empty database.)",
         MessageButtons::YesNoCancel});
    // Yes removes the row. No creates an empty table under the same file name and opens it. Cancel
    // does neither.
    if (answer == MessageAnswer::Yes) {
        if (!removeRow(entry.fileName))
            platform::error("The database could not be removed from the list!");
        refresh();
        return std::nullopt;
    }
    if (answer != MessageAnswer::No || !createTable(entry.fileName))
        return std::nullopt;
    return ChosenDatabase{m_directory, entry.fileName};
}

bool DatabaseManager::askToAdd(const DatabaseEntry& entry) {
    if (!platform::confirm("The database file " + qs(entry.fileName) +
                           " is not in the list of databases.\rDo you want to add it to the "
                           "list?"))
        return false;
    DatabaseEntry added = entry;
    // A longer name does not fit the list's file name column: the table takes a new one.
    if (added.fileName.size() > kFileNameWidth) {
        // The name is chosen against the current entries and files, so it never clashes with a row
        // or an existing table.
        const auto fileName = NextFileName();
        try {
            if (!fileName)
                throw DbError(ErrorKind::InvalidRequest, "no free file name");
            dbase::renameTable(m_directory, entry.fileName, *fileName);
            added.fileName = *fileName;
        } catch (const DbError&) {
            platform::error("The database file " + qs(entry.fileName) +
                            " could not be added to the list!");
            return false;
        }
    }
    if (!addRow(added)) {
        platform::error("The database file " + qs(added.fileName) +
                        " could not be added to the list!");
        return false;
    }
    // This moves m_selected to the added row, which Load and EditableEntry read straight after a
    // rename.
    refresh(added.fileName);
    return true;
}

std::optional<ChosenDatabase> DatabaseManager::Load(int index) {
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return std::nullopt;
    DatabaseEntry entry = m_entries[index];
    if (entry.state == DatabaseEntry::State::NotListed) {
        if (!askToAdd(entry))
            return std::nullopt;
        // The entry is taken again from the selection, because askToAdd may have given it a new
        // file name.
        entry = m_entries.at(m_selected);
    }
    // Another station may have deleted the database since the list was read.
    if (!findRow(entry.fileName)) {
        refresh();
        return std::nullopt;
    }
    // The file name is read back from the row the cursor found, so it is spelled as the master
    // table stores it.
    entry.fileName = master().text(kMasterFileName);
    if (!dbase::tableExists(m_directory, entry.fileName))
        return chooseMissing(entry);
    return ChosenDatabase{m_directory, entry.fileName};
}

std::optional<std::string> DatabaseManager::NextFileName() const {
    // Names are lowered and NewDatabaseFileName is already lower case, so a row listing
    // "DATA_1.DBF" blocks data_1.dbf.
    std::set<std::string> taken;
    for (const DatabaseEntry& entry : m_entries)
        taken.insert(lower(entry.fileName));
    for (int n = 1; n <= kMaxDatabases; ++n) {
        const std::string fileName = NewDatabaseFileName(n);
        // A file of that name that no row lists is someone's data: it is never overwritten.
        if (taken.count(fileName) == 0 && !dbase::tableExists(m_directory, fileName))
            return fileName;
    }
    return std::nullopt;
}

bool DatabaseManager::Create(const QString& name, const QString& description) {
    if (!manages() || !m_masterOpen)
        return false;
    // Refreshing first counts rows that other stations have added since the list was last read.
    refresh();
    const auto fileName = NextFileName();
    if (!fileName) {
        platform::information(
            "Cannot Create a new Table! You have reached the limit of 999 per user.");
        return false;
    }
    if (!createTable(*fileName))
        return false;
    // If no row can be added, the new table is deleted so that no unlisted data file is left
    // behind.
    if (!addRow({*fileName, name, description, DatabaseEntry::State::Listed})) {
        platform::error("The new database could not be added to the list!");
        try {
            dbase::deleteTable(m_directory, *fileName);
        } catch (const DbError&) {
            // It shows as a file that no row lists, which the user can add.
        }
        refresh();
        return false;
    }
    refresh(*fileName);
    return true;
}

std::optional<DatabaseEntry> DatabaseManager::EditableEntry(int index) {
    // When this returns an entry, the master cursor stands on its row.
    if (!manages() || index < 0 || index >= static_cast<int>(m_entries.size()))
        return std::nullopt;
    if (m_entries[index].state == DatabaseEntry::State::NotListed) {
        if (!askToAdd(m_entries[index]))
            return std::nullopt;
        index = m_selected;
    }
    if (!findRow(m_entries.at(index).fileName))
        return std::nullopt;
    return m_entries.at(index);
}

bool DatabaseManager::Edit(int index, const QString& name, const QString& description) {
    if (!manages() || index < 0 || index >= static_cast<int>(m_entries.size()))
        return false;
    const std::string fileName = m_entries[index].fileName;
    if (!findRow(fileName))
        return false;
    Cursor& rows = master();
    try {
        // The cursor stands on the row found just above; a failed post or flush cancels the edit
        // so the row is left as it was.
        rows.edit();
        rows.setText(kMasterName, platform::cp1252::fromUnicode(name));
        rows.setText(kMasterDescription, platform::cp1252::fromUnicode(description));
        rows.post();
        rows.flush();
    } catch (const DbError&) {
        if (rows.isEditing())
            rows.cancel();
        platform::error("The database information could not be saved: someone else is using "
                        "it. Please try again.");
        return false;
    }
    refresh(fileName);
    return true;
}

// The steps run in order: free check, confirmation and password, row found, table deleted, backup
// kept, sort order file removed, row removed and master packed.
bool DatabaseManager::Delete(int index, DeletionChecks& checks) {
    if (!manages() || index < 0 || index >= static_cast<int>(m_entries.size()))
        return false;
    const DatabaseEntry entry = m_entries[index];
    // Used for both in-use cases: before the questions and when the delete finds the table held.
    const auto refused = [this] {
        platform::information(kInUseText);
        refresh();
        return false;
    };
    // This is checked before asking, so the user is not asked to confirm deleting a table someone
    // else holds.
    if (!TableIsFree(m_directory, entry.fileName))
        return refused();
    if (!checks.confirmed() || !checks.passedSecurityCheck())
        return false;
    const bool listed = entry.state != DatabaseEntry::State::NotListed;
    // If another station already removed the listed row, nothing is deleted.
    if (listed && !findRow(entry.fileName)) {
        platform::error(kNotDeletedText);
        refresh();
        return false;
    }
    // The table goes first, under its exclusive lock: a station that opened it since the check
    // above keeps it, and the list keeps its row.
    if (dbase::tableExists(m_directory, entry.fileName)) {
        try {
            dbase::deleteTable(m_directory, entry.fileName);
        } catch (const DbError& error) {
            if (error.kind() == ErrorKind::InUse)
                return refused();
            platform::error(kNotDeletedText);
            refresh();
            return false;
        }
    }
    const auto keptBackup =
        KeepBackupOfDeletedTable(m_directory, entry.fileName, platform::currentClock().today());
    std::error_code ec;
    // The error_code form means a missing sort order file is ignored.
    fs::remove(RecordStore::sortOrderFile(m_directory, entry.fileName), ec);
    // The master is packed only when its row was really removed.
    if (listed && removeRow(entry.fileName))
        m_store.PackTable(master(), true);
    QString text = "Table Deleted.";
    if (keptBackup)
        text += "\rIts backup is kept as:\r" + qs(keptBackup->string());
    platform::information(text);
    refresh();
    return true;
}

} // namespace store
