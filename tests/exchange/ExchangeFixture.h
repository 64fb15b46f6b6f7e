/*
 * Builds, for each test, a temporary root holding program, DATA, settings and files directories,
 * writes the template tables into program, fixes the locale's date and decimal separators, and
 * opens a record store over DATA with its two lookup lists. Tests add records through the store's
 * hooks, build the 22 product fields, and read tables back with plain dBASE cursors to compare.
 * The destructor resets the locale to the system's, so the fixed separators do not outlast the
 * test. The RecordingProgress and ScriptedMessages members collect what code under test reports.
 */
#pragma once

#include "ExchangeFields.h"
#include "ExchangeProgress.h"
#include "LookupList.h"
#include "RecordStore.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "TemplateTables.h"
#include "dbase/Cursor.h"
#include "platform/Locale.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace exchange_test {

// Record-table columns of the product layout that the tests fill.
enum Column {
    // Values are record-table column indices; recordsOf reads from column 2 on.
    ItemName = 2,
    Producer = 3, // a lookup field with the list "list1.dbf"
    Category = 4, // a lookup field with the list "list2.dbf"
    ModelNo = 6,
    PurchaseDate = 8,
    SmallPicture = 10,
    Quantity = 11,
    Cost = 12,
    Notes = 22,
};

// Remembers what the progress window was asked to show.
class RecordingProgress : public exchange::ExchangeProgress {
public:
    // start, setCaption and setTotal all append, so captions and totals keep every value in call
    // order.
    void start(const QString& caption, std::uint64_t total, Mode mode) override {
        captions << caption;
        totals.push_back(total);
        modes.push_back(mode);
        running = true;
    }
    void setCaption(const QString& caption) override { captions << caption; }
    void setTotal(std::uint64_t total) override { totals.push_back(total); }
    void step() override { ++steps; }
    // running shows whether the last start was finished, and finished counts how often that
    // happened.
    void finish() override {
        running = false;
        ++finished;
    }

    QStringList captions;
    std::vector<std::uint64_t> totals;
    std::vector<Mode> modes;
    int steps = 0;
    int finished = 0;
    bool running = false;
};

using Values = std::map<int, std::string>;

// A program directory with the template tables, a settings directory and an open database of
// the product layout, its lookup lists made.
class ExchangeFixture : public ::testing::Test {
protected:
    ExchangeFixture() {
        for (const char* directory : {"program", "DATA", "settings", "files"})
            std::filesystem::create_directories(m_root / directory);
        store::writeTemplateTables(program());
        platform::LocaleSettings locale;
        // Fixed separators keep dates and numbers in exchanged text the same on any machine.
        locale.dateSeparator = '/';
        locale.decimalSeparator = '.';
        platform::setLocale(locale);
        m_store = openStore(data());
    }
    ~ExchangeFixture() override { platform::resetLocaleToSystem(); }

    std::filesystem::path program() const { return m_root / "program"; }
    std::filesystem::path data() const { return m_root / "DATA"; }
    QString settings() const { return QString::fromStdString((m_root / "settings").string()); }
    QString file(const std::string& name) const {
        return QString::fromStdString((m_root / "files" / name).string());
    }

    std::unique_ptr<store::RecordStore> openStore(const std::filesystem::path& directory) {
        auto store = std::make_unique<store::RecordStore>(program());
        // data.dbf is made from the template before its cursors are created and the database
        // opened; the lookup list tables are ensured afterwards.
        store->CreateFromTemplate(directory, "data.dbf", true);
        store->CreateCursors(directory, "data.dbf");
        EXPECT_TRUE(store->OpenDatabase());
        for (const char* list : {"list1.dbf", "list2.dbf"})
            lookup::ensureListTable({directory, program()}, list);
        return store;
    }

    // The product's fields, the purchase date in `dateFormat`.
    std::vector<exchange::ExchangeField> fields(int dateFormat = 0) const {
        const QStringList captions = {
            "Item Name:", "Producer:",      "Category:", "Location:",    "Model #:",
            "Serial #:",  "Purchase Date:", "Warranty:", "Picture:",     "Quantity:",
            "Cost:",      "Total Cost:",    "Value:",    "Total Value:", "Status:",
            "Condition:", "Custom 1:",      "Custom 2:", "Attachment:",  "Phone:",
            "Notes:",     "Large Picture:"};
        std::vector<exchange::FieldSource> sources;
        for (int i = 0; i < captions.size(); ++i) {
            exchange::FieldSource source{captions[i], dateFormat, {}};
            // Captions start at column 2, so caption i belongs to column i + 2: index 1 is
            // Producer (3) and index 2 Category (4).
            if (i + 2 == Producer)
                source.listTable = "list1.dbf";
            if (i + 2 == Category)
                source.listTable = "list2.dbf";
            sources.push_back(source);
        }
        return exchange::exchangeFields(m_store->browse().columns(), sources);
    }

    // Adds a record as the card does: numbered by the store's hooks.
    void addRecord(const Values& values) { addRecordTo(*m_store, values); }
    static void addRecordTo(store::RecordStore& store, const Values& values) {
        // Going through a record cursor with the store's hooks attached numbers the record as the
        // card would; flush writes it out before a test reads it with its own cursor.
        auto card = store.createRecordCursor();
        store.attachHooks(*card);
        card->open();
        card->append();
        for (const auto& [column, text] : values)
            card->setText(column, text);
        card->post();
        card->flush();
    }

    // Every record's user columns (pictures as their bytes), in the order they were added.
    static std::vector<Values> recordsOf(const std::filesystem::path& directory,
                                         const std::string& table = "data.dbf") {
        dbase::Cursor cursor(directory, table);
        cursor.open();
        std::vector<Values> records;
        for (cursor.first(); !cursor.atEnd(); cursor.next()) {
            Values values;
            // Empty columns are left out, so an expected map lists only the filled values.
            for (int column = 2; column < cursor.columnCount(); ++column)
                if (!cursor.isEmpty(column))
                    values[column] = cursor.text(column);
            records.push_back(values);
        }
        return records;
    }

    static std::vector<long> numbersOf(const std::filesystem::path& directory,
                                       const std::string& table = "data.dbf") {
        dbase::Cursor cursor(directory, table);
        cursor.open();
        std::vector<long> numbers;
        for (cursor.first(); !cursor.atEnd(); cursor.next())
            numbers.push_back(static_cast<long>(cursor.number(0)));
        return numbers;
    }

    static std::string readFile(const QString& path) {
        QFile file(path);
        // A missing file reads as "<missing>", so a comparison fails with a readable value.
        if (!file.open(QIODevice::ReadOnly))
            return "<missing>";
        return file.readAll().toStdString();
    }

    static void writeFile(const QString& path, const std::string& bytes) {
        QFile file(path);
        // In gtest, a failing ASSERT in a void helper returns only from this helper, and the
        // calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    QStringList listItems(const std::string& table) const {
        return lookup::LookupList(data(), table).loadItems();
    }

    // Declared first, the root is made before and destroyed after the store that lives inside it.
    TempDir m_root;
    ScriptedMessages m_messages;
    RecordingProgress m_progress;
    std::unique_ptr<store::RecordStore> m_store;
};

} // namespace exchange_test
