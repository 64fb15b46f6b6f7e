/*
 * Checks the on-disk MDX layout in both directions. One test writes a small index and reads back
 * raw header, tag-table, tag-header and leaf fields at fixed offsets. The other hand-builds a file
 * with 512-byte blocks and a two-level tree, then reads it, inserts enough keys to force splits,
 * and reopens it to confirm that all the rows are there and in order.
 */
#include "dbase/MdxFormat.h"

#include "MdxTestSupport.h"
#include "TempDir.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace dbase;
using namespace mdxtest;
using mdx::get16;
using mdx::get32;
using mdx::put16;
using mdx::put32;

namespace {

std::string text(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    // Reads up to the first zero byte, so the field must be NUL-terminated inside the buffer.
    return reinterpret_cast<const char*>(&bytes[offset]);
}

TEST(MdxFormatTest, WritesTheDBaseFourLayout) {
    TempDir dir;
    MdxIndex::create(dir / "STOCK.MDX", "stock.dbf");
    {
        MdxIndex index(dir / "STOCK.MDX", true);
        TagInfo tag = characterTag("NAME", 30, true);
        index.addTag(tag, {{"BOLT", 2}, {"ANVIL", 1}});
    }
    std::vector<std::uint8_t> bytes = readBytes(dir / "STOCK.MDX");
    ASSERT_GE(bytes.size(), 3u * 1024);
    EXPECT_EQ(bytes.size() % 512, 0u);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(text(bytes, 4), "stock");
    EXPECT_EQ(get16(&bytes[20]), 2);    // pages per block
    EXPECT_EQ(get16(&bytes[22]), 1024); // bytes per block
    EXPECT_EQ(bytes[24], 1);            // production index
    EXPECT_EQ(bytes[25], 48);
    EXPECT_EQ(bytes[26], 32);
    EXPECT_EQ(get16(&bytes[28]), 1);
    EXPECT_EQ(get32(&bytes[32]) * 512, bytes.size());

    // The tag table entry and the tag header it points to.
    EXPECT_EQ(text(bytes, 544 + 4), "NAME");
    EXPECT_EQ(bytes[544 + 20], 'C');
    std::size_t header = get32(&bytes[544]) * std::size_t{512};
    // The tag header starts on a 1024-byte block boundary.
    EXPECT_EQ(header % 1024, 0u);
    EXPECT_EQ(bytes[header + 8] & 0x08, 0x08); // descending
    EXPECT_EQ(bytes[header + 9], 'C');
    EXPECT_EQ(get16(&bytes[header + 12]), 30);
    EXPECT_EQ(get16(&bytes[header + 18]), 36); // 4 + 30, rounded up to whole words
    // 8 bytes of block header, the maximum number of items, and the 4-byte pointer slot after them
    // must all fit in one 1024-byte block.
    EXPECT_LE(8 + get16(&bytes[header + 14]) * 36 + 4, 1024);
    EXPECT_EQ(text(bytes, header + 24), "UPPER(NAME)");

    // The root is a leaf with both keys in descending order.
    std::size_t root = get32(&bytes[header]) * std::size_t{512};
    EXPECT_EQ(get32(&bytes[root]), 2u);
    EXPECT_EQ(get32(&bytes[root + 8]), 2u);
    // The key is padded with spaces to its full 30 bytes and stored after the item's 4-byte record
    // pointer.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[root + 12]), 30),
              "BOLT" + std::string(26, ' '));
    EXPECT_EQ(get32(&bytes[root + 8 + 36]), 1u);
    EXPECT_EQ(get32(&bytes[root + 8 + 72]), 0u); // no pointer after a leaf's last key
}

// A file as another program may write it: 512-byte blocks and a tree of three blocks.
std::vector<std::uint8_t> foreignIndex() {
    std::vector<std::uint8_t> bytes(8 * 512, 0);
    bytes[0] = 2;
    std::memcpy(&bytes[4], "CITIES", 6);
    put16(&bytes[20], 1);
    put16(&bytes[22], 512);
    bytes[24] = 1;
    bytes[25] = 48;
    bytes[26] = 32;
    put16(&bytes[28], 1);
    put32(&bytes[32], 8);
    put32(&bytes[544], 4);
    std::memcpy(&bytes[548], "CITY", 4);
    bytes[544 + 20] = 'C';

    // The tag header sits on page 4, with its root on page 5. Keys are 5 bytes, and each item is
    // 12 bytes: 4 bytes of pointer plus 5 of key, rounded up to a multiple of 4. The 41 items fill
    // 8 + 41*12 + 4 = 504 of the 512 bytes.
    std::uint8_t* tag = &bytes[4 * 512];
    put32(tag, 5);
    tag[9] = 'C';
    put16(tag + 12, 5);
    put16(tag + 14, 41);
    put16(tag + 18, 12);
    std::memcpy(tag + 24, "CITY", 4);

    auto item = [&](int page, int index, std::uint32_t pointer, const char* key) {
        // Item index of page page, which is 12 bytes per item after the 8-byte block header.
        std::uint8_t* at = &bytes[static_cast<std::size_t>(page * 512 + 8 + index * 12)];
        put32(at, pointer);
        if (key)
            std::memcpy(at + 4, key, 5);
    };
    put32(&bytes[5 * 512], 1); // root: leaf 6, up to "BERNE", then leaf 7
    item(5, 0, 6, "BERNE");
    // The branch's last pointer has no key and leads to the leaf holding keys above "BERNE".
    item(5, 1, 7, nullptr);
    put32(&bytes[6 * 512], 2);
    item(6, 0, 3, "AMMAN");
    item(6, 1, 1, "BERNE");
    put32(&bytes[7 * 512], 1);
    item(7, 0, 2, "CAIRO");
    return bytes;
}

TEST(MdxFormatTest, ReadsAndExtendsAnIndexWrittenByAnotherProgram) {
    TempDir dir;
    writeBytes(dir / "CITIES.MDX", foreignIndex());
    {
        MdxIndex index(dir / "CITIES.MDX", false);
        ASSERT_EQ(index.tags().size(), 1u);
        EXPECT_EQ(index.tags()[0].name, "CITY");
        EXPECT_EQ(index.tags()[0].keyLength, 5);
        EXPECT_EQ(forwardWalk(index, 0),
                  (std::vector<Row>{{"AMMAN", 3}, {"BERNE", 1}, {"CAIRO", 2}}));
        EXPECT_EQ(row(*index.seek(0, "C")), (Row{"CAIRO", 2}));
    }
    MdxIndex index(dir / "CITIES.MDX", true);
    const char* more[] = {"DAKAR", "ACCRA", "BONN", "CUZCO", "ATHEN"};
    std::uint32_t record = 4;
    // The 100 inserts repeat the same five keys with new records, which splits the hand-built
    // leaves many times.
    for (int round = 0; round < 20; ++round) {
        for (const char* city : more)
            index.insert(0, {city, record++});
    }
    MdxIndex reopened(dir / "CITIES.MDX", false);
    std::vector<Row> rows = forwardWalk(reopened, 0);
    ASSERT_EQ(rows.size(), 103u);
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    EXPECT_EQ(readBytes(dir / "CITIES.MDX").size() % 512, 0u);
}

} // namespace
