/*
 * Exercises MdxIndex tags by keeping a TagModel beside each tag, holding the same entries in a
 * sorted vector and answering seek and countFrom by plain scanning with the same key comparison.
 * The random test feeds identical inserts and removes to the index and to the models. It then
 * compares forward and backward walks, seeks and counts, both before and after reopening the file.
 * The remaining tests each pin one behaviour: bulk building against one-by-one insertion, reuse of
 * freed blocks, clearing, persisted tag descriptions, the tag limit, refused requests, unique
 * tags, navigation from removed entries and prefix seeks in both directions.
 */
#include "MdxTestSupport.h"
#include "TempDir.h"
#include "dbase/DbError.h"
#include "dbase/KeyEncoding.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>

using namespace dbase;
using namespace mdxtest;

namespace {

// What a tag must hold: its entries in the tag's order, kept by plain sorting.
class TagModel {
public:
    explicit TagModel(const TagInfo& tag) : m_tag(tag) {}

    // An entry equal in both key and record number to one already held is not added again, so the
    // model keeps at most one copy of each pair.
    void insert(const Row& entry) {
        auto at = std::lower_bound(m_rows.begin(), m_rows.end(), entry, less());
        if (at == m_rows.end() || *at != entry)
            m_rows.insert(at, entry);
    }
    // Removing an entry that is not held leaves the rows as they are, which the navigation test
    // expects of the index too.
    void remove(const Row& entry) {
        auto at = std::lower_bound(m_rows.begin(), m_rows.end(), entry, less());
        if (at != m_rows.end() && *at == entry)
            m_rows.erase(at);
    }
    const std::vector<Row>& rows() const { return m_rows; }

    // Returns the first row, in tag order, whose key cut to the length of the value orders at or
    // after it. For rows "APPLE     " and "AVOCADO   " and the value "AV", the first compares "AP"
    // with "AV" and is passed over if "AP" sorts first; the second compares equal and is returned.
    std::optional<Row> seek(const std::string& key) const {
        for (const Row& r : m_rows) {
            if (cutOrder(r.first, key) >= 0)
                return r;
        }
        return std::nullopt;
    }
    // Counting starts at the first row not before from, even when from itself is gone, and stops
    // at the first row whose cut key passes upTo. With an ascending tag of APPLE, AVOCADO and
    // BANANA, starting at APPLE with upTo "A" counts 2, since BANANA cut to "B" passes "A".
    std::uint64_t countFrom(const Row& from, const std::string& upTo) const {
        auto at = std::lower_bound(m_rows.begin(), m_rows.end(), from, less());
        std::uint64_t count = 0;
        for (; at != m_rows.end() && cutOrder(at->first, upTo) <= 0; ++at)
            ++count;
        return count;
    }

private:
    // compareKeys' result is folded to -1, 0 or 1 before a descending tag flips its sign, so the
    // negation works whatever magnitude compareKeys returns.
    int keyOrder(const std::string& a, const std::string& b) const {
        int order = compareKeys(m_tag.keyType, a, b);
        order = (order > 0) - (order < 0);
        return m_tag.descending ? -order : order;
    }
    // Only character keys compare on their leading value.size() bytes; other key types compare
    // whole, so a date probe must match the full encoded key. When the value is longer than the
    // key, substr keeps the whole key.
    int cutOrder(const std::string& key, const std::string& value) const {
        if (m_tag.keyType == KeyType::Character)
            return keyOrder(key.substr(0, value.size()), value);
        return keyOrder(key, value);
    }
    // Rows with equal keys fall back to ascending record number, in descending tags too, so the
    // model gives the order EqualKeysKeepRecordOrderInBothDirections expects. The returned lambda
    // captures this and is used only inside the call that made it.
    std::function<bool(const Row&, const Row&)> less() const {
        return [this](const Row& a, const Row& b) {
            int order = keyOrder(a.first, b.first);
            return order != 0 ? order < 0 : a.second < b.second;
        };
    }

    TagInfo m_tag;
    std::vector<Row> m_rows;
};

// resize pads with spaces up to the length, or cuts a longer key down, matching the padded keys
// the walks return for character tags.
std::string padded(std::string key, int length) {
    key.resize(static_cast<std::size_t>(length), ' ');
    return key;
}

class MdxIndexTest : public ::testing::Test {
protected:
    // Each test starts on a new, empty index file in its own temporary directory.
    void SetUp() override { MdxIndex::create(path(), "people.dbf"); }
    std::filesystem::path path() const { return m_dir / "PEOPLE.MDX"; }
    // Assigning the result to an existing pointer constructs the new MdxIndex before the old one
    // is destroyed, so for a moment two objects share the file.
    std::unique_ptr<MdxIndex> open(bool writable = true) {
        return std::make_unique<MdxIndex>(path(), writable);
    }

    TempDir m_dir;
};

// Keys drawn from few letters with shared beginnings: many equal keys and long runs of keys
// that differ only late, across blocks.
std::string randomName(std::mt19937& random) {
    // The empty first start, together with no extra characters, lets randomName return the empty
    // key.
    static const char* const starts[] = {"", "A", "AB", "ABB", "B", "ZZ"};
    std::string key = starts[random() % 6];
    // Zero to three further characters from 'A', 'B' and space give keys of at most 6 bytes.
    std::size_t extra = random() % 4;
    for (std::size_t i = 0; i < extra; ++i)
        key += "AB "[random() % 3];
    return key;
}

TEST_F(MdxIndexTest, RandomChangesMatchAModelInEveryTagAcrossReopening) {
    // A 100-byte key leaves 9 keys to a block, so a few thousand entries make a deep tree.
    std::vector<TagInfo> infos = {characterTag("NAME", 100), characterTag("CODE", 5, true)};
    // The date key comes from encodeDateKey and is stored without padding, which is why apply pads
    // only tags 0 and 1.
    TagInfo day;
    day.name = "DAY";
    day.expression = "BORN";
    day.keyType = KeyType::Date;
    day.keyLength = 8;
    day.descending = true;
    infos.push_back(day);

    auto index = open();
    for (const TagInfo& info : infos)
        index->addTag(info, {});
    // One model per tag, built in the order the tags were added, so a tag number and its model
    // index agree.
    std::vector<TagModel> models(infos.begin(), infos.end());

    std::mt19937 random(20240611);
    // Holds the keys each live record was last given, so a later remove or edit passes exactly the
    // keys the index holds for that record.
    std::map<std::uint32_t, std::vector<std::string>> records;
    auto makeKeys = [&] {
        std::string code(1, "XYZ"[random() % 3]);
        return std::vector<std::string>{randomName(random), code,
                                        encodeDateKey(2451545 + random() % 40)};
    };
    auto apply = [&](std::uint32_t record, const std::vector<std::string>& keys, bool add) {
        for (int tag = 0; tag < 3; ++tag) {
            IndexEntry entry{keys[static_cast<std::size_t>(tag)], record};
            // Character keys are expected back padded with spaces to the tag's key length; the
            // date key is expected back as encoded.
            Row stored{tag == 2 ? entry.key : padded(entry.key, infos[tag].keyLength), record};
            if (add) {
                index->insert(tag, entry);
                models[static_cast<std::size_t>(tag)].insert(stored);
            } else {
                index->remove(tag, entry);
                models[static_cast<std::size_t>(tag)].remove(stored);
            }
        }
    };
    auto check = [&] {
        for (int tag = 0; tag < 3; ++tag) {
            const TagModel& model = models[static_cast<std::size_t>(tag)];
            ASSERT_EQ(forwardWalk(*index, tag), model.rows()) << infos[tag].name;
            std::vector<Row> backward(model.rows().rbegin(), model.rows().rend());
            ASSERT_EQ(backwardWalk(*index, tag), backward) << infos[tag].name;
            for (int probe = 0; probe < 40; ++probe) {
                // Probes also fall outside the stored keys. A tag 0 prefix may have no characters
                // at all, and tag 1 may get 'W', which no record is given. Dates reach 5 days past
                // each end of the inserted range.
                std::string value = tag == 0   ? randomName(random).substr(0, random() % 4)
                                    : tag == 1 ? std::string(1, "WXYZ"[random() % 4])
                                               : encodeDateKey(2451540 + random() % 50);
                auto found = index->seek(tag, value);
                auto expected = model.seek(value);
                ASSERT_EQ(found.has_value(), expected.has_value()) << infos[tag].name;
                if (found) {
                    EXPECT_EQ(row(*found), *expected) << infos[tag].name;
                }
                if (model.rows().empty())
                    continue;
                // countFrom needs a start entry, so one is taken from the model's current rows;
                // when the tag is empty the count is skipped.
                const Row& from = model.rows()[random() % model.rows().size()];
                EXPECT_EQ(index->countFrom(tag, {from.first, from.second}, value),
                          model.countFrom(from, value))
                    << infos[tag].name << " from " << from.first << "/" << from.second;
            }
        }
    };

    // Record numbers run from 1 to 1500 over 4000 steps. An absent record is inserted; a present
    // one is edited one time in three and otherwise removed, so the tag sizes rise and fall.
    for (int step = 1; step <= 4000; ++step) {
        std::uint32_t record = 1 + static_cast<std::uint32_t>(random() % 1500);
        auto existing = records.find(record);
        if (existing == records.end()) {
            records[record] = makeKeys();
            apply(record, records[record], true);
        } else if (random() % 3 == 0) {
            // An edit: the old keys go, new ones come.
            apply(record, existing->second, false);
            existing->second = makeKeys();
            apply(record, existing->second, true);
        } else {
            apply(record, existing->second, false);
            records.erase(existing);
        }
        if (step % 1000 == 0) {
            // Checking before and after reopening shows the changes reached the file and not only
            // the open object. ASSERT_NO_FATAL_FAILURE stops the test at the first failed walk,
            // because an ASSERT inside the lambda only returns from the lambda.
            ASSERT_NO_FATAL_FAILURE(check());
            index = open();
            ASSERT_NO_FATAL_FAILURE(check());
        }
    }
}

TEST_F(MdxIndexTest, EqualKeysKeepRecordOrderInBothDirections) {
    auto index = open();
    // The entries are given out of record order. Both tags must list equal keys by ascending
    // record number, and only DOWN reverses the order of the keys.
    index->addTag(characterTag("UP", 4), {{"B", 9}, {"A", 7}, {"B", 2}, {"A", 8}});
    index->addTag(characterTag("DOWN", 4, true), {{"B", 9}, {"A", 7}, {"B", 2}, {"A", 8}});
    EXPECT_EQ(forwardWalk(*index, 0),
              (std::vector<Row>{{"A   ", 7}, {"A   ", 8}, {"B   ", 2}, {"B   ", 9}}));
    EXPECT_EQ(forwardWalk(*index, 1),
              (std::vector<Row>{{"B   ", 2}, {"B   ", 9}, {"A   ", 7}, {"A   ", 8}}));
}

TEST_F(MdxIndexTest, BulkBuildEqualsInsertionOneByOne) {
    std::mt19937 random(7);
    std::vector<IndexEntry> entries;
    for (std::uint32_t record = 1; record <= 3000; ++record)
        entries.push_back({randomName(random), record});
    // Shuffling hands the bulk build its entries out of both record and key order.
    std::shuffle(entries.begin(), entries.end(), random);

    auto index = open();
    index->addTag(characterTag("BULK", 60), entries);
    index->addTag(characterTag("SINGLE", 60), {});
    for (const IndexEntry& entry : entries)
        index->insert(1, entry);
    std::vector<Row> bulk = forwardWalk(*index, 0);
    ASSERT_EQ(bulk.size(), entries.size());
    // std::is_sorted on the pairs checks key order first, then record order, for the ascending
    // tag.
    EXPECT_TRUE(std::is_sorted(bulk.begin(), bulk.end()));
    EXPECT_EQ(forwardWalk(*index, 1), bulk);

    // Regenerating replaces every entry.
    entries.resize(500);
    // The first 500 of the shuffled entries are an arbitrary subset, so each rebuilt tag must drop
    // the other 2500.
    index->rebuildTag(1, entries);
    index->rebuildTag(0, entries);
    EXPECT_EQ(forwardWalk(*index, 1).size(), 500u);
    EXPECT_EQ(forwardWalk(*index, 1), forwardWalk(*index, 0));
}

TEST_F(MdxIndexTest, FreedBlocksAreReusedSoTheFileDoesNotGrow) {
    std::vector<IndexEntry> entries;
    for (std::uint32_t record = 1; record <= 2000; ++record)
        entries.push_back({"KEY" + std::to_string(record * 7919 % 2000), record});
    auto index = open();
    index->addTag(characterTag("KEEP", 10), entries);
    index->addTag(characterTag("TEMP", 100), entries);
    // The size with both tags in place is the reference for the rounds that delete and rebuild
    // TEMP.
    auto sizeWithBoth = std::filesystem::file_size(path());

    for (int round = 0; round < 3; ++round) {
        // Deleting tag 1 and adding a tag of the same shape must reuse the freed blocks, so after
        // three rounds the size is exactly the same.
        index->deleteTag(1);
        index->addTag(characterTag("TEMP", 100), entries);
    }
    EXPECT_EQ(std::filesystem::file_size(path()), sizeWithBoth);

    // Emptying a tag entry by entry frees its blocks for the next round.
    for (int round = 0; round < 3; ++round) {
        for (const IndexEntry& entry : entries)
            index->remove(1, entry);
        EXPECT_FALSE(index->first(1));
        EXPECT_FALSE(index->last(1));
        for (const IndexEntry& entry : entries)
            index->insert(1, entry);
    }
    // The bound lets the one-by-one tree take up to half again the reference size, while still
    // catching growth that adds up round after round.
    EXPECT_LE(std::filesystem::file_size(path()), sizeWithBoth + sizeWithBoth / 2);
    // Tag 0 is never touched by the rounds and must still hold all 2000 entries.
    EXPECT_EQ(forwardWalk(*index, 0).size(), entries.size());
}

TEST_F(MdxIndexTest, ClearEntriesEmptiesEveryTagAndKeepsThem) {
    auto index = open();
    index->addTag(characterTag("ONE", 10), {{"X", 1}, {"Y", 2}});
    index->addTag(characterTag("TWO", 10), {{"Z", 3}});
    index->clearEntries();
    // Reopening after clearEntries shows that the emptied tags and their definitions were written
    // to the file.
    index = open();
    ASSERT_EQ(index->tags().size(), 2u);
    EXPECT_FALSE(index->first(0));
    EXPECT_FALSE(index->first(1));
    index->insert(1, {"Q", 4});
    EXPECT_EQ(forwardWalk(*index, 1), (std::vector<Row>{{padded("Q", 10), 4}}));
}

TEST_F(MdxIndexTest, TagsPersistWithTheirDescription) {
    TagInfo number;
    number.name = "qty";
    number.expression = "STR(QTY, 20, 4)";
    number.forExpression = "QTY > 0";
    number.keyType = KeyType::Numeric;
    number.keyLength = 12;
    number.unique = true;
    TagInfo date;
    date.name = "Born";
    date.expression = "BORN";
    date.keyType = KeyType::Date;
    date.keyLength = 8;
    date.descending = true;
    {
        auto index = open();
        index->addTag(characterTag("NAME", 30), {});
        index->addTag(number, {});
        index->addTag(date, {});
    }
    // The writable index was destroyed at the close of the block above, so this read-only open
    // sees what it wrote.
    auto tags = open(false)->tags();
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_EQ(tags[0].name, "NAME");
    EXPECT_EQ(tags[0].expression, "UPPER(NAME)");
    EXPECT_EQ(tags[0].keyLength, 30);
    // Names come back in upper case: "qty" was given and "QTY" is read.
    EXPECT_EQ(tags[1].name, "QTY");
    EXPECT_EQ(tags[1].forExpression, "QTY > 0");
    EXPECT_EQ(tags[1].keyType, KeyType::Numeric);
    EXPECT_TRUE(tags[1].unique);
    EXPECT_FALSE(tags[1].descending);
    EXPECT_EQ(tags[2].name, "BORN");
    EXPECT_EQ(tags[2].keyType, KeyType::Date);
    EXPECT_TRUE(tags[2].descending);
    EXPECT_FALSE(tags[2].unique);
}

TEST_F(MdxIndexTest, HoldsFortySevenTagsAndRefusesMoreOrTakenNames) {
    auto index = open();
    // Each tag gets one distinct entry, so after a deletion its contents show which tag moved
    // where.
    for (int i = 0; i < MdxIndex::kMaxTags; ++i)
        index->addTag(characterTag("T" + std::to_string(i), 8), {{"K" + std::to_string(i), 1}});
    try {
        index->addTag(characterTag("EXTRA", 8), {});
        FAIL() << "a 48th tag was accepted";
    } catch (const DbError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::InvalidRequest);
    }
    index = open();
    ASSERT_EQ(index->tags().size(), 47u);
    // findTag ignores case: "t46" finds T46.
    EXPECT_EQ(index->findTag("t46"), 46);
    EXPECT_EQ(forwardWalk(*index, 46), (std::vector<Row>{{padded("K46", 8), 1}}));

    // Deleting a tag moves the ones after it down.
    index->deleteTag(0);
    EXPECT_EQ(index->findTag("T0"), -1);
    // After tag 0 is deleted, T46 moves from 46 to 45 and keeps its entry.
    EXPECT_EQ(index->findTag("T46"), 45);
    EXPECT_EQ(forwardWalk(*index, 45), (std::vector<Row>{{padded("K46", 8), 1}}));
    try {
        // The name check ignores case too: "t5" collides with T5, which is now tag 4.
        index->addTag(characterTag("t5", 8), {});
        FAIL() << "a taken name was accepted";
    } catch (const DbError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::InvalidRequest);
    }
}

TEST_F(MdxIndexTest, WrongRequestsAreRefusedAndChangeNothing) {
    auto index = open();
    index->addTag(characterTag("NAME", 4), {{"AB", 1}});
    TagInfo tooLong = characterTag("LONG", 101);
    TagInfo badName = characterTag("ELEVENCHARS", 10);
    TagInfo numberOfWrongLength = characterTag("NUM", 10);
    numberOfWrongLength.keyType = KeyType::Numeric;
    struct Case {
        const char* what;
        std::function<void()> request;
    };
    const Case cases[] = {
        {"key longer than 100 bytes", [&] { index->addTag(tooLong, {}); }},
        {"tag name of 11 characters", [&] { index->addTag(badName, {}); }},
        {"numeric key not 12 bytes", [&] { index->addTag(numberOfWrongLength, {}); }},
        {"entry key longer than the tag's",
         [&] {
             index->insert(0, {"ABCDE", 2});
         }},
        {"record number 0",
         [&] {
             index->insert(0, {"AB", 0});
         }},
        {"unknown tag",
         [&] {
             // Only tag 0 exists, so 3 is past the end.
             index->insert(3, {"AB", 2});
         }},
        {"unknown tag when reading", [&] { index->first(-1); }},
        {"bad entry in a new tag",
         [&] {
             // "ABC" is too long for a 2-byte tag, so the whole addTag must fail and leave no tag
             // NEW behind.
             index->addTag(characterTag("NEW", 2), {{"ABC", 1}});
         }},
    };
    for (const Case& c : cases) {
        try {
            c.request();
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const DbError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::InvalidRequest) << c.what;
        }
    }
    // Reopening shows that none of the refused requests left anything in the file: there is still
    // one tag, holding "AB" for record 1.
    index = open();
    EXPECT_EQ(index->tags().size(), 1u);
    EXPECT_EQ(forwardWalk(*index, 0), (std::vector<Row>{{"AB  ", 1}}));
}

TEST_F(MdxIndexTest, UniqueTagsKeepTheFirstRecordOfAKey) {
    auto index = open();
    // The bulk build keeps the lowest record for a repeated key (3 over 5), while one-by-one
    // insertion keeps the one inserted first (5).
    index->addTag(characterTag("BULK", 4, false, true), {{"A", 5}, {"B", 1}, {"A", 3}});
    index->addTag(characterTag("ONEBYONE", 4, false, true), {});
    for (const IndexEntry& entry : {IndexEntry{"A", 5}, IndexEntry{"B", 1}, IndexEntry{"A", 3}})
        index->insert(1, entry);
    EXPECT_EQ(forwardWalk(*index, 0), (std::vector<Row>{{"A   ", 3}, {"B   ", 1}}));
    EXPECT_EQ(forwardWalk(*index, 1), (std::vector<Row>{{"A   ", 5}, {"B   ", 1}}));
}

TEST_F(MdxIndexTest, NavigationFromAnEntryThatIsGoneContinuesFromItsPlace) {
    auto index = open();
    index->addTag(characterTag("NAME", 3), {{"A", 1}, {"B", 2}, {"C", 3}});
    // onB is the entry that next returns. After it is removed, next and prior from it must still
    // continue from where it sat.
    auto onB = index->next(0, {"A", 1});
    ASSERT_TRUE(onB);
    index->remove(0, *onB);
    EXPECT_EQ(row(*index->next(0, *onB)), (Row{"C  ", 3}));
    EXPECT_EQ(row(*index->prior(0, *onB)), (Row{"A  ", 1}));
    // No entry follows the last one or precedes the first, so both calls answer empty.
    EXPECT_FALSE(index->next(0, {"C", 3}));
    EXPECT_FALSE(index->prior(0, {"A", 1}));
    index->remove(0, {"B", 2}); // no longer there: nothing happens
    EXPECT_EQ(forwardWalk(*index, 0).size(), 2u);
}

TEST_F(MdxIndexTest, SeekAndCountUseLeadingCharactersInTheTagsDirection) {
    auto index = open();
    const std::vector<IndexEntry> entries = {{"1ST", 1},    {"APPLE", 2}, {"AVOCADO", 3},
                                             {"BANANA", 4}, {"ZEBRA", 5}, {"\xE4PFEL", 6}};
    index->addTag(characterTag("UP", 10), entries);
    index->addTag(characterTag("DOWN", 10, true), entries);
    struct Case {
        int tag;
        std::string from; // the range start as the letter tabs give it
        std::string upTo;
        std::uint64_t count;
    };
    // Each case seeks the range start, then counts up to the bound. In tag 0, "\x01" lands on
    // "1ST", and counting up to "A\xFF" takes 1ST, APPLE and AVOCADO, which makes 3.
    const Case cases[] = {
        {0, "\x01", "A\xFF", 3}, // "A" takes what sorts before it
        {0, "B", "B\xFF", 1},    //
        {0, "C", "C\xFF", 0},    // nothing starts with C
        {0, "Z", "\xFF", 2},     // "Z" takes what sorts after it
        {1, "A\xFF", "\x01", 3}, // descending: from the letter's end down
        {1, "Z\xFF", "Z", 1},    //
        {1, "\xFF", "Z", 2},     //
    };
    for (const Case& c : cases) {
        auto start = index->seek(c.tag, c.from);
        // A seek that finds nothing means an empty range, counted as 0.
        std::uint64_t count = start ? index->countFrom(c.tag, *start, c.upTo) : 0;
        EXPECT_EQ(count, c.count) << c.tag << " " << c.from << ".." << c.upTo;
    }
    EXPECT_EQ(row(*index->seek(0, "AV")), (Row{padded("AVOCADO", 10), 3}));
    EXPECT_EQ(row(*index->seek(1, "AV")), (Row{padded("AVOCADO", 10), 3}));
    // In the descending tag, AVOCADO's leading "AV" comes before "AU", so the seek passes it and
    // lands on APPLE.
    EXPECT_EQ(row(*index->seek(1, "AU")), (Row{padded("APPLE", 10), 2}));
    // In the ascending tag nothing is found at or after "\xFF".
    EXPECT_FALSE(index->seek(0, "\xFF"));
    EXPECT_EQ(index->countFrom(0, {"BANANA", 4}, "A"), 0u); // start after the bound
}

} // namespace
