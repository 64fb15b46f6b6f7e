/*
 * Builds a multi-level index, then damages it in single places: cuts the file short, or overwrites
 * one header or block field. Every read path must then fail with a database error of kind Damaged,
 * and a missing file must fail as NotFound. The fixture keeps the undamaged bytes in m_bytes and
 * locates the tag header, the root and the leftmost leaf inside them, so each case can patch one
 * field. A further test checks that inserting after damage was found fails and leaves the file
 * byte for byte as it was.
 */
#include "MdxTestSupport.h"
#include "TempDir.h"
#include "dbase/DbError.h"
#include "dbase/MdxFormat.h"

#include <gtest/gtest.h>
#include <optional>

using namespace dbase;
using namespace mdxtest;
namespace fs = std::filesystem;

namespace {

constexpr int kBlock = 1024;

// Uses every kind of reading on every tag; answers the kind of database error, if any.
std::optional<ErrorKind> readEverything(const fs::path& path) {
    try {
        // The index is opened inside the try block, so an error found while opening counts the
        // same as one found while reading.
        MdxIndex index(path, true);
        for (int tag = 0; tag < static_cast<int>(index.tags().size()); ++tag) {
            forwardWalk(index, tag);
            backwardWalk(index, tag);
            index.seek(tag, "M");
            if (auto first = index.first(tag))
                index.countFrom(tag, *first, "\xFF");
        }
        return std::nullopt;
    } catch (const DbError& error) {
        // Exceptions that are not DbError are not caught and reach the test framework.
        return error.kind();
    }
}

class MdxDamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        MdxIndex::create(original(), "parts.dbf");
        MdxIndex index(original(), true);
        // 100-byte keys: nine to a block, so 3000 entries make a tree four blocks deep.
        std::vector<IndexEntry> entries;
        for (std::uint32_t record = 1; record <= 3000; ++record)
            entries.push_back({"PART" + std::to_string(record), record});
        index.addTag(characterTag("NAME", 100), entries);
        // A second, one-entry tag, so that damage in tag 0 can be tested against writes to a tag
        // that is itself intact.
        index.addTag(characterTag("SHORT", 4), {{"A", 1}});
        m_bytes = readBytes(original());
    }
    fs::path original() const { return m_dir / "PARTS.MDX"; }
    fs::path damaged() const { return m_dir / "DAMAGED.MDX"; }

    std::uint32_t at32(std::size_t offset) const { return mdx::get32(&m_bytes[offset]); }
    std::size_t tagHeader(int tag) const {
        // The first 32-bit value of a tag table entry is the page of that tag's header.
        return at32(static_cast<std::size_t>(mdx::kTagTableAt + tag * mdx::kTagEntryLength)) *
               std::size_t{mdx::kPageSize};
    }
    std::size_t rootBlock() const {
        return at32(tagHeader(0) + mdx::kTagRootAt) * std::size_t{512};
    }
    std::size_t firstLeaf() const {
        const int itemLength = mdx::keyItemLength(100);
        std::size_t block = rootBlock();
        // Follows the first child pointer down the tree. A block starts with its key count, and
        // its items start at offset 8. The pointer slot after the last item is nonzero only in
        // branch blocks, which is how a leaf is recognised.
        while (true) {
            std::uint32_t count = at32(block);
            std::uint32_t after = at32(block + 8 + count * itemLength);
            if (after == 0)
                return block;
            block = at32(block + 8) * std::size_t{512};
        }
    }

    TempDir m_dir;
    std::vector<std::uint8_t> m_bytes;
};

TEST_F(MdxDamageTest, TheUndamagedFileReadsWithoutError) {
    EXPECT_EQ(readEverything(original()), std::nullopt);
    // The root lying at byte 2048 or later, and apart from the first leaf, shows that the tree
    // really has several levels.
    EXPECT_GE(rootBlock(), std::size_t{4 * 512});
    EXPECT_NE(firstLeaf(), rootBlock());
}

TEST_F(MdxDamageTest, AMissingFileIsNotFound) {
    EXPECT_EQ(readEverything(m_dir / "NONE.MDX"), ErrorKind::NotFound);
}

TEST_F(MdxDamageTest, ATruncatedFileIsDamaged) {
    // The cut points fall inside the first page, just before and just after byte 2048, halfway
    // through, and one byte before the end.
    const std::size_t sizes[] = {
        0, 100, 511, 2047, 2048 + 5, m_bytes.size() / 2, m_bytes.size() - 1};
    for (std::size_t size : sizes) {
        writeBytes(damaged(), {m_bytes.begin(), m_bytes.begin() + static_cast<long>(size)});
        EXPECT_EQ(readEverything(damaged()), ErrorKind::Damaged) << "cut at " << size;
    }
}

TEST_F(MdxDamageTest, ImpossibleHeadersAndBlocksAreDamaged) {
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
        int width;
    };
    const std::size_t name = tagHeader(0);
    const std::size_t root = rootBlock();
    const std::size_t leaf = firstLeaf();
    // Each value is written in little-endian order across width bytes, into a fresh copy of
    // m_bytes, so only one field is wrong in each case. For example, 0xFFFF with width 2 becomes
    // FF FF.
    const Case cases[] = {
        {"version", mdx::kVersionAt, 0x55, 1},
        {"no pages per block", mdx::kPagesPerBlockAt, 0, 2},
        {"huge blocks", mdx::kPagesPerBlockAt, 0xFFFF, 2},
        {"tag entry length", mdx::kTagEntryLengthAt, 7, 1},
        {"48 tags in use", mdx::kTagsInUseAt, 48, 2},
        {"a third tag that is not there", mdx::kTagsInUseAt, 3, 2},
        {"more pages than the file", mdx::kPageCountAt, 0xFFFFFFF0, 4},
        {"free list outside the file", mdx::kFreeListAt, 0x7FFFFFF0, 4},
        {"tag header inside the file header", mdx::kTagTableAt, 1, 4},
        {"unknown key type", name + mdx::kTagKeyTypeAt, 'X', 1},
        {"key length 0", name + mdx::kTagKeyLengthAt, 0, 2},
        {"key item shorter than the key", name + mdx::kTagKeyItemLengthAt, 8, 2},
        {"root outside the file", name + mdx::kTagRootAt, 0x00FFFFFF, 4},
        {"impossible key count", root, 0xFFFF, 4},
        {"loop back to the root", root + 8, static_cast<std::uint32_t>(root / 512), 4},
        {"child inside the file header", root + 8, 1, 4},
        {"leaf entry without record", leaf + 8, 0, 4},
        {"leaf key count beyond the block", leaf, 200, 4},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = m_bytes;
        for (int i = 0; i < c.width; ++i)
            bytes[c.offset + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(c.value >> (8 * i));
        writeBytes(damaged(), bytes);
        EXPECT_EQ(readEverything(damaged()), ErrorKind::Damaged) << c.what;
    }
}

TEST_F(MdxDamageTest, NothingIsWrittenAfterDamageWasFound) {
    std::vector<std::uint8_t> bytes = m_bytes;
    // The root's first child now points back at the root, which makes a cycle.
    mdx::put32(&bytes[rootBlock() + 8], static_cast<std::uint32_t>(rootBlock() / 512));
    writeBytes(damaged(), bytes);

    MdxIndex index(damaged(), true);
    EXPECT_THROW(forwardWalk(index, 0), DbError);
    // Tag 1 is untouched, yet inserts into it must fail too once damage has been found anywhere.
    for (int tag = 0; tag < 2; ++tag) {
        try {
            index.insert(tag, {"NEW", 9999});
            ADD_FAILURE() << "wrote into a damaged index";
        } catch (const DbError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::Damaged);
        }
    }
    EXPECT_EQ(readBytes(damaged()), bytes);
}

} // namespace
