// Maintenance over real tables: what each operation leaves on disk, what it says and logs, and
// that a damaged, shared or interrupted database loses nothing that could be kept.
#include "DatabaseMaintenance.h"
#include "QStringPrinter.h"
#include "StoreFixture.h"
#include "StoreMessages.h"
#include "TableCopy.h"
#include "dbase/DbfFile.h"
#include "dbase/TableOps.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>

using namespace store;
using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageKind;
namespace fs = std::filesystem;

namespace {

// Column positions in the record table, used both for Cursor access and for computing byte offsets
// in the file.
constexpr int kCost = 12;
constexpr int kNotes = 22;
// The exact text every operation shows when it cannot get the database for itself.
const QString kExclusive = QString("Function Failed!\r") + kExclusiveUseText;

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes. A missing file gives an empty string.
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    // Replaces the file's whole content. The temporary stream closes, and so flushes, at the end
    // of the statement.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Answers maintenance questions from a script: each typed-yes prompt records its first line and
// returns confirm, and the password check returns password.
class ScriptedChecks : public MaintenanceChecks {
public:
    bool typedYes(const QString& firstLine) override {
        asked << firstLine;
        return confirm;
    }
    bool passedSecurityCheck() override { return password; }
    bool confirm = true;
    bool password = true;
    QStringList asked;
};

// One row as read back. Cost is kept as the table's text, so formatting such as "4.50" is compared
// as well. The defaulted == and PrintTo let EXPECT_EQ compare whole vectors and print them
// readably on failure.
struct Record {
    long number = 0;
    std::string name;
    std::string notes;
    std::string cost;
    bool operator==(const Record&) const = default;
};

void PrintTo(const Record& r, std::ostream* out) {
    *out << "{" << r.number << ", " << r.name << ", " << r.notes << ", " << r.cost << "}";
}

// Each test starts from a fresh copy of the template data.dbf and an open store over it.
class MaintenanceTest : public StoreFixture {
protected:
    MaintenanceTest() {
        dbase::copyTable(program(), "data.dbf", data(), "data.dbf");
        m_store = openStore();
    }

    // Every call makes a new DatabaseManager-independent maintenance object with its own
    // results(). All of them log into m_log as "database: text" and bump the shared counters.
    std::unique_ptr<DatabaseMaintenance> maintenance() {
        MaintenanceHooks hooks;
        hooks.log = [this](const QString& database, const QString& text) {
            m_log << database + ": " + text;
        };
        hooks.maintenanceDone = [this] { ++m_maintenanceDone; };
        hooks.backupDone = [this] { ++m_backupDone; };
        return std::make_unique<DatabaseMaintenance>(*m_store, m_checks, std::move(hooks));
    }

    // Row i gets number 100 + i, name "item i", notes "notes of item i" and cost i * 1.5. For
    // example, i = 3 gives 103, "item 3", "notes of item 3", 4.5.
    void addItems(int count, int first = 1) {
        dbase::Cursor table(data(), "data.dbf");
        table.open();
        for (int i = first; i < first + count; ++i) {
            table.append();
            table.setNumber(0, 100 + i);
            table.setText(kFirstUserColumn, "item " + std::to_string(i));
            table.setText(kNotes, "notes of item " + std::to_string(i));
            table.setNumber(kCost, i * 1.5);
            table.post();
        }
    }

    static std::vector<Record> records(const fs::path& directory, const std::string& table) {
        dbase::Cursor cursor(directory, table);
        cursor.open();
        std::vector<Record> all;
        // Rows come back in cursor order, and the numeric field 0 is rounded to a whole number.
        for (cursor.first(); !cursor.atEnd(); cursor.next())
            all.push_back({std::lround(cursor.number(0)), cursor.text(kFirstUserColumn),
                           cursor.text(kNotes), cursor.numberText(kCost)});
        return all;
    }

    // Record `record` (from 1) of data.dbf: where its field `column` lies in the file.
    std::size_t fieldOffset(std::uint32_t record, int column) const {
        // DBF header bytes 8–9 hold the header length and bytes 10–11 the record length, both
        // little-endian. If the header were 289 bytes and records 300 bytes, column c of record 4
        // would start at 289 + 3 * 300 + the column's offset within the record.
        const std::string header = fileBytes(data() / "data.dbf").substr(0, 12);
        const auto u16 = [&](int at) {
            return static_cast<std::size_t>(static_cast<unsigned char>(header[at]) |
                                            static_cast<unsigned char>(header[at + 1]) << 8);
        };
        // The column offsets come from the same column list the store lays out, so they match the
        // file the store wrote.
        const auto columns = dbase::DbfFile::layOut(recordTableColumns());
        return u16(8) + (record - 1) * u16(10) + columns[column].offset;
    }

    void overwrite(std::size_t offset, const std::string& bytes) {
        std::string file = fileBytes(data() / "data.dbf");
        // Replaces bytes.size() bytes in place, so the file keeps its length and only that field
        // changes.
        file.replace(offset, bytes.size(), bytes);
        writeBytes(data() / "data.dbf", file);
    }

    // Cuts data.dbf in the middle of its last record, as a writer stopped by a crash would.
    void tearLastRecord(std::uint32_t records) {
        // Keeps just 20 bytes of the last record past its field 0, so the file ends partway
        // through that record.
        const std::size_t end = fieldOffset(records, 0) + 20;
        std::string file = fileBytes(data() / "data.dbf");
        file.resize(end);
        writeBytes(data() / "data.dbf", file);
    }

    // Looks up data.dbf's row in master.dbf through tag IDX0 and returns -1 if there is none. The
    // tests expect it to be one more than the rows left: 10 after keeping 9, and 3 after restoring
    // 2.
    long counter() {
        dbase::Cursor master(data(), "master.dbf");
        master.setActiveTag("IDX0");
        master.open();
        return master.findKey({"data.dbf"}) ? std::lround(master.number(kMasterCounter)) : -1;
    }

    fs::path backup() const { return data() / "BACKUP"; }

    std::unique_ptr<RecordStore> m_store;
    ScriptedChecks m_checks;
    QStringList m_log;
    int m_maintenanceDone = 0;
    int m_backupDone = 0;
};

// Sets the expected rows' numbers to 1, 2, 3… in order. Repair, backup and restore are expected to
// give those values instead of the 100 + i that addItems wrote.
std::vector<Record> numbered(std::vector<Record> expected) {
    long n = 0;
    for (Record& record : expected)
        record.number = ++n;
    return expected;
}

Record item(int i) {
    // Cost text with two decimals, as the table returns it: i = 3 gives "4.50".
    return {0, "item " + std::to_string(i), "notes of item " + std::to_string(i),
            QString::number(i * 1.5, 'f', 2).toStdString()};
}

} // namespace

TEST_F(MaintenanceTest, RepairRecoversEveryReadableRecordAndNeverLosesAnEarlierOriginal) {
    addItems(10);
    // A number that does not read, a memo pointer far past the memo file, a torn last record.
    overwrite(fieldOffset(4, kCost), "12#$%@!");
    overwrite(fieldOffset(6, kNotes), "  99999999");
    tearLastRecord(10);
    const std::string damaged = fileBytes(data() / "data.dbf");

    auto work = maintenance();
    ASSERT_TRUE(work->Repair()) << m_messages.texts().join("|").toStdString();
    std::vector<Record> expected;
    for (int i = 1; i <= 9; ++i)
        expected.push_back(item(i));
    expected[3].cost.clear();
    expected[5].notes.clear();
    EXPECT_EQ(records(data(), "data.dbf"), numbered(expected));
    // The damaged file must be kept byte for byte as the first safety copy.
    EXPECT_EQ(fileBytes(data() / "TEMP$$$.DBF"), damaged) << "the original is kept as it was";
    EXPECT_EQ(counter(), 10);
    EXPECT_EQ(m_checks.asked, QStringList{"If you want to Repair the Data File please"});
    ASSERT_EQ(m_messages.shown().size(), 1);
    EXPECT_EQ(m_messages.shown().last().kind, MessageKind::Warning);
    EXPECT_EQ(m_messages.texts().last(),
              "1  records could not be Recovered!\rThe original file is saved as TEMP$$$.DBF\r2 "
              "damaged fields (memos, numbers or dates) could not be read; their records were "
              "kept without them.");
    EXPECT_EQ(m_log, QStringList{"data.dbf: Database Repaired."});
    EXPECT_TRUE(work->results().databaseChanged);
    EXPECT_TRUE(work->results().resetSortOrder);
    EXPECT_FALSE(dbase::tableExists(data(), DatabaseMaintenance::kRepairTable));

    // A second repair keeps the first one's copy of the damaged table.
    const std::string repaired = fileBytes(data() / "data.dbf");
    // The second repair must take the next free name, TEMP$$$1.DBF, so the first copy of the
    // damaged table survives.
    ASSERT_TRUE(maintenance()->Repair());
    EXPECT_EQ(fileBytes(data() / "TEMP$$$.DBF"), damaged);
    EXPECT_EQ(fileBytes(data() / "TEMP$$$1.DBF"), repaired);
    EXPECT_EQ(m_messages.texts().last(),
              "Data File Repaired Successfully. The original file is saved as TEMP$$$1.DBF");
    EXPECT_EQ(m_messages.shown().last().kind, MessageKind::Information);
    EXPECT_EQ(records(data(), "data.dbf"), numbered(expected));
}

TEST_F(MaintenanceTest, BackupReplacesTheEarlierOneOnlyWhenItIsWholeAndCopiesTheLists) {
    addItems(3);
    fs::create_directories(backup());
    // Lists in data() overwrite their backup copies, including an .mdx. list4.dbf, which exists
    // only in the backup, must survive.
    for (const char* list : {"list1.dbf", "list1.mdx", "list2.dbf"})
        writeBytes(data() / list, std::string("new ") + list);
    for (const char* list : {"list1.dbf", "list2.dbf", "list4.dbf"})
        writeBytes(backup() / list, std::string("old ") + list);

    ASSERT_TRUE(maintenance()->Backup());
    EXPECT_EQ(records(backup(), "data.dbf"), numbered({item(1), item(2), item(3)}));
    EXPECT_EQ(fileBytes(backup() / "list1.dbf"), "new list1.dbf");
    EXPECT_EQ(fileBytes(backup() / "list1.mdx"), "new list1.mdx");
    EXPECT_EQ(fileBytes(backup() / "list2.dbf"), "new list2.dbf");
    EXPECT_EQ(fileBytes(backup() / "list4.dbf"), "old list4.dbf");
    const platform::Message& done = m_messages.shown().last();
    EXPECT_EQ(done.kind, MessageKind::Information);
    EXPECT_EQ(done.buttons, MessageButtons::OkHelp);
    EXPECT_EQ(done.helpTopic, 123);
    EXPECT_TRUE(done.text.startsWith("Database Backed Up Successfully.\rIMPORTANT: You should now "
                                     "copy all files from BACKUP directory"));
    EXPECT_EQ(m_log, QStringList{"data.dbf: Database Backed Up - 3 records."});
    EXPECT_EQ(m_backupDone, 1);
    // A backup must leave the database unchanged in results().
    EXPECT_FALSE(maintenance()->results().databaseChanged);

    addItems(1, 4);
    ASSERT_TRUE(maintenance()->Backup());
    EXPECT_EQ(records(backup(), "data.dbf").size(), 4u) << "the second backup replaces the first";

    // A backup that cannot take every record leaves the earlier one alone.
    const std::string earlier = fileBytes(backup() / "data.dbf");
    // A torn table cannot be read whole, so the backup fails and the earlier backup and no NEW$
    // table remain. m_backupDone stays at 2 and m_log at two entries, so a failed backup neither
    // fires backupDone nor logs.
    tearLastRecord(4);
    EXPECT_FALSE(maintenance()->Backup());
    EXPECT_TRUE(m_messages.texts().last().startsWith(
        "Backup Failed! Check if you have enough free disk space.\r"));
    EXPECT_EQ(m_messages.shown().last().helpTopic, 123);
    EXPECT_EQ(fileBytes(backup() / "data.dbf"), earlier);
    EXPECT_FALSE(dbase::tableExists(backup(), "NEW$data.dbf"));
    EXPECT_EQ(m_backupDone, 2);
    EXPECT_EQ(m_log.size(), 2);
}

TEST_F(MaintenanceTest, RestoreBringsTheBackupBackAndKeepsTheTableItReplaced) {
    addItems(2);
    const std::string before = fileBytes(data() / "data.dbf");
    // With no backup yet, restore fails with a message and data.dbf keeps its bytes.
    EXPECT_FALSE(maintenance()->Restore());
    EXPECT_EQ(m_messages.texts().last(), "Backup Data File not found!");
    EXPECT_EQ(fileBytes(data() / "data.dbf"), before);

    ASSERT_TRUE(maintenance()->Backup());
    writeBytes(backup() / "list1.dbf", "from the backup");
    writeBytes(data() / "list1.dbf", "changed since");
    writeBytes(data() / "list2.dbf", "only here");
    addItems(2, 3);
    const std::string current = fileBytes(data() / "data.dbf");

    // Answering No to the lists question leaves the lists alone.
    m_messages.answerNext(MessageAnswer::No);
    ASSERT_TRUE(maintenance()->Restore());
    EXPECT_EQ(fileBytes(data() / "list1.dbf"), "changed since");
    EXPECT_EQ(records(data(), "data.dbf"), numbered({item(1), item(2)}));
    EXPECT_EQ(fileBytes(data() / "TEMP$$$.DBF"), current);
    EXPECT_EQ(m_messages.texts().last(),
              "Data File Restored Successfully. Original File Renamed To: TEMP$$$.DBF");
    EXPECT_EQ(counter(), 3);

    // Yes copies the backup's lists over the current ones. The earlier safety copy forces this
    // run's copy to TEMP$$$1.DBF.
    m_messages.answerNext(MessageAnswer::Yes);
    auto work = maintenance();
    ASSERT_TRUE(work->Restore());
    EXPECT_EQ(fileBytes(data() / "list1.dbf"), "from the backup");
    EXPECT_EQ(fileBytes(data() / "list2.dbf"), "only here") << "a list the backup lacks stays";
    EXPECT_TRUE(work->results().listsEdited);
    EXPECT_TRUE(work->results().resetSortOrder);
    EXPECT_TRUE(fs::exists(data() / "TEMP$$$1.DBF"));
    // The first log entry is the backup's, so the two restore entries are compared without it.
    EXPECT_EQ(m_log.mid(1), QStringList(2, "data.dbf: Database Restored from backup - 2 records."));
}

TEST_F(MaintenanceTest, DeleteIndexesKeepsTheTemplateTagsAndPackAndReindexKeepTheRecords) {
    addItems(3);
    // The store's browse cursor is closed so that the exclusive open below can succeed.
    m_store->browse().close();
    {
        dbase::Cursor exclusive(data(), "data.dbf");
        exclusive.open(dbase::OpenMode::Exclusive);
        // Two extra tags are added and the first record is marked deleted. The tests expect
        // DeleteIndexes to drop the extra tags and Pack to remove that record.
        exclusive.addTag("BYNAME", "ITEMNAME", false);
        exclusive.addTag("BYCOST", "STR(COST, 15, 2)", true);
        exclusive.first();
        exclusive.edit();
        exclusive.remove();
    }
    // No to a question changes nothing.
    m_messages.answerNext(MessageAnswer::No);
    // Refusing the question must make the operation fail.
    EXPECT_FALSE(maintenance()->DeleteIndexes());

    auto work = maintenance();
    ASSERT_TRUE(work->DeleteIndexes());
    EXPECT_TRUE(work->results().resetSortOrder);
    {
        dbase::Cursor table(data(), "data.dbf");
        table.open();
        std::vector<std::string> tags;
        for (const auto& tag : table.tags())
            tags.push_back(tag.name);
        EXPECT_EQ(tags, (std::vector<std::string>{"IDX0", "IDX1"}));
    }
    ASSERT_TRUE(maintenance()->Reindex());
    ASSERT_TRUE(maintenance()->Pack());
    // Pack drops item 1 but keeps the others' numbers 102 and 103; only repair, backup and restore
    // give numbered() values.
    EXPECT_EQ(records(data(), "data.dbf"),
              (std::vector<Record>{{102, "item 2", "notes of item 2", "3.00"},
                                   {103, "item 3", "notes of item 3", "4.50"}}));
    // Opening with IndexUse::Inspect reads the file's own record count, which shows the deleted
    // record is physically gone.
    dbase::Table packed(data(), "data.dbf", dbase::OpenMode::Shared, dbase::IndexUse::Inspect);
    EXPECT_EQ(packed.dbf().recordCount(), 2u);
    EXPECT_EQ(m_maintenanceDone, 2);
    EXPECT_EQ(m_log, (QStringList{"data.dbf: Indexes Deleted.", "data.dbf: Database Reindexed.",
                                  "data.dbf: Database Packed."}));
}

TEST_F(MaintenanceTest, DeleteSelectedRecordsTakesTheFilteredOnesAndSkipsThoseHeldElsewhere) {
    addItems(4);
    // Without a Normal or Reversed filter the operation refuses before asking any question.
    EXPECT_FALSE(maintenance()->DeleteSelectedRecords());
    EXPECT_EQ(m_messages.texts().last(), "You have to set a Normal or Reversed Filter first!");
    EXPECT_TRUE(m_checks.asked.isEmpty());
    {
        dbase::Cursor marks(data(), "data.dbf");
        marks.open();
        for (marks.first(); !marks.atEnd(); marks.next()) {
            marks.edit();
            // Field 1 gets "0" for item 2 and "2" for the rest. With the Normal filter, items 1, 3
            // and 4 are displayed, as the rows left afterwards show.
            marks.setText(1, marks.text(kFirstUserColumn) == "item 2" ? "0" : "2");
            marks.post();
        }
    }
    m_store->setFilterState(FilterState::Normal);
    m_store->sortOrder().filteredMode = true;
    ASSERT_TRUE(m_store->ApplySortOrder());
    // Another station is editing item 3.
    dbase::Cursor station(data(), "data.dbf");
    station.open();
    station.first();
    station.next();
    station.next();
    ASSERT_EQ(station.text(kFirstUserColumn), "item 3");
    station.edit();

    ASSERT_TRUE(maintenance()->DeleteSelectedRecords());
    station.cancel();
    std::vector<std::string> left;
    for (const Record& record : records(data(), "data.dbf"))
        left.push_back(record.name);
    EXPECT_EQ(left, (std::vector<std::string>{"item 2", "item 3"}));
    EXPECT_EQ(m_messages.texts().last(),
              "All Displayed Records Deleted.\r1 Record(s) Skipped - In Use By Someone Else. They "
              "were not deleted.");
    EXPECT_EQ(m_log, QStringList{"data.dbf: Selected Records Deleted - 2 records."});
}

TEST_F(MaintenanceTest, DeleteAllRecordsEmptiesTheTableAndCountsWhatItHeld) {
    addItems(3);
    // A failed password check must leave all three rows in place.
    m_checks.password = false;
    EXPECT_FALSE(maintenance()->DeleteAllRecords());
    EXPECT_EQ(records(data(), "data.dbf").size(), 3u);
    m_checks.password = true;
    ASSERT_TRUE(maintenance()->DeleteAllRecords());
    EXPECT_TRUE(records(data(), "data.dbf").empty());
    EXPECT_EQ(m_messages.texts().last(), "All Records Deleted.");
    EXPECT_EQ(m_log, QStringList{"data.dbf: All Records Deleted - 3 records."});
}

TEST_F(MaintenanceTest, WhileAnotherStationHasTheDatabaseNothingThatNeedsItAloneTouchesAFile) {
    addItems(3);
    ASSERT_TRUE(maintenance()->Backup());
    // A separate process keeps the database open and prints "open" once it has it. Every case
    // below needs the database alone, so each must refuse with the same error text. No table, memo
    // or index file may change, nothing is logged and no safety copy is made.
    QProcess station;
    station.start(DB_STATION, {QString::fromStdString(program().string()),
                               QString::fromStdString(data().string())});
    ASSERT_TRUE(station.waitForStarted());
    ASSERT_TRUE(station.waitForReadyRead(60000)) << station.readAllStandardError().toStdString();
    ASSERT_EQ(station.readAllStandardOutput().trimmed(), "open");
    const auto snapshot = [this] {
        std::vector<std::string> files;
        for (const char* name : {"data.dbf", "data.dbt", "data.mdx"})
            files.push_back(fileBytes(data() / name));
        return files;
    };
    const auto before = snapshot();
    const struct {
        const char* what;
        bool (DatabaseMaintenance::*operation)();
    } cases[] = {
        {"reindex", &DatabaseMaintenance::Reindex},
        {"delete indexes", &DatabaseMaintenance::DeleteIndexes},
        {"pack", &DatabaseMaintenance::Pack},
        {"delete all", &DatabaseMaintenance::DeleteAllRecords},
        {"repair", &DatabaseMaintenance::Repair},
        {"restore", &DatabaseMaintenance::Restore},
    };
    m_log.clear();
    for (const auto& c : cases) {
        auto work = maintenance();
        EXPECT_FALSE(((*work).*c.operation)()) << c.what;
        EXPECT_EQ(m_messages.texts().last(), kExclusive) << c.what;
        EXPECT_EQ(m_messages.shown().last().kind, MessageKind::Error) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
    }
    EXPECT_TRUE(m_log.isEmpty());
    EXPECT_FALSE(fs::exists(data() / "TEMP$$$.DBF"));
    // The station is expected to exit once its input closes; the wait allows up to a minute.
    station.closeWriteChannel();
    ASSERT_TRUE(station.waitForFinished(60000));
}

// Any file named TEMP$$$ or TEMP$$$n, in any letter case and with any extension, takes that name.
// So temp$$$.mdx moves the answer to 1 and TEMP$$$1.DBT moves it to 2.
TEST(SafetyCopyNames, EachCopyTakesTheFirstNameNoFileUses) {
    TempDir dir;
    EXPECT_EQ(FreeSafetyCopyName(dir.path()), "TEMP$$$.DBF");
    writeBytes(dir.path() / "temp$$$.mdx", "an index left alone");
    EXPECT_EQ(FreeSafetyCopyName(dir.path()), "TEMP$$$1.DBF");
    writeBytes(dir.path() / "TEMP$$$1.DBT", "memo");
    EXPECT_EQ(FreeSafetyCopyName(dir.path()), "TEMP$$$2.DBF");
}

// Repair, backup and restore stopped with SIGKILL at random moments: the database always opens
// with every record it held, and the backup is always a whole one.
TEST_F(MaintenanceTest, StoppedAtAnyMomentRepairBackupAndRestoreLoseNoRecord) {
    // 600 rows are backed up and that backup is copied aside as the older one. Then 600 more rows
    // are added. The store is closed so the child process can open the database.
    constexpr int kRecords = 1200;
    addItems(kRecords / 2);
    ASSERT_TRUE(maintenance()->Backup());
    const fs::path older = m_root / "older backup";
    fs::copy(backup(), older);
    addItems(kRecords / 2, kRecords / 2 + 1);
    m_store.reset();
    const auto names = [](const fs::path& directory) {
        std::set<std::string> all;
        for (const Record& record : records(directory, "data.dbf"))
            all.insert(record.name);
        return all;
    };
    const auto olderNames = names(older);
    const auto expected = names(data());
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kRecords));

    // Runs maintenance_station on one operation. It waits for the "start" line, so any kill delay
    // counts from the start of the operation rather than of the process.
    const auto run = [this](const char* operation, std::optional<int> killAfterMs) {
        QProcess station;
        station.start(MAINTENANCE_STATION, {QString::fromStdString(program().string()),
                                            QString::fromStdString(data().string()), operation});
        EXPECT_TRUE(station.waitForReadyRead(60000));
        QElapsedTimer timer;
        timer.start();
        if (killAfterMs) {
            QThread::msleep(static_cast<unsigned long>(*killAfterMs));
            station.kill();
        }
        station.waitForFinished(120000);
        return timer.elapsed();
    };
    std::random_device device;
    const unsigned seed = device();
    // The seed goes into every failure message so a failing run can be repeated.
    std::mt19937 random(seed);
    for (const char* operation : {"repair", "backup", "restore"}) {
        // One whole run shows how long the operation takes here.
        const qint64 whole = std::max<qint64>(run(operation, std::nullopt), 20);
        for (int attempt = 0; attempt < 4; ++attempt) {
            const int killAt =
                std::uniform_int_distribution<int>(0, static_cast<int>(whole))(random);
            // Each stopped backup starts from the smaller backup, so that a half-made one shows.
            if (std::string(operation) == "backup") {
                fs::remove_all(backup());
                fs::copy(older, backup());
            }
            run(operation, killAt);
            const std::string where = std::string(operation) + " killed after " +
                                      std::to_string(killAt) + " of " + std::to_string(whole) +
                                      " ms, seed " + std::to_string(seed);
            // After each kill the store must still open, data.dbf must hold all 1200 names, and
            // the backup must be either all of them or the older 600.
            auto store = openStore();
            ASSERT_TRUE(m_opened) << where;
            store.reset();
            EXPECT_EQ(names(data()), expected) << where;
            const auto backedUp = names(backup());
            EXPECT_TRUE(backedUp == expected || backedUp == olderNames) << where;
        }
        // What a stopped run left behind does not stand in the way of the next one.
        run(operation, std::nullopt);
        EXPECT_EQ(names(data()), expected) << operation;
    }
    // The last operation run whole was restore, which followed a whole backup, so the backup holds
    // every name.
    EXPECT_EQ(names(backup()), expected);
}
