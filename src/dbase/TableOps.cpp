/*
 * Carries out operations on whole tables: create, copy, rename, delete, empty, pack and regenerate
 * the index, plus a test for whether a table exists. The operations that only move or copy files
 * take the open lock of the .dbf through OpenLockHold and never parse the table, so a damaged
 * table can still be handled. Those that change the table's contents open a Table in exclusive
 * mode instead. Every operation on an existing table first resolves its paths through
 * existingTable, which completes an interrupted replacement before it checks that the .dbf exists.
 */
#include "TableOps.h"

#include "DbError.h"
#include "DbfFile.h"
#include "FileReplacement.h"
#include "MdxIndex.h"
#include "MemoFile.h"
#include "PosixFile.h"
#include "RecordLocks.h"
#include "Table.h"
#include "TablePaths.h"

#include <memory>

namespace dbase {
namespace {

// The open lock of a table file held for one operation, without reading the table: a damaged
// table can still be renamed or deleted.
class OpenLockHold {
public:
    // A new file is created, an exclusive hold opens read-write and a shared one read-only. The
    // lock is tried once on the descriptor kept in m_file, and InUse is thrown if it cannot be
    // had.
    OpenLockHold(const std::filesystem::path& dbf, LockMode mode, bool create = false)
        : m_file(dbf, create                        ? PosixFile::Access::CreateNew
                      : mode == LockMode::Exclusive ? PosixFile::Access::ReadWrite
                                                    : PosixFile::Access::ReadOnly) {
        if (!locks::tryLock(m_file.fd(), locks::kOpenByte, mode))
            throw DbError(ErrorKind::InUse,
                          "Table " + dbf.filename().string() + " is in use by someone else");
    }
    PosixFile& file() { return m_file; }

private:
    PosixFile m_file;
};

TablePaths existingTable(const std::filesystem::path& directory, const std::string& fileName) {
    TablePaths paths = TablePaths::find(directory, fileName);
    // Called before the existence check, so the outcome of the replacement decides whether the
    // .dbf is found.
    finishInterruptedReplacement(paths);
    if (!fileExists(paths.dbf))
        throw DbError(ErrorKind::NotFound, "Table not found: " + paths.dbf.string());
    return paths;
}

void removeIfPresent(const std::filesystem::path& path) {
    if (fileExists(path))
        removeFile(path);
}

// Copies `from` into `to` through `target` when given (the target's held table file), else
// into a new file.
void copyContent(const std::filesystem::path& from, const std::filesystem::path& to,
                 PosixFile* target) {
    const PosixFile source(from, PosixFile::Access::ReadOnly);
    std::unique_ptr<PosixFile> created;
    if (!target) {
        created = std::make_unique<PosixFile>(to, PosixFile::Access::CreateNew);
        target = created.get();
    }
    // Truncating first keeps a longer old target from leaving stale bytes after the copy.
    target->truncate(0);
    constexpr std::size_t kChunk = 1 << 20;
    // Copies in 1 MiB chunks until a read comes back empty: a 2.5 MiB file is read at offsets 0, 1
    // MiB and 2 MiB, and the read at 3 MiB ends the loop.
    for (std::uint64_t at = 0;; at += kChunk) {
        const std::string chunk = source.readSome(at, kChunk);
        if (chunk.empty())
            break;
        target->write(at, chunk);
    }
}

} // namespace

bool tableExists(const std::filesystem::path& directory, const std::string& fileName) {
    return fileExists(TablePaths::find(directory, fileName).dbf);
}

void createTable(const std::filesystem::path& directory, const std::string& fileName,
                 const std::vector<ColumnDef>& columns, bool withProductionIndex) {
    const std::vector<ColumnDef> laidOut = DbfFile::layOut(columns);
    const TablePaths paths = TablePaths::find(directory, fileName);
    std::unique_ptr<OpenLockHold> hold;
    // An existing table is held exclusively while it is replaced, so creation fails with InUse
    // while anyone has it open.
    if (fileExists(paths.dbf))
        hold = std::make_unique<OpenLockHold>(paths.dbf, LockMode::Exclusive);
    // Old companion files go first, so no memo or index of a previous table stays beside the new
    // .dbf.
    removeIfPresent(paths.dbt);
    removeIfPresent(paths.mdx);
    DbfFile::create(paths.dbf, laidOut, withProductionIndex);
    bool memo = false;
    for (const ColumnDef& column : laidOut)
        memo = memo || column.isMemoBlock();
    // A .dbt is created only when some laid-out column is a memo column.
    if (memo)
        MemoFile::create(paths.dbt, paths.baseName(), MemoFormat::DBase4);
    if (withProductionIndex)
        MdxIndex::create(paths.mdx, paths.dbf.filename().string());
}

void copyTable(const std::filesystem::path& fromDirectory, const std::string& from,
               const std::filesystem::path& toDirectory, const std::string& to) {
    const TablePaths source = existingTable(fromDirectory, from);
    const TablePaths target = TablePaths::find(toDirectory, to);
    std::error_code ec;
    // The error_code form answers false when the target does not exist yet, instead of throwing.
    if (std::filesystem::equivalent(source.dbf, target.dbf, ec))
        throw DbError(ErrorKind::InvalidRequest, "A table cannot be copied onto itself");
    OpenLockHold sourceHold(source.dbf, LockMode::Shared);
    // No writer may change the source while its three files are copied.
    locks::ScopedLock stable(sourceHold.file().fd(), locks::kHeaderByte, LockMode::Shared);
    // The target is created when it is absent; either way its .dbf is locked exclusively and
    // written through this descriptor.
    OpenLockHold targetHold(target.dbf, LockMode::Exclusive, !fileExists(target.dbf));
    copyContent(source.dbf, target.dbf, &targetHold.file());
    for (const auto& [from, to] :
         {std::pair{source.dbt, target.dbt}, std::pair{source.mdx, target.mdx}}) {
        if (fileExists(from))
            copyContent(from, to, nullptr);
        else
            removeIfPresent(to);
    }
}

void renameTable(const std::filesystem::path& directory, const std::string& from,
                 const std::string& to) {
    const TablePaths source = existingTable(directory, from);
    const TablePaths target = TablePaths::find(directory, to);
    // Any existing target file stops the rename before anything is moved.
    for (const auto& path : {target.dbf, target.dbt, target.mdx})
        if (fileExists(path))
            throw DbError(ErrorKind::InvalidRequest,
                          "A file named " + path.filename().string() + " is in the way");
    OpenLockHold hold(source.dbf, LockMode::Exclusive);
    // The .dbf is moved last, so until the last step the table is still found under its old name.
    for (const auto& [oldPath, newPath] :
         {std::pair{source.dbt, target.dbt}, std::pair{source.mdx, target.mdx},
          std::pair{source.dbf, target.dbf}})
        if (fileExists(oldPath))
            renameFile(oldPath, newPath);
}

void deleteTable(const std::filesystem::path& directory, const std::string& fileName) {
    const TablePaths paths = existingTable(directory, fileName);
    OpenLockHold hold(paths.dbf, LockMode::Exclusive);
    removeIfPresent(paths.dbt);
    removeIfPresent(paths.mdx);
    // The .dbf is removed last, while its open lock is still held by this object.
    removeFile(paths.dbf);
}

void emptyTable(const std::filesystem::path& directory, const std::string& fileName) {
    Table(directory, fileName, OpenMode::Exclusive).empty();
}

void packTable(const std::filesystem::path& directory, const std::string& fileName, bool) {
    // The table stays open, and so held, until its new files are in place.
    const Table table(directory, fileName, OpenMode::Exclusive);
    FileReplacement replacement(table.paths());
    table.writePacked(replacement);
    // Puts the new files in place while the exclusive Table still holds the table.
    replacement.commit();
}

IndexRebuild regenerateIndexes(const std::filesystem::path& directory,
                               const std::string& fileName) {
    // Inspect mode keeps a damaged or missing index from failing the open before the index is
    // rebuilt.
    return Table(directory, fileName, OpenMode::Exclusive, IndexUse::Inspect).rebuildIndexes();
}

} // namespace dbase
