#pragma once

#include <cstdint>

// The on-disk layout of a dBASE IV multiple-index file. All numbers are little-endian. Page
// numbers count 512-byte pages from the start of the file; a block (one B-tree node or one tag
// header) is several pages, two for the 1024-byte blocks dBASE IV writes.
namespace dbase::mdx {

constexpr int kPageSize = 512;
constexpr int kDefaultPagesPerBlock = 2;
constexpr int kMaxPagesPerBlock = 32;

// File header: the first four pages hold it and the tag table.
constexpr int kHeaderPages = 4;
constexpr int kHeaderBytes = kHeaderPages * kPageSize;
constexpr int kVersionAt = 0;
constexpr std::uint8_t kVersion = 2;
constexpr int kCreatedAt = 1; // YY MM DD, years since 1900
constexpr int kDataFileNameAt = 4;
constexpr int kDataFileNameLength = 16;
constexpr int kPagesPerBlockAt = 20; // 16 bits
constexpr int kBlockBytesAt = 22;    // 16 bits
constexpr int kProductionFlagAt = 24;
constexpr int kTagSlotsAt = 25;
constexpr std::uint8_t kTagSlots = 48;
constexpr int kTagEntryLengthAt = 26;
constexpr std::uint8_t kTagEntryLength = 32;
constexpr int kTagsInUseAt = 28; // 16 bits
constexpr int kPageCountAt = 32; // pages in the file, i.e. the next page to hand out
constexpr int kFreeListAt = 36;  // first free block, 0 for none
constexpr int kFreeBlocksAt = 40;
constexpr int kUpdatedAt = 44; // YY MM DD
// Bytes 48..543 are reserved: dBASE readers ignore them. Every change by this engine bumps a
// counter here, so that another station knows when its cached pages are stale.
constexpr int kChangeCounterAt = 48;
// Beside it, what the index knows of its table: a signature saying the two fields after it
// are ours, the table's record count when the index last agreed with it, and a flag set while
// a change of table and index is under way (still set after a writer died half-way).
constexpr int kStampSignatureAt = 52;
constexpr std::uint32_t kStampSignature = 0x31424154; // "TAB1"
constexpr int kStampRecordsAt = 56;
constexpr int kStampChangingAt = 60;
// The part of the header that changes with the trees; the tag table after it changes only
// when tags are added or removed.
constexpr int kVolatileHeaderBytes = 64;
constexpr int kTagTableAt = 544;
constexpr int kMaxTags = 47;

// One entry of the tag table.
constexpr int kEntryHeaderPageAt = 0;
constexpr int kEntryNameAt = 4;
constexpr int kEntryNameLength = 11; // ten characters and a NUL
constexpr int kEntryKeyFormatAt = 15;
constexpr int kEntryLessThreadAt = 16; // tag names form a binary tree: left child,
constexpr int kEntryMoreThreadAt = 17; // right child,
constexpr int kEntryBackThreadAt = 18; // parent (1-based entry numbers, 0 for none)
constexpr int kEntryKeyTypeAt = 20;

// The tag header block.
constexpr int kTagRootAt = 0;
constexpr int kTagFilePagesAt = 4;
constexpr int kTagKeyFormatAt = 8;
constexpr int kTagKeyTypeAt = 9;
constexpr int kTagKeyLengthAt = 12;     // 16 bits
constexpr int kTagMaxKeysAt = 14;       // 16 bits
constexpr int kTagSecondaryTypeAt = 16; // 16 bits: 1 for date keys, else 0
constexpr int kTagKeyItemLengthAt = 18; // 16 bits
constexpr int kTagUniqueAt = 23;
constexpr int kTagExpressionAt = 24;
constexpr int kTagForExpressionAt = 256;
constexpr int kExpressionCapacity = 220; // including the terminating NUL

constexpr std::uint8_t kFormatDescending = 0x08;
constexpr std::uint8_t kFormatField = 0x10;
constexpr std::uint8_t kFormatUnique = 0x40;

// A B-tree block: the key count, four unused bytes, then key items of the tag's item length,
// each a 4-byte pointer followed by the key. In a leaf the pointer is a record number; in an
// inner block it is the page of a child, each key is the highest key below its child, and
// one more pointer without a key follows the last item. The four bytes after a leaf's last
// item are zero, which is how a leaf is told from an inner block.
constexpr int kNodeCountAt = 0;
constexpr int kNodeItemsAt = 8;
// A free block keeps the next free block here.
constexpr int kFreeNextAt = 4;

constexpr int kMaxCharacterKey = 100;
constexpr int kNumericKeyLength = 12;
constexpr int kDateKeyLength = 8;
// Deeper trees than this cannot occur with real data: the file holds a loop.
constexpr int kMaxDepth = 24;

inline std::uint16_t get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void put16(std::uint8_t* p, std::uint16_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}
inline void put32(std::uint8_t* p, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Key items are the key plus its pointer, rounded up to whole 32-bit words.
constexpr int keyItemLength(int keyLength) {
    return (keyLength + 4 + 3) / 4 * 4;
}

} // namespace dbase::mdx
