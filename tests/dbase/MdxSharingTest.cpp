/*
 * Checks that several MdxIndex objects on one file, in one process or in two, see each other's
 * changes and exclude each other. Two objects opened on the same path stand for two stations. A
 * Guard holds a lock at MdxFile::kGuardLockAt, which a plain descriptor probes with FileLock. Two
 * processes made by fork insert disjoint record sets, and every record from both must arrive.
 */
#include "MdxTestSupport.h"
#include "TempDir.h"
#include "dbase/DbError.h"
#include "dbase/FileLock.h"
#include "dbase/MdxFile.h"

#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace dbase;
using namespace mdxtest;

namespace {

// Pads to the 20-byte key length of the NAME tag that the fixture creates.
std::string name(std::string text) {
    text.resize(20, ' ');
    return text;
}

class MdxSharingTest : public ::testing::Test {
protected:
    void SetUp() override {
        MdxIndex::create(path(), "stock.dbf");
        // The temporary writable index adds NAME with two entries and is destroyed at the end of
        // the statement, before the test opens the file.
        MdxIndex(path(), true).addTag(characterTag("NAME", 20), {{"ANVIL", 1}, {"BOLT", 2}});
    }
    std::filesystem::path path() const { return m_dir / "STOCK.MDX"; }

    TempDir m_dir;
};

TEST_F(MdxSharingTest, AChangeByOneStationIsSeenByAnotherAtItsNextOperation) {
    MdxIndex first(path(), true);
    MdxIndex second(path(), true);
    // The second station walks the tag first, so that its blocks are cached.
    ASSERT_EQ(forwardWalk(second, 0).size(), 2u);
    // onBolt comes from the second station's view from before the first station's changes.
    auto onBolt = second.last(0);

    first.insert(0, {"CLAMP", 3});
    first.remove(0, {"ANVIL", 1});
    // Moving on from the old BOLT entry must find CLAMP, which only the first station wrote, so
    // the second must not answer from blocks it cached before the change.
    EXPECT_EQ(row(*second.next(0, *onBolt)), (Row{name("CLAMP"), 3}));
    EXPECT_EQ(forwardWalk(second, 0), (std::vector<Row>{{name("BOLT"), 2}, {name("CLAMP"), 3}}));
    EXPECT_EQ(second.countFrom(0, *second.first(0), "\xFF"), 2u);

    first.addTag(characterTag("CODE", 4), {{"X", 3}});
    // A tag added through first is found by second without reopening, and an insert made through
    // second is then seen by first.
    EXPECT_EQ(second.findTag("CODE"), 1);
    second.insert(1, {"Y", 2});
    EXPECT_EQ(forwardWalk(first, 1).size(), 2u);
}

TEST_F(MdxSharingTest, AGuardKeepsOtherStationsOutUntilItEnds) {
    MdxIndex index(path(), true);
    // A plain descriptor on the same file probes the guard lock from outside the index.
    int other = ::open(path().c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    {
        MdxIndex::Guard guard(index, true);
        index.insert(0, {"CLAMP", 3}); // operations nest inside the caller's guard
        // While an exclusive guard is held, even a shared lock is refused to the other descriptor.
        EXPECT_FALSE(FileLock::tryLock(other, MdxFile::kGuardLockAt, 1, LockMode::Shared));
    }
    {
        MdxIndex::Guard guard(index, false);
        EXPECT_EQ(forwardWalk(index, 0).size(), 3u);
        // A shared guard lets another reader in. The probe's lock is released at once so that it
        // does not block the exclusive probe that follows.
        EXPECT_TRUE(FileLock::tryLock(other, MdxFile::kGuardLockAt, 1, LockMode::Shared));
        FileLock::unlock(other, MdxFile::kGuardLockAt, 1);
        EXPECT_FALSE(FileLock::tryLock(other, MdxFile::kGuardLockAt, 1, LockMode::Exclusive));
        // A change cannot start inside a shared guard: another reader could be waiting too.
        try {
            index.insert(0, {"DOWEL", 4});
            ADD_FAILURE() << "changed inside a shared guard";
        } catch (const DbError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::InvalidRequest);
        }
    }
    // Once the guard ends, the byte is free for an exclusive lock again.
    EXPECT_TRUE(FileLock::tryLock(other, MdxFile::kGuardLockAt, 1, LockMode::Exclusive));
    ::close(other);
}

TEST_F(MdxSharingTest, AReadOnlyIndexReadsButRefusesChanges) {
    MdxIndex index(path(), false);
    EXPECT_EQ(forwardWalk(index, 0).size(), 2u);
    try {
        index.insert(0, {"CLAMP", 3});
        ADD_FAILURE() << "a read-only index changed";
    } catch (const DbError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::InvalidRequest);
    }
}

// Plain POSIX fcntl record locks belong to the process and never conflict between two descriptors
// of one process. This test requires that these locks do conflict, and that a descriptor's locks
// end when it is closed.
TEST(FileLockTest, LocksOfSeparateDescriptorsExcludeEachOtherInOneProcess) {
    TempDir dir;
    std::filesystem::path file = dir / "LOCKS";
    mdxtest::writeBytes(file, {});
    int a = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    int b = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    const std::uint64_t record = 0xEFFFFFFEull - 7;
    EXPECT_TRUE(FileLock::tryLock(a, record, 1, LockMode::Shared));
    EXPECT_TRUE(FileLock::tryLock(b, record, 1, LockMode::Shared));
    EXPECT_FALSE(FileLock::tryLock(b, record, 1, LockMode::Exclusive)); // a still reads
    FileLock::unlock(a, record, 1);
    EXPECT_TRUE(FileLock::tryLock(b, record, 1, LockMode::Exclusive)); // b upgrades alone
    EXPECT_FALSE(FileLock::tryLock(a, record, 1, LockMode::Shared));
    EXPECT_TRUE(FileLock::tryLock(a, record + 1, 1, LockMode::Exclusive)); // other byte
    ::close(b); // closing the description releases its locks
    EXPECT_TRUE(FileLock::tryLock(a, record, 1, LockMode::Exclusive));
    ::close(a);
}

// Inserts every record of `records` with a key from `seed`; answers false on any error.
bool insertAll(const std::filesystem::path& path, const std::vector<std::uint32_t>& records,
               unsigned seed) {
    // Each call opens its own index, as a separate station would. Any DbError becomes false, so
    // the child can report it through its exit status.
    try {
        MdxIndex index(path, true);
        std::mt19937 random(seed);
        for (std::uint32_t record : records) {
            std::string key(1 + random() % 6, 'A');
            for (char& c : key)
                c = static_cast<char>('A' + random() % 4);
            index.insert(0, {key, record});
        }
        return true;
    } catch (const DbError&) {
        return false;
    }
}

TEST_F(MdxSharingTest, TwoProcessesInsertingAtOnceLoseNothing) {
    // Clearing drops ANVIL and BOLT, so the final walk should hold exactly the 4000 inserted
    // records.
    MdxIndex(path(), true).clearEntries();
    std::vector<std::uint32_t> odd;
    std::vector<std::uint32_t> even;
    for (std::uint32_t record = 1; record <= 4000; ++record)
        (record % 2 != 0 ? odd : even).push_back(record);

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(insertAll(path(), even, 2) ? 0 : 1);
    bool parentDone = insertAll(path(), odd, 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(parentDone);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    MdxIndex index(path(), false);
    std::vector<Row> rows = forwardWalk(index, 0);
    ASSERT_EQ(rows.size(), 4000u);
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    std::vector<std::uint32_t> records;
    for (const Row& r : rows)
        records.push_back(r.second);
    // Sorting the record numbers and matching them against 1 to 4000 shows that each record
    // arrived exactly once.
    std::sort(records.begin(), records.end());
    for (std::uint32_t i = 0; i < 4000; ++i)
        ASSERT_EQ(records[i], i + 1);
}

} // namespace
