/*
 * Kills a child process at random moments while it appends records, packs the table or rebuilds
 * its indexes, then reopens the table in this process and checks what survived. Each test builds a
 * fresh table in SetUp, fills or grows it, and measures one uninterrupted run to size the kill
 * window. killDuring forks the work, and readBack walks every order comparing memos. checkTable
 * must report no problems afterwards. The seed for each run is kept in m_seed and named by
 * SCOPED_TRACE, so a failing run can be told apart.
 */
#include "ChildProcess.h"
#include "TableTestSupport.h"
#include "TempDir.h"
#include "dbase/TableCheck.h"

#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <thread>

using namespace dbase;
using namespace tabletest;

namespace {

using Clock = std::chrono::steady_clock;

// Work killed at random moments, as a station is when its machine or program dies: afterwards
// the program, through its own repair on open, reads every record that was committed before
// with its own memo, in every order, and check finds nothing wrong. Each run uses another
// seed, which a failure names.
class KillTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A new seed every run, so the kill times differ between runs.
        m_seed = std::random_device{}();
        m_random.seed(m_seed);
        createTable(
            dir.path(), "kill.dbf",
            {column("NAME", ColumnKind::Character, 60), column("NOTES", ColumnKind::Memo, 10)},
            true);
        Cursor cursor(dir.path(), "kill.dbf");
        cursor.open(OpenMode::Exclusive);
        // BYNAME's 60-byte keys make blocks split often; BYNOTE's key comes from the memo's first
        // line, which ends at the "\r\n" of memoOf and holds the id.
        cursor.addTag("BYNAME", "UPPER(NAME)", false); // 60-byte keys: blocks split often
        cursor.addTag("BYNOTE", "UPPER(MLINE(NOTES, 1))", true);
    }

    // Names in an order unrelated to their numbers, so that keys land all over the tree.
    static std::string nameOf(std::uint32_t id) {
        // Multiplying scatters the ids, and %08x of a 32-bit value always gives exactly eight hex
        // digits. idOf depends on this, since it starts reading the id at offset 9, after the
        // prefix and the space.
        char prefix[9];
        std::snprintf(prefix, sizeof prefix, "%08x", id * 2654435761u);
        return std::string(prefix) + " " + std::to_string(id);
    }
    static std::uint32_t idOf(const std::string& name) {
        return static_cast<std::uint32_t>(std::stoul(name.substr(9)));
    }
    static std::string memoOf(std::uint32_t id) {
        // The length cycles below 1500 so that memos of many sizes are written. For example, id 41
        // gives "note 41\r\n" followed by 17 'p' characters (41*37 % 1500 = 17, and 41 % 26 = 15).
        return "note " + std::to_string(id) + "\r\n" +
               std::string(id * 37 % 1500, static_cast<char>('a' + id % 26));
    }

    static void append(Cursor& cursor, std::uint32_t id) {
        cursor.append();
        cursor.setText(0, nameOf(id));
        cursor.setText(1, memoOf(id));
        cursor.post();
    }

    // With deleteSome set, every third id is removed right after it is posted, so fill(300, true)
    // leaves ids 3, 6, … 300 deleted.
    void fill(std::uint32_t count, bool deleteSome) {
        Cursor cursor(dir.path(), "kill.dbf");
        cursor.open();
        for (std::uint32_t id = 1; id <= count; ++id) {
            append(cursor, id);
            if (deleteSome && id % 3 == 0)
                cursor.remove();
        }
    }

    // The live records as the program reads them, by their numbers: the same ones in
    // physical order and in each tag, each with its own memo, the name tag in order.
    std::set<std::uint32_t> readBack() {
        Cursor cursor(dir.path(), "kill.dbf");
        cursor.open();
        std::map<std::string, std::set<std::uint32_t>> orders;
        // An empty tag name stands for physical order.
        for (const std::string tag : {"", "BYNAME", "BYNOTE"}) {
            cursor.setActiveTag(tag);
            std::string previous;
            for (cursor.first(); !cursor.atEnd(); cursor.next()) {
                const std::string name = cursor.text(0);
                const std::uint32_t id = idOf(name);
                EXPECT_EQ(cursor.text(1), memoOf(id)) << "record of " << name;
                if (tag == "BYNAME") {
                    // previous starts empty, so the first name always passes. Being strictly less
                    // also rules out duplicates. Uppercasing the hex prefix keeps the order of raw
                    // strings, because digits sort below both a–f and A–F.
                    EXPECT_LT(previous, name);
                }
                previous = name;
                orders[tag].insert(id);
            }
        }
        EXPECT_EQ(orders["BYNAME"], orders[""]);
        EXPECT_EQ(orders["BYNOTE"], orders[""]);
        return orders[""];
    }

    void expectSound() {
        EXPECT_EQ(checkTable(dir.path(), "kill.dbf").problems, std::vector<std::string>{});
    }

    // Runs `work` in a child and kills it after a random time up to `longest`.
    void killDuring(const std::function<void(const ChildProcess::Report&)>& work,
                    Clock::duration longest, std::vector<std::uint32_t>& reports) {
        ChildProcess child(work);
        // The delay is drawn uniformly from zero to the whole of longest, so some kills land
        // before any work is done and some after it has finished.
        const auto ticks = std::uniform_int_distribution<Clock::rep>(0, longest.count())(m_random);
        std::this_thread::sleep_for(Clock::duration(ticks));
        child.kill();
        // An exit status of 1 is taken to mean the work failed by itself instead of being killed.
        EXPECT_NE(child.wait(), 1) << "the work failed before it was killed";
        // Only ids the child reported before it died are returned.
        reports = child.reports();
    }

    static Clock::duration timeOf(const std::function<void()>& work) {
        const auto start = Clock::now();
        work();
        return Clock::now() - start;
    }

    std::string seedText() const { return "seed " + std::to_string(m_seed); }

    TempDir dir;
    std::uint32_t m_seed = 0;
    std::mt19937 m_random;
};

TEST_F(KillTest, AppendsThatSplitBlocksKeepEveryCommittedRecordWithItsMemo) {
    SCOPED_TRACE(seedText());
    std::set<std::uint32_t> present;
    std::uint32_t next = 1;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::uint32_t first = next;
        std::vector<std::uint32_t> committed;
        killDuring(
            [&](const ChildProcess::Report& report) {
                Cursor cursor(dir.path(), "kill.dbf");
                cursor.open();
                // The loop never ends on its own; only the kill stops it. Each id is reported only
                // after post has returned, so reported ids are known to be committed.
                for (std::uint32_t id = first;; ++id) {
                    append(cursor, id);
                    report(id);
                }
            },
            std::chrono::milliseconds(60), committed);
        // If nothing was reported, last is first-1, which makes the range of acceptable new ids
        // just {first}.
        const std::uint32_t last = committed.empty() ? first - 1 : committed.back();
        const std::set<std::uint32_t> found = readBack();
        for (std::uint32_t id : committed)
            EXPECT_TRUE(found.contains(id)) << "committed record " << id << " is lost";
        for (std::uint32_t id : present)
            EXPECT_TRUE(found.contains(id)) << "record " << id << " of an earlier round is lost";
        for (std::uint32_t id : found)
            EXPECT_TRUE(present.contains(id) || (id >= first && id <= last + 1))
                << "record " << id << " was never written";
        expectSound();
        present = found;
        // Skipping last+1 means an id that might already be on disk is never written a second
        // time.
        next = last + 2;
    }
}

TEST_F(KillTest, APackLeavesTheWholeOldTableOrTheWholePackedOne) {
    SCOPED_TRACE(seedText());
    fill(300, true);
    std::map<std::string, std::string> original;
    // The files are snapshotted once, after the fill; every round starts again from these bytes.
    for (const std::string& name : fileNames(dir.path()))
        original[name] = readFile(dir / name);
    auto restore = [&] {
        // Removing every file first also clears anything a killed pack left behind.
        for (const std::string& name : fileNames(dir.path()))
            std::filesystem::remove(dir / name);
        for (const auto& [name, bytes] : original)
            writeFile(dir / name, bytes);
    };
    const std::set<std::uint32_t> live = readBack();
    // This timing run packs the table itself, which is why each round restores the snapshot.
    const auto packing = timeOf([&] { packTable(dir.path(), "kill.dbf", true); });
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        restore();
        std::vector<std::uint32_t> unused;
        killDuring([&](const ChildProcess::Report&) { packTable(dir.path(), "kill.dbf", true); },
                   packing + packing / 4, unused);
        EXPECT_EQ(readBack(), live);
        const CheckResult check = checkTable(dir.path(), "kill.dbf");
        // Either the old file with all 300 records, deleted ones included, or the packed one with
        // only the live records.
        EXPECT_TRUE(check.records == 300u || check.records == live.size()) << check.records;
        EXPECT_EQ(check.problems, std::vector<std::string>{});
        packTable(dir.path(), "kill.dbf", true);
        EXPECT_EQ(readBack(), live);
        // A full pack after a killed one must leave exactly the three table files, with no
        // leftovers.
        EXPECT_EQ(fileNames(dir.path()),
                  (std::set<std::string>{"kill.dbf", "kill.dbt", "kill.mdx"}));
    }
}

TEST_F(KillTest, AReindexLeavesAWorkingIndex) {
    SCOPED_TRACE(seedText());
    // Nothing is restored between rounds, so each round's kill starts from whatever the round
    // before it left.
    fill(600, false);
    const std::set<std::uint32_t> all = readBack();
    const auto reindexing = timeOf([&] { regenerateIndexes(dir.path(), "kill.dbf"); });
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::uint32_t> unused;
        killDuring([&](const ChildProcess::Report&) { regenerateIndexes(dir.path(), "kill.dbf"); },
                   reindexing + reindexing / 4, unused);
        EXPECT_EQ(readBack(), all);
        expectSound();
    }
}

} // namespace
