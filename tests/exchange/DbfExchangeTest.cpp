// Export to and import from dBASE exchange tables in the "EXPIMP" directory.
#include "DbfExchange.h"

#include "ExchangeFixture.h"
#include "QStringPrinter.h"
#include "RecordWriter.h"
#include "TemplateLayout.h"
#include "dbase/TableOps.h"

#include <QDir>

using exchange::ExportToDbf;
using exchange::ImportFromDbf;
using exchange::RecordWriter;
using namespace exchange_test;

namespace {

// Exports write to the EXPIMP directory under the settings directory, and imports read from it.
class DbfExchangeTest : public ExchangeFixture {
protected:
    std::filesystem::path expimp() const { return m_root / "settings" / "EXPIMP"; }

    bool exportTo(const QString& name) {
        return ExportToDbf(*m_store, settings(), name, m_progress);
    }

    bool importInto(store::RecordStore& target, const std::filesystem::path& directory,
                    const QString& name) {
        // The writer fills the target's browse set and puts new lookup values into the list tables
        // in the given directory.
        RecordWriter writer(target.browse(), fields(), directory);
        return ImportFromDbf(target, settings(), name, writer, m_progress);
    }

    void addItems(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            addRecord({{ItemName, name},
                       {Producer, name + " Ltd"},
                       {PurchaseDate, "20230105"},
                       {Cost, "3.5"},
                       {SmallPicture, "BM picture bytes"},
                       {Notes, name + " note\r\nsecond line"}});
    }
};

TEST(ExchangeTableName, IsTheNameUpToItsFirstDotWithDbf) {
    // Names are trimmed, upper-cased, cut at the first dot and given ".DBF". An empty stem, a
    // wildcard, a path separator or '?' gives no name.
    const std::pair<QString, std::optional<std::string>> cases[] = {
        {"stock", "STOCK.DBF"},     {"my.file.txt", "MY.DBF"}, {"Stock.dbf", "STOCK.DBF"},
        {" spaced ", "SPACED.DBF"}, {"", std::nullopt},        {"*.*", std::nullopt},
        {".dbf", std::nullopt},     {"a/b", std::nullopt},     {"what?", std::nullopt},
    };
    for (const auto& [typed, name] : cases)
        EXPECT_EQ(exchange::exchangeTableName(typed), name) << typed.toStdString();
}

TEST_F(DbfExchangeTest, ExportCopiesEveryColumnOfTheBrowseSet) {
    addItems({"Hammer", "Saw", "Drill"});
    // "stock.old" becomes STOCK.DBF, because everything from the first dot on is replaced.
    ASSERT_TRUE(exportTo("stock.old"));
    ASSERT_TRUE(dbase::tableExists(expimp(), "STOCK.DBF"));
    EXPECT_EQ(recordsOf(expimp(), "STOCK.DBF"), recordsOf(data()));
    EXPECT_EQ(numbersOf(expimp(), "STOCK.DBF"), numbersOf(data()));
    EXPECT_EQ(m_messages.texts(),
              QStringList({"Data Exported Successfully to: \r" +
                           QDir::toNativeSeparators(settings() + "/EXPIMP/STOCK.DBF")}));
    // One progress step per exported record, and the progress display is finished afterwards.
    EXPECT_EQ(m_progress.steps, 3);
    EXPECT_FALSE(m_progress.running);
}

TEST_F(DbfExchangeTest, AnExistingTableIsReplacedOnlyWhenTheUserAgrees) {
    addItems({"Hammer", "Saw"});
    ASSERT_TRUE(exportTo("stock"));
    addItems({"Drill"});

    m_messages.answerNext(platform::MessageAnswer::No);
    // "STOCK" names the same table. Answering No turns the export into the create-file error, and
    // the first export's two rows stay.
    EXPECT_FALSE(exportTo("STOCK"));
    EXPECT_EQ(recordsOf(expimp(), "STOCK.DBF").size(), 2u);
    ASSERT_EQ(m_messages.shown().size(), 3);
    EXPECT_EQ(m_messages.shown()[1].text, "File Already Exists!!! Do you want to Overwrite it?");
    EXPECT_EQ(m_messages.shown()[1].kind, platform::MessageKind::Warning);
    EXPECT_EQ(m_messages.shown()[1].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(m_messages.shown()[2].text, "Could Not Create A File For Export!!!");
    EXPECT_EQ(m_messages.shown()[2].kind, platform::MessageKind::Error);

    m_messages.answerNext(platform::MessageAnswer::Yes);
    // Agreeing replaces the old table with all three current records.
    ASSERT_TRUE(exportTo("stock.dbf"));
    EXPECT_EQ(recordsOf(expimp(), "STOCK.DBF"), recordsOf(data()));
}

TEST_F(DbfExchangeTest, ATableThatCannotBeMadeIsReported) {
    addItems({"Hammer"});
    // "*" gives no table name, so the error comes at once, without an overwrite question.
    EXPECT_FALSE(exportTo("*"));
    // Another station holds the old table: it cannot be replaced.
    ASSERT_TRUE(exportTo("held"));
    dbase::Cursor holder(expimp(), "HELD.DBF");
    holder.open(dbase::OpenMode::Exclusive);
    // The exclusive hold makes the replacement fail even after the overwrite question.
    EXPECT_FALSE(exportTo("held"));
    EXPECT_EQ(m_messages.texts(),
              QStringList({"Could Not Create A File For Export!!!",
                           "Data Exported Successfully to: \r" +
                               QDir::toNativeSeparators(settings() + "/EXPIMP/HELD.DBF"),
                           "File Already Exists!!! Do you want to Overwrite it?",
                           "Could Not Create A File For Export!!!"}));
}

TEST_F(DbfExchangeTest, ImportAppendsTheUserColumnsAsNewRecords) {
    addItems({"Hammer", "Saw"});
    ASSERT_TRUE(exportTo("stock"));
    m_messages.answerNext(platform::MessageAnswer::Ok);

    TempDir other;
    auto target = openStore(other.path());
    addRecordTo(*target, {{ItemName, "Already there"}});
    ASSERT_TRUE(importInto(*target, other.path(), "Stock"));
    // The store is released before its files are read directly.
    target.reset();
    const auto imported = recordsOf(other.path());
    ASSERT_EQ(imported.size(), 3u);
    // The existing record stays first, and the imported records follow it equal to the source
    // records.
    EXPECT_EQ(std::vector<Values>(imported.begin() + 1, imported.end()), recordsOf(data()));
    // New numbers from the target's counter, not the file's.
    EXPECT_EQ(numbersOf(other.path()), (std::vector<long>{2, 3, 4}));
    // Importing also adds the imported producers to the target's producer list.
    EXPECT_EQ(lookup::LookupList(other.path(), "list1.dbf").loadItems(),
              QStringList({"Hammer Ltd", "Saw Ltd"}));
    EXPECT_EQ(m_messages.texts().back(), "Data Imported Successfully!!!");
    EXPECT_EQ(m_progress.captions.back(), "Importing. Please Wait...");
    EXPECT_EQ(m_progress.totals.back(), 2u);
}

TEST_F(DbfExchangeTest, AMissingOrUnreadableTableCannotBeOpened) {
    std::filesystem::create_directories(expimp());
    writeFile(QString::fromStdString((expimp() / "BROKEN.DBF").string()), "not a table");
    // The three names cover a missing table, a file that is not a table, and an empty name. Each
    // one gives the same message and adds nothing.
    for (const char* name : {"nothing", "broken", ""})
        EXPECT_FALSE(importInto(*m_store, data(), name));
    EXPECT_EQ(m_messages.texts(), QStringList(3, "File Could Not Be Open!!!"));
    EXPECT_TRUE(recordsOf(data()).empty());
}

TEST_F(DbfExchangeTest, ValuesLongerThanTheColumnsAreCountedOnImport) {
    // A table from elsewhere, its item names wider than ours.
    auto columns = store::recordTableColumns();
    // The item name column is widened to 120 so it can hold a value longer than the store's own
    // column.
    columns[ItemName].width = 120;
    std::filesystem::create_directories(expimp());
    dbase::createTable(expimp(), "WIDE.DBF", columns, false);
    {
        dbase::Cursor wide(expimp(), "WIDE.DBF");
        wide.open();
        for (const std::string& name : {std::string("short"), std::string(100, 'W')}) {
            wide.append();
            wide.setText(ItemName, name);
            wide.post();
        }
    }
    ASSERT_TRUE(importInto(*m_store, data(), "wide"));
    EXPECT_EQ(recordsOf(data()),
              (std::vector<Values>{{{ItemName, "short"}}, {{ItemName, std::string(80, 'W')}}}));
    // The summary counts the imported records and the shortened values, and names the record that
    // was cut.
    EXPECT_EQ(m_messages.texts().back(),
              "Imported 2 of 2 records.\r1 value was longer than its field and cut to fit "
              "(record 2).");
}

} // namespace
