/*
 * Wraps one POSIX file descriptor with positioned reads and writes that retry on EINTR and on
 * short transfers, turning each failure into a DbError that names the file and the system's error
 * text. read builds on readSome and adds the demand that every requested byte exist.
 */
#include "PosixFile.h"

#include "DbError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbase {

PosixFile::PosixFile(const std::filesystem::path& path, Access access) : m_path(path) {
    int flags = O_CLOEXEC;
    switch (access) {
    case Access::ReadOnly:
        flags |= O_RDONLY;
        break;
    case Access::ReadWrite:
        flags |= O_RDWR;
        break;
    case Access::CreateNew:
        // CreateNew truncates a file that already exists rather than refusing it.
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
    }
    do
        m_fd = ::open(path.c_str(), flags, 0666);
    while (m_fd < 0 && errno == EINTR);
    // ENOENT becomes NotFound; every other refusal reaches fail, which still sees the errno that
    // open set.
    if (m_fd < 0) {
        if (errno == ENOENT)
            throw DbError(ErrorKind::NotFound, "File not found: " + path.string());
        fail("open");
    }
}

PosixFile::~PosixFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

// fail reads errno, so it must be called straight after the failing system call, before anything
// else can change it.
void PosixFile::fail(const char* what) const {
    throw DbError(ErrorKind::Io, std::string("Cannot ") + what + " " + m_path.string() + ": " +
                                     std::strerror(errno));
}

std::uint64_t PosixFile::size() const {
    struct stat info {};
    if (::fstat(m_fd, &info) != 0)
        fail("examine");
    return static_cast<std::uint64_t>(info.st_size);
}

std::string PosixFile::readSome(std::uint64_t offset, std::size_t length) const {
    std::string bytes(length, '\0');
    std::size_t done = 0;
    while (done < length) {
        // pread leaves the descriptor's own position alone, so reads at different offsets do not
        // depend on each other's order.
        const ssize_t n =
            ::pread(m_fd, bytes.data() + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail("read");
        // A zero-byte read means the end of the file; the loop stops and the string is cut to the
        // bytes actually read.
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

std::string PosixFile::read(std::uint64_t offset, std::size_t length) const {
    std::string bytes = readSome(offset, length);
    // A short read is reported as damage, not as an I/O error, because the file is shorter than
    // its contents claim.
    if (bytes.size() != length)
        throw DbError(ErrorKind::Damaged, "File is truncated: " + m_path.string());
    return bytes;
}

void PosixFile::write(std::uint64_t offset, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(m_fd, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        // A zero-byte write is treated as a failure; retrying it could loop forever.
        if (n <= 0)
            fail("write");
        done += static_cast<std::size_t>(n);
    }
}

void PosixFile::truncate(std::uint64_t size) {
    if (::ftruncate(m_fd, static_cast<off_t>(size)) != 0)
        fail("truncate");
}

void PosixFile::sync() {
    // fdatasync pushes the file's data to storage.
    if (::fdatasync(m_fd) != 0)
        fail("flush");
}

} // namespace dbase
