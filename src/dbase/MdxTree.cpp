/*
 * Keeps one tag's B-tree in the index file's cached blocks. node() reads and checks a block, and
 * lowerBound turns an MdxTarget into an MdxPosition: the path of block and item index from root to
 * leaf. The stepping methods move that path to neighbouring entries. insert and remove work at the
 * leaf that lowerBound finds and push splits or emptied blocks up along the same path, getting and
 * freeing blocks through the MdxFile; build fills a whole tree bottom-up from a list. The block
 * cache, block allocation and the table of subtree maxima belong to the MdxFile, not to the tree,
 * and a position may lie after a leaf's last entry until settleForward settles it, before entryAt
 * reads it.
 */
#include "MdxTree.h"

#include "DbError.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace dbase {

using namespace mdx;

// A view of one B-tree block in the cache.
class MdxTree::Node {
public:
    // The node holds a pointer into the cached block, not a copy of its bytes; count and leaf come
    // from node(), which has checked them against the tag's capacities.
    Node(std::uint32_t page, const std::uint8_t* bytes, int count, bool leaf, int itemLength,
         int keyLength)
        : page(page), count(count), leaf(leaf), m_bytes(bytes), m_itemLength(itemLength),
          m_keyLength(keyLength) {}

    // Each item is a 4-byte pointer (a record number in a leaf, a child page in an inner block)
    // followed by the key; items lie m_itemLength bytes apart from kNodeItemsAt on.
    const std::uint8_t* item(int index) const {
        return m_bytes + kNodeItemsAt + static_cast<std::ptrdiff_t>(index) * m_itemLength;
    }
    std::uint32_t pointer(int index) const { return get32(item(index)); }
    std::string_view key(int index) const {
        return {reinterpret_cast<const char*>(item(index) + 4),
                static_cast<std::size_t>(m_keyLength)};
    }
    // The bytes of the items: the keys, and an inner block's extra pointer.
    std::size_t itemBytes() const {
        // An inner block with count keys has count + 1 child pointers: the last one sits in the 4
        // bytes right after the last item and has no key of its own.
        return static_cast<std::size_t>(count) * static_cast<std::size_t>(m_itemLength) +
               (leaf ? 0 : 4);
    }

    std::uint32_t page;
    int count;
    bool leaf;

private:
    const std::uint8_t* m_bytes;
    int m_itemLength;
    int m_keyLength;
};

// m_tag is a copy taken here; root() rereads the tag from the file on each call, so it sees a root
// that the file records after construction.
MdxTree::MdxTree(MdxFile& file, int tagIndex)
    : m_file(file), m_tagIndex(tagIndex), m_tag(file.tag(tagIndex)) {}

std::uint32_t MdxTree::root() const {
    return m_file.tag(m_tagIndex).root;
}

MdxTree::Node MdxTree::node(std::uint32_t page) {
    const std::uint8_t* bytes = m_file.block(page);
    std::uint32_t count = get32(bytes + kNodeCountAt);
    // The count is checked against the leaf capacity before it is known whether the block is a
    // leaf; an inner block is checked again below against its own capacity.
    if (count > static_cast<std::uint32_t>(m_tag.leafCapacity))
        m_file.damaged("a block of tag " + m_tag.info.name + " with an impossible key count");
    int keys = static_cast<int>(count);
    std::size_t after = kNodeItemsAt + count * static_cast<std::size_t>(m_tag.itemLength);
    // A block is inner only when the word after its last item is nonzero; writeNode zero-fills
    // every block, so a leaf has zero there, and items that reach the block's end leave no room
    // for the word and mean a leaf.
    bool leaf =
        after + 4 > static_cast<std::size_t>(m_file.blockSize()) || get32(bytes + after) == 0;
    if (!leaf && keys > m_tag.innerCapacity)
        m_file.damaged("an inner block of tag " + m_tag.info.name + " that overflows");
    return Node(page, bytes, keys, leaf, m_tag.itemLength, m_tag.info.keyLength);
}

std::vector<std::uint8_t> MdxTree::itemsOf(const Node& node) const {
    const std::uint8_t* begin = node.item(0);
    return std::vector<std::uint8_t>(begin, begin + node.itemBytes());
}

std::string MdxTree::storedKey(std::string_view key) const {
    auto length = static_cast<std::size_t>(m_tag.info.keyLength);
    // Character keys may be shorter and are blank-padded: "AB" in a 5-byte tag becomes "AB" and
    // three blanks. Numeric and date keys must already have the exact length.
    if (m_tag.info.keyType == KeyType::Character ? key.size() > length : key.size() != length)
        throw DbError(ErrorKind::InvalidRequest, "A key of " + std::to_string(key.size()) +
                                                     " bytes does not fit tag " + m_tag.info.name);
    std::string stored(key);
    stored.resize(length, ' ');
    return stored;
}

std::string_view MdxTree::searchKey(std::string_view key) const {
    if (m_tag.info.keyType != KeyType::Character)
        storedKey(key);
    return key;
}

int MdxTree::keyOrder(std::string_view a, std::string_view b) const {
    int order = compareKeys(m_tag.info.keyType, a, b);
    // The result is cut to -1, 0 or 1 and then negated for a descending tag, so callers always get
    // one of those three values in the tag's own order.
    int sign = (order > 0) - (order < 0);
    return m_tag.info.descending ? -sign : sign;
}

int MdxTree::compareEntries(std::string_view aKey, std::uint32_t aRecord, std::string_view bKey,
                            std::uint32_t bRecord) const {
    int order = keyOrder(aKey, bKey);
    if (order != 0)
        return order;
    // Record numbers order ascending even in a descending tag.
    return (aRecord > bRecord) - (aRecord < bRecord);
}

bool MdxTree::keysEqual(std::string_view a, std::string_view b) const {
    return compareKeys(m_tag.info.keyType, a, b) == 0;
}

int MdxTree::orderToTarget(std::string_view key, const MdxTarget& target) const {
    // Only character keys are cut, and only when longer than the target: with target "AB" and
    // prefix set, the key "ABC  " compares as "AB" and equals it.
    if (target.prefix && m_tag.info.keyType == KeyType::Character && key.size() > target.key.size())
        key = key.substr(0, target.key.size());
    return keyOrder(key, target.key);
}

std::optional<bool> MdxTree::keyBefore(std::string_view key, const MdxTarget& target) const {
    const int order = orderToTarget(key, target);
    if (order != 0)
        return order < 0;
    if (target.pastEqualKeys)
        return true;
    // With equal keys and neither pastEqualKeys nor a record, the answer is false, so a search
    // lands on the first entry with that key; with pastEqualKeys it lands after the last of them.
    if (!target.record)
        return false;
    return std::nullopt;
}

bool MdxTree::isBefore(std::string_view key, std::uint32_t record, const MdxTarget& target) const {
    if (const auto decided = keyBefore(key, target))
        return *decided;
    // With record 7: when pastRecord is false, records 1–6 are before and the search stops at 7
    // itself; when it is true, 7 is before too and the search stops after it.
    return target.pastRecord ? record <= *target.record : record < *target.record;
}

// Whether everything below child `index` of an inner block lies before the target. The key
// beside the child is the highest key below it (or higher, after removals), so it decides
// unless it equals the target's key and record numbers must be compared.
bool MdxTree::separatorBefore(const Node& inner, int index, const MdxTarget& target) {
    if (const auto decided = keyBefore(inner.key(index), target))
        return *decided;
    std::optional<IndexEntry> highest = subtreeMax(inner.pointer(index));
    // An empty subtree holds nothing at or after the target, so it counts as before.
    return !highest || isBefore(highest->key, highest->record, target);
}

std::optional<IndexEntry> MdxTree::subtreeMax(std::uint32_t page) {
    // Results are cached in the file's table by starting page; only a found entry is stored, so an
    // empty subtree is walked again on each request.
    auto& maxima = m_file.subtreeMaxima();
    auto known = maxima.find(page);
    if (known != maxima.end())
        return known->second;
    std::uint32_t current = page;
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        Node n = node(current);
        if (!n.leaf) {
            // The highest keys of an inner block lie below its extra pointer.
            current = n.pointer(n.count);
            continue;
        }
        if (n.count == 0)
            return std::nullopt;
        IndexEntry highest{std::string(n.key(n.count - 1)), n.pointer(n.count - 1)};
        maxima.emplace(page, highest);
        return highest;
    }
    // A walk deeper than kMaxDepth can only come from blocks that point back up, so it is reported
    // as damage instead of looping forever.
    m_file.damaged("a loop in tag " + m_tag.info.name);
}

MdxPosition MdxTree::lowerBound(const MdxTarget& target) {
    MdxPosition position;
    std::uint32_t page = root();
    while (true) {
        if (position.steps.size() >= kMaxDepth)
            m_file.damaged("a loop in tag " + m_tag.info.name);
        Node n = node(page);
        int low = 0;
        int high = n.count;
        // Binary search for the first item not before the target. In an inner block a result of
        // count selects the extra pointer; in a leaf it means past the last entry. Example: leaf
        // A, B, C with target B and no record gives index 1.
        while (low < high) {
            int middle = (low + high) / 2;
            bool before = n.leaf ? isBefore(n.key(middle), n.pointer(middle), target)
                                 : separatorBefore(n, middle, target);
            if (before)
                low = middle + 1;
            else
                high = middle;
        }
        // Each level's step is kept, so stepping, splits and removals can climb back up without
        // parent pointers.
        position.steps.push_back({page, low});
        if (n.leaf)
            return position;
        page = n.pointer(low);
    }
}

void MdxTree::descendEdge(MdxPosition& position, std::uint32_t page, bool rightmost) {
    while (true) {
        if (position.steps.size() >= kMaxDepth)
            m_file.damaged("a loop in tag " + m_tag.info.name);
        Node n = node(page);
        // On the right edge the leaf step is its count, the place after its last entry; one
        // stepBackward from there reaches the last entry.
        position.steps.push_back({page, rightmost ? n.count : 0});
        if (n.leaf)
            return;
        page = n.pointer(rightmost ? n.count : 0);
    }
}

MdxPosition MdxTree::firstPlace() {
    MdxPosition position;
    descendEdge(position, root(), false);
    return position;
}

MdxPosition MdxTree::lastPlace() {
    MdxPosition position;
    descendEdge(position, root(), true);
    return position;
}

bool MdxTree::settleForward(MdxPosition& position) {
    while (true) {
        // If the leaf is empty or the index is past its end, the walk climbs to an inner block
        // with a child to the right, enters that child's leftmost leaf and checks again, so empty
        // leaves are skipped.
        if (position.steps.back().index < node(position.steps.back().page).count)
            return true;
        position.steps.pop_back();
        while (true) {
            // At the end of the tag the position is left with no steps.
            if (position.steps.empty())
                return false;
            MdxPosition::Step& step = position.steps.back();
            Node inner = node(step.page);
            if (step.index < inner.count) {
                ++step.index;
                descendEdge(position, inner.pointer(step.index), false);
                break;
            }
            position.steps.pop_back();
        }
    }
}

bool MdxTree::stepForward(MdxPosition& position) {
    ++position.steps.back().index;
    return settleForward(position);
}

bool MdxTree::stepBackward(MdxPosition& position) {
    while (true) {
        MdxPosition::Step& leafStep = position.steps.back();
        if (leafStep.index > 0) {
            --leafStep.index;
            return true;
        }
        // The walk climbs to the nearest inner block with a child to the left and enters that
        // child's rightmost leaf at its count; the next round decrements onto its last entry, and
        // empty leaves are passed over the same way.
        position.steps.pop_back();
        while (true) {
            if (position.steps.empty())
                return false;
            MdxPosition::Step& step = position.steps.back();
            if (step.index > 0) {
                --step.index;
                descendEdge(position, node(step.page).pointer(step.index), true);
                break;
            }
            position.steps.pop_back();
        }
    }
}

IndexEntry MdxTree::entryAt(const MdxPosition& position) {
    const MdxPosition::Step& step = position.steps.back();
    Node leaf = node(step.page);
    std::uint32_t record = leaf.pointer(step.index);
    // Record numbers start at 1, so a zero pointer cannot be an entry. The position must be
    // settled, as settleForward and stepBackward leave it when they return true.
    if (record == 0)
        m_file.damaged("an entry without a record in tag " + m_tag.info.name);
    return {std::string(leaf.key(step.index)), record};
}

std::uint64_t MdxTree::countBefore(MdxPosition position, const MdxTarget& end) {
    std::uint64_t total = 0;
    while (settleForward(position)) {
        MdxPosition::Step& step = position.steps.back();
        Node leaf = node(step.page);
        int last = leaf.count - 1;
        // Most leaves of a range lie wholly inside it: one comparison each.
        if (isBefore(leaf.key(last), leaf.pointer(last), end)) {
            total += static_cast<std::uint64_t>(leaf.count - step.index);
            step.index = leaf.count;
            continue;
        }
        // The range ends in this leaf: its last entry is not before `end`, so the search covers
        // only [index, last]. Example: index 1 with entries 0–2 before `end` gives low 3 and adds
        // 2.
        int low = step.index;
        int high = last;
        while (low < high) {
            int middle = (low + high) / 2;
            if (isBefore(leaf.key(middle), leaf.pointer(middle), end))
                low = middle + 1;
            else
                high = middle;
        }
        return total + static_cast<std::uint64_t>(low - step.index);
    }
    return total;
}

void MdxTree::writeNode(std::uint32_t page, int count, const std::uint8_t* items, bool leaf) {
    std::size_t bytes =
        static_cast<std::size_t>(count) * static_cast<std::size_t>(m_tag.itemLength) +
        (leaf ? 0 : 4);
    std::uint8_t* block = m_file.writableBlock(page);
    // Zeroing the whole block removes bytes of earlier contents past the items and gives a leaf
    // the zero word that node() checks.
    std::memset(block, 0, static_cast<std::size_t>(m_file.blockSize()));
    put32(block + kNodeCountAt, static_cast<std::uint32_t>(count));
    if (bytes > 0)
        std::memcpy(block + kNodeItemsAt, items, bytes);
}

void MdxTree::insert(const std::string& key, std::uint32_t record) {
    if (m_tag.info.unique) {
        // A unique tag takes no second entry with an equal key. The first entry at or after the
        // key is probed, and an equal key there drops the insert without an error.
        MdxPosition probe = lowerBound({.key = key});
        if (settleForward(probe) && keysEqual(entryAt(probe).key, key))
            return;
    }
    // This position, which includes the record, is the insertion point; an entry with the same key
    // and record already there makes the insert a no-op, so a repeated insert never duplicates an
    // entry.
    MdxPosition position = lowerBound({.key = key, .record = record});
    MdxPosition probe = position;
    if (settleForward(probe)) {
        IndexEntry there = entryAt(probe);
        if (there.record == record && keysEqual(there.key, key))
            return;
    }
    std::vector<std::uint8_t> item(static_cast<std::size_t>(m_tag.itemLength), 0);
    put32(item.data(), record);
    // The key goes after the record word and must be no longer than the tag's key length, as
    // storedKey makes it; the rest of the item stays zero.
    std::memcpy(item.data() + 4, key.data(), key.size());
    insertItem(position, static_cast<int>(position.steps.size()) - 1, item.data(), 0);
}

// Puts `item` at the step's index of the block at `level`, splitting blocks upwards when full.
// `splitChild`, when not 0, is the new page of the right half of the child at that index, which
// split into it and the new page that `item` points at. A split block is never overwritten:
// both halves go to new blocks, the parent is rewritten to point at them, and only then is the
// old block freed, so that a writer stopped at any point leaves every key reachable. A full
// root keeps its page: both halves move to new blocks below it.
void MdxTree::insertItem(MdxPosition& position, int level, const std::uint8_t* item,
                         std::uint32_t splitChild) {
    const MdxPosition::Step step = position.steps[static_cast<std::size_t>(level)];
    Node n = node(step.page);
    const bool leaf = n.leaf;
    const auto itemLength = static_cast<std::size_t>(m_tag.itemLength);
    std::vector<std::uint8_t> items = itemsOf(n);
    if (splitChild != 0)
        put32(items.data() + step.index * itemLength, splitChild);
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(step.index * itemLength), item,
                 item + itemLength);
    int count = n.count + 1;
    // If the items still fit, the block is rewritten in place. Otherwise, for example, a leaf of
    // capacity 4 that reaches 5 items keeps 2 on the left and 3 on the right.
    if (count <= (leaf ? m_tag.leafCapacity : m_tag.innerCapacity)) {
        writeNode(step.page, count, items.data(), leaf);
        return;
    }

    // Left half and the key that separates it from the right half. An inner block's left half
    // ends with the middle item's pointer; the middle key moves up.
    int leftCount = count / 2;
    std::vector<std::uint8_t> separator(itemLength, 0);
    std::vector<std::uint8_t> left(
        items.begin(), items.begin() + static_cast<std::ptrdiff_t>(leftCount * itemLength));
    std::size_t rightFrom = leftCount * itemLength;
    int rightCount = count - leftCount;
    if (leaf) {
        // A leaf's separator is the left half's highest key; its pointer is set to the left page
        // once that page is allocated.
        std::memcpy(separator.data() + 4, left.data() + left.size() - itemLength + 4,
                    itemLength - 4);
    } else {
        // Example: an inner block of capacity 4 that reaches 5 keys keeps keys 0–1 on the left
        // with pointer 2 as the extra pointer, sends key 2 up, and puts items 3–4 with the old
        // extra pointer on the right.
        std::memcpy(separator.data() + 4, items.data() + rightFrom + 4, itemLength - 4);
        left.insert(left.end(), items.begin() + static_cast<std::ptrdiff_t>(rightFrom),
                    items.begin() + static_cast<std::ptrdiff_t>(rightFrom + 4));
        rightFrom += itemLength;
        --rightCount;
    }
    const std::uint8_t* right = items.data() + rightFrom;

    const std::uint32_t leftPage = m_file.allocateBlock();
    writeNode(leftPage, leftCount, left.data(), leaf);
    put32(separator.data(), leftPage);
    const std::uint32_t rightPage = m_file.allocateBlock();
    writeNode(rightPage, rightCount, right, leaf);
    if (level > 0) {
        m_file.releaseBlock(step.page);
        // The parent receives the separator at this block's index, and its pointer there becomes
        // rightPage.
        insertItem(position, level - 1, separator.data(), rightPage);
        return;
    }
    // The root becomes an inner block with one key: the separator leads to the left page and the
    // extra pointer to the right page. The tree grows one level while the root page stays the
    // same.
    separator.resize(itemLength + 4);
    put32(separator.data() + itemLength, rightPage);
    writeNode(step.page, 1, separator.data(), false);
}

void MdxTree::remove(const std::string& key, std::uint32_t record) {
    MdxPosition position = lowerBound({.key = key, .record = record});
    if (!settleForward(position))
        return;
    IndexEntry there = entryAt(position);
    if (there.record != record || !keysEqual(there.key, key))
        return;
    const MdxPosition::Step step = position.steps.back();
    Node leaf = node(step.page);
    const auto itemLength = static_cast<std::size_t>(m_tag.itemLength);
    int level = static_cast<int>(position.steps.size()) - 1;
    // A leaf that keeps an entry, or a root leaf even when emptied, is rewritten in place.
    // Separators above are not changed, so they may stay higher than what remains below them.
    if (leaf.count > 1 || level == 0) {
        std::vector<std::uint8_t> items = itemsOf(leaf);
        auto at = items.begin() + static_cast<std::ptrdiff_t>(step.index * itemLength);
        items.erase(at, at + static_cast<std::ptrdiff_t>(itemLength));
        writeNode(step.page, leaf.count - 1, items.data(), true);
        return;
    }
    // Empty blocks below the root go back to the free list.
    m_file.releaseBlock(step.page);
    removeChild(position, level - 1);
    collapseRoot();
}

// Drops the pointer at the step's index from the inner block at `level`.
void MdxTree::removeChild(MdxPosition& position, int level) {
    const MdxPosition::Step step = position.steps[static_cast<std::size_t>(level)];
    Node inner = node(step.page);
    // An inner block with no key had only the pointer being removed, so it empties too: a root
    // becomes an empty leaf, and any other block is freed and removed from its own parent.
    if (inner.count == 0) {
        if (level == 0) {
            writeNode(step.page, 0, nullptr, true);
            return;
        }
        m_file.releaseBlock(step.page);
        removeChild(position, level - 1);
        return;
    }
    const auto itemLength = static_cast<std::size_t>(m_tag.itemLength);
    std::vector<std::uint8_t> items = itemsOf(inner);
    // The last pointer has no key of its own: its neighbour's pointer takes its place.
    std::size_t from = step.index < inner.count
                           ? step.index * itemLength
                           : (static_cast<std::size_t>(inner.count) - 1) * itemLength + 4;
    // Example with items P0 K0 P1 K1 and extra pointer P2: removing P2 erases K1 and P2, which
    // leaves P1 as the extra pointer; removing P0 erases P0 and K0.
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(from),
                items.begin() + static_cast<std::ptrdiff_t>(from + itemLength));
    writeNode(step.page, inner.count - 1, items.data(), false);
}

// A root left with one child and no key takes that child's place; the tree gets lower.
void MdxTree::collapseRoot() {
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        Node top = node(root());
        // The loop ends at a leaf root or an inner root with a key; each round lowers the tree by
        // one level.
        if (top.leaf || top.count > 0)
            return;
        std::uint32_t child = top.pointer(0);
        const std::uint8_t* childBytes = m_file.block(child);
        // The child's whole block is copied over the root page and the child is freed, so the
        // tag's root page stays the same.
        std::vector<std::uint8_t> copy(childBytes, childBytes + m_file.blockSize());
        std::memcpy(m_file.writableBlock(root()), copy.data(), copy.size());
        m_file.releaseBlock(child);
    }
    m_file.damaged("a loop in tag " + m_tag.info.name);
}

std::vector<std::uint32_t> MdxTree::blocks() {
    std::vector<std::uint32_t> found;
    std::unordered_set<std::uint32_t> seen;
    std::vector<std::pair<std::uint32_t, int>> pending{{root(), 0}};
    while (!pending.empty()) {
        auto [page, depth] = pending.back();
        pending.pop_back();
        // A block reached twice, or reached too deep, is reported as damage. Every pointer of an
        // inner block is followed, the extra one included.
        if (depth >= kMaxDepth || !seen.insert(page).second)
            m_file.damaged("a loop in tag " + m_tag.info.name);
        found.push_back(page);
        Node n = node(page);
        if (n.leaf)
            continue;
        for (int i = 0; i <= n.count; ++i)
            pending.emplace_back(n.pointer(i), depth + 1);
    }
    return found;
}

void MdxTree::releaseAll() {
    // This frees the root as well, so build allocates a fresh root afterwards.
    for (std::uint32_t page : blocks())
        m_file.releaseBlock(page);
}

namespace {

// The first eight bytes of a key as a number that orders like the bytes (zeros past the end);
// keys whose numbers differ compare the same way as their bytes do.
std::uint64_t leadingBytes(std::string_view key) {
    std::uint64_t value = 0;
    // Example: "AB" gives 0x41 0x42 followed by six zero bytes.
    for (std::size_t i = 0; i < 8; ++i)
        value = (value << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0U);
    return value;
}

// Splits `total` items into `parts` groups of nearly equal size.
std::size_t groupSize(std::size_t total, std::size_t parts, std::size_t group) {
    // Example: 10 items in 3 parts give 4, 3 and 3; the larger groups come first.
    return total / parts + (group < total % parts ? 1 : 0);
}

} // namespace

std::uint32_t MdxTree::build(std::vector<IndexEntry> entries, bool releaseOld) {
    // Sorting pointers moves 8 bytes per swap instead of a whole entry with its key, and the
    // leading bytes of character keys, kept beside each pointer as one number in byte order,
    // settle most comparisons without reaching the key itself.
    struct Sortable {
        std::uint64_t first;  // key bytes 0-7
        std::uint64_t second; // key bytes 8-15
        const IndexEntry* entry;
    };
    const bool byPrefix = m_tag.info.keyType == KeyType::Character;
    std::vector<Sortable> order;
    order.reserve(entries.size());
    for (const IndexEntry& entry : entries) {
        // Non-character keys get zero numbers, so every comparison between them falls through to
        // compareEntries.
        const std::string_view key = byPrefix ? std::string_view(entry.key) : std::string_view();
        order.push_back({leadingBytes(key),
                         leadingBytes(key.substr(std::min<std::size_t>(8, key.size()))), &entry});
    }
    const bool descending = m_tag.info.descending;
    std::sort(order.begin(), order.end(), [&](const Sortable& a, const Sortable& b) {
        // The != descending test reverses the byte order for a descending tag. When both numbers
        // tie, the full comparison decides, record number included.
        if (a.first != b.first)
            return (a.first < b.first) != descending;
        if (a.second != b.second)
            return (a.second < b.second) != descending;
        return compareEntries(a.entry->key, a.entry->record, b.entry->key, b.entry->record) < 0;
    });
    std::vector<const IndexEntry*> sorted;
    sorted.reserve(order.size());
    for (const Sortable& item : order)
        sorted.push_back(item.entry);
    auto same = [this](const IndexEntry* a, const IndexEntry* b) {
        return keysEqual(a->key, b->key) && (m_tag.info.unique || a->record == b->record);
    };
    // std::unique keeps the first of each run. In a unique tag that is the lowest record of each
    // key; otherwise it is one copy of each key and record pair.
    sorted.erase(std::unique(sorted.begin(), sorted.end(), same), sorted.end());

    // The old tree is freed before any new block is allocated. An empty list still gets one empty
    // leaf as its root.
    if (releaseOld)
        releaseAll();
    const auto itemLength = static_cast<std::size_t>(m_tag.itemLength);
    std::vector<std::uint8_t> items;
    if (sorted.empty()) {
        std::uint32_t page = m_file.allocateBlock();
        writeNode(page, 0, nullptr, true);
        return page;
    }

    // Leaves, filled evenly, left to right.
    struct Built {
        std::uint32_t page;
        std::string highest;
    };
    std::vector<Built> level;
    auto capacity = static_cast<std::size_t>(m_tag.leafCapacity);
    // Example: 10 entries with leaf capacity 4 need 3 leaves, filled with 4, 3 and 3 entries.
    std::size_t leaves = (sorted.size() + capacity - 1) / capacity;
    std::size_t next = 0;
    for (std::size_t leaf = 0; leaf < leaves; ++leaf) {
        std::size_t count = groupSize(sorted.size(), leaves, leaf);
        items.assign(count * itemLength, 0);
        for (std::size_t i = 0; i < count; ++i) {
            const IndexEntry& entry = *sorted[next + i];
            put32(&items[i * itemLength], entry.record);
            std::memcpy(&items[i * itemLength + 4], entry.key.data(), entry.key.size());
        }
        next += count;
        std::uint32_t page = m_file.allocateBlock();
        writeNode(page, static_cast<int>(count), items.data(), true);
        // Each built block keeps its highest key, which becomes the separator beside its pointer
        // in the level above.
        level.push_back({page, sorted[next - 1]->key});
    }

    // Inner levels until one block holds them all.
    auto fanOut = static_cast<std::size_t>(m_tag.innerCapacity) + 1;
    while (level.size() > 1) {
        std::vector<Built> above;
        std::size_t blocks = (level.size() + fanOut - 1) / fanOut;
        std::size_t first = 0;
        for (std::size_t group = 0; group < blocks; ++group) {
            std::size_t children = groupSize(level.size(), blocks, group);
            // A block with n children holds n − 1 keys: each child but the last is followed by its
            // highest key, and the last child's pointer is the extra pointer.
            items.assign((children - 1) * itemLength + 4, 0);
            for (std::size_t i = 0; i < children; ++i) {
                const Built& child = level[first + i];
                put32(&items[i * itemLength], child.page);
                if (i + 1 < children)
                    std::memcpy(&items[i * itemLength + 4], child.highest.data(),
                                child.highest.size());
            }
            std::uint32_t page = m_file.allocateBlock();
            writeNode(page, static_cast<int>(children) - 1, items.data(), false);
            // A group's highest key is its last child's. The loop stops at a single block, which
            // becomes the root; a lone leaf is returned as the root itself.
            above.push_back({page, level[first + children - 1].highest});
            first += children;
        }
        level = std::move(above);
    }
    return level.front().page;
}

} // namespace dbase
