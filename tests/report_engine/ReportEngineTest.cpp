/*
 * Checks how the report engine places text, tab cells, lines, headers, footers and memos on
 * composed pages, how its run loop calls the page events, and how LabelSheet steps through label
 * positions. Every page is a list of item variants. textsOf and linesOf pick out one kind of item
 * so a test can index items in the order they were added. PageScript turns a lambda into
 * PageEvents, and composed uses it to run exactly one page. CountingEvents records the order of
 * the run's callbacks. NumberedLabels drives a LabelSheet through a run. The expected positions
 * are page units in which an A4 side is 297/25.4, that is, inches.
 */
#include "ReportEngine.h"

#include "LabelSheet.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace reportengine;

namespace {

// Keeps the TextItem alternatives in page order and skips every other kind of item, so texts[i] is
// the i-th text printed on the page.
std::vector<TextItem> textsOf(const Page& page) {
    std::vector<TextItem> texts;
    for (const PageItem& item : page.items)
        if (const auto* text = std::get_if<TextItem>(&item))
            texts.push_back(*text);
    return texts;
}

// Does the same for LineItem, so lines[i] is the i-th rule or box edge drawn on the page.
std::vector<LineItem> linesOf(const Page& page) {
    std::vector<LineItem> lines;
    for (const PageItem& item : page.items)
        if (const auto* line = std::get_if<LineItem>(&item))
            lines.push_back(*line);
    return lines;
}

// Page events from a function, for runs that compose one page at a time.
class PageScript : public PageEvents {
public:
    explicit PageScript(std::function<bool(int)> page) : m_page(std::move(page)) {}
    // The run asks for another page while this returns true; CountingEvents shows this, since
    // returning page < 4 yields four pages.
    bool printPage(int page) override { return m_page(page); }

private:
    std::function<bool(int)> m_page;
};

// Composes one page with `compose` and answers it.
Page composed(ReportEngine& engine, const std::function<void()>& compose) {
    PageList pages;
    // Returning false ends the run after the first page, so the list holds one page and at(0) is
    // the page that compose filled.
    PageScript script([&](int) {
        compose();
        return false;
    });
    engine.run(script, pages);
    return pages.pages().at(0);
}

TEST(ReportEngine, TabStopsPlaceTextAsTheyJustifyIt) {
    ReportEngine engine;
    const Page page = composed(engine, [&] {
        // The engine's earlier tabs are cleared first, so only these four stops exist. The first
        // three have width 2 and a last field of 10, which keeps 0.2 free on each side.
        engine.clearTabs();
        engine.addTab({TabStop::AfterPrevious, 2, Justify::Left, 10});
        engine.addTab({TabStop::AfterPrevious, 2, Justify::Center, 10});
        engine.addTab({TabStop::AfterPrevious, 2, Justify::Right, 10});
        engine.addTab({5.5, 1, Justify::Left, 0});
        engine.print("\tleft\tmiddle\tright\tfree");
    });
    const auto texts = textsOf(page);
    ASSERT_EQ(texts.size(), 4u);
    // The first stop starts at the left margin, each next one where the previous ends; the
    // margin keeps a tenth of each side's width free.
    EXPECT_DOUBLE_EQ(texts[0].topLeft.x(), 1.2);
    // The left text starts at 1.2. The centred text centres on 4, the middle of the stop from 3 to
    // 5. The right text ends at 6.8, which is 7 less 0.2.
    EXPECT_NEAR(texts[1].topLeft.x() + engine.textWidth("middle") / 2, 4.0, 1e-9);
    EXPECT_NEAR(texts[2].topLeft.x() + engine.textWidth("right"), 6.8, 1e-9);
    // The last stop is placed at 5.5 with 0 as its last field, so its text starts exactly at the
    // stop.
    EXPECT_DOUBLE_EQ(texts[3].topLeft.x(), 5.5);
    for (const auto& text : texts)
        EXPECT_DOUBLE_EQ(text.topLeft.y(), engine.topMargin());
    // The inner width is the stop width less both free sides: 2 - 0.2 - 0.2 = 1.6.
    EXPECT_DOUBLE_EQ(engine.tabInnerWidth(0), 1.6);
}

TEST(ReportEngine, BoxLinesFrameTheCellOfTheLine) {
    ReportEngine engine;
    double height = 0;
    const Page page = composed(engine, [&] {
        height = engine.lineHeight();
        engine.addTab({2, 3, Justify::Left, 0, BoxLine::All});
        engine.addTab({TabStop::AfterPrevious, 1, Justify::Left, 0, BoxLine::Left});
        // The first stop has 0 as its last field, so the text starts at its left edge, x 2.
        engine.nextTab();
        engine.print("boxed");
        engine.nextTab(BoxLine::Bottom, 2);
    });
    const auto lines = linesOf(page);
    // Four of the five lines are the All stop's edges, spanning x 2 to 5 and one line height. The
    // fifth belongs to the second stop, from 5 to 6, and its own Left edge is not drawn.
    ASSERT_EQ(lines.size(), 5u);
    const double top = engine.topMargin();
    EXPECT_EQ(lines[0].from, QPointF(2, top));
    EXPECT_EQ(lines[0].to, QPointF(5, top));
    EXPECT_EQ(lines[1].from, QPointF(2, top + height));
    EXPECT_EQ(lines[3].to, QPointF(5, top + height));
    // The override draws the asked edge, with the asked pen, instead of the stop's own.
    EXPECT_EQ(lines[4].from, QPointF(5, top + height));
    EXPECT_EQ(lines[4].to, QPointF(6, top + height));
    EXPECT_EQ(lines[4].pen.width, 2);
    EXPECT_EQ(textsOf(page).at(0).topLeft.x(), 2);
}

TEST(ReportEngine, LinesFollowTheTallestFontOfTheLine) {
    ReportEngine engine;
    double titleWidth = 0;
    const Page page = composed(engine, [&] {
        engine.setFontName("Arial", 24);
        titleWidth = engine.textWidth("Title");
        const double large = engine.lineHeight();
        engine.printCentered("Title", engine.pageWidth() / 2);
        engine.setFontName("Arial", 10);
        const double small = engine.lineHeight();
        ASSERT_GT(large, small * 2);
        // Title was printed at 24 points, so this first advance uses the tall line height even
        // though the font is already 10.
        engine.newLine();
        EXPECT_DOUBLE_EQ(engine.position(), engine.topMargin() + large);
        // Nothing is printed on this line, so the advance is only the current small height.
        engine.newLine();
        EXPECT_DOUBLE_EQ(engine.position(), engine.topMargin() + large + small);

        const double room = engine.sectionBottom() - engine.position();
        // linesLeft truncates: a room of, say, 7.3 small lines counts as 7.
        EXPECT_EQ(engine.linesLeft(), static_cast<int>(room / small));
        // With exactly one small line of room above the section bottom, one line is left; after
        // one more advance there are none.
        engine.setPosition(engine.sectionBottom() - small);
        EXPECT_EQ(engine.linesLeft(), 1);
        engine.newLine();
        EXPECT_EQ(engine.linesLeft(), 0);
    });
    const auto texts = textsOf(page);
    ASSERT_EQ(texts.size(), 1u);
    // 4.25 is the centre passed at 137, half the default page width; printCentered puts the text's
    // midpoint there.
    EXPECT_NEAR(texts[0].topLeft.x() + titleWidth / 2, 4.25, 1e-9);
}

TEST(ReportEngine, HeaderAndFooterLinesSitAgainstTheMarginsOfTheirSection) {
    ReportEngine engine;
    PageSetup setup;
    setup.paper = PaperCode::A4;
    setup.orientation = Orientation::Landscape;
    setup.margins = {0.5, 0.75, 1, 1.25};
    // The margins are, in order, left 0.5, right 0.75, top 1 and bottom 1.25, as the expected
    // positions below show. Landscape makes the page 297 mm wide.
    engine.setPageSetup(setup);
    double height = 0;
    const Page page = composed(engine, [&] {
        height = engine.lineHeight();
        // Moving the section top one line above the top margin puts the header lines in the band
        // just above the body. The footer is handled the same way at 171, one line below the
        // bottom margin.
        engine.setSectionTop(engine.topMargin() - height);
        engine.printHeader("Date 1/2/2003", Justify::Left);
        engine.printHeader("Page 1", Justify::Right);
        engine.setSectionBottom(engine.pageHeight() - engine.bottomMargin() + height);
        engine.printFooter("foot", Justify::Right);
    });
    EXPECT_NEAR(page.size.width(), 297 / 25.4, 1e-9);
    const auto texts = textsOf(page);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].topLeft, QPointF(0.5, 1 - height));
    EXPECT_NEAR(texts[1].topLeft.x() + engine.textWidth("Page 1"), 297 / 25.4 - 0.75, 1e-9);
    // The footer's y is the landscape height, 210 mm in page units, less the bottom margin.
    EXPECT_DOUBLE_EQ(texts[2].topLeft.y(), 210 / 25.4 - 1.25);
    // Headers and footers leave the body's position alone.
    EXPECT_DOUBLE_EQ(engine.position(), engine.topMargin());
}

TEST(ReportEngine, AMemoContinuesOnTheNextPageWhereItStopped) {
    ReportEngine engine;
    QStringList words;
    for (int i = 0; i < 600; ++i)
        words << QString("word%1").arg(i);
    const QString text = words.join(' ');
    // Carries the memo's read position from one page to the next, because every page restores it
    // with setMemoPosition.
    int position = 0;
    PageList pages;
    PageScript script([&](int page) {
        if (page == 1) {
            engine.setMemoText(text);
            engine.setMemoLimits(1, 3);
        }
        engine.clearTabs();
        engine.addTab({1, 1, Justify::Left, 0, BoxLine::Left | BoxLine::Right});
        // Each page sets the memo back to where the previous page stopped before measuring what is
        // left.
        engine.setMemoPosition(position);
        const int left = engine.linesLeft();
        const bool fits = engine.memoLinesNeeded() <= left;
        // Passes 0 when every remaining line fits, and otherwise the number of lines left on the
        // page. The loop relies on the return value never exceeding that count.
        const int printed = engine.printMemo(fits ? 0 : left, true);
        EXPECT_LE(printed, left);
        position = engine.memoPosition();
        // Asks for another page until the memo reports it is finished, so the run ends on the page
        // that prints its last line.
        return !engine.memoFinished();
    });
    engine.run(script, pages);
    ASSERT_GT(pages.count(), 2);
    QStringList printed;
    for (const Page& page : pages.pages()) {
        const auto texts = textsOf(page);
        // Each line passes the tab stop and draws its two edges beside the text.
        EXPECT_EQ(linesOf(page).size(), 2 * texts.size());
        for (const auto& line : texts) {
            EXPECT_LE(line.topLeft.x() + engine.textWidth(line.text), 3 + 1e-9);
            printed << line.text;
        }
    }
    // Joining every printed line with spaces gives back the text unchanged, so no word is lost or
    // repeated at a page break.
    EXPECT_EQ(printed.join(' '), text);
}

// Records the calls of a run; page 2 cancels or throws when asked to.
class CountingEvents : public PageEvents {
public:
    explicit CountingEvents(ReportEngine& engine) : m_engine(engine) {}
    void beforePrint() override { calls << "before"; }
    void printHeader(int page) override { calls << QString("header %1").arg(page); }
    bool printPage(int page) override {
        calls << QString("page %1").arg(page);
        m_engine.printLine(QString("text of page %1").arg(page));
        // cancel is called in the middle of page 2; the run still finishes this page's footer.
        if (page == 2 && cancelOnPage2)
            m_engine.cancel();
        if (page == 2 && throwOnPage2)
            throw std::runtime_error("record unreadable");
        // Pages 1 to 3 ask for a following page, so the run produces exactly four pages.
        return page < 4;
    }
    void printFooter(int page) override { calls << QString("footer %1").arg(page); }
    void afterPrint() override { calls << "after"; }

    QStringList calls;
    bool cancelOnPage2 = false;
    bool throwOnPage2 = false;

private:
    ReportEngine& m_engine;
};

TEST(ReportEngine, RunsThePageEventsInOrderUntilNoPageIsAsked) {
    ReportEngine engine;
    engine.setStatusFormat("Printing Page %p\r%0\r%1");
    engine.setStatusLine(0, "Printing Report Page");
    QStringList statuses;
    engine.setPageStarted([&] { statuses << engine.statusText(); });
    CountingEvents events(engine);
    PageList pages;
    EXPECT_TRUE(engine.run(events, pages));
    EXPECT_EQ(pages.count(), 4);
    EXPECT_EQ(events.calls.mid(0, 5),
              (QStringList{"before", "header 1", "page 1", "footer 1", "header 2"}));
    EXPECT_EQ(events.calls.last(), "after");
    EXPECT_EQ(statuses.at(2), "Printing Page 3\rPrinting Report Page\r");
    EXPECT_EQ(pages.pages()[3].plainText(), "text of page 4");
    EXPECT_FALSE(engine.cancelled());
}

TEST(ReportEngine, CancelStopsAtTheEndOfThePageBeingComposed) {
    ReportEngine engine;
    CountingEvents events(engine);
    events.cancelOnPage2 = true;
    PageList pages;
    EXPECT_TRUE(engine.run(events, pages));
    EXPECT_TRUE(engine.cancelled());
    EXPECT_EQ(pages.count(), 2);
    // Cancelling still runs page 2's footer and afterPrint, and no page 3 is asked for.
    EXPECT_EQ(events.calls.mid(events.calls.size() - 2), (QStringList{"footer 2", "after"}));
}

TEST(ReportEngine, AFailingPageStillEndsTheRun) {
    ReportEngine engine;
    CountingEvents events(engine);
    events.throwOnPage2 = true;
    PageList pages;
    // The exception leaves run after afterPrint has been called. Page 2, which was being composed,
    // is not added, so only page 1 remains.
    EXPECT_THROW(engine.run(events, pages), std::runtime_error);
    EXPECT_EQ(events.calls.last(), "after");
    EXPECT_EQ(pages.count(), 1);
}

// Prints the position number on each label until `count` labels are printed.
class NumberedLabels : public LabelEvents {
public:
    explicit NumberedLabels(int count) : m_left(count) {}
    void printLabel(ReportEngine& engine, int position) override {
        engine.setHorizontalPosition(0.25);
        engine.printLine(QString("label %1").arg(position));
    }
    // Counts down each printed label and returns false after the count-th one, which ends the
    // sheet.
    bool afterLabel() override { return --m_left > 0; }

private:
    int m_left;
};

TEST(LabelSheet, VisitsThePositionsRowByRowAndOutlinesThemForTheScreenOnly) {
    ReportEngine engine;
    PageSetup setup;
    setup.margins = {0, 0, 0, 0};
    engine.setPageSetup(setup);
    LabelLayout layout;
    layout.width = 2.5;
    layout.height = 1;
    layout.horizontalPitch = 2.75;
    layout.verticalPitch = 1;
    layout.leftOffset = 0.2;
    layout.topOffset = 0.5;
    // Three labels across and ten down make 30 positions a page, so 34 labels fill page 1 and put
    // 4 on page 2.
    layout.across = 3;
    layout.down = 10;
    NumberedLabels labels(34);
    LabelSheet sheet(engine, layout, labels);
    PageList pages;
    engine.run(sheet, pages);
    ASSERT_EQ(pages.count(), 2);
    const auto first = textsOf(pages.pages()[0]);
    ASSERT_EQ(first.size(), 30u);
    // Position 5 is the middle label of the second row.
    EXPECT_EQ(first[4].text, "label 5");
    // Position 5 is at row index 1 and column index 1: x = 0.2 + 2.75 + 0.25 (the label's own
    // offset), and y = 0.5 + 1 × vertical pitch 1.
    EXPECT_EQ(first[4].topLeft, QPointF(0.2 + 2.75 + 0.25, 0.5 + 1));
    EXPECT_EQ(textsOf(pages.pages()[1]).size(), 4u);
    // Page 2 holds one OutlineItem for each of its four printed labels and none for the empty
    // positions.
    const auto outlines = std::count_if(
        pages.pages()[1].items.begin(), pages.pages()[1].items.end(),
        [](const PageItem& item) { return std::holds_alternative<OutlineItem>(item); });
    EXPECT_EQ(outlines, 4);
}

} // namespace
