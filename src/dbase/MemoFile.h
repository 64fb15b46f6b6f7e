#pragma once

#include "DbfFile.h"
#include "PosixFile.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace dbase {

// A .dbt memo file. dBASE IV files (blocks that start FF FF 08 00 and a length) are read and
// written; dBASE III files (text ended by 1A 1A in 512-byte blocks) are read and appended to.
// Block 0 is the header; the .dbf memo field holds a memo's first block number.
class MemoFile {
public:
    static constexpr int kDefaultBlockSize = 512;

    static void create(const std::filesystem::path& path, const std::string& tableBaseName,
                       MemoFormat format, int blockSize = kDefaultBlockSize);

    MemoFile(const std::filesystem::path& path, MemoFormat format, PosixFile::Access access);

    int blockSize() const { return m_blockSize; }
    MemoFormat format() const { return m_format; }
    PosixFile& file() { return m_file; }

    // The content of the memo at `block`; DbError(Damaged) when the block is not a memo.
    std::string read(std::uint32_t block) const;
    // How many blocks the memo at `block` occupies.
    std::uint32_t blocksUsed(std::uint32_t block) const;
    // Stores `content` in new blocks at the end of the file and answers the first. Blocks in
    // use are never overwritten: another record may point at them too, and a memo stays
    // whole while its replacement is written. Packing gives up the old ones. Call under the
    // table's update lock: the header's next free block is shared by every station.
    std::uint32_t write(std::string_view content);
    // Drops every memo (the table was emptied).
    void clear();

private:
    struct Located {
        std::uint64_t dataOffset;
        std::uint64_t length;
    };
    Located locate(std::uint32_t block) const;
    std::uint32_t blocksFor(std::uint64_t contentLength) const;
    std::uint32_t nextFreeBlock() const;
    std::string encode(std::string_view content) const;
    [[noreturn]] void damaged(const std::string& what) const;

    PosixFile m_file;
    MemoFormat m_format;
    int m_blockSize = kDefaultBlockSize;
};

} // namespace dbase
