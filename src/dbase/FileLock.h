#pragma once

#include <cstdint>

namespace dbase {

enum class LockMode { Shared, Exclusive };

// Byte-range locks that belong to an open file description (fcntl F_OFD_*), not to the
// process: two descriptors opened separately on one file exclude each other even inside one
// process, as two stations would, and closing some other descriptor of the file keeps them.
// The ranges may lie beyond the end of the file.
class FileLock {
public:
    // False when another open file description holds a conflicting lock; DbError(Io) for any
    // other failure.
    static bool tryLock(int fd, std::uint64_t offset, std::uint64_t length, LockMode mode);
    // Waits until the lock is granted.
    static void lock(int fd, std::uint64_t offset, std::uint64_t length, LockMode mode);
    // Releasing cannot fail for an open descriptor, and closing it releases everything, so
    // this never throws: guards release their locks from destructors.
    static void unlock(int fd, std::uint64_t offset, std::uint64_t length) noexcept;
};

} // namespace dbase
