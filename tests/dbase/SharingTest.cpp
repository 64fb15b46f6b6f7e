/*
 * Tests how the table library behaves when several cursors open the same table at once, whether
 * they belong to one process or to forked child processes. Station forks a child that runs a work
 * function. It hands that function a callback that signals the parent over one pipe and then
 * blocks reading a second pipe, so the parent can probe the table while the child still holds what
 * it set up. Each test waits with waitReady, probes the table, then calls finish to let the child
 * go and collect its exit status. failureOf turns a thrown DbError into its ErrorKind so that
 * refusals can be compared.
 */
#include "TableTestSupport.h"
#include "TempDir.h"
#include "dbase/DbError.h"
#include "dbase/TableCheck.h"

#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace dbase;
using namespace tabletest;

namespace {

// Another station: a child process that runs `work`, reports on `ready` when it is set up,
// and (when told to wait) holds on until the parent lets it go.
class Station {
public:
    using Work = std::function<void(const std::function<void()>& readyAndWait)>;

    // Both pipes are made before the fork so parent and child share them: m_ready carries one byte
    // from child to parent, m_release one byte from parent to child.
    explicit Station(Work work) {
        if (::pipe(m_ready) != 0 || ::pipe(m_release) != 0)
            throw std::runtime_error("pipe");
        // The parent then closes its copies of the child's ends, so that waitReady's read sees end
        // of file, and answers false, if the child exits without ever signalling.
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(m_ready[0]);
            ::close(m_release[1]);
            // The child exits with 0 when the work returns and with 1 when it throws a
            // std::exception; _exit ends it without running the static destructors and atexit
            // handlers it inherited from the parent.
            int status = 0;
            try {
                // The callback writes the ready byte, exiting with status 3 if it cannot, then
                // blocks until the parent writes the release byte or closes its write end; either
                // one ends the read.
                work([this] {
                    char byte = 'r';
                    if (::write(m_ready[1], &byte, 1) != 1)
                        ::_exit(3);
                    ::read(m_release[0], &byte, 1);
                });
            } catch (const std::exception& error) {
                std::cerr << "station failed: " << error.what() << std::endl;
                status = 1;
            }
            ::_exit(status);
        }
        ::close(m_ready[1]);
        ::close(m_release[0]);
    }

    // Waits until the station has set up what it holds.
    bool waitReady() {
        char byte;
        // One byte means the child reached its callback; a read of 0 bytes means the child closed
        // its end by exiting first.
        return ::read(m_ready[0], &byte, 1) == 1;
    }

    // Lets the station go on from where it waits.
    void release() {
        // m_release[1] is set to -1 after the first release, so finish can call this again after
        // an explicit release without writing twice.
        if (m_release[1] < 0)
            return;
        const char byte = 'g';
        if (::write(m_release[1], &byte, 1) != 1)
            ADD_FAILURE() << "cannot release a station";
        ::close(m_release[1]);
        m_release[1] = -1;
    }

    // Lets the station finish and answers its exit status.
    int finish() {
        // Releasing first is needed: a child blocked in its callback would otherwise never exit,
        // and waitpid would wait for ever.
        release();
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        ::close(m_ready[0]);
        // A child that did not exit normally answers -1; otherwise the answer is the value it
        // passed to _exit, which is 0, 1 or 3.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    int m_ready[2] = {-1, -1};
    int m_release[2] = {-1, -1};
};

// Runs the action and answers the kind of the DbError it throws; any other exception passes
// through. An action that throws nothing is recorded as a test failure and answers ErrorKind::Io.
ErrorKind failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DbError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "no error";
    return ErrorKind::Io;
}

class SharingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test starts from shared.dbf with a NAME, a QTY and a memo column, two tags and the
        // records "first" and "second". The exclusive open used to build them ends when the cursor
        // leaves SetUp.
        createTable(dir.path(), "shared.dbf",
                    {column("NAME", ColumnKind::Character, 20),
                     column("QTY", ColumnKind::Numeric, 10, 0),
                     column("NOTES", ColumnKind::Memo, 10)},
                    true);
        Cursor cursor(dir.path(), "shared.dbf");
        cursor.open(OpenMode::Exclusive);
        cursor.addTag("BYNAME", "UPPER(NAME)", false);
        cursor.addTag("BYQTY", "STR(QTY, 20, 4)", true);
        appendNames(cursor, {"first", "second"});
    }

    TempDir dir;
};

TEST_F(SharingTest, ARecordLockedElsewhereFailsAtOnce) {
    // The station starts editing the first record and then waits with that record locked.
    Station station([&](const std::function<void()>& readyAndWait) {
        Cursor cursor(dir.path(), "shared.dbf");
        cursor.open();
        cursor.edit();
        readyAndWait();
    });
    ASSERT_TRUE(station.waitReady());
    Cursor cursor(dir.path(), "shared.dbf");
    cursor.open();
    // The parent's edit of the same record must fail at once with InUse rather than block, and
    // must leave the cursor out of edit mode.
    EXPECT_EQ(failureOf([&] { cursor.edit(); }), ErrorKind::InUse);
    EXPECT_FALSE(cursor.isEditing());
    cursor.next();
    cursor.edit(); // another record is free
    cursor.setText(0, "changed");
    cursor.post();
    // finish lets the station's work return and its process end, which frees record 1 for the edit
    // below.
    EXPECT_EQ(station.finish(), 0);
    cursor.first();
    cursor.edit(); // released with the station
    cursor.cancel();
}

// Locks are kept per cursor: a second cursor in the same process is refused both an edit and a
// remove of the record the first one edits, until the first posts.
TEST_F(SharingTest, TwoCursorsOfOneProcessExcludeEachOtherLikeStations) {
    Cursor one(dir.path(), "shared.dbf");
    Cursor two(dir.path(), "shared.dbf");
    one.open();
    two.open();
    one.edit();
    EXPECT_EQ(failureOf([&] { two.edit(); }), ErrorKind::InUse);
    EXPECT_EQ(failureOf([&] { two.remove(); }), ErrorKind::InUse);
    one.post();
    two.edit();
    two.cancel();
    Cursor three(dir.path(), "shared.dbf");
    // With one and two still open in shared mode, an exclusive open by a third cursor is refused.
    EXPECT_EQ(failureOf([&] { three.open(OpenMode::Exclusive); }), ErrorKind::InUse);
}

TEST_F(SharingTest, TableOperationsWaitForNobodyAndRefuseWhileOpenElsewhere) {
    // The station holds only a shared open, yet every operation that rewrites, replaces or removes
    // the table must then fail at once with InUse.
    Station station([&](const std::function<void()>& readyAndWait) {
        Cursor cursor(dir.path(), "shared.dbf");
        cursor.open();
        readyAndWait();
    });
    ASSERT_TRUE(station.waitReady());
    const auto path = dir.path();
    EXPECT_EQ(failureOf([&] { Cursor(path, "shared.dbf").open(OpenMode::Exclusive); }),
              ErrorKind::InUse);
    EXPECT_EQ(failureOf([&] { deleteTable(path, "shared.dbf"); }), ErrorKind::InUse);
    EXPECT_EQ(failureOf([&] { renameTable(path, "shared.dbf", "moved.dbf"); }), ErrorKind::InUse);
    EXPECT_EQ(failureOf([&] { emptyTable(path, "shared.dbf"); }), ErrorKind::InUse);
    EXPECT_EQ(failureOf([&] { packTable(path, "shared.dbf", true); }), ErrorKind::InUse);
    EXPECT_EQ(failureOf([&] { regenerateIndexes(path, "shared.dbf"); }), ErrorKind::InUse);
    createTable(path, "other.dbf", {column("A", ColumnKind::Character, 1)}, false);
    // Using shared.dbf as the destination of a copy counts as replacing it, and so does creating a
    // table over it.
    EXPECT_EQ(failureOf([&] { copyTable(path, "other.dbf", path, "shared.dbf"); }),
              ErrorKind::InUse);
    EXPECT_EQ(failureOf([&] {
                  createTable(path, "shared.dbf", {column("A", ColumnKind::Character, 1)}, false);
              }),
              ErrorKind::InUse);
    copyTable(path, "shared.dbf", path, "copy.dbf"); // reading a shared table is fine
    EXPECT_EQ(station.finish(), 0);

    // None of the refused operations changed the table: it still has its two records once the
    // station is gone.
    Cursor cursor(path, "shared.dbf");
    cursor.open();
    EXPECT_EQ(cursor.recordCount(), 2u);
    cursor.close();
    Cursor copy(path, "copy.dbf");
    copy.open();
    EXPECT_EQ(namesForward(copy), (std::vector<std::string>{"first", "second"}));
}

TEST_F(SharingTest, AnExclusiveOpenElsewhereRefusesSharedOpens) {
    Station station([&](const std::function<void()>& readyAndWait) {
        Cursor cursor(dir.path(), "shared.dbf");
        cursor.open(OpenMode::Exclusive);
        readyAndWait();
    });
    ASSERT_TRUE(station.waitReady());
    // The name is given in upper case, so the lookup reaches the same files and the other
    // station's exclusive open still applies.
    EXPECT_EQ(failureOf([&] { Cursor(dir.path(), "SHARED.DBF").open(); }), ErrorKind::InUse);
    EXPECT_EQ(station.finish(), 0);
    Cursor(dir.path(), "shared.dbf").open();
}

TEST_F(SharingTest, StationsAppendingAtOnceLoseNothing) {
    // Two stations each append 2000 records to the table at the same time. Every tenth record also
    // gets a 600-byte memo of its prefix letter, so memo space is taken concurrently too.
    constexpr int kEach = 2000;
    Cursor watcher(dir.path(), "shared.dbf");
    watcher.open();
    watcher.setActiveTag("BYNAME");
    std::vector<std::unique_ptr<Station>> stations;
    for (const char* prefix : {"p", "q"}) {
        stations.push_back(
            std::make_unique<Station>([&, prefix](const std::function<void()>& readyAndWait) {
                Cursor cursor(dir.path(), "shared.dbf");
                cursor.open();
                readyAndWait(); // both start together
                for (int i = 0; i < kEach; ++i) {
                    cursor.append();
                    cursor.setText(0, prefix + std::to_string(i));
                    cursor.setNumber(1, i);
                    if (i % 10 == 0)
                        cursor.setText(2, std::string(600, prefix[0]));
                    cursor.post();
                }
            }));
    }
    // Both stations are ready before either is released, so their appends overlap.
    for (auto& station : stations)
        ASSERT_TRUE(station->waitReady());
    for (auto& station : stations)
        station->release();
    for (auto& station : stations)
        EXPECT_EQ(station->finish(), 0);

    // The watcher sees what the stations committed at its next navigation.
    EXPECT_EQ(watcher.recordCount(), 2u + 2 * kEach);
    // Under BYNAME the last key is SECOND, since S sorts after P and Q. The key before it is the
    // largest Q key: Q999 sorts above Q1999 because 9 sorts above 1.
    watcher.last();
    EXPECT_EQ(watcher.text(0), "second");
    watcher.prior();
    EXPECT_EQ(watcher.text(0), "q999");
    // With the tag dropped, the walk goes in natural order. The set of names catches both lost and
    // duplicated records, and each checked memo must still hold its own station's letter.
    watcher.setActiveTag("");
    std::set<std::string> names;
    for (watcher.first(); !watcher.atEnd(); watcher.next()) {
        names.insert(watcher.text(0));
        const int number = static_cast<int>(watcher.number(1));
        const char prefix = watcher.text(0)[0];
        if ((prefix == 'p' || prefix == 'q') && number % 10 == 0) {
            EXPECT_EQ(watcher.text(2), std::string(600, prefix));
        }
    }
    EXPECT_EQ(names.size(), 2u + 2 * kEach);
    watcher.close();
    // The check runs after the watcher closes and must count every record and find no problem.
    const CheckResult check = checkTable(dir.path(), "shared.dbf");
    EXPECT_EQ(check.records, 2u + 2 * kEach);
    EXPECT_TRUE(check.problems.empty()) << check.problems.front();
}

TEST_F(SharingTest, AReaderWalkingWhileAnotherStationWritesSeesOrderedCommittedKeys) {
    constexpr int kWrites = 1500;
    // The writer's names jump about the key order (i = 1 gives w419, since 7919 mod 1500 is 419).
    // Every fifth record is then renamed to e followed by i, which moves its index entry while the
    // reader walks.
    Station writer([&](const std::function<void()>& readyAndWait) {
        Cursor cursor(dir.path(), "shared.dbf");
        cursor.open();
        readyAndWait();
        for (int i = 0; i < kWrites; ++i) {
            cursor.append();
            cursor.setText(0, "w" + std::to_string(i * 7919 % kWrites));
            cursor.setNumber(1, i);
            cursor.post();
            if (i % 5 == 0) { // an edit moves a key while the reader walks
                cursor.edit();
                cursor.setText(0, "e" + std::to_string(i));
                cursor.post();
            }
        }
    });
    // The reader opens before the writer is released, so its later walks see the table grow.
    Cursor reader(dir.path(), "shared.dbf");
    reader.setActiveTag("BYNAME");
    reader.open();
    ASSERT_TRUE(writer.waitReady());
    writer.release();
    std::uint64_t lastCount = 0;
    // Walk again and again for as long as the writer is at work.
    for (int walk = 0; lastCount < 2u + kWrites && walk < 100000; ++walk) {
        std::string previous;
        for (reader.first(); !reader.atEnd(); reader.next()) {
            std::string key = reader.text(0);
            // Keys are upper-cased as the tag expression does, so the comparison follows
            // UPPER(NAME), and the first walk that sees two keys out of order fails the test.
            for (char& c : key)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            ASSERT_LE(previous, key) << "walk " << walk;
            previous = key;
        }
        const std::uint64_t count = reader.recordCount();
        EXPECT_GE(count, lastCount); // committed records never disappear from view
        lastCount = count;
    }
    // Once the writer has ended, the count reaches 2 + 1500 and the tag walk visits each record
    // once.
    EXPECT_EQ(writer.finish(), 0);
    EXPECT_EQ(reader.recordCount(), 2u + kWrites);
    EXPECT_EQ(namesForward(reader).size(), 2u + kWrites);
}

} // namespace
