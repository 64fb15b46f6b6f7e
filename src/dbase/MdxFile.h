#pragma once

#include "MdxFormat.h"
#include "MdxIndex.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace dbase {

// One tag as the file describes it, with what its B-tree needs to read and write blocks.
struct MdxTag {
    TagInfo info;
    std::uint32_t headerPage = 0;
    std::uint32_t root = 0;
    int itemLength = 0;
    int leafCapacity = 0;  // keys a leaf holds
    int innerCapacity = 0; // keys an inner block holds beside its extra pointer
};

// The file under the B-trees: header, tag table, a cache of blocks, allocation of blocks, and
// the lock and change counter that let several stations share the file.
//
// Work happens inside access scopes (see MdxAccess). The outermost scope takes the file's
// guard lock, a byte lock at kGuardLockAt on the .mdx (shared to read, exclusive to change),
// unless its table's update lock already keeps writers out (IndexAccess::ReadUnderTableLock),
// and drops cached blocks when the change counter in the header shows that another station
// wrote the file meanwhile. A sole user does neither. Changes stay in the cache until commit()
// writes them, in an order that keeps every committed entry reachable whenever the writer
// stops: blocks that nothing points at yet first, then the blocks that come to point at them,
// and blocks given up only after that. A block freed during a change is reused only by a
// later change.
class MdxFile {
public:
    // The guard byte: far beyond any real data of an index file.
    static constexpr std::uint64_t kGuardLockAt = 0x7FFFFFFF;
    // Blocks read at most in one call when a block is missing from the cache.
    static constexpr std::uint32_t kReadAheadBlocks = 16;

    static void create(const std::filesystem::path& path, const std::string& tableFileName);
    // The tag definitions that can still be read from a file that may be damaged, without
    // looking at its trees.
    static SalvagedTags salvageTags(const std::filesystem::path& path);

    MdxFile(const std::filesystem::path& path, bool writable);
    ~MdxFile();
    MdxFile(const MdxFile&) = delete;
    MdxFile& operator=(const MdxFile&) = delete;

    void beginAccess(bool exclusive) {
        beginAccess(exclusive ? IndexAccess::Change : IndexAccess::Read);
    }
    void beginAccess(IndexAccess access);
    void endAccess();
    // Nobody else has the file open from now on: access takes no lock and reads nothing back.
    void setSoleUser() { m_soleUser = true; }

    const std::vector<MdxTag>& tags();
    const MdxTag& tag(int index); // DbError(InvalidRequest) for an unknown index
    int blockSize() const { return m_blockSize; }

    const std::uint8_t* block(std::uint32_t page);
    std::uint8_t* writableBlock(std::uint32_t page);
    std::uint32_t allocateBlock(); // a zeroed block
    void releaseBlock(std::uint32_t page);
    // Drops the free list (its blocks stay unused): for a rebuild that must not trust it.
    void forgetFreeBlocks();

    // What the header says of the table (nothing when no stamp was ever written).
    std::optional<TableStamp> tableStamp();
    // Writes at once that a change of table and index begins; commit() after stampTable()
    // ends it.
    void markTableChanging();
    void stampTable(std::uint32_t records);

    // Adds a tag whose tree has its root at `root`; the file makes the tag header.
    void appendTag(const TagInfo& info, std::uint32_t root);
    void removeTag(int index);
    void setRoot(int index, std::uint32_t root);

    void commit();
    void discard();
    void sync();
    [[noreturn]] void damaged(const std::string& what);

    // Changes whenever cached blocks may have changed, so that derived facts can be dropped.
    std::uint64_t epoch() const { return m_epoch; }
    // The last entry below an inner block's child, remembered for as long as epoch() holds.
    std::unordered_map<std::uint32_t, IndexEntry>& subtreeMaxima() { return m_subtreeMaxima; }

private:
    // Where a cached block stands in the change being made.
    enum class BlockState {
        Clean,
        Fresh,   // taken during this change: nothing on disk points at it yet
        Changed, // in use before this change and overwritten by it
        Freed,   // given up during this change
    };
    struct CachedBlock {
        std::vector<std::uint8_t> bytes;
        BlockState state = BlockState::Clean;
    };

    void refresh();
    void ensureLoaded();
    void load();
    MdxTag parseTag(int index);
    // Fills `tag` (named already) from its header block; answers what is impossible, if
    // anything.
    static std::string describeTag(const std::uint8_t* header, int blockSize, MdxTag& tag);
    void writeTagEntry(int index, const MdxTag& tag);
    void threadTagNames();
    std::uint8_t* tagEntry(int index);
    void checkBlockPage(std::uint32_t page);
    CachedBlock& cached(std::uint32_t page);
    CachedBlock* findCached(std::uint32_t page) const {
        return page < m_cache.size() ? m_cache[page].get() : nullptr;
    }
    CachedBlock& keep(std::uint32_t page, std::vector<std::uint8_t> bytes);
    void markDirty(std::uint32_t page, CachedBlock& block, BlockState state);
    void chainFreedBlocks();
    void writeBlocks(const std::vector<std::uint32_t>& pages, BlockState state);
    void writeHeader(bool wholeHeader);
    void forgetDerived();
    std::uint32_t pageCount() const;
    void readExactly(std::uint8_t* buffer, std::size_t size, std::uint64_t offset);
    void writeExactly(const std::uint8_t* buffer, std::size_t size, std::uint64_t offset);

    std::filesystem::path m_path;
    int m_fd = -1;
    bool m_writable = false;
    int m_depth = 0;
    bool m_exclusive = false;
    bool m_guarded = false; // the outermost access holds the guard lock
    bool m_soleUser = false;
    bool m_loaded = false;
    bool m_damaged = false;
    bool m_headerDirty = false;
    bool m_tagTableDirty = false; // beyond the part kVolatileHeaderBytes covers
    std::uint32_t m_counter = 0;
    int m_pagesPerBlock = mdx::kDefaultPagesPerBlock;
    int m_blockSize = 0;
    std::vector<std::uint8_t> m_header;
    std::vector<MdxTag> m_tags;
    // Cached blocks by page number: looked up at every step through a tree, so a plain array
    // (its length bounded by the file's size) rather than a hash map.
    std::vector<std::unique_ptr<CachedBlock>> m_cache;
    std::vector<std::uint32_t> m_dirtyPages;
    std::vector<std::uint32_t> m_freedPages;     // in the order they were given up
    std::optional<std::uint32_t> m_stampRecords; // written with the commit's last header
    std::uint64_t m_epoch = 0;
    std::unordered_map<std::uint32_t, IndexEntry> m_subtreeMaxima;
};

// An access scope on an MdxFile for the lifetime of the object.
class MdxAccess {
public:
    MdxAccess(MdxFile& file, bool exclusive) : m_file(file) { file.beginAccess(exclusive); }
    ~MdxAccess() { m_file.endAccess(); }
    MdxAccess(const MdxAccess&) = delete;
    MdxAccess& operator=(const MdxAccess&) = delete;

private:
    MdxFile& m_file;
};

} // namespace dbase
