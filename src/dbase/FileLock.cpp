/*
 * Wraps fcntl open-file-description locks. Each call builds a flock request for the range and
 * retries when interrupted by a signal. tryLock reports a conflicting holder as false, lock blocks
 * until the lock is granted, and unlock ignores every failure other than an interruption, which it
 * retries.
 */
#include "FileLock.h"

#include "DbError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>

namespace dbase {

namespace {

struct flock lockRequest(short type, std::uint64_t offset, std::uint64_t length) {
    struct flock request {};
    request.l_type = type;
    request.l_whence = SEEK_SET;
    request.l_start = static_cast<off_t>(offset);
    // Per POSIX, a length of 0 reaches to the end of the file and beyond.
    request.l_len = static_cast<off_t>(length);
    request.l_pid = 0; // required by F_OFD_* commands
    return request;
}

short lockType(LockMode mode) {
    return mode == LockMode::Shared ? F_RDLCK : F_WRLCK;
}

[[noreturn]] void failLock(const char* what) {
    throw DbError(ErrorKind::Io, std::string(what) + ": " + std::strerror(errno));
}

} // namespace

bool FileLock::tryLock(int fd, std::uint64_t offset, std::uint64_t length, LockMode mode) {
    struct flock request = lockRequest(lockType(mode), offset, length);
    // EAGAIN and EACCES are the two errors that fcntl may report for a conflicting lock, so both
    // mean the range is busy.
    while (fcntl(fd, F_OFD_SETLK, &request) != 0) {
        if (errno == EAGAIN || errno == EACCES)
            return false;
        if (errno != EINTR)
            failLock("Cannot lock file range");
    }
    return true;
}

void FileLock::lock(int fd, std::uint64_t offset, std::uint64_t length, LockMode mode) {
    struct flock request = lockRequest(lockType(mode), offset, length);
    while (fcntl(fd, F_OFD_SETLKW, &request) != 0) {
        if (errno != EINTR)
            failLock("Cannot lock file range");
    }
}

void FileLock::unlock(int fd, std::uint64_t offset, std::uint64_t length) noexcept {
    struct flock request = lockRequest(F_UNLCK, offset, length);
    // Any error other than EINTR is dropped, which keeps the function noexcept.
    while (fcntl(fd, F_OFD_SETLK, &request) != 0 && errno == EINTR) {
    }
}

} // namespace dbase
