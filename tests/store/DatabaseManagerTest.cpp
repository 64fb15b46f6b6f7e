// The database manager over real master tables: the public list of the shared data directory,
// a user's private list, and what loading, creating, editing and deleting leave on disk.
#include "DatabaseManager.h"

#include "QStringPrinter.h"
#include "StoreFixture.h"
#include "dbase/TableOps.h"
#include "platform/Clock.h"

#include <QProcess>
#include <fstream>
#include <iterator>

using namespace store;
using platform::MessageAnswer;
using platform::MessageKind;
namespace fs = std::filesystem;

namespace {

// The first field is supervisor, as the loop over commands prints it. kUserWithoutPublicFiles
// differs from kUser only in the second field.
const DatabaseRights kSupervisor{true, true};
const DatabaseRights kUser{false, true};
const DatabaseRights kUserWithoutPublicFiles{false, false};

// Answers the two checks of Delete from its fields and logs each question in the order asked. A
// test can then see which checks ran and that none followed a refusal.
class ScriptedChecks : public DeletionChecks {
public:
    bool confirmed() override {
        asked.push_back("YES");
        return confirm;
    }
    bool passedSecurityCheck() override {
        asked.push_back("password");
        return password;
    }
    bool confirm = true;
    bool password = true;
    std::vector<std::string> asked;
};

// Reads the raw bytes of a file. A file that cannot be opened gives an empty string.
std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Each test has a store on a data directory that already holds data.dbf, and a private directory,
// home(), under m_root.
class DatabaseManagerTest : public StoreFixture {
protected:
    DatabaseManagerTest() {
        // An existing database opens without the first start's message.
        dbase::copyTable(program(), "data.dbf", data(), "data.dbf");
        m_store = openStore();
        fs::create_directories(home());
        m_clock.set(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
        // The fixed clock is installed for the test and the previous one is restored in the
        // destructor. Dated backup names are therefore predictable, and other tests keep their own
        // clock.
        m_previousClock = platform::setClock(&m_clock);
    }
    ~DatabaseManagerTest() override { platform::setClock(m_previousClock); }

    // This is the user's private directory; managers built for a supervisor get an empty path
    // instead.
    fs::path home() const { return m_root / "data0001"; }

    // withHome false passes an empty private path, as for a supervisor, who has no private list.
    std::unique_ptr<DatabaseManager> manager(DatabaseRights rights, bool withHome = true) {
        return std::make_unique<DatabaseManager>(
            *m_store, DatabasePlaces{data(), withHome ? home() : fs::path()}, rights);
    }

    // A database table and, when `name` is given, its row in the directory's master table.
    void addDatabase(const fs::path& directory, const std::string& fileName,
                     const char* name = nullptr, bool withFile = true) {
        // The table gets the layout of the program's data.dbf. A master row is added only when a
        // name is given, and master.dbf is first created from the program's template if missing.
        // withFile false leaves a row whose file is missing. New rows start with counter 1.
        if (withFile)
            dbase::copyTable(program(), "data.dbf", directory, fileName);
        if (!name)
            return;
        if (!dbase::tableExists(directory, "master.dbf"))
            dbase::copyTable(program(), "master.dbf", directory, "master.dbf");
        dbase::Cursor master(directory, "master.dbf");
        master.open();
        master.append();
        master.setText(kMasterFileName, fileName);
        master.setText(kMasterName, name);
        master.setNumber(kMasterCounter, 1);
        master.post();
    }

    // Each record gets the given value in column 0 and a matching text in the first user column.
    void addRecords(const fs::path& directory, const std::string& fileName,
                    std::initializer_list<long> numbers) {
        dbase::Cursor table(directory, fileName);
        table.open();
        for (long number : numbers) {
            table.append();
            table.setNumber(0, static_cast<double>(number));
            table.setText(kFirstUserColumn, "item " + std::to_string(number));
            table.post();
        }
    }

    // Holds only the master columns these tests compare.
    struct Row {
        std::string name;
        std::string description;
        long counter = 0;
    };
    // Looks the row up by file name through the IDX0 tag; nullopt means the file has no row. The
    // counter is read as a double and rounded back to a whole number.
    std::optional<Row> masterRow(const fs::path& directory, const std::string& fileName) {
        dbase::Cursor master(directory, "master.dbf");
        master.setActiveTag("IDX0");
        master.open();
        if (!master.findKey({fileName}))
            return std::nullopt;
        return Row{master.text(kMasterName), master.text(kMasterDescription),
                   std::lround(master.number(kMasterCounter))};
    }

    // Returns the file names in list order, as the manager shows them.
    static std::vector<std::string> fileNames(const DatabaseManager& manager) {
        std::vector<std::string> names;
        for (const DatabaseEntry& entry : manager.entries())
            names.push_back(entry.fileName);
        return names;
    }

    std::unique_ptr<RecordStore> m_store;
    platform::FixedClock m_clock{QDateTime()};
    const platform::Clock* m_previousClock = nullptr;
};

} // namespace

// The supervisor starts on the public list and cannot switch. A user starts on whichever list
// holds the open database and may switch. A user without public rights starts private even when
// the open database is public, and cannot switch. Of the four commands, an empty list allows only
// the second, and a user on the public list gets only the first.
TEST(DatabaseRules, WhoSeesWhichListAndMayDoWhat) {
    struct Case {
        const char* who;
        DatabaseRights rights;
        bool openIsPublic;
        DatabaseType initial;
        bool mayswitch;
    };
    const Case cases[] = {
        {"supervisor", kSupervisor, false, DatabaseType::Public, false},
        {"user on a public database", kUser, true, DatabaseType::Public, true},
        {"user on a private database", kUser, false, DatabaseType::Private, true},
        {"user without public files", kUserWithoutPublicFiles, true, DatabaseType::Private, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InitialDatabaseType(c.rights, c.openIsPublic), c.initial) << c.who;
        EXPECT_EQ(TypeSwitchEnabled(c.rights), c.mayswitch) << c.who;
    }

    struct Commands {
        DatabaseType type;
        DatabaseRights rights;
        int entries;
        DatabaseCommands allowed;
    };
    const Commands commands[] = {
        {DatabaseType::Public, kSupervisor, 2, {true, true, true, true}},
        {DatabaseType::Public, kUser, 2, {true, false, false, false}},
        {DatabaseType::Private, kUser, 2, {true, true, true, true}},
        {DatabaseType::Private, kUser, 0, {false, true, false, false}},
        {DatabaseType::Public, kSupervisor, 0, {false, true, false, false}},
    };
    for (const Commands& c : commands)
        EXPECT_EQ(AllowedCommands(c.type, c.rights, c.entries), c.allowed)
            << static_cast<int>(c.type) << " " << c.rights.supervisor << " " << c.entries;
}

// The user's public list shows data.dbf and data_1.dbf from data(), and the private list shows the
// three rows of home(). realFileName is expected as the upper-case DATA_1.DBF under data(). A row
// whose name is a single space is captioned with its file name. Opening either list shows no
// message.
TEST_F(DatabaseManagerTest, PublicAndPrivateListsComeFromTheirOwnMasterTables) {
    addDatabase(data(), "data_1.dbf", "Shop");
    addDatabase(home(), "data.dbf", "My things");
    addDatabase(home(), "data_4.dbf", "Garage");
    addDatabase(home(), "data_7.dbf", " ");

    auto user = manager(kUser);
    EXPECT_EQ(user->initialType(), DatabaseType::Public);
    ASSERT_TRUE(user->chooseType(DatabaseType::Public));
    EXPECT_EQ(fileNames(*user), (std::vector<std::string>{"data.dbf", "data_1.dbf"}));
    EXPECT_EQ(user->caption(1), "Shop");
    EXPECT_EQ(user->realFileName(1), QString::fromStdString((data() / "DATA_1.DBF").string()));
    EXPECT_EQ(user->commands(), (DatabaseCommands{true, false, false, false}));

    ASSERT_TRUE(user->chooseType(DatabaseType::Private));
    EXPECT_EQ(fileNames(*user), (std::vector<std::string>{"data.dbf", "data_4.dbf", "data_7.dbf"}));
    EXPECT_EQ(user->caption(0), "My things");
    // A row without a name shows its file name rather than a blank line.
    EXPECT_EQ(user->caption(2), "data_7.dbf");
    EXPECT_EQ(user->selected(), 0);
    EXPECT_EQ(user->commands(), (DatabaseCommands{true, true, true, true}));

    // The supervisor has no private list; a user without public rights starts on his own.
    EXPECT_EQ(manager(kSupervisor, false)->initialType(), DatabaseType::Public);
    EXPECT_EQ(manager(kUserWithoutPublicFiles)->initialType(), DatabaseType::Private);
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

// A user without a private master table sees an empty list that allows only creation. Create then
// makes data_1.dbf and its master row together.
TEST_F(DatabaseManagerTest, ANewUserGetsAPrivateMasterTableOnFirstUse) {
    auto user = manager(kUser);
    ASSERT_TRUE(user->chooseType(DatabaseType::Private));
    EXPECT_TRUE(user->entries().empty());
    EXPECT_EQ(user->commands(), (DatabaseCommands{false, true, false, false}));
    ASSERT_TRUE(user->Create("Stamps", "My collection"));
    EXPECT_TRUE(dbase::tableExists(home(), "data_1.dbf"));
    ASSERT_TRUE(masterRow(home(), "data_1.dbf"));
    EXPECT_EQ(masterRow(home(), "data_1.dbf")->name, "Stamps");
}

// The next number skips every number used by a row or by a file. Rows {1, 3} give 2. A file 1
// without a row gives 2, so that file is never overwritten. Rows 1 and 2 without files give 3.
// Each case uses its own TempDir as the private directory, and the created row has counter 1 and
// is selected.
TEST_F(DatabaseManagerTest, NewDatabasesTakeTheLowestFreeNumber) {
    struct Case {
        const char* what;
        std::vector<int> rows;   // numbers that have a master row and a file
        std::vector<int> files;  // numbers that have only a file
        std::vector<int> orphan; // numbers that have only a row
        std::string expected;
    };
    const Case cases[] = {
        {"empty list", {}, {}, {}, "data_1.dbf"},
        {"a gap", {1, 3}, {}, {}, "data_2.dbf"},
        {"a file that no row lists is never overwritten", {}, {1}, {}, "data_2.dbf"},
        {"a row whose file is missing keeps its number", {}, {}, {1, 2}, "data_3.dbf"},
    };
    for (const Case& c : cases) {
        TempDir directory;
        for (int n : c.rows)
            addDatabase(directory.path(), NewDatabaseFileName(n), "listed");
        for (int n : c.files)
            addDatabase(directory.path(), NewDatabaseFileName(n));
        for (int n : c.orphan)
            addDatabase(directory.path(), NewDatabaseFileName(n), "orphan", false);
        DatabaseManager user(*m_store, {data(), directory.path()}, kUser);
        ASSERT_TRUE(user.chooseType(DatabaseType::Private)) << c.what;
        ASSERT_EQ(user.NextFileName(), c.expected) << c.what;
        ASSERT_TRUE(user.Create("New one", "Described")) << c.what;
        ASSERT_GE(user.selected(), 0) << c.what;
        const DatabaseEntry& created = user.entries().at(user.selected());
        EXPECT_EQ(created.fileName, c.expected) << c.what;
        EXPECT_EQ(created.state, DatabaseEntry::State::Listed) << c.what;
        EXPECT_TRUE(dbase::tableExists(directory.path(), c.expected)) << c.what;
        const auto row = masterRow(directory.path(), c.expected);
        ASSERT_TRUE(row) << c.what;
        EXPECT_EQ(row->name, "New one");
        EXPECT_EQ(row->description, "Described");
        EXPECT_EQ(row->counter, 1);
    }
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

TEST_F(DatabaseManagerTest, NumbersEndAt999) {
    {
        // Rows numbered 1 to kMaxDatabases - 1 are written without files. Because a row keeps its
        // number even with its file missing, the only free number is 999. The inner block ends the
        // cursor's life before the manager opens the same table.
        dbase::copyTable(program(), "master.dbf", home(), "master.dbf");
        dbase::Cursor master(home(), "master.dbf");
        master.open();
        for (int n = 1; n < DatabaseManager::kMaxDatabases; ++n) {
            master.append();
            master.setText(kMasterFileName, NewDatabaseFileName(n));
            master.setText(kMasterName, "db");
            master.post();
        }
    }
    auto user = manager(kUser);
    ASSERT_TRUE(user->chooseType(DatabaseType::Private));
    ASSERT_TRUE(user->Create("The last one", {}));
    EXPECT_TRUE(dbase::tableExists(home(), "data_999.dbf"));
    EXPECT_TRUE(m_messages.texts().isEmpty());

    // With all 999 numbers used, NextFileName is empty and Create refuses with an information
    // message, making no data_1000.dbf.
    EXPECT_FALSE(user->NextFileName());
    EXPECT_FALSE(user->Create("One too many", {}));
    ASSERT_EQ(
        m_messages.texts(),
        QStringList{"Cannot Create a new Table! You have reached the limit of 999 per user."});
    EXPECT_EQ(m_messages.shown().last().kind, MessageKind::Information);
    EXPECT_FALSE(dbase::tableExists(home(), "data_1000.dbf"));
    EXPECT_EQ(user->entries().size(), 999u);
}

// Load returns where the chosen database lives, here the private directory and data_2.dbf, without
// asking anything.
TEST_F(DatabaseManagerTest, LoadChoosesTheSelectedDatabase) {
    addDatabase(home(), "data_2.dbf", "Garage");
    auto user = manager(kUser);
    ASSERT_TRUE(user->chooseType(DatabaseType::Private));
    const auto chosen = user->Load(0);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->directory, home());
    EXPECT_EQ(chosen->fileName, "data_2.dbf");
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

// A row without its file is shown with a marker, and Load asks one question. Yes drops the row and
// loads nothing. No keeps the row, makes an empty table and loads it. Cancel keeps the row and
// makes nothing. Each case starts from its own TempDir.
TEST_F(DatabaseManagerTest, AMissingFileIsShownAndTheUserDecides) {
    struct Case {
        MessageAnswer answer;
        bool rowKept;
        bool loaded; // made anew as an empty database and chosen
    };
    const Case cases[] = {
        {MessageAnswer::Yes, false, false},
        {MessageAnswer::No, true, true},
        {MessageAnswer::Cancel, true, false},
    };
    for (const Case& c : cases) {
        TempDir directory;
        addDatabase(directory.path(), "data_3.dbf", "Lost", false);
        DatabaseManager user(*m_store, {data(), directory.path()}, kUser);
        ASSERT_TRUE(user.chooseType(DatabaseType::Private));
        ASSERT_EQ(user.entries().size(), 1u);
        EXPECT_EQ(user.entries()[0].state, DatabaseEntry::State::FileMissing);
        EXPECT_EQ(user.caption(0), "Lost  (file missing)");

        m_messages.answerNext(c.answer);
        const auto shownBefore = m_messages.shown().size();
        const auto chosen = user.Load(0);
        ASSERT_EQ(m_messages.shown().size(), shownBefore + 1);
        EXPECT_TRUE(m_messages.texts().last().startsWith(
            "The file of the database \"Lost\" is missing:\r"));
        EXPECT_EQ(masterRow(directory.path(), "data_3.dbf").has_value(), c.rowKept);
        EXPECT_EQ(user.entries().size(), c.rowKept ? 1u : 0u);
        EXPECT_EQ(chosen.has_value(), c.loaded);
        EXPECT_EQ(dbase::tableExists(directory.path(), "data_3.dbf"), c.loaded);
    }
}

// On the public list a user may not change rows, so a missing file is only reported with an
// information message. The row stays and no table is made.
TEST_F(DatabaseManagerTest, AMissingPublicFileIsOnlyReportedToAUser) {
    addDatabase(data(), "data_3.dbf", "Lost", false);
    auto user = manager(kUser);
    ASSERT_TRUE(user->chooseType(DatabaseType::Public));
    ASSERT_EQ(user->entries().size(), 2u);
    EXPECT_FALSE(user->Load(1));
    ASSERT_EQ(m_messages.shown().size(), 1);
    EXPECT_EQ(m_messages.shown().last().kind, MessageKind::Information);
    EXPECT_TRUE(masterRow(data(), "data_3.dbf"));
    EXPECT_FALSE(dbase::tableExists(data(), "data_3.dbf"));
}

// A table with the data layout but no row is offered as NotListed. copy.dbf, the names containing
// $$$ and the tables copied from list.dbf are not offered. Answering No loads nothing and adds no
// row. Answering Yes adds a row named after the file, with counter 17, the highest of 4, 17 and 9.
TEST_F(DatabaseManagerTest, AStrayRecordTableIsOfferedAndAddedWithItsNumbersKept) {
    addDatabase(home(), "data.dbf", "Home");
    addDatabase(home(), "stock.dbf");
    addRecords(home(), "stock.dbf", {4, 17, 9});
    // Not databases: the program's own tables and a table of another layout.
    addDatabase(home(), "copy.dbf");
    addDatabase(home(), "TEMP$$$.DBF");
    addDatabase(home(), "bad$$$2.dbf");
    dbase::copyTable(program(), "list.dbf", home(), "list1.dbf");
    dbase::copyTable(program(), "list.dbf", home(), "colours.dbf");

    auto user = manager(kUser);
    ASSERT_TRUE(user->chooseType(DatabaseType::Private));
    ASSERT_EQ(fileNames(*user), (std::vector<std::string>{"data.dbf", "stock.dbf"}));
    EXPECT_EQ(user->entries()[1].state, DatabaseEntry::State::NotListed);
    EXPECT_EQ(user->caption(1), "stock.dbf  (not in the list)");

    m_messages.answerNext(MessageAnswer::No);
    EXPECT_FALSE(user->Load(1));
    EXPECT_FALSE(masterRow(home(), "stock.dbf"));

    m_messages.answerNext(MessageAnswer::Yes);
    const auto chosen = user->Load(1);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->fileName, "stock.dbf");
    EXPECT_EQ(m_messages.texts().last(), "The database file stock.dbf is not in the list of "
                                         "databases.\rDo you want to add it to the list?");
    const auto row = masterRow(home(), "stock.dbf");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->name, "stock.dbf");
    // The next record continues after the highest number the table holds.
    EXPECT_EQ(row->counter, 17);
    EXPECT_EQ(user->entries().at(user->selected()).state, DatabaseEntry::State::Listed);
}

// Adding the long-named stray through EditableEntry with Yes renames it to the lowest free file
// name, data_2.dbf, and keeps its records; the old file name is gone.
TEST_F(DatabaseManagerTest, AStrayTableWithALongNameGetsAFreeFileNameWhenAdded) {
    addDatabase(home(), "data_1.dbf", "One");
    addDatabase(home(), "data_2-deleted-20240501.dbf");
    addRecords(home(), "data_2-deleted-20240501.dbf", {1, 2});
    auto user = manager(kUser);
    ASSERT_TRUE(user->chooseType(DatabaseType::Private));
    ASSERT_EQ(user->entries().size(), 2u);

    m_messages.answerNext(MessageAnswer::Yes);
    const auto entry = user->EditableEntry(1);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->fileName, "data_2.dbf");
    EXPECT_FALSE(dbase::tableExists(home(), "data_2-deleted-20240501.dbf"));
    EXPECT_EQ(numbersIn(home(), "data_2.dbf"), (std::set<long>{1, 2}));
    EXPECT_EQ(fileNames(*user), (std::vector<std::string>{"data_1.dbf", "data_2.dbf"}));
}

// Strays in the public directory are listed for the supervisor but hidden from a user.
TEST_F(DatabaseManagerTest, UsersDoNotSeeStrayPublicTables) {
    addDatabase(data(), "stock.dbf");
    auto user = manager(kUser);
    ASSERT_TRUE(user->chooseType(DatabaseType::Public));
    EXPECT_EQ(fileNames(*user), (std::vector<std::string>{"data.dbf"}));
    auto supervisor = manager(kSupervisor, false);
    ASSERT_TRUE(supervisor->chooseType(DatabaseType::Public));
    EXPECT_EQ(fileNames(*supervisor), (std::vector<std::string>{"data.dbf", "stock.dbf"}));
}

// The counter is set to 41 by hand to show that Edit changes the name and description but leaves
// the counter. In the second part, another cursor edits the only master row and so holds it. Edit
// then fails with an error, and neither the row nor the caption changes.
TEST_F(DatabaseManagerTest, EditRenamesAndDescribesAndKeepsTheCounter) {
    addDatabase(home(), "data_1.dbf", "Garage");
    {
        dbase::Cursor master(home(), "master.dbf");
        master.setActiveTag("IDX0");
        master.open();
        ASSERT_TRUE(master.findKey({"data_1.dbf"}));
        master.edit();
        master.setNumber(kMasterCounter, 41);
        master.post();
    }
    auto user = manager(kUser);
    ASSERT_TRUE(user->chooseType(DatabaseType::Private));
    const auto entry = user->EditableEntry(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "Garage");
    ASSERT_TRUE(user->Edit(0, "Garage and shed", "Tools, bikes and the mower"));
    EXPECT_EQ(user->caption(0), "Garage and shed");
    const auto row = masterRow(home(), "data_1.dbf");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->name, "Garage and shed");
    EXPECT_EQ(row->description, "Tools, bikes and the mower");
    EXPECT_EQ(row->counter, 41);

    // While another station numbers a record of that database its row is locked.
    dbase::Cursor numbering(home(), "master.dbf");
    numbering.open();
    numbering.edit();
    EXPECT_FALSE(user->Edit(0, "Shed", {}));
    EXPECT_EQ(m_messages.shown().last().kind, MessageKind::Error);
    EXPECT_EQ(masterRow(home(), "data_1.dbf")->name, "Garage and shed");
    EXPECT_EQ(user->caption(0), "Garage and shed");
}

// Every change on the public list is refused for a user before any check is asked, and nothing on
// disk changes. Index 1 is data_1.dbf, after data.dbf.
TEST_F(DatabaseManagerTest, PublicDatabasesAreTheSupervisorsToChange) {
    addDatabase(data(), "data_1.dbf", "Shop");
    auto user = manager(kUser);
    ASSERT_TRUE(user->chooseType(DatabaseType::Public));
    ScriptedChecks checks;
    EXPECT_FALSE(user->Create("Mine", {}));
    EXPECT_FALSE(user->EditableEntry(1));
    EXPECT_FALSE(user->Edit(1, "Mine", {}));
    EXPECT_FALSE(user->Delete(1, checks));
    EXPECT_TRUE(checks.asked.empty());
    EXPECT_TRUE(dbase::tableExists(data(), "data_1.dbf"));
    EXPECT_EQ(masterRow(data(), "data_1.dbf")->name, "Shop");
    EXPECT_FALSE(dbase::tableExists(data(), "data_2.dbf"));
}

TEST_F(DatabaseManagerTest, DeleteRemovesTableRowAndSortOrderButKeepsTheBackupUnderADatedName) {
    addDatabase(data(), "data_1.dbf", "Shop");
    addDatabase(data(), "data_2.dbf", "Garage");
    fs::create_directories(data() / "BACKUP");
    addDatabase(data() / "BACKUP", "data_2.dbf");
    addRecords(data() / "BACKUP", "data_2.dbf", {1, 2, 3});
    // A backup kept earlier the same day keeps its name.
    addDatabase(data() / "BACKUP", "data_2-deleted-20240501.dbf");
    std::ofstream(RecordStore::sortOrderFile(data(), "data_2.dbf")) << "abcd";

    auto supervisor = manager(kSupervisor, false);
    ASSERT_TRUE(supervisor->chooseType(DatabaseType::Public));
    ASSERT_EQ(fileNames(*supervisor),
              (std::vector<std::string>{"data.dbf", "data_1.dbf", "data_2.dbf"}));
    ScriptedChecks checks;
    ASSERT_TRUE(supervisor->Delete(2, checks));
    EXPECT_EQ(checks.asked, (std::vector<std::string>{"YES", "password"}));

    for (const char* file : {"data_2.dbf", "data_2.dbt", "data_2.mdx", "data_2.idx"})
        EXPECT_FALSE(fs::exists(data() / file)) << file;
    EXPECT_FALSE(masterRow(data(), "data_2.dbf"));
    const fs::path kept = data() / "BACKUP" / "data_2-deleted-20240501-2.dbf";
    EXPECT_EQ(numbersIn(data() / "BACKUP", kept.filename().string()), (std::set<long>{1, 2, 3}));
    EXPECT_FALSE(dbase::tableExists(data() / "BACKUP", "data_2.dbf"));
    EXPECT_TRUE(dbase::tableExists(data() / "BACKUP", "data_2-deleted-20240501.dbf"));
    ASSERT_EQ(m_messages.texts(), QStringList{"Table Deleted.\rIts backup is kept as:\r" +
                                              QString::fromStdString(kept.string())});
    EXPECT_EQ(m_messages.shown().last().kind, MessageKind::Information);
    EXPECT_EQ(fileNames(*supervisor), (std::vector<std::string>{"data.dbf", "data_1.dbf"}));
    EXPECT_EQ(supervisor->selected(), 0);

    // The master table was packed: the header counts two rows, the deleted one is gone.
    const std::string header = fileBytes(data() / "master.dbf").substr(4, 4);
    // In a dBase header, bytes 4 to 7 hold the record count as a 32-bit little-endian value, so 2
    // means only two rows remain after packing.
    EXPECT_EQ(header, std::string("\x02\x00\x00\x00", 4));
    // The open database's row is where the window reads its caption from.
    supervisor.reset();
    EXPECT_EQ(m_store->master().text(kMasterFileName), "data.dbf");

    // Without a backup the message says only that.
    auto again = manager(kSupervisor, false);
    ASSERT_TRUE(again->chooseType(DatabaseType::Public));
    // data_1.dbf has no backup in BACKUP, so the message is the short form.
    ASSERT_TRUE(again->Delete(1, checks));
    EXPECT_EQ(m_messages.texts().last(), "Table Deleted.");
    EXPECT_FALSE(dbase::tableExists(data(), "data_1.dbf"));
}

// Each refusal ends Delete at once: without YES no password is asked, and a wrong password leaves
// the table and the row in place. The same manager serves both cases, since neither changes
// anything.
TEST_F(DatabaseManagerTest, DeleteStopsAtEachRefusal) {
    struct Case {
        const char* what;
        bool confirm;
        bool password;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {"YES not typed", false, true, {"YES"}},
        {"wrong password", true, false, {"YES", "password"}},
    };
    addDatabase(home(), "data_1.dbf", "Garage");
    auto user = manager(kUser);
    ASSERT_TRUE(user->chooseType(DatabaseType::Private));
    for (const Case& c : cases) {
        ScriptedChecks checks;
        checks.confirm = c.confirm;
        checks.password = c.password;
        EXPECT_FALSE(user->Delete(0, checks)) << c.what;
        EXPECT_EQ(checks.asked, c.asked) << c.what;
        EXPECT_TRUE(dbase::tableExists(home(), "data_1.dbf")) << c.what;
        EXPECT_TRUE(masterRow(home(), "data_1.dbf")) << c.what;
    }
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

// The open database, data.dbf at index 0, is refused with a message before any question is asked.
TEST_F(DatabaseManagerTest, TheOpenDatabaseCannotBeDeleted) {
    auto supervisor = manager(kSupervisor, false);
    ASSERT_TRUE(supervisor->chooseType(DatabaseType::Public));
    ScriptedChecks checks;
    EXPECT_FALSE(supervisor->Delete(0, checks));
    EXPECT_TRUE(checks.asked.empty());
    EXPECT_EQ(m_messages.texts(), QStringList{"Table in use - cannot be deleted at this time!"});
    EXPECT_TRUE(dbase::tableExists(data(), "data.dbf"));
    EXPECT_TRUE(masterRow(data(), "data.dbf"));
}

// DB_STATION runs as a separate process and prints "open" once it holds data_1.dbf; later the test
// closes its input and waits for a zero exit. While it runs, Delete refuses with an information
// message before asking anything, and leaves the records, the row and the selection. Afterwards
// the same Delete succeeds.
TEST_F(DatabaseManagerTest, DeleteWaitsUntilNoOtherStationHasTheDatabaseOpen) {
    addDatabase(data(), "data_1.dbf", "Shop");
    addRecords(data(), "data_1.dbf", {1, 2});
    QProcess station;
    station.start(DB_STATION, {QString::fromStdString(program().string()),
                               QString::fromStdString(data().string()), "data_1.dbf"});
    ASSERT_TRUE(station.waitForStarted());
    // waitForReadyRead returns when the station first writes output; if it never does, its error
    // output is shown with the failure.
    ASSERT_TRUE(station.waitForReadyRead(60000)) << station.readAllStandardError().toStdString();
    ASSERT_EQ(station.readAllStandardOutput().trimmed(), "open");

    auto supervisor = manager(kSupervisor, false);
    ASSERT_TRUE(supervisor->chooseType(DatabaseType::Public));
    ScriptedChecks checks;
    EXPECT_FALSE(supervisor->Delete(1, checks));
    EXPECT_TRUE(checks.asked.empty());
    ASSERT_EQ(m_messages.texts(), QStringList{"Table in use - cannot be deleted at this time!"});
    EXPECT_EQ(m_messages.shown().last().kind, MessageKind::Information);
    EXPECT_EQ(numbersIn(data(), "data_1.dbf"), (std::set<long>{1, 2}));
    EXPECT_TRUE(masterRow(data(), "data_1.dbf"));
    EXPECT_EQ(supervisor->selected(), 0);

    station.closeWriteChannel();
    ASSERT_TRUE(station.waitForFinished(60000));
    EXPECT_EQ(station.exitCode(), 0);
    ASSERT_TRUE(supervisor->Delete(1, checks));
    EXPECT_FALSE(dbase::tableExists(data(), "data_1.dbf"));
}

// The entries are data_5.dbf and then data_6.dbf. Index 1 is the file of 300 bytes of 0x7F, and
// index 0 has no file. Both deletions succeed with the short message, and the emptied list allows
// only creation.
TEST_F(DatabaseManagerTest, ARowWithoutItsFileOrWithADamagedOneCanBeDeleted) {
    addDatabase(home(), "data_5.dbf", "Gone", false);
    addDatabase(home(), "data_6.dbf", "Damaged", false);
    std::ofstream(home() / "data_6.dbf", std::ios::binary) << std::string(300, '\x7f');
    auto user = manager(kUser);
    ASSERT_TRUE(user->chooseType(DatabaseType::Private));
    ASSERT_EQ(user->entries().size(), 2u);
    ScriptedChecks checks;
    ASSERT_TRUE(user->Delete(1, checks));
    EXPECT_FALSE(fs::exists(home() / "data_6.dbf"));
    ASSERT_TRUE(user->Delete(0, checks));
    EXPECT_FALSE(masterRow(home(), "data_5.dbf"));
    EXPECT_TRUE(user->entries().empty());
    EXPECT_EQ(user->commands(), (DatabaseCommands{false, true, false, false}));
    EXPECT_EQ(m_messages.texts(), QStringList(2, "Table Deleted."));
}

// A master.dbf made of 700 bytes of 0x7F cannot be read. Choosing the private list then fails with
// an error, leaves no entries and no commands, and Create is refused; the file's bytes stay
// untouched. The public list, read from another master table, still works.
TEST_F(DatabaseManagerTest, AMasterTableThatCannotBeReadIsReportedAndLeftAlone) {
    const std::string damaged(700, '\x7f');
    std::ofstream(home() / "master.dbf", std::ios::binary) << damaged;
    auto user = manager(kUser);
    EXPECT_FALSE(user->chooseType(DatabaseType::Private));
    EXPECT_EQ(m_messages.texts(), QStringList{"Error openning master.dbf file!"});
    EXPECT_EQ(m_messages.shown().last().kind, MessageKind::Error);
    EXPECT_TRUE(user->entries().empty());
    EXPECT_EQ(user->commands(), DatabaseCommands{});
    EXPECT_FALSE(user->Create("Anything", {}));
    EXPECT_EQ(fileBytes(home() / "master.dbf"), damaged);

    // The public list still works.
    ASSERT_TRUE(user->chooseType(DatabaseType::Public));
    EXPECT_EQ(fileNames(*user), (std::vector<std::string>{"data.dbf"}));
}
