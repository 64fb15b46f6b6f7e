#pragma once

#include "MdxFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dbase {

// Where an entry lies in a tag's B-tree: the block and item index at every level, root first.
// At the leaf the index may equal the key count: the place after the leaf's last entry.
struct MdxPosition {
    struct Step {
        std::uint32_t page = 0;
        int index = 0;
    };
    std::vector<Step> steps;
};

// What a search looks for: the first entry that is not before it in the tag's order.
struct MdxTarget {
    std::string_view key = {};
    // Compare entry keys cut to the length of `key` (a search by leading characters).
    bool prefix = false;
    // Entries whose key equals `key` count as before the target (an upper bound).
    bool pastEqualKeys = false;
    // Among equal keys, entries with a lower record number (or equal, with pastRecord) are before.
    std::optional<std::uint32_t> record = std::nullopt;
    bool pastRecord = false;
};

// The B-tree of one tag: search, stepping, insertion and removal, bulk building.
class MdxTree {
public:
    MdxTree(MdxFile& file, int tagIndex);

    // Keys as the tag stores them: character keys blank-padded to the key length.
    // DbError(InvalidRequest) for a key that cannot be one of the tag's.
    std::string storedKey(std::string_view key) const;
    // A search value: character values as given (they compare as leading characters),
    // numeric and date values of the exact key length.
    std::string_view searchKey(std::string_view key) const;

    // The first place whose entry is not before `target` (possibly after a leaf's last entry).
    MdxPosition lowerBound(const MdxTarget& target);
    MdxPosition firstPlace();
    MdxPosition lastPlace();
    // Settles a place after a leaf's last entry onto the next entry; false at the end.
    bool settleForward(MdxPosition& position);
    bool stepForward(MdxPosition& position);
    bool stepBackward(MdxPosition& position);
    IndexEntry entryAt(const MdxPosition& position);
    // Entries from `position` on that are before `end`.
    std::uint64_t countBefore(MdxPosition position, const MdxTarget& end);

    void insert(const std::string& key, std::uint32_t record);
    void remove(const std::string& key, std::uint32_t record);
    // Replaces the whole tree by one holding `entries` (sorted, duplicates removed) in new
    // blocks; returns the new root. The old tree's blocks are freed when `releaseOld`, else
    // left alone (a rebuild that must not trust them).
    std::uint32_t build(std::vector<IndexEntry> entries, bool releaseOld = true);
    void releaseAll();
    // Every block of the tree; DbError(Damaged) when a block is reached twice.
    std::vector<std::uint32_t> blocks();

    int compareEntries(std::string_view aKey, std::uint32_t aRecord, std::string_view bKey,
                       std::uint32_t bRecord) const;
    bool keysEqual(std::string_view a, std::string_view b) const;

private:
    class Node;
    Node node(std::uint32_t page);
    int keyOrder(std::string_view a, std::string_view b) const;
    int orderToTarget(std::string_view key, const MdxTarget& target) const;
    // Whether `key` lies before the target when the key alone decides; nothing when the
    // record numbers must.
    std::optional<bool> keyBefore(std::string_view key, const MdxTarget& target) const;
    bool isBefore(std::string_view key, std::uint32_t record, const MdxTarget& target) const;
    bool separatorBefore(const Node& inner, int index, const MdxTarget& target);
    std::optional<IndexEntry> subtreeMax(std::uint32_t page);
    void descendEdge(MdxPosition& position, std::uint32_t page, bool rightmost);
    void insertItem(MdxPosition& position, int level, const std::uint8_t* item,
                    std::uint32_t splitChild);
    void removeChild(MdxPosition& position, int level);
    void collapseRoot();
    void writeNode(std::uint32_t page, int count, const std::uint8_t* items, bool leaf);

    std::uint32_t root() const;
    std::vector<std::uint8_t> itemsOf(const Node& node) const;

    MdxFile& m_file;
    int m_tagIndex;
    MdxTag m_tag;
};

} // namespace dbase
