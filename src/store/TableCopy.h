#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace dbase {
class Cursor;
class Table;
} // namespace dbase

// Copying a record table record by record into a fresh one, taking what can be read: the
// way a damaged table is repaired, a database backed up and restored.
namespace store {

struct CopyReport {
    std::uint64_t total = 0;       // record slots of the source, deleted ones included
    std::uint64_t copied = 0;      // records in the target
    std::uint64_t lostRecords = 0; // records that could not be read or stored
    std::uint64_t lostFields = 0;  // memos, numbers or dates left empty in copied records
    bool completed = false;        // the copy reached the source's last record
};

// Told the number of record slots done; the copy goes on whatever it does.
using CopyProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

// Copies the live records of `source` into `target` (open, with its own layout), numbering them
// from 1 in column 0. A field that cannot be read is left empty and the record kept; a record
// that cannot be read at all (a torn end of the file) or stored is counted and skipped. The
// source is only read.
CopyReport CopyAllRecords(dbase::Table& source, dbase::Cursor& target,
                          const CopyProgress& progress = {});

// A table whose header counts more records than its file holds (a writer stopped in the
// middle of a record) does not open. Makes `copyName` beside it: the same files with the count
// the table file holds, and answers how many records were cut off. The table is only read.
std::uint64_t MakeReadableCopy(const std::filesystem::path& directory, const std::string& fileName,
                               const std::string& copyName);

// The first of "TEMP$$$.DBF", "TEMP$$$1.DBF", "TEMP$$$2.DBF" ... of which no file exists in
// `directory`, so that a safety copy never replaces an earlier one.
std::string FreeSafetyCopyName(const std::filesystem::path& directory);

// Keeps the table's files as they are now under the name `copyName` in the same directory,
// without writing to them: hard links where the file system has them, copies elsewhere.
void KeepSafetyCopy(const std::filesystem::path& directory, const std::string& fileName,
                    const std::string& copyName);

// Puts the table `fromName` in place of `toName` in one step: whenever this stops, `toName`
// is wholly the old table or wholly the new one (the table engine finishes a swap that was cut
// short). Files of the old table that the new one lacks are removed.
void ReplaceTable(const std::filesystem::path& directory, const std::string& fromName,
                  const std::string& toName);

// The lookup lists "list1.dbf", "list2.dbf" ... with their ".mdx" files, up to the first number
// of which a file is missing in `from`, are copied into `to`. Each file is copied beside its
// target first and replaces it only once complete; lists that `from` lacks stay in `to`.
// Answers how many files could not be copied.
int CopyLookupLists(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace store
