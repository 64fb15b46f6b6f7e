#pragma once

#include "FileLock.h"

#include <cstdint>

namespace dbase {

// Where a table's locks sit in the dBASE lock region of its .dbf file.
namespace locks {

// The table's update lock (appends, header, memo and index changes) sits on this byte;
// record n is locked at kHeaderByte - n.
constexpr std::uint64_t kHeaderByte = 0xEFFFFFFEULL;
// Held shared by every open cursor, exclusive by an exclusive open or a table operation.
constexpr std::uint64_t kOpenByte = 0xEFFFFFFFULL;

constexpr std::uint64_t recordByte(std::uint32_t record) {
    return kHeaderByte - record;
}

inline bool tryLock(int fd, std::uint64_t byte, LockMode mode) {
    return FileLock::tryLock(fd, byte, 1, mode);
}
inline void unlock(int fd, std::uint64_t byte) {
    FileLock::unlock(fd, byte, 1);
}

// A lock held for one short operation; it waits for another station's operation to end.
class ScopedLock {
public:
    ScopedLock(int fd, std::uint64_t byte, LockMode mode) : m_fd(fd), m_byte(byte) {
        FileLock::lock(fd, byte, 1, mode);
    }
    ~ScopedLock() { unlock(m_fd, m_byte); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    int m_fd;
    std::uint64_t m_byte;
};

} // namespace locks
} // namespace dbase
