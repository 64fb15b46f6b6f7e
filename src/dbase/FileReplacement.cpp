/*
 * Replaces a table's files as a single step. Callers write the ".new" paths handed out by newFile,
 * and commit flushes them and renames each one over its original. With several files, commit first
 * writes their names to a ".swap" list beside the .dbf. If a process stops partway,
 * finishInterruptedReplacement finds that list and completes the remaining renames.
 */
#include "FileReplacement.h"

#include "DbError.h"
#include "PosixFile.h"
#include "RecordLocks.h"

#include <fcntl.h>
#include <fstream>
#include <optional>
#include <unistd.h>

namespace dbase {
namespace {

std::filesystem::path withSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path path = file;
    path += suffix;
    return path;
}

std::filesystem::path newVersion(const std::filesystem::path& file) {
    return withSuffix(file, ".new");
}

std::filesystem::path swapList(const TablePaths& paths) {
    return withSuffix(paths.dbf, ".swap");
}

// A rename is durable only once its directory is flushed.
void syncDirectory(const std::filesystem::path& file) {
    const int fd = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

void removeQuietly(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

} // namespace

// Clears ".new" leftovers of an earlier attempt, including a half-written list draft. An existing
// ".swap" list is left for finishInterruptedReplacement.
FileReplacement::FileReplacement(const TablePaths& paths) : m_list(swapList(paths)) {
    for (const auto& file : {paths.dbf, paths.dbt, paths.mdx})
        removeQuietly(newVersion(file));
    removeQuietly(withSuffix(m_list, ".new"));
}

FileReplacement::~FileReplacement() {
    if (m_committed)
        return;
    for (const auto& file : m_files)
        removeQuietly(newVersion(file));
}

std::filesystem::path FileReplacement::newFile(const std::filesystem::path& file) {
    m_files.push_back(file);
    return newVersion(file);
}

void FileReplacement::commit() {
    // Every new file is flushed before any rename, so no renamed file can lack its data.
    for (const auto& file : m_files)
        PosixFile(newVersion(file), PosixFile::Access::ReadOnly).sync();
    // A single rename is already atomic on its own, so no list is needed for one file.
    const bool several = m_files.size() > 1;
    if (several) {
        // The list appears whole or not at all: written under another name, then renamed.
        const std::filesystem::path draft = withSuffix(m_list, ".new");
        {
            std::ofstream out(draft, std::ios::binary | std::ios::trunc);
            for (const auto& file : m_files)
                out << file.filename().string() << '\n';
            if (!out.flush())
                throw DbError(ErrorKind::Io, "Cannot write " + draft.string());
        }
        PosixFile(draft, PosixFile::Access::ReadOnly).sync();
        renameFile(draft, m_list);
        syncDirectory(m_list);
    }
    // From here on the new files are the table, even if this process stops now.
    m_committed = true;
    for (const auto& file : m_files)
        renameFile(newVersion(file), file);
    syncDirectory(m_list);
    if (several)
        removeQuietly(m_list);
}

void finishInterruptedReplacement(const TablePaths& paths) {
    const std::filesystem::path list = swapList(paths);
    if (!fileExists(list))
        return;
    std::optional<PosixFile> held;
    if (fileExists(paths.dbf)) {
        held.emplace(paths.dbf, PosixFile::Access::ReadWrite);
        // The exclusive open lock ensures no one has the table open while its files change. It is
        // held until `held` is destroyed on return.
        if (!locks::tryLock(held->fd(), locks::kOpenByte, LockMode::Exclusive))
            throw DbError(ErrorKind::InUse,
                          "Table " + paths.dbf.filename().string() + " is in use by someone else");
    }
    std::ifstream in(list, std::ios::binary);
    std::string name;
    while (std::getline(in, name)) {
        const std::filesystem::path file = paths.dbf.parent_path() / name;
        // Entries whose ".new" file is gone were already renamed and are skipped, so running this
        // again after another interruption does no harm.
        if (!name.empty() && fileExists(newVersion(file)))
            renameFile(newVersion(file), file);
    }
    syncDirectory(list);
    removeQuietly(list);
}

} // namespace dbase
