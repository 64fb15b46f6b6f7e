#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace dbase {

// One open file, read and written at explicit offsets. Locks are open-file-description
// locks on this descriptor, so each PosixFile counts as its own station.
class PosixFile {
public:
    enum class Access { ReadOnly, ReadWrite, CreateNew };

    // Throws DbError(NotFound) when the file is missing, DbError(Io) for other refusals.
    PosixFile(const std::filesystem::path& path, Access access);
    ~PosixFile();
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    int fd() const { return m_fd; }
    const std::filesystem::path& path() const { return m_path; }
    std::uint64_t size() const;

    // Exactly `length` bytes; a file that ends before is DbError(Damaged) (truncated).
    std::string read(std::uint64_t offset, std::size_t length) const;
    // Up to `length` bytes, fewer at the end of the file.
    std::string readSome(std::uint64_t offset, std::size_t length) const;
    void write(std::uint64_t offset, std::string_view bytes);
    void truncate(std::uint64_t size);
    void sync();

private:
    [[noreturn]] void fail(const char* what) const;
    std::filesystem::path m_path;
    int m_fd = -1;
};

} // namespace dbase
