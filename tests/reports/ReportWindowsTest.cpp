/*
 * Tests the windows and helpers around a report run: the status dialog that follows an engine run
 * to completion or cancellation, ReportRun's margin checks before a preview opens, the lifting of
 * a letter-tab filter for the length of a report, and the progress dialog and bar. Page-event
 * classes replace a generator: OnePage ends after its first page, and EndlessPages continues until
 * page 3 clicks the dialog's button. These tests build their own table and messages, borrowing
 * only the fixture's captions.
 */
#include "PrintOutput.h"
#include "QStringPrinter.h"
#include "RecordSetHooks.h"
#include "RecordStore.h"
#include "ReportFixture.h"
#include "ReportRun.h"
#include "TemplateLayout.h"
#include "TemplateTables.h"
#include "_PercDlg.h"
#include "_Percent.h"
#include "_Rptform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

namespace {

// Pages that go on until cancelled; page 3 presses the window's Cancel as a user would.
class EndlessPages : public reportengine::PageEvents {
public:
    // Holds a reference to the caller's pointer, so the form can be assigned after this object is
    // built; it must be set before page 3.
    explicit EndlessPages(TReportForm*& form) : m_form(form) {}
    bool printPage(int page) override {
        // While the run goes on, the window's button is Cancel.
        if (page == 3)
            m_form->button()->click();
        // true asks for another page.
        return true;
    }

private:
    TReportForm*& m_form;
};

class OnePage : public reportengine::PageEvents {
public:
    // false after the first page ends the run with one page.
    bool printPage(int) override { return false; }
};

TEST(ReportStatusScreen, ACompletedRunSaysSoAndClosesByItself) {
    reportengine::ReportEngine engine;
    // Each \r in the format becomes a line break, as the status text checked below shows.
    engine.setStatusFormat("Printing Page %p\r%0\r%1");
    OnePage events;
    reportengine::PageList pages;
    TReportForm form(engine, events, pages);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    // A completed window stays open at least 400 ms before it accepts itself.
    EXPECT_GE(clock.elapsed(), 400);
    EXPECT_EQ(form.outcome(), TReportForm::Outcome::Completed);
    EXPECT_EQ(form.windowTitle(), "Report Status Screen");
    EXPECT_EQ(form.statusText(), "Printing Page 1\n\nReport Completed!\n");
    EXPECT_EQ(pages.count(), 1);
}

TEST(ReportStatusScreen, CancelStopsTheRunAndTheWindowWaitsForOk) {
    reportengine::ReportEngine engine;
    engine.setStatusFormat("Printing Page %p\r%0\r%1");
    TReportForm* form = nullptr;
    EndlessPages events(form);
    reportengine::PageList pages;
    TReportForm window(engine, events, pages);
    // Set before exec, so EndlessPages can reach the button on page 3.
    form = &window;
    QTimer ok;
    // The user reads the result and presses OK.
    QObject::connect(&ok, &QTimer::timeout, [&] {
        // Clicks only once the button reads OK and the status reports the cancel, as a user would
        // after reading the result; the timer fires every 700 ms.
        if (window.button()->text() == "OK" && window.statusText().contains("Canceled"))
            window.button()->click();
    });
    ok.start(700);
    EXPECT_EQ(window.exec(), QDialog::Accepted);
    EXPECT_EQ(window.outcome(), TReportForm::Outcome::Cancelled);
    // The cancel clicked during page 3 ends the run after that page.
    EXPECT_EQ(pages.count(), 3);
    EXPECT_TRUE(window.statusText().endsWith("\nReport Canceled!\n"));
}

TEST(ReportRun, MarginsThatLeaveNoRoomPrintNothing) {
    ScriptedMessages messages;
    TempDir dir;
    store::writeTemplateTables(dir.path());
    dbase::Cursor data(dir.path(), "data.dbf");
    data.open(dbase::OpenMode::Shared);
    struct Case {
        QString left, right, top, bottom;
        std::int32_t orientation;
        QString message;
    };
    // The page is 8.5 by 11 inches in portrait; e.g. margins of 4 and 3.6 leave 0.9 inch of an
    // 8.5-inch width for a 2-inch field.
    const Case cases[] = {
        {"4", "3.6", "1", "1", TReportRec::Portrait,
         "Left/Right Margins too large or Page Width too small!"},
        {"1", "1", "5", "5.5", TReportRec::Portrait,
         "Top/Bottom Margins too large or Page Heiht too small!"},
        // Landscape turns the page: eleven inches across, 8.5 down.
        {"4", "4", "3", "4.6", TReportRec::Landscape,
         "Top/Bottom Margins too large or Page Heiht too small!"},
    };
    int opened = 0;
    reportengine::DialogOutputChooser chooser(nullptr);
    reports::ReportRun run(nullptr, chooser);
    // Stands in for the preview window and counts how often one would open.
    run.setPreviewOpener([&](const reportengine::PageList&, bool) { ++opened; });
    for (const Case& c : cases) {
        TReportRec report;
        report.add(0, 200);
        report.leftMargin = c.left;
        report.rightMargin = c.right;
        report.topMargin = c.top;
        report.bottomMargin = c.bottom;
        report.orientation = c.orientation;
        EXPECT_FALSE(run.run(reports::ReportOutput::Preview, report,
                             {data, ReportFixture::captions(), {}, false, nullptr}));
        // Each refused run adds exactly one message, checked against the case's text.
        EXPECT_EQ(messages.texts().last(), c.message);
    }
    EXPECT_EQ(messages.texts().size(), 3);
    EXPECT_EQ(opened, 0);

    // Landscape gives 11 inches across, so margins of 4 and 4 leave 3 inches for the 2-inch field;
    // top and bottom keep their defaults.
    TReportRec fits;
    fits.add(0, 200);
    fits.orientation = TReportRec::Landscape;
    fits.leftMargin = fits.rightMargin = "4";
    EXPECT_TRUE(run.run(reports::ReportOutput::Preview, fits,
                        {data, ReportFixture::captions(), {}, false, nullptr}));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(messages.texts().size(), 3);
}

TEST(LetterRangeLift, APrintCoversEveryLetterAndTheWindowGetsItsLetterBack) {
    TempDir dir;
    const auto program = dir / "program";
    const auto data = dir / "DATA";
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(data);
    // The tables go in the program directory while the records go in DATA.
    store::writeTemplateTables(program);
    ScriptedMessages messages;
    store::RecordStore store(program);
    store.CreateCursors(data, "data.dbf");
    ASSERT_TRUE(store.OpenDatabase());
    {
        auto card = store.createRecordCursor();
        store.attachHooks(*card);
        card->open(dbase::OpenMode::Shared);
        for (const char* name : {"Anvil", "Bucket", "Bolt", "Chisel"}) {
            card->append();
            card->setText(store::kFirstUserColumn, name);
            card->post();
        }
    }
    // Sorting on the name column gives the letter ranges below something to select on.
    store.sortOrder().order = {store::kFirstUserColumn, 0, 0, 0};
    ASSERT_TRUE(store.ApplySortOrder());
    store.setLetterTabsOption(0);
    char current = 'B';
    // With letter tabs on (option 0) and letter B, only Bucket and Bolt remain in the browse set.
    store.ApplyLetterRange(store.browse(), current);
    ASSERT_EQ(store::RecordStore::RecordCount(store.browse()), 2u);

    std::vector<char> visited;
    // The getter reports the current letter; the setter logs each letter and applies its range, so
    // visited shows every change the lift makes.
    reports::LetterRangeLift lift(
        store, [&] { return current; },
        [&](char letter) {
            visited.push_back(letter);
            current = letter;
            store.ApplyLetterRange(store.browse(), letter);
        });
    // While lifted all four records are in the set; afterwards the letter and its two-record range
    // are given back, and the setter has seen 'A' then 'B'.
    lift.beforeReport();
    EXPECT_EQ(store::RecordStore::RecordCount(store.browse()), 4u);
    lift.afterReport();
    EXPECT_EQ(current, 'B');
    EXPECT_TRUE(store.LetterTabsActive());
    EXPECT_EQ(store::RecordStore::RecordCount(store.browse()), 2u);
    EXPECT_EQ(visited, (std::vector<char>{'A', 'B'}));

    // Without letter tabs there is nothing to lift or give back.
    store.setLetterTabsOption(1);
    lift.beforeReport();
    lift.afterReport();
    EXPECT_EQ(visited.size(), 2u);
}

TEST(ProgressWindow, CountsPerCentsAsTheBarShowsThem) {
    struct Case {
        qint64 position, total;
        int percent;
    };
    // Rounds to the nearest percent (1/3 gives 33, 2/3 gives 67, 1/200 gives 1), treats a zero
    // total as done, and clamps results to 0..100.
    const Case cases[] = {{0, 10, 0},  {1, 3, 33},    {2, 3, 67},  {10, 10, 100},
                          {5, 0, 100}, {12, 10, 100}, {-3, 10, 0}, {1, 200, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(TPercentDlg::percentOf(c.position, c.total), c.percent)
            << c.position << "/" << c.total;

    TPercentDlg dialog;
    dialog.setCaption("Copying");
    // One step of a total of 4 is 25%.
    dialog.setTotal(4);
    dialog.step();
    EXPECT_EQ(dialog.bar()->percent(), 25);
    EXPECT_EQ(dialog.bar()->text(), "25%");
    EXPECT_EQ(dialog.windowTitle(), "Copying");
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
}

// Counts the bar's paintings.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        // Counts paint events and returns false so each one still reaches the bar.
        paints += event->type() == QEvent::Paint;
        return false;
    }
    int paints = 0;
};

TEST(ProgressBar, DrawsTheDonePartAndRedrawsOnlyWhenThePerCentChanges) {
    TPercent bar;
    bar.setBarColor(Qt::green);
    bar.resize(200, 20);
    bar.setPercent(40);
    QImage shot = bar.grab().toImage();
    // 40% of 200 pixels fills up to about x = 80, so x = 30 is green and x = 170 is white.
    EXPECT_EQ(shot.pixelColor(30, 3), QColor(Qt::green));
    EXPECT_EQ(shot.pixelColor(170, 3), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(0, 10), QColor(128, 128, 128)); // the sunken left edge
    EXPECT_EQ(shot.pixelColor(199, 10), QColor(Qt::white));

    TPercent column;
    column.resize(20, 200);
    // Taller than wide, it fills from the bottom: 25% of 200 is the lowest 50 pixels, so y = 190
    // is red and y = 20 white.
    column.setPercent(25);
    shot = column.grab().toImage();
    EXPECT_EQ(shot.pixelColor(10, 190), QColor(Qt::red)); // its own colour, from the bottom
    EXPECT_EQ(shot.pixelColor(10, 20), QColor(Qt::white));

    bar.show();
    QApplication::processEvents();
    PaintCounter counter;
    bar.installEventFilter(&counter);
    // Setting the same 40 again changes nothing; 140 is clamped to 100, and that single change
    // causes the one repaint counted.
    bar.setPercent(40);
    bar.setPercent(140);
    QApplication::processEvents();
    EXPECT_EQ(bar.percent(), 100);
    EXPECT_EQ(counter.paints, 1);
}

} // namespace
