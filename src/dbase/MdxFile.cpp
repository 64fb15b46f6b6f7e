/*
 * Keeps a dBASE .mdx index in memory as a header, a tag list and a per-page cache of fixed-size
 * blocks, and writes changes back in an order where nothing on disk points at an unwritten block.
 * Callers bracket work with beginAccess and endAccess. These take a shared or exclusive one-byte
 * guard lock and, unless the file has a sole user, reload everything when the on-disk change
 * counter differs from the cached one. Changes go through writableBlock, allocateBlock,
 * releaseBlock and the tag and stamp setters, which mark blocks Fresh, Changed or Freed and flag
 * the header. commit writes them out, while endAccess discards whatever was left uncommitted.
 * Inconsistencies found while reading throw through damaged(), which also blocks later changes;
 * salvageTags reads tag definitions straight from the file for recovery.
 */
#include "MdxFile.h"

#include "DbError.h"
#include "FileLock.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace dbase {

using namespace mdx;

namespace {

// errno is read here, so this must be called straight after the failing system call, before
// anything else can change it.
[[noreturn]] void failIo(const std::string& what, const std::filesystem::path& path) {
    throw DbError(ErrorKind::Io, what + " " + path.string() + ": " + std::strerror(errno));
}

// Stores the current local date as three bytes: years since 1900 (tm_year, cut to its low eight
// bits by the cast), month 1 to 12 and day of month.
void putDate(std::uint8_t* p) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    p[0] = static_cast<std::uint8_t>(local.tm_year);
    p[1] = static_cast<std::uint8_t>(local.tm_mon + 1);
    p[2] = static_cast<std::uint8_t>(local.tm_mday);
}

// Text in a fixed NUL-padded field; the field need not hold a NUL when it is full.
std::string fieldText(const std::uint8_t* p, int capacity) {
    // strnlen stops at the first NUL or at capacity, so a full field yields all its bytes and a
    // field holding a name followed by NULs yields just the name.
    const auto* begin = reinterpret_cast<const char*>(p);
    return std::string(begin, strnlen(begin, static_cast<std::size_t>(capacity)));
}

// Copies at most capacity - 1 bytes and zero-fills the rest, so a field written here always ends
// with a NUL; longer text is cut, not rejected.
void putFieldText(std::uint8_t* p, int capacity, const std::string& text) {
    std::memset(p, 0, static_cast<std::size_t>(capacity));
    std::memcpy(p, text.data(), std::min(text.size(), static_cast<std::size_t>(capacity - 1)));
}

// True for a letter followed only by letters, digits or underscores: NAME and ZIP_5 qualify,
// UPPER(NAME) does not. The answer sets the kFormatField bit in tag headers and entries.
bool isFieldName(const std::string& expression) {
    if (expression.empty() || !std::isalpha(static_cast<unsigned char>(expression[0])))
        return false;
    return std::all_of(expression.begin(), expression.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// Numeric and date keys have one fixed length; 0 stands for character keys, whose length the
// caller checks against a range instead.
int validKeyLength(KeyType type) {
    switch (type) {
    case KeyType::Numeric:
        return kNumericKeyLength;
    case KeyType::Date:
        return kDateKeyLength;
    case KeyType::Character:
        break;
    }
    return 0;
}

// A random start makes a recreated file's counter unlikely to equal the one other stations cached
// for the file it replaced.
std::uint32_t newChangeCounter() {
    std::random_device random;
    return static_cast<std::uint32_t>(random());
}

// O_CLOEXEC keeps the descriptor out of child processes, and 0644 only matters with O_CREAT. A
// missing file becomes NotFound, every other failure Io.
int openFile(const std::filesystem::path& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == ENOENT)
            throw DbError(ErrorKind::NotFound, "Index file not found: " + path.string());
        failIo("Cannot open", path);
    }
    return fd;
}

} // namespace

// Writes a header with no tags: the page count covers just the header pages, the free list is
// empty, and the data file name holds the table's stem, so people.dbf is stored as people.
void MdxFile::create(const std::filesystem::path& path, const std::string& tableFileName) {
    std::vector<std::uint8_t> header(kHeaderBytes, 0);
    header[kVersionAt] = kVersion;
    putDate(&header[kCreatedAt]);
    putFieldText(&header[kDataFileNameAt], kDataFileNameLength + 1,
                 std::filesystem::path(tableFileName).stem().string());
    put16(&header[kPagesPerBlockAt], kDefaultPagesPerBlock);
    // Block size in bytes is pages per block times the page size; load() recomputes it the same
    // way.
    put16(&header[kBlockBytesAt], kDefaultPagesPerBlock * kPageSize);
    header[kProductionFlagAt] = 1;
    header[kTagSlotsAt] = kTagSlots;
    header[kTagEntryLengthAt] = kTagEntryLength;
    put32(&header[kPageCountAt], kHeaderPages);
    putDate(&header[kUpdatedAt]);
    put32(&header[kChangeCounterAt], newChangeCounter());

    int fd = openFile(path, O_RDWR | O_CREAT);
    // Others may have the old file open: they wait for the guard and then see the new header
    // (its counter differs from the one they cached).
    try {
        // The exclusive guard is taken before truncating, so a holder of the shared guard never
        // reads a half-written header.
        FileLock::lock(fd, kGuardLockAt, 1, LockMode::Exclusive);
        if (::ftruncate(fd, 0) != 0 ||
            ::pwrite(fd, header.data(), header.size(), 0) != static_cast<ssize_t>(header.size()))
            failIo("Cannot write", path);
    } catch (...) {
        ::close(fd);
        // The descriptor is closed on every failure path before the exception leaves.
        throw;
    }
    ::close(fd); // closing the description releases its lock
}

// Parsing the header, the tags and each tag's root block here makes a damaged file fail at
// construction rather than at first use.
MdxFile::MdxFile(const std::filesystem::path& path, bool writable)
    : m_path(path), m_writable(writable) {
    // Understand the file before opening it for writing.
    m_fd = openFile(path, O_RDONLY);
    try {
        MdxAccess access(*this, false);
        ensureLoaded();
        for (const MdxTag& tag : m_tags)
            block(tag.root);
    } catch (...) {
        ::close(m_fd);
        throw;
    }
    // Only after that check is a read-write descriptor opened, replacing the read-only one in
    // m_fd.
    if (writable) {
        int fd = openFile(path, O_RDWR);
        ::close(m_fd);
        m_fd = fd;
    }
}

MdxFile::~MdxFile() {
    ::close(m_fd);
}

// Accesses nest: an inner call only raises m_depth, and a Change inside a non-exclusive outer
// access throws because the held guard cannot be upgraded. The outermost call checks writability,
// takes the guard (shared for reads, exclusive for Change) unless the file has a sole user or the
// table lock already covers the read, then refreshes the cache.
void MdxFile::beginAccess(IndexAccess access) {
    const bool exclusive = access == IndexAccess::Change;
    if (m_depth > 0) {
        if (exclusive && !m_exclusive)
            throw DbError(ErrorKind::InvalidRequest,
                          "An index cannot be changed inside a shared guard");
        ++m_depth;
        return;
    }
    if (exclusive && !m_writable)
        throw DbError(ErrorKind::InvalidRequest, "The index is open read-only: " + m_path.string());
    const bool guarded = !m_soleUser && access != IndexAccess::ReadUnderTableLock;
    if (guarded)
        FileLock::lock(m_fd, kGuardLockAt, 1, exclusive ? LockMode::Exclusive : LockMode::Shared);
    // Depth and guard state are set before refresh so that the endAccess in the catch below can
    // undo them.
    m_depth = 1;
    m_exclusive = exclusive;
    m_guarded = guarded;
    try {
        // A sole user cannot have been overtaken by another station, so its cache is trusted
        // without reading the counter.
        if (!m_soleUser)
            refresh();
        // A file found damaged earlier may still be read but not changed.
        if (exclusive && m_damaged)
            throw DbError(ErrorKind::Damaged, "The index is damaged: " + m_path.string());
    } catch (...) {
        endAccess();
        throw;
    }
}

// Only the outermost end acts; inner ends just lower m_depth.
void MdxFile::endAccess() {
    if (--m_depth > 0)
        return;
    // Changes not committed by the operation that made them are never left behind.
    if (m_headerDirty || m_tagTableDirty || !m_dirtyPages.empty())
        discard();
    // Unlocks only if beginAccess locked, matching the sole-user and table-lock exceptions there.
    if (m_guarded)
        FileLock::unlock(m_fd, kGuardLockAt, 1);
}

// Costs one 4-byte read when nothing changed: an equal counter means the cached header, tags and
// blocks are current. Otherwise load() rebuilds the whole cache.
void MdxFile::refresh() {
    std::uint8_t counter[4];
    readExactly(counter, sizeof counter, kChangeCounterAt);
    if (m_loaded && get32(counter) == m_counter)
        return;
    if (m_loaded)
        m_damaged = false; // another station rewrote the file; judge it afresh
    m_loaded = false;
    load();
}

void MdxFile::ensureLoaded() {
    if (!m_loaded)
        load();
}

// Called whenever a block changes or the cache is dropped; raising m_epoch and clearing
// m_subtreeMaxima keeps values computed from earlier block contents from being reused.
void MdxFile::forgetDerived() {
    ++m_epoch;
    if (!m_subtreeMaxima.empty())
        m_subtreeMaxima.clear();
}

// Rebuilds all in-memory state from disk, checking the header before trusting any of it; every
// inconsistency goes through damaged(), which throws.
void MdxFile::load() {
    m_cache.clear();
    m_dirtyPages.clear();
    m_freedPages.clear();
    m_tags.clear();
    m_headerDirty = false;
    m_tagTableDirty = false;
    forgetDerived();

    struct stat status {};
    if (::fstat(m_fd, &status) != 0)
        failIo("Cannot read", m_path);
    if (status.st_size < kHeaderBytes)
        damaged("the file is shorter than its header");
    m_header.assign(kHeaderBytes, 0);
    readExactly(m_header.data(), m_header.size(), 0);

    if (m_header[kVersionAt] != kVersion)
        damaged("unknown version");
    m_pagesPerBlock = get16(&m_header[kPagesPerBlockAt]);
    if (m_pagesPerBlock < 1 || m_pagesPerBlock > kMaxPagesPerBlock)
        damaged("impossible block size");
    m_blockSize = m_pagesPerBlock * kPageSize;
    if (m_header[kTagEntryLengthAt] != kTagEntryLength || m_header[kTagSlotsAt] > kTagSlots)
        damaged("unknown tag table layout");
    int tagCount = get16(&m_header[kTagsInUseAt]);
    if (tagCount > kMaxTags)
        damaged("too many tags");
    std::uint32_t pages = pageCount();
    // pages × kPageSize must not exceed the file's size, so any block that checkBlockPage later
    // admits lies within the file as loaded.
    if (pages < kHeaderPages ||
        static_cast<std::uint64_t>(pages) * kPageSize > static_cast<std::uint64_t>(status.st_size))
        damaged("the file is shorter than its header claims");
    // Only the head of the free list is checked here; allocateBlock checks each next link as it
    // takes a block.
    std::uint32_t freeHead = get32(&m_header[kFreeListAt]);
    if (freeHead != 0)
        checkBlockPage(freeHead);

    m_counter = get32(&m_header[kChangeCounterAt]);
    m_loaded = true; // parsing the tags reads blocks
    // A bad tag leaves no half-built list: m_tags is emptied and m_loaded cleared, so the next
    // call parses again.
    try {
        for (int i = 0; i < tagCount; ++i)
            m_tags.push_back(parseTag(i));
    } catch (...) {
        m_loaded = false;
        m_tags.clear();
        throw;
    }
}

// Reads the tag's table entry, then its header block through the cache. Names must be 1 to 10
// bytes, and the root must be a block inside the file.
MdxTag MdxFile::parseTag(int index) {
    const std::uint8_t* entry = tagEntry(index);
    MdxTag tag;
    tag.headerPage = get32(entry + kEntryHeaderPageAt);
    tag.info.name = fieldText(entry + kEntryNameAt, kEntryNameLength);
    if (tag.info.name.empty() || tag.info.name.size() > 10)
        damaged("a tag without a name");
    const std::string problem = describeTag(block(tag.headerPage), m_blockSize, tag);
    if (!problem.empty())
        damaged(problem);
    checkBlockPage(tag.root);
    return tag;
}

// Works on raw bytes and returns a problem message rather than throwing, so salvageTags can use it
// on a file that load() rejects. An empty string means the tag was filled in and is usable.
std::string MdxFile::describeTag(const std::uint8_t* header, int blockSize, MdxTag& tag) {
    const char type = static_cast<char>(header[kTagKeyTypeAt]);
    if (type != 'C' && type != 'N' && type != 'D')
        return "unknown key type of tag " + tag.info.name;
    tag.info.keyType = static_cast<KeyType>(type);
    tag.info.keyLength = get16(header + kTagKeyLengthAt);
    const int fixedLength = validKeyLength(tag.info.keyType);
    // Numeric and date keys must have exactly their fixed length; character keys may have any
    // length from 1 to kMaxCharacterKey.
    if (fixedLength != 0 ? tag.info.keyLength != fixedLength
                         : tag.info.keyLength < 1 || tag.info.keyLength > kMaxCharacterKey)
        return "impossible key length of tag " + tag.info.name;
    tag.itemLength = get16(header + kTagKeyItemLengthAt);
    // Each item holds the key plus four more bytes and must fit in one block.
    if (tag.itemLength < tag.info.keyLength + 4 || tag.itemLength > blockSize)
        return "impossible key item length of tag " + tag.info.name;
    const int room = blockSize - kNodeItemsAt;
    // Capacity is the smaller of the stored maximum and what fits, and inner blocks give up 4
    // bytes of room. With room 504 and items of 24 bytes, leaves hold at most 21 and inner blocks
    // 500 / 24 = 20.
    tag.leafCapacity = std::min<int>(get16(header + kTagMaxKeysAt), room / tag.itemLength);
    tag.innerCapacity = std::min(tag.leafCapacity, (room - 4) / tag.itemLength);
    if (tag.innerCapacity < 2)
        return "impossible keys per block of tag " + tag.info.name;
    const std::uint8_t format = header[kTagKeyFormatAt];
    tag.info.descending = (format & kFormatDescending) != 0;
    // Either the key format bit or the separate unique byte makes the tag unique.
    tag.info.unique = (format & kFormatUnique) != 0 || header[kTagUniqueAt] != 0;
    tag.info.expression = fieldText(header + kTagExpressionAt, kExpressionCapacity);
    tag.info.forExpression = fieldText(header + kTagForExpressionAt, kExpressionCapacity);
    if (tag.info.expression.empty())
        return "tag " + tag.info.name + " has no expression";
    tag.root = get32(header + kTagRootAt);
    return {};
}

// Reads the header and tag headers directly, bypassing the cache and damaged(), to list what can
// still be recovered. Each tag lands either in tags or, under its name or 1-based number, in lost.
// A whole-file failure sets problem instead. Problems in the file are reported, not thrown.
SalvagedTags MdxFile::salvageTags(const std::filesystem::path& path) {
    SalvagedTags salvaged;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        salvaged.problem = errno == ENOENT
                               ? "the index file is missing"
                               : std::string("it cannot be read: ") + std::strerror(errno);
        return salvaged;
    }
    // Reads exactly `size` bytes at `offset`; false when the file ends before.
    auto readAt = [fd](std::uint8_t* buffer, std::size_t size, std::uint64_t offset) {
        // Interrupted reads are retried; an error and an early end of file both return false.
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n =
                ::pread(fd, buffer + done, size - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    };
    std::vector<std::uint8_t> header(kHeaderBytes, 0);
    // A failed header read leaves pagesPerBlock 0, which the check below reports as an unreadable
    // header.
    const int pagesPerBlock =
        readAt(header.data(), header.size(), 0) ? get16(&header[kPagesPerBlockAt]) : 0;
    if (pagesPerBlock < 1 || pagesPerBlock > kMaxPagesPerBlock || header[kVersionAt] != kVersion ||
        header[kTagEntryLengthAt] != kTagEntryLength) {
        salvaged.problem = "its header cannot be read";
    } else {
        const int blockSize = pagesPerBlock * kPageSize;
        // A tag count above kMaxTags is cut to kMaxTags here rather than rejected as in load().
        const int tagCount = std::min<int>(get16(&header[kTagsInUseAt]), kMaxTags);
        std::vector<std::uint8_t> tagHeader(static_cast<std::size_t>(blockSize));
        for (int i = 0; i < tagCount; ++i) {
            const std::uint8_t* entry =
                &header[static_cast<std::size_t>(kTagTableAt + i * kTagEntryLength)];
            MdxTag tag;
            tag.info.name = fieldText(entry + kEntryNameAt, kEntryNameLength);
            const std::uint32_t page = get32(entry + kEntryHeaderPageAt);
            const std::string label =
                tag.info.name.empty() ? "number " + std::to_string(i + 1) : tag.info.name;
            // Unlike parseTag, this check does not test the root pointer against the page count.
            if (tag.info.name.empty() || page < kHeaderPages ||
                !readAt(tagHeader.data(), tagHeader.size(),
                        static_cast<std::uint64_t>(page) * kPageSize) ||
                !describeTag(tagHeader.data(), blockSize, tag).empty())
                salvaged.lost.push_back(label);
            else
                salvaged.tags.push_back(tag.info);
        }
    }
    ::close(fd);
    return salvaged;
}

// Points into m_header with no bounds check; the pointer stays valid until load() reassigns the
// header.
std::uint8_t* MdxFile::tagEntry(int index) {
    return &m_header[static_cast<std::size_t>(kTagTableAt + index * kTagEntryLength)];
}

// Loads on first use; the returned reference is invalidated by any later reload or discard.
const std::vector<MdxTag>& MdxFile::tags() {
    ensureLoaded();
    return m_tags;
}

const MdxTag& MdxFile::tag(int index) {
    ensureLoaded();
    if (index < 0 || index >= static_cast<int>(m_tags.size()))
        throw DbError(ErrorKind::InvalidRequest, "No tag number " + std::to_string(index));
    return m_tags[static_cast<std::size_t>(index)];
}

std::uint32_t MdxFile::pageCount() const {
    return get32(&m_header[kPageCountAt]);
}

// A block occupies pagesPerBlock pages starting at page, so all of them must lie past the header
// and within pageCount: with 100 pages and 2 per block, page 98 passes and 99 fails.
void MdxFile::checkBlockPage(std::uint32_t page) {
    if (page < kHeaderPages ||
        static_cast<std::uint64_t>(page) + static_cast<std::uint64_t>(m_pagesPerBlock) >
            pageCount())
        damaged("a block pointer outside the file");
}

// Returns the cached copy of a block and reads it from disk on a miss. The reference stays valid
// until the cache is cleared or the page is kept again.
MdxFile::CachedBlock& MdxFile::cached(std::uint32_t page) {
    ensureLoaded();
    if (CachedBlock* found = findCached(page))
        return *found;
    checkBlockPage(page);
    // The blocks of a tag lie mostly in file order, so the blocks that follow are read along in
    // the same call: a walk along the leaves then costs one read per run, not one per block.
    const auto step = static_cast<std::uint32_t>(m_pagesPerBlock);
    // Read-ahead stops at the first block already cached, so a dirty cached copy is never
    // overwritten by older bytes from disk. It also stops at the last block that ends within
    // pageCount.
    std::uint32_t blocks = 1;
    while (blocks < kReadAheadBlocks &&
           static_cast<std::uint64_t>(page) + (blocks + 1ULL) * step <= pageCount() &&
           !findCached(page + blocks * step))
        ++blocks;
    const auto blockSize = static_cast<std::size_t>(m_blockSize);
    std::vector<std::uint8_t> run(blocks * blockSize);
    readExactly(run.data(), run.size(), static_cast<std::uint64_t>(page) * kPageSize);
    for (std::uint32_t i = 1; i < blocks; ++i)
        keep(page + i * step, std::vector<std::uint8_t>(run.begin() + i * blockSize,
                                                        run.begin() + (i + 1) * blockSize));
    // The vector keeps its first block's bytes, which belong to page itself.
    run.resize(blockSize);
    return keep(page, std::move(run));
}

// m_cache is indexed by page number and grows at once to at least pageCount, avoiding one resize
// per new block; an existing entry for the page is replaced.
MdxFile::CachedBlock& MdxFile::keep(std::uint32_t page, std::vector<std::uint8_t> bytes) {
    if (page >= m_cache.size())
        m_cache.resize(std::max<std::size_t>(page + 1, pageCount()));
    m_cache[page] = std::make_unique<CachedBlock>(CachedBlock{std::move(bytes)});
    return *m_cache[page];
}

// A page joins m_dirtyPages only when it leaves Clean, so it is listed once however often it is
// touched.
void MdxFile::markDirty(std::uint32_t page, CachedBlock& block, BlockState state) {
    if (block.state == BlockState::Clean)
        m_dirtyPages.push_back(page);
    block.state = state;
    forgetDerived();
}

const std::uint8_t* MdxFile::block(std::uint32_t page) {
    return cached(page).bytes.data();
}

// A Fresh block stays Fresh, so commit writes it with the new blocks before anything that points
// at it; any other block becomes Changed. Writing into a Freed block is treated as damage.
std::uint8_t* MdxFile::writableBlock(std::uint32_t page) {
    CachedBlock& block = cached(page);
    if (block.state == BlockState::Freed)
        damaged("a block is used after it was freed");
    markDirty(page, block,
              block.state == BlockState::Fresh ? BlockState::Fresh : BlockState::Changed);
    return block.bytes.data();
}

// Takes the head of the free list, or else grows the page count by one block. Either way the
// header changes only in memory, and the block handed out starts zeroed and Fresh.
std::uint32_t MdxFile::allocateBlock() {
    std::uint32_t page = get32(&m_header[kFreeListAt]);
    if (page != 0) {
        const std::uint8_t* free = block(page);
        std::uint32_t next = get32(free + kFreeNextAt);
        // A block on the free list must hold no keys and must not name itself as the next free
        // block.
        if (get32(free + kNodeCountAt) != 0 || (next != 0 && next == page))
            damaged("the free list holds a block in use");
        if (next != 0)
            checkBlockPage(next);
        put32(&m_header[kFreeListAt], next);
        put32(&m_header[kFreeBlocksAt], get32(&m_header[kFreeBlocksAt]) - 1);
    } else {
        page = pageCount();
        // Refuses to grow when the new page count would pass UINT32_MAX.
        if (page > UINT32_MAX - static_cast<std::uint32_t>(m_pagesPerBlock))
            throw DbError(ErrorKind::Io, "The index file is full: " + m_path.string());
        put32(&m_header[kPageCountAt], page + static_cast<std::uint32_t>(m_pagesPerBlock));
        // The new block goes straight into the cache, since cached() would otherwise try to read
        // it past the end of the file.
        keep(page, std::vector<std::uint8_t>(static_cast<std::size_t>(m_blockSize), 0));
    }
    m_headerDirty = true;
    CachedBlock& block = cached(page);
    markDirty(page, block, BlockState::Fresh);
    // Zeroing after marking clears whatever a reused block held before it was freed.
    std::fill(block.bytes.begin(), block.bytes.end(), std::uint8_t{0});
    return page;
}

// The block joins the free list when the change is committed, after everything that pointed
// at it was rewritten.
void MdxFile::releaseBlock(std::uint32_t page) {
    // The block stays cached as Freed and its page is queued in order for chainFreedBlocks at
    // commit; freeing it twice is treated as damage.
    CachedBlock& block = cached(page);
    if (block.state == BlockState::Freed)
        damaged("a block is freed twice");
    markDirty(page, block, BlockState::Freed);
    m_freedPages.push_back(page);
}

// Empties the free list in the header only, so the blocks that were on it are no longer reached
// for reuse; the change goes out with the next commit.
void MdxFile::forgetFreeBlocks() {
    ensureLoaded();
    put32(&m_header[kFreeListAt], 0);
    put32(&m_header[kFreeBlocksAt], 0);
    m_headerDirty = true;
}

// Without the signature the file carries no stamp and nullopt is returned; otherwise the result
// gives the record count and whether a change was under way.
std::optional<TableStamp> MdxFile::tableStamp() {
    ensureLoaded();
    if (get32(&m_header[kStampSignatureAt]) != kStampSignature)
        return std::nullopt;
    return TableStamp{get32(&m_header[kStampRecordsAt]), m_header[kStampChangingAt] != 0};
}

// Unlike other changes, this one is written at once, not at commit. The bytes from the change
// counter to kVolatileHeaderBytes go out with a counter one higher, so other stations reload. The
// flag is cleared only by a commit after stampTable.
void MdxFile::markTableChanging() {
    ensureLoaded();
    put32(&m_header[kStampSignatureAt], kStampSignature);
    m_header[kStampChangingAt] = 1;
    ++m_counter;
    put32(&m_header[kChangeCounterAt], m_counter);
    writeExactly(&m_header[kChangeCounterAt], kVolatileHeaderBytes - kChangeCounterAt,
                 kChangeCounterAt);
}

// Only remembered here; commit puts the stamp into the final header write, after all blocks.
void MdxFile::stampTable(std::uint32_t records) {
    ensureLoaded();
    m_stampRecords = records;
    m_headerDirty = true;
}

// Allocates and fills the tag's header block, appends the tag to m_tags and to the tag table, and
// rethreads the name tree; nothing reaches disk until commit. Leaf and inner capacity are both
// (block size - kNodeItemsAt - 4) / item length.
void MdxFile::appendTag(const TagInfo& info, std::uint32_t root) {
    MdxTag tag;
    tag.info = info;
    tag.root = root;
    tag.headerPage = allocateBlock();
    tag.itemLength = keyItemLength(info.keyLength);
    tag.leafCapacity = (m_blockSize - kNodeItemsAt - 4) / tag.itemLength;
    tag.innerCapacity = tag.leafCapacity;

    std::uint8_t* header = writableBlock(tag.headerPage);
    put32(header + kTagRootAt, root);
    put32(header + kTagFilePagesAt, pageCount());
    header[kTagKeyFormatAt] = static_cast<std::uint8_t>(
        (info.descending ? kFormatDescending : 0) |
        (isFieldName(info.expression) ? kFormatField : 0) | (info.unique ? kFormatUnique : 0));
    header[kTagKeyTypeAt] = static_cast<std::uint8_t>(info.keyType);
    put16(header + kTagKeyLengthAt, static_cast<std::uint16_t>(info.keyLength));
    put16(header + kTagMaxKeysAt, static_cast<std::uint16_t>(tag.leafCapacity));
    // Date tags store 1 here, other types 0.
    put16(header + kTagSecondaryTypeAt, info.keyType == KeyType::Date ? 1 : 0);
    put16(header + kTagKeyItemLengthAt, static_cast<std::uint16_t>(tag.itemLength));
    header[kTagUniqueAt] = info.unique ? kFormatUnique : 0;
    putFieldText(header + kTagExpressionAt, kExpressionCapacity, info.expression);
    putFieldText(header + kTagForExpressionAt, kExpressionCapacity, info.forExpression);

    m_tags.push_back(tag);
    writeTagEntry(static_cast<int>(m_tags.size()) - 1, tag);
    put16(&m_header[kTagsInUseAt], static_cast<std::uint16_t>(m_tags.size()));
    threadTagNames();
}

// Rewrites the whole entry and zeroes its thread bytes, so threadTagNames must run afterwards to
// relink them.
void MdxFile::writeTagEntry(int index, const MdxTag& tag) {
    std::uint8_t* entry = tagEntry(index);
    std::memset(entry, 0, kTagEntryLength);
    put32(entry + kEntryHeaderPageAt, tag.headerPage);
    putFieldText(entry + kEntryNameAt, kEntryNameLength, tag.info.name);
    entry[kEntryKeyFormatAt] = isFieldName(tag.info.expression) ? kFormatField : 0;
    entry[kEntryKeyTypeAt] = static_cast<std::uint8_t>(tag.info.keyType);
    m_tagTableDirty = true;
}

// Frees the tag's header block, shifts every later entry down one slot, clears the slot the last
// tag left and relinks the name tree. An index out of range throws from tag() before anything
// changes.
void MdxFile::removeTag(int index) {
    releaseBlock(tag(index).headerPage);
    m_tags.erase(m_tags.begin() + index);
    for (int i = index; i < static_cast<int>(m_tags.size()); ++i)
        writeTagEntry(i, m_tags[static_cast<std::size_t>(i)]);
    std::memset(tagEntry(static_cast<int>(m_tags.size())), 0, kTagEntryLength);
    put16(&m_header[kTagsInUseAt], static_cast<std::uint16_t>(m_tags.size()));
    threadTagNames();
}

// dBASE finds tags by name through a binary tree threaded through the tag table.
void MdxFile::threadTagNames() {
    // Rebuilds the tree from scratch in table order, with entry 0 as root; links hold 1-based
    // entry numbers and 0 means none. For names B, A, C: A becomes B's less child (2) with back
    // link 1, and C becomes B's more child (3) with back link 1. Names compare bytewise and
    // case-sensitively, and a name equal to its parent goes to the more side.
    for (int i = 0; i < static_cast<int>(m_tags.size()); ++i) {
        std::uint8_t* entry = tagEntry(i);
        entry[kEntryLessThreadAt] = entry[kEntryMoreThreadAt] = entry[kEntryBackThreadAt] = 0;
        if (i == 0)
            continue;
        int parent = 0;
        while (true) {
            std::uint8_t* parentEntry = tagEntry(parent);
            bool less = m_tags[static_cast<std::size_t>(i)].info.name <
                        m_tags[static_cast<std::size_t>(parent)].info.name;
            std::uint8_t& child = parentEntry[less ? kEntryLessThreadAt : kEntryMoreThreadAt];
            if (child == 0) {
                child = static_cast<std::uint8_t>(i + 1);
                entry[kEntryBackThreadAt] = static_cast<std::uint8_t>(parent + 1);
                break;
            }
            parent = child - 1;
        }
    }
    m_tagTableDirty = true;
}

// Goes through writableBlock so the tag's header block is written at commit; m_tags.at throws
// std::out_of_range for a bad index.
void MdxFile::setRoot(int index, std::uint32_t root) {
    MdxTag& tag = m_tags.at(static_cast<std::size_t>(index));
    put32(writableBlock(tag.headerPage) + kTagRootAt, root);
    tag.root = root;
}

// Writes pending changes so that every pointer on disk names a block already written: fresh blocks
// first, then the header if it must come before the rest, changed blocks, the freed chain and
// freed blocks, and last the header with any stamp. On any failure the in-memory state is
// discarded, so the next access rereads what reached the disk.
void MdxFile::commit() {
    if (m_dirtyPages.empty() && !m_headerDirty && !m_tagTableDirty)
        return;
    try {
        std::vector<std::uint32_t> fresh, changed, freed;
        for (std::uint32_t page : m_dirtyPages) {
            switch (m_cache[page]->state) {
            case BlockState::Fresh:
                fresh.push_back(page);
                break;
            case BlockState::Changed:
                changed.push_back(page);
                break;
            case BlockState::Freed:
                freed.push_back(page);
                break;
            case BlockState::Clean:
                break;
            }
        }
        writeBlocks(fresh, BlockState::Fresh);
        // The header must own the new blocks (and name new tags) before anything points at
        // them, and must stop naming removed tags before their blocks are given up.
        const bool early =
            (!fresh.empty() || m_tagTableDirty) && (!changed.empty() || !freed.empty());
        // For example, a split that adds a fresh block and changes its parent writes the fresh
        // block, then the header, then the parent that points at it.
        if (early) {
            writeHeader(m_tagTableDirty);
            m_tagTableDirty = false;
        }
        writeBlocks(changed, BlockState::Changed);
        chainFreedBlocks();
        writeBlocks(freed, BlockState::Freed);
        // Only the last write may say that the index agrees with its table again.
        if (m_stampRecords) {
            put32(&m_header[kStampSignatureAt], kStampSignature);
            put32(&m_header[kStampRecordsAt], *m_stampRecords);
            m_header[kStampChangingAt] = 0;
            m_stampRecords.reset();
        }
        // If the tag table went out early, m_tagTableDirty is now false and only the volatile
        // bytes are written.
        writeHeader(m_tagTableDirty);
    } catch (...) {
        discard();
        throw;
    }
    // Success leaves every written block Clean, including freed ones still in the cache.
    for (std::uint32_t page : m_dirtyPages)
        m_cache[page]->state = BlockState::Clean;
    m_dirtyPages.clear();
    m_headerDirty = false;
    m_tagTableDirty = false;
}

// The blocks given up by this change go to the front of the free list, each naming the next.
void MdxFile::chainFreedBlocks() {
    // Walking the queue backwards puts its first page at the head: with head H and freed pages 5
    // then 9, block 9 names H, block 5 names 9, and the head becomes 5. Each block is zeroed
    // before its link is written.
    std::uint32_t next = get32(&m_header[kFreeListAt]);
    for (auto page = m_freedPages.rbegin(); page != m_freedPages.rend(); ++page) {
        std::vector<std::uint8_t>& bytes = m_cache[*page]->bytes;
        std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
        put32(bytes.data() + kFreeNextAt, next);
        next = *page;
    }
    put32(&m_header[kFreeListAt], next);
    put32(&m_header[kFreeBlocksAt],
          get32(&m_header[kFreeBlocksAt]) + static_cast<std::uint32_t>(m_freedPages.size()));
    m_freedPages.clear();
    m_headerDirty = true;
}

// Neighbouring blocks go out in one write: a bulk build writes thousands of them.
void MdxFile::writeBlocks(const std::vector<std::uint32_t>& unsorted, BlockState state) {
    // Pages are sorted and joined while each lies exactly pagesPerBlock pages after the last. With
    // 2 pages per block, pages 8, 10 and 14 go out as one write of two blocks at 8 and one write
    // at 14.
    std::vector<std::uint32_t> pages = unsorted;
    std::sort(pages.begin(), pages.end());
    std::vector<std::uint8_t> run;
    std::size_t i = 0;
    while (i < pages.size()) {
        const std::uint32_t first = pages[i];
        run.clear();
        std::uint32_t expected = first;
        while (i < pages.size() && pages[i] == expected && m_cache[pages[i]]->state == state) {
            const auto& bytes = m_cache[pages[i]]->bytes;
            run.insert(run.end(), bytes.begin(), bytes.end());
            expected += static_cast<std::uint32_t>(m_pagesPerBlock);
            ++i;
        }
        writeExactly(run.data(), run.size(), static_cast<std::uint64_t>(first) * kPageSize);
    }
}

// Every header write carries a new change counter, so that no other station keeps pages it
// cached before.
void MdxFile::writeHeader(bool wholeHeader) {
    ++m_counter;
    put32(&m_header[kChangeCounterAt], m_counter);
    putDate(&m_header[kUpdatedAt]);
    // The whole header, tag table included, is written only when asked; otherwise just its first
    // kVolatileHeaderBytes.
    writeExactly(m_header.data(), wholeHeader ? m_header.size() : kVolatileHeaderBytes, 0);
}

// Drops every cached block, tag and pending change, including a pending stamp, so the next
// ensureLoaded rereads the file; m_damaged is left as it is.
void MdxFile::discard() {
    m_stampRecords.reset();
    m_cache.clear();
    m_dirtyPages.clear();
    m_freedPages.clear();
    m_tags.clear();
    m_loaded = false;
    m_headerDirty = false;
    m_tagTableDirty = false;
    forgetDerived();
}

// Skipped for a read-only file, which has nothing of its own to flush.
void MdxFile::sync() {
    if (m_writable && ::fsync(m_fd) != 0)
        failIo("Cannot flush", m_path);
}

// The flag outlives the exception: beginAccess refuses Change until refresh sees a new change
// counter while the file is loaded.
void MdxFile::damaged(const std::string& what) {
    m_damaged = true;
    throw DbError(ErrorKind::Damaged, "The index " + m_path.string() + " is damaged: " + what);
}

// Retries interrupted and short reads. An error is Io, but an early end of file counts as damage,
// since every offset read here is expected to lie inside the file.
void MdxFile::readExactly(std::uint8_t* buffer, std::size_t size, std::uint64_t offset) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::pread(m_fd, buffer + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failIo("Cannot read", m_path);
        if (n == 0)
            damaged("the file ends early");
        done += static_cast<std::size_t>(n);
    }
}

// Retries interrupted and short writes; an error or a write of zero bytes is Io.
void MdxFile::writeExactly(const std::uint8_t* buffer, std::size_t size, std::uint64_t offset) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::pwrite(m_fd, buffer + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            failIo("Cannot write", m_path);
        done += static_cast<std::size_t>(n);
    }
}

} // namespace dbase
