/*
 * Publishes a database in the product's table layout through a RecordStore's browse cursor and
 * checks the site that comes out. The fixture writes template tables and creates data.dbf from
 * them. It appends records, each with a small stored picture, then opens the store under a filter
 * state and sorts by category and item name. Tests narrow the set to a letter range before
 * THtmlGenerator runs over a BrowseRecordSet. The written pages and pictures are then read from
 * the report directory.
 */
#include "FixedLocale.h"
#include "QtPrinting.h"
#include "RecordStore.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "TemplateTables.h"
#include "_Html.h"
#include "dbase/Cursor.h"
#include "imaging/PictureFiles.h"
#include "imaging/StoredPicture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Record-table columns of the product layout and the caption positions of their fields.
constexpr int kRecordNumber = 0, kMark = 1, kItemName = 2, kCategory = 4, kPurchased = 8,
              kSmallPicture = 10, kCost = 12, kNotes = 22;
// Field position p is record column p + 2: Small Picture at 8 is column 10, Cost at 10 is column
// 12 and Notes at 20 is column 22.
const QStringList kCaptions = {
    "Item Name:",     "Producer:",    "Category:",      "Location:",  "Model No:", "Serial No:",
    "Purchase Date:", "Warranty:",    "Small Picture:", "Quantity:",  "Cost:",     "Total Cost:",
    "Value:",         "Total Value:", "Status:",        "Condition:", "Custom 1:", "Custom 2:",
    "Attachment:",    "Phone:",       "Notes:",         "Picture:"};

struct Item {
    const char* name;
    const char* category;
    const char* mark; // the status a filter wrote
};

// A database in the product's layout, published through its browse cursor.
class BrowseSetFixture : public ::testing::Test {
protected:
    BrowseSetFixture() {
        std::filesystem::create_directories(m_dir / "program");
        std::filesystem::create_directories(m_dir / "data");
        store::writeTemplateTables(m_dir / "program");
        m_setup.reportDirectory = QString::fromStdString((m_dir / "site").string());
        m_setup.reportType = TReportType::TwoLevel;
        m_setup.groupBy1 = 3; // Category, after Item Name and Producer
        for (const char* caption :
             {"Item Name:", "Purchase Date:", "Cost:", "Notes:", "Small Picture:"})
            m_setup.fields << TDataField(caption);
    }

    void addItems(const QList<Item>& items) {
        // Creates data.dbf afresh from the template tables, so each test starts with only its own
        // records.
        store::RecordStore(m_dir / "program").CreateFromTemplate(m_dir / "data", "data.dbf", true);
        dbase::Cursor table(m_dir / "data", "data.dbf");
        table.open();
        int number = 1;
        for (const Item& item : items) {
            QImage picture(8, 5, QImage::Format_RGB32);
            // The red part grows with the record number, so each record's picture differs.
            picture.fill(qRgb(number * 20, 100, 50));
            const QByteArray stored = imaging::toStoredBitmap(picture);
            table.append();
            table.setNumber(kRecordNumber, number);
            table.setText(kMark, item.mark);
            table.setText(kItemName, item.name);
            table.setText(kCategory, item.category);
            table.setDate(kPurchased, "20240315");
            // Record 5 stores 5002.5, which the page shows as 5,002.50 under the fixed separators.
            table.setNumber(kCost, number * 1000.5);
            table.setBytes(kNotes, std::string("Bought new\r\nStill boxed"));
            table.setBytes(kSmallPicture, stored.toStdString());
            table.post();
            ++number;
        }
    }

    // Opens the store sorted by category and item name, letter tabs on.
    void openStore(store::FilterState filter) {
        m_store = std::make_unique<store::RecordStore>(m_dir / "program");
        m_store->setLetterTabsOption(0);
        m_store->setFilterState(filter);
        // Filtered mode follows whether a filter state is in use.
        m_store->sortOrder().filteredMode = filter != store::FilterState::Off;
        m_store->CreateCursors(m_dir / "data", "data.dbf");
        ASSERT_TRUE(m_store->OpenDatabase());
        // The order is set after OpenDatabase and only takes effect through ApplySortOrder.
        m_store->sortOrder().order = {kCategory, 0, kItemName, 0};
        ASSERT_TRUE(m_store->ApplySortOrder());
    }

    void generate() {
        // Column 8 uses date layout code 1, which the test expects to turn 20240315 into
        // 15/03/2024.
        html::BrowseRecordSet records(m_store->browse(), {{kPurchased, DateLayout::fromCode(1)}});
        THtmlGenerator generator(m_setup, records, kCaptions);
        ASSERT_TRUE(generator.prepareDirectory());
        ASSERT_TRUE(generator.generate("index.htm"));
        EXPECT_EQ(generator.errorCount(), 0);
    }

    QString page(const QString& name) const {
        QFile file(m_setup.reportDirectory + '/' + name);
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    TempDir m_dir;
    ScriptedMessages m_messages;
    // Holds '.' as the decimal and ',' as the thousands character for the whole test.
    FixedLocale m_locale{'.', ','};
    std::unique_ptr<store::RecordStore> m_store;
    THtmlData m_setup;
};

} // namespace

TEST_F(BrowseSetFixture, PublishesTheLetterRangeOfTheBrowseSetInItsSortOrder) {
    addItems({{"Saw", "Tools", ""},
              {"Kite", "Toys", ""},
              {"Ball", "Toys", ""},
              {"Lamp", "Lighting", ""},
              {"Hammer", "Tools", ""}});
    openStore(store::FilterState::Off);
    // The letter T keeps Tools and Toys and leaves out Lighting.
    m_store->ApplyLetterRange(m_store->browse(), 'T');

    generate();

    const QString main = page("index.htm");
    // Successive groups get the pages a1 and a3.
    EXPECT_TRUE(main.contains("<LI> <A HREF=\"a1.htm\">Tools</A>\r\n"
                              "<LI> <A HREF=\"a3.htm\">Toys</A>\r\n"));
    EXPECT_FALSE(main.contains("Lighting"));
    const QString tools = page("a1.htm");
    // Within Tools, Hammer sorts before Saw by item name.
    EXPECT_LT(tools.indexOf("Hammer"), tools.indexOf("Saw"));
    EXPECT_TRUE(tools.contains("15/03/2024"));
    EXPECT_TRUE(tools.contains("5,002.50")); // Hammer, the fifth record
    EXPECT_TRUE(tools.contains("Bought new\r\nStill boxed\r\n"));
    // Pictures are named by the field's position and the record's place in the report.
    EXPECT_TRUE(tools.contains("<IMG SRC=\"a8_1.gif\">") && tools.contains("a8_2.gif"));
    // Picture numbers run on across pages: Toys starts with Ball, the third record in the report,
    // hence a8_3.
    EXPECT_TRUE(page("a3.htm").contains("<IMG SRC=\"a8_3.gif\">"));
    const auto picture = imaging::loadPictureFile(m_setup.reportDirectory + "/a8_1.gif");
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ(picture.image.size(), QSize(8, 5));
    // Three pages (index, a1, a3) plus four pictures, one for each record in the T range.
    EXPECT_EQ(QDir(m_setup.reportDirectory).entryList(QDir::Files).size(), 3 + 4);
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

TEST_F(BrowseSetFixture, PublishesOnlyTheRecordsTheFilterStateShows) {
    // Marks 2 and 0 are the statuses written by a filter. Under the Normal state, the test expects
    // Drill with mark 0 to be left out.
    addItems({{"Saw", "Tools", "2"}, {"Drill", "Tools", "0"}, {"Kite", "Toys", "2"}});
    openStore(store::FilterState::Normal);
    m_store->ApplyLetterRange(m_store->browse(), 'T');

    generate();

    EXPECT_TRUE(page("a1.htm").contains("Saw"));
    EXPECT_FALSE(page("a1.htm").contains("Drill"));
    EXPECT_TRUE(page("a3.htm").contains("Kite"));
}
