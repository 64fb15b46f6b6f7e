/*
 * Reads and writes unsigned little-endian integers at byte offsets in a std::string. Offsets are
 * not checked, so the caller must keep at + width within the string.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The dBASE files keep their numbers little-endian, whatever the processor.
namespace dbase::le {

inline std::uint32_t read32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    // Walks from the highest byte down, shifting the value up each time: bytes 01 02 03 04 give
    // 0x04030201.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

inline int read16(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

inline void put(std::string& bytes, std::size_t at, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline std::string bytes32(std::uint32_t value) {
    std::string bytes(4, '\0');
    put(bytes, 0, value, 4);
    return bytes;
}

} // namespace dbase::le
