/*
 * Runs LabelRun end to end against a real RecordStore and checks the label text, the messages
 * shown and where the window's letter range ends. The fixture adds four records, sorts them by
 * name and narrows the browse cursor to letter B. Each preview's first page is kept as plain text
 * through the preview opener. NoPrinterChooser reports that no printer exists and names a PDF file
 * instead. Each LabelRecords holds a LetterRangeLift that lifts the letter range while the run
 * lasts, and its finish() hands the range back to the window's letter.
 */
#include "LabelRun.h"

#include "LabelFixture.h"
#include "PrintOutput.h"
#include "RecordSetHooks.h"
#include "RecordStore.h"
#include "TemplateLayout.h"
#include "TemplateTables.h"

#include <QPrinter>
#include <QRegularExpression>

namespace {

// Answers the print questions: no printer here, and the PDF file to write instead.
class NoPrinterChooser : public reportengine::OutputChooser {
public:
    // Always false, so a printer run takes the no-printer path: a message asks first, and on Yes
    // the run asks for a PDF file.
    bool printerInstalled() const override { return false; }
    std::unique_ptr<QPrinter> choosePrinter(const reportengine::PageSetup&,
                                            const QString&) override {
        return nullptr;
    }
    // Keeps the name the run suggests so a test can check it, and returns whatever pdfPath the
    // test set.
    QString choosePdfFile(const QString& suggestedName) override {
        suggested = suggestedName;
        return pdfPath;
    }
    QString suggested;
    QString pdfPath;
};

} // namespace

// A real record store over four records sorted by name, letter tabs in use on letter B, as
// the main window keeps it.
class LabelRunTest : public LabelFixture {
protected:
    // The order matters here. The template tables exist before the store is made, and the cursors
    // are created before OpenDatabase. The records are posted before the sort is applied. The
    // letter range is set before the lift is built, so the lift starts from letter B.
    LabelRunTest() {
        const auto program = m_dir / "program";
        const auto data = m_dir / "DATA";
        std::filesystem::create_directories(program);
        std::filesystem::create_directories(data);
        store::writeTemplateTables(program);
        m_store = std::make_unique<store::RecordStore>(program);
        m_store->CreateCursors(data, "data.dbf");
        EXPECT_TRUE(m_store->OpenDatabase());
        {
            // The card cursor lives only inside this block, so it is released before the sort
            // order is applied.
            auto card = m_store->createRecordCursor();
            m_store->attachHooks(*card);
            card->open(dbase::OpenMode::Shared);
            // Sorted by name these read Anvil, Bolt, Bucket, Chisel, so letter B holds exactly two
            // records: Bolt and Bucket.
            for (const char* name : {"Anvil", "Bucket", "Bolt", "Chisel"}) {
                card->append();
                card->setText(store::kFirstUserColumn, name);
                card->post();
            }
        }
        // Sorts on the name column alone.
        m_store->sortOrder().order = {store::kFirstUserColumn, 0, 0, 0};
        EXPECT_TRUE(m_store->ApplySortOrder());
        m_store->setLetterTabsOption(0);
        goToLetter('B');
        // The lift reads the window's letter from m_letter and moves it through goToLetter, which
        // also narrows the browse cursor again.
        m_lift = std::make_unique<reports::LetterRangeLift>(
            *m_store, [this] { return m_letter; }, [this](char letter) { goToLetter(letter); });
        // Whatever the store said while it made the new database is not the labels' concern.
        m_setupMessages = m_messages.shown().size();
        // Keeps only the first page's text of each preview; the second argument is ignored.
        m_run.setPreviewOpener([this](const reportengine::PageList& pages, bool) {
            m_previews << pages.pages().at(0).plainText();
        });
    }

    void goToLetter(char letter) {
        m_letter = letter;
        m_store->ApplyLetterRange(m_store->browse(), letter);
    }
    QStringList labelMessages() const { return m_messages.texts().mid(m_setupMessages); }
    std::uint64_t browseCount() { return store::RecordStore::RecordCount(m_store->browse()); }

    std::unique_ptr<store::RecordStore> m_store;
    std::unique_ptr<reports::LetterRangeLift> m_lift;
    char m_letter = 0;
    NoPrinterChooser m_chooser;
    // Declared after m_chooser, so the chooser already exists when the run is constructed with a
    // reference to it.
    labels::LabelRun m_run{nullptr, m_chooser};
    QStringList m_previews;
    qsizetype m_setupMessages = 0;
};

TEST_F(LabelRunTest, AllRecordsCoverEveryLetterAndTheWindowEndsOnTheFirstLetter) {
    // Under letter B only Bolt and Bucket are browsable, yet the run below labels all four records
    // in sort order.
    ASSERT_EQ(browseCount(), 2u);
    labels::LabelRecords records(m_store->browse(), {0}, false, m_lift.get());
    const TLabelRec label = addressSheet({ItemName});
    ASSERT_TRUE(m_run.run(reports::ReportOutput::Preview, label, 1, records));
    ASSERT_EQ(m_previews.size(), 1);
    EXPECT_EQ(m_previews[0], "Anvil\nBolt\nBucket\nChisel");
    // While the dialog stays open the range stays lifted, for the next run too.
    EXPECT_EQ(browseCount(), 4u);
    // With 2 as the count each record's label appears twice in a row, giving eight lines from four
    // records.
    ASSERT_TRUE(m_run.run(reports::ReportOutput::Preview, label, 2, records));
    EXPECT_EQ(m_previews[1], "Anvil\nAnvil\nBolt\nBolt\nBucket\nBucket\nChisel\nChisel");

    // Closing the dialog puts the letter tabs back in force, on the letter "A".
    records.finish();
    EXPECT_TRUE(m_store->LetterTabsActive());
    EXPECT_EQ(m_letter, 'A');
    EXPECT_EQ(browseCount(), 1u);
    EXPECT_EQ(labelMessages(), QStringList());
}

TEST_F(LabelRunTest, OneRecordLeavesTheWindowsLetterAlone) {
    // first then next lands on Bucket, the second of the two B records.
    m_store->browse().first();
    m_store->browse().next();
    // With true, only the current record is labelled: Bucket three times. Because of that, finish
    // leaves letter B and its two records as they were.
    labels::LabelRecords records(m_store->browse(), {0}, true, m_lift.get());
    ASSERT_TRUE(m_run.run(reports::ReportOutput::Preview, addressSheet({ItemName}), 3, records));
    EXPECT_EQ(m_previews, QStringList{"Bucket\nBucket\nBucket"});
    records.finish();
    EXPECT_EQ(m_letter, 'B');
    EXPECT_EQ(browseCount(), 2u);
}

TEST_F(LabelRunTest, PrintWithoutAPrinterWritesAPdfFileOnRequest) {
    labels::LabelRecords records(m_store->browse(), {0}, false, m_lift.get());
    m_chooser.pdfPath = directory() + "/printed.pdf";
    // Answers Yes to the no-printer question so the run goes on to ask for the PDF file.
    m_messages.answerNext(platform::MessageAnswer::Yes);
    ASSERT_TRUE(m_run.run(reports::ReportOutput::Printer, addressSheet({ItemName}), 1, records));
    EXPECT_EQ(m_chooser.suggested, "Labels.pdf");
    // Splitting on any whitespace keeps the check independent of how the PDF text is laid out.
    EXPECT_EQ(
        pdfprobe::text(m_chooser.pdfPath).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts),
        (QStringList{"Anvil", "Bolt", "Bucket", "Chisel"}));
    ASSERT_EQ(labelMessages().size(), 1);
    EXPECT_TRUE(labelMessages()[0].startsWith("No printers installed on your system!"));
    records.finish();
}

TEST_F(LabelRunTest, ASheetOffThePageOrAnEmptySetPrintsNothing) {
    labels::LabelRecords records(m_store->browse(), {0}, false, m_lift.get());
    TLabelRec tooWide = addressSheet({ItemName});
    // Four labels across the address sheet overrun the page width. The run refuses before it lifts
    // any range, so the letter stays B.
    tooWide.across = "4";
    EXPECT_FALSE(m_run.run(reports::ReportOutput::Preview, tooWide, 1, records));
    ASSERT_EQ(labelMessages().size(), 1);
    EXPECT_EQ(m_messages.shown().last().kind, platform::MessageKind::Warning);
    EXPECT_TRUE(labelMessages()[0].startsWith("The labels do not fit across the page"));
    // Nothing was run: the window's letter was never touched.
    records.finish();
    EXPECT_EQ(m_letter, 'B');
    EXPECT_EQ(browseCount(), 2u);

    // A set over the fixture's m_data with no lift. The run reports the empty set as information,
    // not as a warning, and opens no preview.
    labels::LabelRecords none(*m_data, {0}, false, nullptr);
    EXPECT_FALSE(m_run.run(reports::ReportOutput::Preview, addressSheet({ItemName}), 1, none));
    EXPECT_EQ(m_messages.texts().last(), "There are no records to print labels for.");
    EXPECT_EQ(m_messages.shown().last().kind, platform::MessageKind::Information);
    EXPECT_TRUE(m_previews.isEmpty());
}
