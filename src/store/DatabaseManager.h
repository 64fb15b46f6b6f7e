#pragma once

#include <QDate>
#include <QString>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dbase {
class Cursor;
}

// The databases of a directory and what a user may do with them: load, create, rename and
// describe, delete. Public databases live in the shared data directory, private ones in the
// user's own directory; each directory lists its databases in its master table.
namespace store {

class RecordStore;

enum class DatabaseType { Private = 0, Public = 1 };

// One database of a directory. A master row whose file is gone and a record table that no row
// lists are shown too, so that the user can put either right.
struct DatabaseEntry {
    enum class State { Listed, FileMissing, NotListed };
    std::string fileName; // as the master row spells it, or as the stray file is named
    QString name;
    QString description;
    State state = State::Listed;

    bool operator==(const DatabaseEntry&) const = default;
};

// The databases of `directory`: the rows of its master table in the order of `master`'s active
// tag, then, when `withStrayFiles`, every record table of the directory that no row lists.
std::vector<DatabaseEntry>
ListDatabases(dbase::Cursor& master, const std::filesystem::path& directory, bool withStrayFiles);

// Whether nobody, in this program or another, has the table open, so that it may be deleted,
// packed or rebuilt. A table whose file is missing or damaged counts as free.
bool TableIsFree(const std::filesystem::path& directory, const std::string& fileName);

// The backup that "BACKUP" keeps of a table is renamed when the table is deleted, so that it
// stays recoverable and a later database of the same file name does not take it for its own:
// "data_2.dbf" becomes "data_2-deleted-20240501.dbf" (and "-2", "-3" ... on the same day).
// Answers the backup's new path, or nothing when there was no backup or it could not be renamed.
std::optional<std::filesystem::path>
KeepBackupOfDeletedTable(const std::filesystem::path& directory, const std::string& fileName,
                         const QDate& today);

// "data_" + n + ".dbf".
std::string NewDatabaseFileName(int number);

struct DatabaseRights {
    bool supervisor = true;
    bool publicAccess = true; // false for users without any right on public files
};

struct DatabasePlaces {
    std::filesystem::path publicDirectory;  // the shared data directory
    std::filesystem::path privateDirectory; // the user's own; empty for the supervisor
};

// The choice of the dialog: the database to open.
struct ChosenDatabase {
    std::filesystem::path directory;
    std::string fileName;
};

// The two questions before a database is deleted.
class DeletionChecks {
public:
    virtual ~DeletionChecks() = default;
    // The user typed YES.
    virtual bool confirmed() = 0;
    // The user passed the password check.
    virtual bool passedSecurityCheck() = 0;
};

// Which directory the "Load Database" dialog shows and which of its commands a user may use.
struct DatabaseCommands {
    bool load = false;
    bool create = false;
    bool edit = false;
    bool remove = false;
    bool operator==(const DatabaseCommands&) const = default;
};

// The supervisor works on the public databases; a user without public rights on his private
// ones; any other user starts where the open database lives and may switch.
DatabaseType InitialDatabaseType(const DatabaseRights& rights, bool openDatabaseIsPublic);
bool TypeSwitchEnabled(const DatabaseRights& rights);
// Everybody manages his private databases; public ones only the supervisor.
bool ManagesDatabases(DatabaseType type, const DatabaseRights& rights);
DatabaseCommands AllowedCommands(DatabaseType type, const DatabaseRights& rights, int entries);

// The rules and the work behind "Load Database", on the master table of the chosen directory.
// The open database's directory is read through the record store's master cursor, so that
// packing it after a deletion finds no other cursor of this program on it; another directory
// gets a cursor of its own. Messages go through the program's message seam.
class DatabaseManager {
public:
    static constexpr int kMaxDatabases = 999;

    DatabaseManager(RecordStore& store, DatabasePlaces places, DatabaseRights rights);
    // Puts the record store's master cursor back on the open database's row.
    ~DatabaseManager();
    DatabaseManager(const DatabaseManager&) = delete;
    DatabaseManager& operator=(const DatabaseManager&) = delete;

    // The type the dialog opens with, and whether the user may change it.
    DatabaseType initialType() const;
    bool typeSwitchEnabled() const { return TypeSwitchEnabled(m_rights); }

    // Shows the databases of the type's directory and selects the first one. False, with
    // "Error openning master.dbf file!" shown and an empty list, when its master table cannot
    // be opened.
    bool chooseType(DatabaseType type);
    DatabaseType type() const { return m_type; }
    const std::filesystem::path& directory() const { return m_directory; }

    const std::vector<DatabaseEntry>& entries() const { return m_entries; }
    // The text of entry `index` in the list: its name, marked when its file is missing or it is
    // not listed.
    QString caption(int index) const;
    // The entry's full path, its file name in upper case.
    QString realFileName(int index) const;
    int selected() const { return m_selected; }
    void select(int index);
    DatabaseCommands commands() const;

    // The database to open. A missing file may be removed from the list or made anew, a stray
    // table added to the list; the user is asked.
    std::optional<ChosenDatabase> Load(int index);
    // The lowest free "data_" + n + ".dbf": no row lists it and no file has it.
    std::optional<std::string> NextFileName() const;
    // A new empty database; false after "Cannot Create a new Table! You have reached the limit
    // of 999 per user." or a failure, which was shown. The new one is selected.
    bool Create(const QString& name, const QString& description);
    // Before the information dialog: a stray table must first be added to the list (the user is
    // asked). Nothing when there is nothing to edit.
    std::optional<DatabaseEntry> EditableEntry(int index);
    bool Edit(int index, const QString& name, const QString& description);
    // Deletes the table and its row; its backup stays under another name. False when nothing
    // was deleted.
    bool Delete(int index, DeletionChecks& checks);

private:
    dbase::Cursor& master();
    bool usesStoreMaster() const;
    bool openMaster();
    void refresh(const std::string& select = {});
    bool findRow(const std::string& fileName);
    bool addRow(const DatabaseEntry& entry);
    bool removeRow(const std::string& fileName);
    bool createTable(const std::string& fileName);
    std::optional<ChosenDatabase> chooseMissing(const DatabaseEntry& entry);
    bool askToAdd(const DatabaseEntry& entry);
    bool manages() const { return ManagesDatabases(m_type, m_rights); }

    RecordStore& m_store;
    DatabasePlaces m_places;
    DatabaseRights m_rights;
    DatabaseType m_type = DatabaseType::Public;
    std::filesystem::path m_directory;
    std::unique_ptr<dbase::Cursor> m_ownMaster;
    bool m_masterOpen = false;
    std::vector<DatabaseEntry> m_entries;
    int m_selected = -1;
};

} // namespace store
