#pragma once

#include "KeyExpression.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dbase {

struct TagInfo {
    std::string name;          // upper case, at most 10 characters
    std::string expression;    // the key expression as given
    std::string forExpression; // empty: every record
    bool descending = false;
    bool unique = false;
    KeyType keyType = KeyType::Character;
    int keyLength = 0;
};

// What the index header knows of its table, kept by the table whenever it changes both.
struct TableStamp {
    std::uint32_t records = 0; // the table's record count when the index last agreed with it
    bool changing = false;     // a change of table and index began and did not end
};

// The tag definitions read from an index file that may be damaged.
struct SalvagedTags {
    std::vector<TagInfo> tags;
    std::vector<std::string> lost; // tags named in the file whose definition cannot be read
    std::string problem;           // why no tag could be read at all, if so
};

// How an operation on the index keeps other processes' changes out.
enum class IndexAccess {
    Read,   // the index's guard, shared
    Change, // the index's guard, exclusive
    // A read while the caller holds its table's update lock shared. Every writer of the index
    // holds that lock exclusively or has the table to itself, so the guard is not needed: only
    // the change counter is looked at.
    ReadUnderTableLock,
};

// One entry of a tag: a key and the record it belongs to (record numbers start at 1).
struct IndexEntry {
    std::string key;
    std::uint32_t record = 0;
};

// What one record's change does to one tag.
struct EntryChange {
    int tag = 0;
    std::optional<IndexEntry> remove;
    std::optional<IndexEntry> insert;
};

// A dBASE IV multiple-index file (.mdx): up to 47 tags, each a B-tree of keys over the
// records of one table. Entries of a tag are ordered by key in the tag's direction, and
// entries with equal keys by record number ascending.
//
// Several processes may use one file. Every operation runs inside a guard: a shared guard
// for reading, an exclusive one for changing. Taking a guard waits only for another
// process's single operation to finish; on taking it, pages cached from before are dropped
// when another process changed the file meanwhile. A reader under its table's shared update
// lock and a sole user skip the guard's lock (see IndexAccess and setSoleUser).
class MdxIndex {
public:
    // A new index file with no tags for the table `tableFileName` (its name without
    // directory), replacing any file at `path`.
    static void create(const std::filesystem::path& path, const std::string& tableFileName);
    static SalvagedTags salvageTags(const std::filesystem::path& path);

    // Throws DbError(Damaged) when the file is not an index this engine understands,
    // DbError(NotFound) when it is missing. `writable` false opens it read-only.
    MdxIndex(const std::filesystem::path& path, bool writable);
    ~MdxIndex();
    MdxIndex(const MdxIndex&) = delete;
    MdxIndex& operator=(const MdxIndex&) = delete;

    class Guard {
    public:
        Guard(MdxIndex& index, bool exclusive);
        Guard(MdxIndex& index, IndexAccess access);
        ~Guard();
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        MdxIndex& m_index;
    };

    static constexpr int kMaxTags = 47;

    // For an opener that has the table to itself: nobody else can change the file, so
    // guards take no lock and never look for changes of other stations.
    void setSoleUser();

    std::vector<TagInfo> tags() const;
    int findTag(const std::string& name) const; // any letter case; -1 when missing

    // Adds a tag and fills it from `entries` (in any order). Throws DbError(InvalidRequest)
    // when the index is full, the name is taken or the key is longer than 100 bytes.
    void addTag(const TagInfo& tag, std::vector<IndexEntry> entries);
    void deleteTag(int tag);
    // Removes every entry of every tag (the table was emptied) and keeps the tags.
    void clearEntries();
    // Replaces the entries of a tag (regenerating it).
    void rebuildTag(int tag, std::vector<IndexEntry> entries);

    void insert(int tag, const IndexEntry& entry);
    void remove(int tag, const IndexEntry& entry); // no-op when the entry is not there

    // The table's side of the file (see TableStamp). A table that changes records marks the
    // change as begun before it writes anything, and ends it with the index changes it
    // makes, in one commit, naming its record count afterwards.
    std::optional<TableStamp> tableStamp() const;
    void beginTableChange();
    void update(const std::vector<EntryChange>& changes, std::uint32_t tableRecords);
    // Replaces every tag's entries by `entries` (one list per tag) in new blocks, without
    // reading the old trees or the free list: the repair of an index that disagrees with its
    // table.
    void rebuildAll(std::vector<std::vector<IndexEntry>> entries, std::uint32_t tableRecords);

    // Navigation. Each answer is an entry of the tag; nullopt past either end.
    std::optional<IndexEntry> first(int tag) const;
    std::optional<IndexEntry> last(int tag) const;
    std::optional<IndexEntry> next(int tag, const IndexEntry& after) const;
    std::optional<IndexEntry> prior(int tag, const IndexEntry& before) const;
    // The first entry whose key, cut to the length of `key`, is not before `key` in the
    // tag's order (so "A" finds the first key that starts with "A" or comes after it).
    std::optional<IndexEntry> seek(int tag, const std::string& key) const;
    // The number of entries from `from` (inclusive) up to the last entry whose key, cut to
    // the length of `upTo`, is not after `upTo` in the tag's order.
    std::uint64_t countFrom(int tag, const IndexEntry& from, const std::string& upTo) const;

    void flush();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace dbase
