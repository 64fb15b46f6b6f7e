/*
 * Tests report output: pages rendered to PDF, printing with or without a printer, PDF names made
 * from the title, and the preview window's paging, zoom, drawing, scrolling and saving. threePages
 * runs a ReportEngine with ThreePages as its page events and fills a PageList. AnsweringChooser
 * answers the printer and file dialogs, and ScriptedMessages answers and records message boxes.
 * The produced PDFs are checked through pdfprobe.
 */
#include "PdfProbe.h"
#include "PreviewWindow.h"
#include "PrintOutput.h"
#include "ReportEngine.h"
#include "ScriptedMessages.h"
#include "TempDir.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace reportengine;

namespace {

// Three pages: a title line, and a black square an inch from the top left corner of page 2.
class ThreePages : public PageEvents {
public:
    explicit ThreePages(ReportEngine& engine) : m_engine(engine) {}
    // Returning true asks for another page, so the run stops after page 3. Page 2 also gets a
    // 1-by-1 inch square at 1, 2 and a 2-by-1 inch outline at 4, 2.
    bool printPage(int page) override {
        m_engine.printLine(QString("Sheet number %1").arg(page));
        if (page == 2) {
            m_engine.fillRect({1, 2, 1, 1}, Qt::black);
            m_engine.drawOutline({4, 2, 2, 1}, OutlineShape::Rectangle);
        }
        return page < 3;
    }

private:
    ReportEngine& m_engine;
};

PageList threePages(const PageSetup& setup) {
    ReportEngine engine;
    engine.setPageSetup(setup);
    engine.setTitle("Three Sheets");
    ThreePages events(engine);
    PageList pages;
    engine.run(events, pages);
    return pages;
}

// Answers the dialogs as a test says: a printer or none, and a file name.
class AnsweringChooser : public OutputChooser {
public:
    bool printerInstalled() const override { return hasPrinter; }
    // Answers with no printer; the printing test below shows printPages then returns false.
    std::unique_ptr<QPrinter> choosePrinter(const PageSetup&, const QString&) override {
        ++printerAsked;
        return nullptr;
    }
    QString choosePdfFile(const QString& suggestedName) override {
        suggested = suggestedName;
        return pdfPath;
    }

    bool hasPrinter = true;
    int printerAsked = 0;
    QString suggested;
    QString pdfPath;
};

// Gray below 80 on the 0 to 255 scale counts as dark.
bool isDark(QRgb pixel) {
    return qGray(pixel) < 80;
}

// A4 landscape measures about 842 by 595 points at 72 points to the inch. The text of page 2 is
// the second entry.
TEST(PdfOutput, HoldsThePagesWithTheirSizeTextAndDrawing) {
    TempDir dir;
    PageSetup setup;
    setup.paper = PaperCode::A4;
    setup.orientation = Orientation::Landscape;
    const PageList pages = threePages(setup);
    const QString path = QString::fromStdString((dir / "sheets.pdf").string());
    PdfTarget target(path);
    ASSERT_TRUE(pages.sendTo(target));

    EXPECT_EQ(pdfprobe::pageCount(path), 3);
    const QSizeF size = pdfprobe::pageSize(path);
    EXPECT_NEAR(size.width(), 842, 1);
    EXPECT_NEAR(size.height(), 595, 1);
    const QStringList texts = pdfprobe::pageTexts(path);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[1].trimmed(), "Sheet number 2");

    // At 20 dots to the inch the square covers the pixels 20..39; the label outline is for
    // the screen only.
    const QImage image = pdfprobe::pageImage(path, 2, 20);
    ASSERT_FALSE(image.isNull());
    // At 20 dots per inch the square spans x 20..39 and y 40..59. Pixel 30, 50 lies inside it and
    // 45, 50 lies to its right. Pixel 80, 40 is the outline's top left corner, which stays light
    // in the PDF.
    EXPECT_TRUE(isDark(image.pixel(30, 50)));
    EXPECT_FALSE(isDark(image.pixel(45, 50)));
    EXPECT_FALSE(isDark(image.pixel(80, 40)));
}

// The parent directory does not exist, so writing fails and errorText explains why.
TEST(PdfOutput, AFileThatCannotBeWrittenIsReported) {
    TempDir dir;
    const PageList pages = threePages({});
    PdfTarget target(QString::fromStdString((dir / "missing" / "x.pdf").string()));
    EXPECT_FALSE(pages.sendTo(target));
    EXPECT_TRUE(target.errorText().contains("could not be written"));
}

// Without a printer the user is asked first. Yes leads to the PDF dialog, with a name from the
// title, and writes all three pages without opening the print dialog. No writes nothing and
// returns false.
TEST(PrintOutput, WithoutAPrinterOffersAPdfFileInstead) {
    TempDir dir;
    const PageList pages = threePages({});
    AnsweringChooser chooser;
    chooser.hasPrinter = false;
    chooser.pdfPath = QString::fromStdString((dir / "printed.pdf").string());
    {
        ScriptedMessages messages;
        messages.answerNext(platform::MessageAnswer::Yes);
        EXPECT_TRUE(printPages(pages, chooser));
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_TRUE(messages.texts()[0].startsWith("No printers installed on your system!"));
    }
    EXPECT_EQ(chooser.suggested, "Three Sheets.pdf");
    EXPECT_EQ(pdfprobe::pageCount(chooser.pdfPath), 3);
    EXPECT_EQ(chooser.printerAsked, 0);

    ScriptedMessages declined;
    declined.answerNext(platform::MessageAnswer::No);
    chooser.pdfPath = QString::fromStdString((dir / "not.pdf").string());
    EXPECT_FALSE(printPages(pages, chooser));
    EXPECT_FALSE(QFile::exists(chooser.pdfPath));
}

// With a printer, the print dialog is asked once. Its empty answer ends printing with false and no
// message.
TEST(PrintOutput, WithAPrinterAsksThePrintDialog) {
    const PageList pages = threePages({});
    AnsweringChooser chooser;
    ScriptedMessages messages;
    EXPECT_FALSE(printPages(pages, chooser));
    EXPECT_EQ(chooser.printerAsked, 1);
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST(PdfFileName, ComesFromTheTitle) {
    // ':' and '/' become '_', and a blank title falls back to "Report.pdf".
    EXPECT_EQ(pdfFileNameFor("Stock: 2024/05"), "Stock_ 2024_05.pdf");
    EXPECT_EQ(pdfFileNameFor("  "), "Report.pdf");
}

// Members are built in the order they are declared, so m_chooser and m_pages exist before
// m_window, which is given both.
class PreviewFixture : public testing::Test {
protected:
    PreviewFixture()
        : m_pages(threePages({})),
          m_window("Report Preview", m_pages, RulerUnit::Centimetres, m_chooser) {
        m_window.show();
    }

    QString label() const { return m_window.pageLabel()->text(); }

    AnsweringChooser m_chooser;
    PageList m_pages;
    PreviewWindow m_window;
};

// The box and label count pages from 1, but pageIndex counts from 0, so "3" gives index 2. An
// entry of 9 goes to the last page.
TEST_F(PreviewFixture, StepsAndJumpsThroughThePages) {
    EXPECT_EQ(m_window.windowTitle(), "Report Preview");
    EXPECT_EQ(label(), "Page 1 of 3");
    EXPECT_FALSE(m_window.action("PrevPage")->isEnabled());
    m_window.action("NextPage")->trigger();
    EXPECT_EQ(label(), "Page 2 of 3");
    EXPECT_EQ(m_window.pageBox()->text(), "2");

    m_window.pageBox()->setText("3");
    emit m_window.pageBox()->editingFinished();
    EXPECT_EQ(m_window.view()->pageIndex(), 2);
    EXPECT_FALSE(m_window.action("NextPage")->isEnabled());
    m_window.pageBox()->setText("9");
    emit m_window.pageBox()->editingFinished();
    EXPECT_EQ(label(), "Page 3 of 3");
}

TEST_F(PreviewFixture, ZoomsByCommandAndByTheZoomBox) {
    EXPECT_EQ(m_window.zoomBox()->text().left(3), "100");
    m_window.zoomIn();
    EXPECT_DOUBLE_EQ(m_window.view()->zoom(), 125);
    m_window.zoomBox()->setText("40");
    emit m_window.zoomBox()->editingFinished();
    EXPECT_DOUBLE_EQ(m_window.view()->zoom(), 40);

    // Pixels equal inches times logical DPI times zoom over 100. At whole-page zoom the 8.5 by 11
    // inch page fits the viewport both ways, and page-width zoom is larger.
    m_window.action("WholePage")->trigger();
    PageView* view = m_window.view();
    EXPECT_LE(8.5 * view->viewport()->logicalDpiX() * view->zoom() / 100,
              view->viewport()->width());
    EXPECT_LE(11 * view->viewport()->logicalDpiY() * view->zoom() / 100,
              view->viewport()->height());
    m_window.action("PageWidth")->trigger();
    EXPECT_GT(view->zoom(), view->wholePageZoom());
}

TEST_F(PreviewFixture, ShowsThePageAsItWillBePrinted) {
    // Index 1 is page 2, the page with the square.
    m_window.view()->setPageIndex(1);
    m_window.view()->setZoom(m_window.view()->wholePageZoom());
    const QImage shot = m_window.view()->viewport()->grab().toImage();
    // Find the paper: the white area; the square lies an inch right and two inches down.
    PageView* view = m_window.view();
    const double dpi = view->viewport()->logicalDpiX() * view->zoom() / 100;
    // Scans from the left along the middle row, and from the top down the middle column, until
    // gray reaches 250, to find the paper's edges.
    int left = 0;
    while (left < shot.width() && qGray(shot.pixel(left, shot.height() / 2)) < 250)
        ++left;
    int top = 0;
    while (top < shot.height() && qGray(shot.pixel(shot.width() / 2, top)) < 250)
        ++top;
    // 1.5, 2.5 inches is the centre of the square. 2.5, 3.5 lies right of and below it, off both
    // the square and the outline.
    EXPECT_TRUE(isDark(shot.pixel(left + qRound(1.5 * dpi), top + qRound(2.5 * dpi))));
    EXPECT_FALSE(isDark(shot.pixel(left + qRound(2.5 * dpi), top + qRound(3.5 * dpi))));
}

TEST_F(PreviewFixture, PageKeysScrollByTheViewsHeight) {
    // At 300 percent the page is taller than the view, so the keys have room to scroll.
    m_window.view()->setZoom(300);
    QScrollBar* bar = m_window.view()->verticalScrollBar();
    bar->setValue(0);
    QTest::keyClick(m_window.view(), Qt::Key_PageDown);
    EXPECT_EQ(bar->value(), m_window.view()->viewport()->height());
    QTest::keyClick(m_window.view(), Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    QTest::keyClick(m_window.view(), Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
}

// SavePdf writes to the file the chooser returns, and all three pages end up there.
TEST_F(PreviewFixture, SavesThePagesAsPdf) {
    TempDir dir;
    m_chooser.pdfPath = QString::fromStdString((dir / "saved.pdf").string());
    m_window.action("SavePdf")->trigger();
    EXPECT_EQ(pdfprobe::pageCount(m_chooser.pdfPath), 3);
    EXPECT_TRUE(pdfprobe::text(m_chooser.pdfPath, 3).contains("Sheet number 3"));
}

} // namespace
