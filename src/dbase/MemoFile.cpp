/*
 * Stores variable-length memo text in fixed-size blocks of a .dbt file, addressed by block number.
 * create writes block 0, the header, whose first four bytes hold the next free block. The
 * constructor checks that header and, for dBASE IV, takes the block size from it. locate finds a
 * memo's data and length: by the 8-byte block header in dBASE IV, or by scanning for the end mark
 * in dBASE III. read and blocksUsed build on locate. write only appends: it encodes the content,
 * places it at nextFreeBlock and then advances the header's count, while clear cuts the file back
 * to its header.
 */
#include "MemoFile.h"

#include "DbError.h"
#include "LittleEndian.h"

#include <algorithm>

namespace dbase {
namespace {

constexpr char kBlockSignature[4] = {'\xFF', '\xFF', '\x08', '\x00'};
constexpr int kBlockHeaderSize = 8;
constexpr int kHeaderBlockSizeOffset = 20;
constexpr int kHeaderNameOffset = 8;
// Two end-of-text bytes close each dBASE III memo. blocksFor counts them as stored bytes, so a
// 510-byte memo still fits one 512-byte block.
const std::string kDBase3End = "\x1A\x1A";

} // namespace

void MemoFile::create(const std::filesystem::path& path, const std::string& tableBaseName,
                      MemoFormat format, int blockSize) {
    // The header fills one whole block, so the first memo starts at block 1. Its first four bytes,
    // the next free block, start at 1.
    std::string header(static_cast<std::size_t>(blockSize), '\0');
    header.replace(0, 4, le::bytes32(1));
    if (format == MemoFormat::DBase4) {
        // At most 8 bytes of the base name go in; a longer name is cut and a shorter one leaves
        // the rest zero.
        const std::string name = tableBaseName.substr(0, 8);
        header.replace(kHeaderNameOffset, name.size(), name);
        // The block size is stored little-endian in two bytes, so 512 becomes 0x00 then 0x02,
        // which is what the constructor reads back.
        header[kHeaderBlockSizeOffset] = static_cast<char>(blockSize & 0xFF);
        header[kHeaderBlockSizeOffset + 1] = static_cast<char>(blockSize >> 8);
    } else {
        header[16] = 0x03;
    }
    // CreateNew truncates, so an existing file at this path is replaced by a bare header.
    PosixFile file(path, PosixFile::Access::CreateNew);
    file.write(0, header);
}

MemoFile::MemoFile(const std::filesystem::path& path, MemoFormat format, PosixFile::Access access)
    : m_file(path, access), m_format(format) {
    // Every format needs at least one default-sized block, because block 0 is the header.
    if (m_file.size() < kDefaultBlockSize)
        damaged("the header is cut off");
    if (format == MemoFormat::DBase4) {
        const std::string header = m_file.read(0, kDefaultBlockSize);
        // A stored size of 0 keeps the 512 default; any other size must be a multiple of 32 and at
        // least 32.
        const int size = static_cast<unsigned char>(header[kHeaderBlockSizeOffset]) |
                         static_cast<unsigned char>(header[kHeaderBlockSizeOffset + 1]) << 8;
        if (size != 0)
            m_blockSize = size;
        if (m_blockSize < kBlockHeaderSize * 4 || m_blockSize % 32 != 0)
            damaged("impossible block size");
    }
}

// The method never returns, so a caller that ends in damaged(), as locate does, needs no return
// after it.
void MemoFile::damaged(const std::string& what) const {
    throw DbError(ErrorKind::Damaged,
                  "Memo file " + m_file.path().filename().string() + " is damaged: " + what);
}

MemoFile::Located MemoFile::locate(std::uint32_t block) const {
    const std::uint64_t fileSize = m_file.size();
    // Block 0 is the header and never a memo, so it is rejected together with blocks at or past
    // the end of the file.
    const std::uint64_t offset = static_cast<std::uint64_t>(block) * m_blockSize;
    if (block == 0 || offset >= fileSize)
        damaged("memo block " + std::to_string(block) + " lies outside the file");
    if (m_format == MemoFormat::DBase4) {
        const std::string head = m_file.read(offset, kBlockHeaderSize);
        if (head.compare(0, 4, kBlockSignature, 4) != 0)
            damaged("block " + std::to_string(block) + " does not start a memo");
        // The stored length counts the 8-byte block header. A memo of 100 bytes stores 108 and is
        // returned as data at offset+8 with length 100.
        const std::uint64_t length = le::read32(head, 4);
        if (length < kBlockHeaderSize || offset + length > fileSize)
            damaged("memo at block " + std::to_string(block) + " has an impossible length");
        return {offset + kBlockHeaderSize, length - kBlockHeaderSize};
    }
    // dBASE III: the text runs to the end mark.
    std::string text;
    for (std::uint64_t at = offset; at < fileSize;) {
        const std::string chunk = m_file.readSome(at, 64 * 1024);
        if (chunk.empty())
            break;
        // The search restarts one byte before the new chunk. An end mark split across two 64 KiB
        // reads, one byte at the end of each, is still found.
        const std::size_t from = text.empty() ? 0 : text.size() - 1;
        text += chunk;
        const std::size_t end = text.find(kDBase3End, from);
        if (end != std::string::npos)
            return {offset, end};
        at += chunk.size();
    }
    damaged("memo at block " + std::to_string(block) + " has no end mark");
}

std::string MemoFile::read(std::uint32_t block) const {
    const Located memo = locate(block);
    // PosixFile::read demands every byte, so a dBASE III memo whose data the file cannot supply
    // throws Damaged.
    return m_file.read(memo.dataOffset, static_cast<std::size_t>(memo.length));
}

std::uint32_t MemoFile::blocksFor(std::uint64_t contentLength) const {
    const std::uint64_t stored =
        contentLength + (m_format == MemoFormat::DBase4 ? kBlockHeaderSize : kDBase3End.size());
    // The count is rounded up. With 512-byte blocks, a 1000-byte dBASE IV memo stores 1008 bytes
    // and needs (1008+511)/512 = 2 blocks.
    return static_cast<std::uint32_t>((stored + m_blockSize - 1) / m_blockSize);
}

std::uint32_t MemoFile::blocksUsed(std::uint32_t block) const {
    return blocksFor(locate(block).length);
}

std::uint32_t MemoFile::nextFreeBlock() const {
    // Past the header's count and past the file's end alike: blocks beyond the count may
    // belong to a writer that does not keep the header, and a chain of freed blocks is not
    // something this engine follows.
    const std::uint32_t headerNext = le::read32(m_file.read(0, 4), 0);
    // The file's end is rounded up to whole blocks. A 1300-byte file with 512-byte blocks gives
    // (1300+511)/512 = 3, so a partly written last block is never reused.
    const std::uint64_t endBlock = (m_file.size() + m_blockSize - 1) / m_blockSize;
    // The floor of 1 keeps block 0, the header, from ever being handed out.
    return static_cast<std::uint32_t>(std::max<std::uint64_t>({headerNext, endBlock, 1}));
}

std::string MemoFile::encode(std::string_view content) const {
    std::string stored;
    if (m_format == MemoFormat::DBase4) {
        stored.assign(kBlockSignature, 4);
        // The stored length includes the 8-byte block header, matching what locate subtracts.
        stored += le::bytes32(static_cast<std::uint32_t>(content.size() + kBlockHeaderSize));
        stored += content;
    } else {
        stored.assign(content);
        stored += kDBase3End;
    }
    return stored;
}

std::uint32_t MemoFile::write(std::string_view content) {
    // The limit keeps the content plus its block header within the 32-bit length field.
    if (content.size() > 0x7FFFFFF0u)
        throw DbError(ErrorKind::InvalidRequest, "Memo too long");
    const std::string stored = encode(content);
    const std::uint32_t needed = blocksFor(content.size());
    const std::uint32_t block = nextFreeBlock();
    std::string padded = stored;
    // The memo is padded with zeros to whole blocks, so the file ends on a block boundary after
    // each write.
    padded.resize(static_cast<std::size_t>(needed) * m_blockSize, '\0');
    m_file.write(static_cast<std::uint64_t>(block) * m_blockSize, padded);
    // The header is advanced only after the data is written. A failed data write leaves the count
    // pointing at the same blocks for the next try.
    m_file.write(0, le::bytes32(block + needed));
    return block;
}

void MemoFile::clear() {
    // Truncating to one block keeps only the header; resetting the count to 1 lets the next memo
    // start at block 1.
    m_file.truncate(m_blockSize);
    m_file.write(0, le::bytes32(1));
}

} // namespace dbase
