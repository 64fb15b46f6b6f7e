/*
 * Each public method opens its own access scope on the one MdxFile that Impl holds. Changes run
 * through Impl::change, which commits when the change succeeds and discards the cache on any
 * exception, so a refused or failing request leaves the file as it was. Tree work goes to an
 * MdxTree made per call for one tag; it turns the caller's keys into their stored form. Reads that
 * walk a tag keep the last answered position as a hint, tied to the tag, the entry and the file's
 * epoch, so next and prior can step from it instead of searching from the root.
 */
#include "MdxIndex.h"

#include "DbError.h"
#include "MdxFile.h"
#include "MdxFormat.h"
#include "MdxTree.h"

#include <algorithm>
#include <cctype>

namespace dbase {

namespace {

// Converts byte by byte through toupper, passing each char as unsigned char so that bytes above
// 127 never reach it as negative values.
std::string upperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

[[noreturn]] void refuse(const std::string& why) {
    throw DbError(ErrorKind::InvalidRequest, why);
}

// Accepts one to ten characters, which fits the ten characters and NUL of a tag table name. The
// name must start with a letter and hold only letters, digits and underscores: "NAME_1" passes,
// while "2NAME" and "A-B" are refused.
void checkTagName(const std::string& name) {
    bool valid = !name.empty() && name.size() <= 10 &&
                 std::isalpha(static_cast<unsigned char>(name[0])) &&
                 std::all_of(name.begin(), name.end(),
                             [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    if (!valid)
        refuse("Not a valid tag name: \"" + name + "\"");
}

void checkTagInfo(const TagInfo& tag) {
    checkTagName(tag.name);
    // Numeric keys must be exactly 12 bytes and date keys exactly 8. Any other key type must be 1
    // to 100 bytes, so a numeric key of 10 bytes is refused, and so is a character key of 0 or 101
    // bytes.
    int expected = tag.keyType == KeyType::Numeric ? mdx::kNumericKeyLength
                   : tag.keyType == KeyType::Date  ? mdx::kDateKeyLength
                                                   : 0;
    bool lengthFits = expected != 0 ? tag.keyLength == expected
                                    : tag.keyLength >= 1 && tag.keyLength <= mdx::kMaxCharacterKey;
    if (!lengthFits)
        refuse("A key of " + std::to_string(tag.keyLength) + " bytes cannot be indexed (tag " +
               tag.name + ")");
    // Both expressions need room for their NUL within 220 bytes: 219 characters pass and 220 are
    // refused. Only the main expression must be non-empty; an empty FOR expression is allowed.
    if (tag.expression.empty() ||
        tag.expression.size() >= static_cast<std::size_t>(mdx::kExpressionCapacity) ||
        tag.forExpression.size() >= static_cast<std::size_t>(mdx::kExpressionCapacity))
        refuse("The expression of tag " + tag.name + " is empty or too long");
}

} // namespace

struct MdxIndex::Impl {
    Impl(const std::filesystem::path& path, bool writable) : file(path, writable) {}

    // Runs one change under an exclusive guard and writes it out; a change that fails
    // leaves nothing behind.
    template <class Change> void change(Change&& makeChange) {
        // The commit sits inside the try, so a commit that throws is also discarded. The discard
        // runs before the access scope unwinds and gives up its lock.
        MdxAccess access(file, true);
        try {
            makeChange();
            file.commit();
        } catch (...) {
            file.discard();
            throw;
        }
    }

    // A record number of 0 anywhere refuses the whole list. Because this runs inside change(),
    // anything already allocated for the request is discarded.
    std::vector<IndexEntry> storedEntries(MdxTree& tree, std::vector<IndexEntry> entries) {
        for (IndexEntry& entry : entries) {
            checkRecord(entry.record);
            entry.key = tree.storedKey(entry.key);
        }
        return entries;
    }

    static void checkRecord(std::uint32_t record) {
        if (record == 0)
            refuse("Record numbers start at 1");
    }

    // Answers the entry at `position` and remembers where it lies, so that walking a tag one
    // entry at a time steps through the leaves instead of searching from the root each time.
    std::optional<IndexEntry> answer(int tag, MdxTree& tree, MdxPosition position) {
        // The hint is overwritten only after entryAt succeeds, so a throwing read leaves the
        // previous hint in place.
        IndexEntry entry = tree.entryAt(position);
        // Assigned member by member, the hint keeps its buffers from the step before.
        hint.tag = tag;
        hint.epoch = file.epoch();
        hint.entry = entry;
        hint.position = std::move(position);
        return entry;
    }

    // An unchanged epoch means no cached block has changed since the hint was taken, so its
    // position still points at that entry. The key is compared in stored form, which is the form
    // next and prior pass in.
    bool hintFits(int tag, const std::string& key, std::uint32_t record) const {
        return hint.tag == tag && hint.epoch == file.epoch() && hint.entry.record == record &&
               hint.entry.key == key;
    }

    MdxFile file;
    struct Hint {
        // A tag of -1 matches no real tag, so no hint fits before the first answer.
        int tag = -1;
        std::uint64_t epoch = 0;
        IndexEntry entry;
        MdxPosition position;
    } hint;
};

void MdxIndex::create(const std::filesystem::path& path, const std::string& tableFileName) {
    MdxFile::create(path, tableFileName);
}

SalvagedTags MdxIndex::salvageTags(const std::filesystem::path& path) {
    return MdxFile::salvageTags(path);
}

MdxIndex::MdxIndex(const std::filesystem::path& path, bool writable)
    : m_impl(std::make_unique<Impl>(path, writable)) {}

MdxIndex::~MdxIndex() = default;

MdxIndex::Guard::Guard(MdxIndex& index, bool exclusive)
    : Guard(index, exclusive ? IndexAccess::Change : IndexAccess::Read) {}

MdxIndex::Guard::Guard(MdxIndex& index, IndexAccess access) : m_index(index) {
    index.m_impl->file.beginAccess(access);
}

void MdxIndex::setSoleUser() {
    m_impl->file.setSoleUser();
}

MdxIndex::Guard::~Guard() {
    m_index.m_impl->file.endAccess();
}

std::vector<TagInfo> MdxIndex::tags() const {
    MdxAccess access(m_impl->file, false);
    std::vector<TagInfo> infos;
    for (const MdxTag& tag : m_impl->file.tags())
        infos.push_back(tag.info);
    return infos;
}

int MdxIndex::findTag(const std::string& name) const {
    MdxAccess access(m_impl->file, false);
    const std::string wanted = upperCase(name);
    const auto& tags = m_impl->file.tags();
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (upperCase(tags[i].info.name) == wanted)
            return static_cast<int>(i);
    }
    return -1;
}

void MdxIndex::addTag(const TagInfo& tag, std::vector<IndexEntry> entries) {
    TagInfo info = tag;
    // The name is uppercased before any check, so the duplicate test and the stored name agree.
    // Invalid info is refused before the exclusive lock is taken.
    info.name = upperCase(info.name);
    checkTagInfo(info);
    m_impl->change([&] {
        MdxFile& file = m_impl->file;
        // The tag count and duplicate checks run inside the exclusive scope, where another station
        // cannot add tags between check and append. findTag's own access scope is nested, so it
        // takes no lock of its own.
        if (file.tags().size() >= static_cast<std::size_t>(kMaxTags))
            refuse("The index already holds " + std::to_string(kMaxTags) + " tags");
        if (findTag(info.name) >= 0)
            refuse("The index already has a tag " + info.name);
        // appendTag adds the tag at the end, so its index is the new count minus one. The build
        // then fills the tree, and setRoot records the root that build answers.
        file.appendTag(info, file.allocateBlock());
        int index = static_cast<int>(file.tags().size()) - 1;
        MdxTree tree(file, index);
        file.setRoot(index, tree.build(m_impl->storedEntries(tree, std::move(entries))));
    });
}

void MdxIndex::deleteTag(int tag) {
    m_impl->change([&] {
        // The tree's blocks are released while the tag still exists at this index, and only then
        // is the tag removed.
        MdxTree(m_impl->file, tag).releaseAll();
        m_impl->file.removeTag(tag);
    });
}

void MdxIndex::clearEntries() {
    // build of an empty list gives each tag an empty tree; each new root replaces the old one
    // through setRoot.
    m_impl->change([&] {
        MdxFile& file = m_impl->file;
        for (int i = 0; i < static_cast<int>(file.tags().size()); ++i)
            file.setRoot(i, MdxTree(file, i).build({}));
    });
}

void MdxIndex::rebuildTag(int tag, std::vector<IndexEntry> entries) {
    m_impl->change([&] {
        MdxTree tree(m_impl->file, tag);
        m_impl->file.setRoot(tag, tree.build(m_impl->storedEntries(tree, std::move(entries))));
    });
}

void MdxIndex::insert(int tag, const IndexEntry& entry) {
    // Record 0 is refused before the exclusive lock is taken. remove does not check it.
    Impl::checkRecord(entry.record);
    m_impl->change([&] {
        MdxTree tree(m_impl->file, tag);
        tree.insert(tree.storedKey(entry.key), entry.record);
    });
}

void MdxIndex::remove(int tag, const IndexEntry& entry) {
    m_impl->change([&] {
        MdxTree tree(m_impl->file, tag);
        tree.remove(tree.storedKey(entry.key), entry.record);
    });
}

std::optional<TableStamp> MdxIndex::tableStamp() const {
    MdxAccess access(m_impl->file, false);
    return m_impl->file.tableStamp();
}

void MdxIndex::beginTableChange() {
    MdxAccess access(m_impl->file, true);
    // markTableChanging writes its flag at once, so no commit follows here; the flag is cleared by
    // a later update or rebuildAll that stamps the table.
    m_impl->file.markTableChanging();
}

// All changes and the new record count go out in one commit. Within each change the removal comes
// before the insertion, so a change that has both moves an entry.
void MdxIndex::update(const std::vector<EntryChange>& changes, std::uint32_t tableRecords) {
    m_impl->change([&] {
        for (const EntryChange& change : changes) {
            MdxTree tree(m_impl->file, change.tag);
            if (change.remove)
                tree.remove(tree.storedKey(change.remove->key), change.remove->record);
            if (change.insert) {
                Impl::checkRecord(change.insert->record);
                tree.insert(tree.storedKey(change.insert->key), change.insert->record);
            }
        }
        m_impl->file.stampTable(tableRecords);
    });
}

void MdxIndex::rebuildAll(std::vector<std::vector<IndexEntry>> entries,
                          std::uint32_t tableRecords) {
    m_impl->change([&] {
        MdxFile& file = m_impl->file;
        if (entries.size() != file.tags().size())
            refuse("One list of entries per tag is needed");
        // The free list is dropped before the trees are rebuilt. Blocks it named stay unused
        // rather than being handed out again from a list that may be wrong.
        file.forgetFreeBlocks();
        for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
            MdxTree tree(file, i);
            file.setRoot(i, tree.build(m_impl->storedEntries(tree, std::move(entries[i])), false));
        }
        file.stampTable(tableRecords);
    });
}

std::optional<IndexEntry> MdxIndex::first(int tag) const {
    MdxAccess access(m_impl->file, false);
    MdxTree tree(m_impl->file, tag);
    // settleForward moves onto the first real entry from firstPlace, or answers false for an empty
    // tag.
    MdxPosition position = tree.firstPlace();
    if (!tree.settleForward(position))
        return std::nullopt;
    return m_impl->answer(tag, tree, std::move(position));
}

std::optional<IndexEntry> MdxIndex::last(int tag) const {
    MdxAccess access(m_impl->file, false);
    MdxTree tree(m_impl->file, tag);
    // lastPlace lies past the last entry; stepBackward moves onto that entry, or answers false
    // when the tag is empty.
    MdxPosition position = tree.lastPlace();
    if (!tree.stepBackward(position))
        return std::nullopt;
    return m_impl->answer(tag, tree, std::move(position));
}

std::optional<IndexEntry> MdxIndex::next(int tag, const IndexEntry& after) const {
    MdxAccess access(m_impl->file, false);
    MdxTree tree(m_impl->file, tag);
    const std::string key = tree.storedKey(after.key);
    MdxPosition position;
    bool found;
    // With a fitting hint, stepForward goes straight from the remembered leaf position to the
    // following entry.
    if (m_impl->hintFits(tag, key, after.record)) {
        position = m_impl->hint.position;
        found = tree.stepForward(position);
    } else {
        // The entry may be gone meanwhile: the next one is the first that follows its place.
        position = tree.lowerBound({.key = key, .record = after.record, .pastRecord = true});
        found = tree.settleForward(position);
    }
    if (!found)
        return std::nullopt;
    return m_impl->answer(tag, tree, std::move(position));
}

std::optional<IndexEntry> MdxIndex::prior(int tag, const IndexEntry& before) const {
    MdxAccess access(m_impl->file, false);
    MdxTree tree(m_impl->file, tag);
    const std::string key = tree.storedKey(before.key);
    // Without pastRecord, lowerBound lands on the entry itself or where it would be. stepBackward
    // then moves to the entry before it.
    MdxPosition position = m_impl->hintFits(tag, key, before.record)
                               ? m_impl->hint.position
                               : tree.lowerBound({.key = key, .record = before.record});
    if (!tree.stepBackward(position))
        return std::nullopt;
    return m_impl->answer(tag, tree, std::move(position));
}

std::optional<IndexEntry> MdxIndex::seek(int tag, const std::string& key) const {
    MdxAccess access(m_impl->file, false);
    MdxTree tree(m_impl->file, tag);
    // The key is taken through searchKey rather than storedKey, with prefix set. settleForward
    // answers the first entry from that place, or nothing when the tag ends first.
    MdxPosition position = tree.lowerBound({.key = tree.searchKey(key), .prefix = true});
    if (!tree.settleForward(position))
        return std::nullopt;
    return m_impl->answer(tag, tree, std::move(position));
}

std::uint64_t MdxIndex::countFrom(int tag, const IndexEntry& from, const std::string& upTo) const {
    MdxAccess access(m_impl->file, false);
    MdxTree tree(m_impl->file, tag);
    const std::string key = tree.storedKey(from.key);
    // Counting starts at `from` itself. With pastEqualKeys, entries whose key matches upTo still
    // fall before the bound and are counted.
    MdxPosition start = tree.lowerBound({.key = key, .record = from.record});
    return tree.countBefore(start,
                            {.key = tree.searchKey(upTo), .prefix = true, .pastEqualKeys = true});
}

void MdxIndex::flush() {
    // Only syncs the file. It opens no access scope, and any change is already written by its own
    // commit.
    m_impl->file.sync();
}

} // namespace dbase
