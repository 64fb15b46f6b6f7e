/*
 * Exercises the report generator through ReportFixture: records are added, a definition is built
 * from field positions, and the result is checked either as page items from compose or as text and
 * images read back from PDF. ColumnsReport and RowsReport cover the two layouts, with memos and
 * pictures that outgrow a page, cancellation, one-record runs and a font that stalls the
 * generator. The parameterised suites check that an empty set still prints a frame with zero
 * totals, and where titles and page numbers stand. Geometry in the assertions is in inches on a
 * Letter page.
 */
#include "RecordSetHooks.h"
#include "ReportFixture.h"

#include <QRegularExpression>

using reportengine::PageList;

namespace {

QString memoOfLines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QString("Line %1 of the journal").arg(i, 3, 10, QChar('0'));
    return lines.join("\r\n");
}

// A solid fill, so any pixel inside the drawn picture has the fill colour.
QImage filledPicture(int width, int height, QColor color = Qt::darkBlue) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Counts the window's calls around a report.
class CountingHooks : public reports::RecordSetHooks {
public:
    // A full run should leave each count at 1; a one-record run leaves both at 0.
    void beforeReport() override { ++before; }
    void afterReport() override { ++after; }
    int before = 0;
    int after = 0;
};

class ColumnsReport : public ReportFixture {};

TEST_F(ColumnsReport, PrintsCaptionsRowsAndTotalsAsAReaderExpects) {
    // The amounts test grouping, a negative value and a missing cost that prints 0.00; the total
    // is 1234.5 - 20.25 + 0.1 = 1214.35.
    add({.name = "Anvil", .category = "Tools", .cost = 1234.5, .producer = "Acme"});
    add({.name = "Bucket", .category = "Garden", .cost = -20.25});
    add({.name = "Chisel", .category = "Tools", .cost = 0.1});
    add({.name = "Drawer", .category = "Home"});
    TReportRec report = definition({ItemName, Producer, Category, Cost});
    // Entry 1 (Producer) is printed in line: its value follows the item name in the row while its
    // caption stays out of the caption line.
    report.setInLine(1, true);
    report.title = "Stock";

    const QStringList pages = pdfPages(report);
    ASSERT_EQ(pages.size(), 1);
    const QStringList lines = nonEmptyLines(pages[0]);
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[0].trimmed(), "Stock");
    EXPECT_TRUE(lines[1].contains(QRegularExpression("Item Name\\s+Category\\s+Cost")))
        << lines[1].toStdString();
    EXPECT_FALSE(pages[0].contains("Producer"));
    EXPECT_TRUE(lines[2].contains(QRegularExpression("Anvil\\s+Acme\\s+Tools\\s+1,234.50")));
    EXPECT_TRUE(lines[3].contains(QRegularExpression("Bucket\\s+Garden\\s+-20.25")));
    EXPECT_TRUE(lines[5].contains(QRegularExpression("Drawer\\s+Home\\s+0.00")));
    EXPECT_TRUE(lines[6].contains(QRegularExpression("Totals:\\s+1,214.35")));
    EXPECT_TRUE(lines[7].contains(QRegularExpression("Date 3/5/2024\\s+Page 1")));
    // Amounts stand right-aligned in their column.
    const auto rightEdge = [](const QString& line, const QString& amount) {
        // The character index just past the amount; equal edges across lines mean the amounts are
        // right-aligned.
        return line.indexOf(amount) + amount.size();
    };
    EXPECT_EQ(rightEdge(lines[2], "1,234.50"), rightEdge(lines[3], "-20.25"));
    EXPECT_EQ(rightEdge(lines[2], "1,234.50"), rightEdge(lines[6], "1,214.35"));
}

TEST_F(ColumnsReport, ValuesShowInTheirFieldsFormats) {
    // With date format 1 the purchase date prints day first as 05/03/2024, unlike the footer's
    // 3/5/2024; quantity 1234 prints grouped without decimals.
    add({.name = "Lathe", .cost = 1234.5, .purchased = "20240305", .quantity = 1234});
    m_dateFormats = {1};
    const QStringList pages = pdfPages(definition({ItemName, PurchaseDate, Quantity, Cost}));
    const QString row = lineWith(nonEmptyLines(pages.value(0)), "Lathe");
    EXPECT_TRUE(row.contains(QRegularExpression("Lathe\\s+05/03/2024\\s+1,234\\s+1,234.50")))
        << row.toStdString();
}

TEST_F(ColumnsReport, AColumnPastTheRightMarginEndsAtItAndTheRestIsLeftOut) {
    add({.name = "Anvil", .category = "Tools", .cost = 5});
    TReportRec report = definition({ItemName, Category, Cost});
    // 3 + 4.5 inches end an inch past the right margin of a Letter page.
    report.setEntries({{ItemName, false, 300}, {Category, false, 450}, {Cost, false, 150}});
    // Cost starts past the right margin, so it is left out; report.count() stays 3, so the
    // definition itself is not trimmed.
    const PageList pages = compose(report);
    const QString text = pages.pages().at(0).plainText();
    EXPECT_TRUE(text.contains("Tools"));
    EXPECT_FALSE(text.contains("Cost"));
    double rightmost = 0;
    for (const auto& item : pages.pages().at(0).items)
        if (const auto* line = std::get_if<reportengine::LineItem>(&item))
            rightmost = std::max({rightmost, line->from.x(), line->to.x()});
    // 7.5 inches is where the 8.5-inch page's one-inch right margin begins, so the category
    // column's rules stop there.
    EXPECT_DOUBLE_EQ(rightmost, 7.5);
    EXPECT_EQ(report.count(), 3);
}

TEST_F(ColumnsReport, WithoutCaptionsTheGridStartsWithARule) {
    add({.name = "Anvil", .category = "Tools", .cost = 5});
    TReportRec report = definition({ItemName, Category});
    // Without captions the page's first item must be a horizontal rule at one inch down, the top
    // of the grid.
    report.fieldNames = TReportRec::No;
    const PageList pages = compose(report);
    const auto& items = pages.pages().at(0).items;
    const auto* rule = std::get_if<reportengine::LineItem>(&items.at(0));
    ASSERT_NE(rule, nullptr);
    EXPECT_DOUBLE_EQ(rule->from.y(), 1);
    EXPECT_DOUBLE_EQ(rule->from.y(), rule->to.y());
    EXPECT_FALSE(pages.pages().at(0).plainText().contains("Item Name"));
}

TEST_F(ColumnsReport, AMemoOfTwoHundredLinesContinuesOnTheNextPages) {
    // The journal's memo spans several pages; Key, the second record, must print after the memo's
    // last line.
    add({.name = "Journal", .cost = 12.5, .notes = memoOfLines(200).toStdString()});
    add({.name = "Key", .category = "Home", .cost = 1});
    const QStringList pages = pdfPages(definition({ItemName, Notes, Cost}));
    ASSERT_GE(pages.size(), 4);
    const QString all = pages.join('\n');
    int previous = -1;
    for (int i = 1; i <= 200; ++i) {
        const QString line = QString("Line %1 of the journal").arg(i, 3, 10, QChar('0'));
        // Each line exactly once and later than the one before, so none is lost, repeated or
        // reordered across page breaks.
        EXPECT_EQ(all.count(line), 1) << line.toStdString();
        EXPECT_GT(all.indexOf(line), previous) << line.toStdString();
        previous = all.indexOf(line);
    }
    // The record's other cells are printed once, on its first page.
    EXPECT_EQ(occurrences(pages, "Journal"), 1);
    EXPECT_EQ(occurrences(pages, "12.50"), 1);
    EXPECT_GT(all.indexOf("Key"), all.indexOf("Line 200"));
    EXPECT_EQ(occurrences(pages, "Totals:"), 1);
    // The caption row heads every page.
    EXPECT_EQ(occurrences(pages, "Item Name"), pages.size());
}

TEST_F(ColumnsReport, APictureTallerThanAnyPageShrinksToThePageAndTheReportEnds) {
    // 200 by 100 has a width-to-height ratio of 2.0 and 50 by 10000 one of 0.005; the loop below
    // checks both ratios survive shrinking.
    add({.name = "Photo", .cost = 1, .picture = filledPicture(200, 100, Qt::black)});
    add({.name = "Tower", .cost = 2, .picture = filledPicture(50, 10000)});
    add({.name = "After", .category = "Art", .cost = 3});
    TReportRec report = definition({ItemName, Picture, Cost});
    const PageList pages = compose(report);
    // Below another record there is no room for it: the tower starts the next page and
    // fills it.
    ASSERT_EQ(pages.count(), 3);
    EXPECT_TRUE(pages.pages()[0].plainText().contains("Photo"));
    EXPECT_FALSE(pages.pages()[0].plainText().contains("Tower"));
    EXPECT_TRUE(pages.pages()[1].plainText().contains("Tower"));
    EXPECT_TRUE(pages.pages()[2].plainText().contains("After"));
    int pictures = 0;
    for (const auto& page : pages.pages()) {
        for (const auto& item : page.items) {
            if (const auto* image = std::get_if<reportengine::ImageItem>(&item)) {
                ++pictures;
                // Every picture stays within the band from one to ten inches down the page.
                EXPECT_GE(image->rect.top(), 1);
                EXPECT_LE(image->rect.bottom(), 10);
                // The first image found is the photo and the second the tower, so the expected
                // ratio follows the count.
                EXPECT_NEAR(image->rect.width() / image->rect.height(), pictures == 1 ? 2.0 : 0.005,
                            1e-3);
            }
        }
    }
    EXPECT_EQ(pictures, 2);

    // The printed page shows the picture where it was placed.
    const QString path = pdf(report);
    // Page 1 is rendered at 30 pixels per inch, so an item's rect in inches times 30 gives its
    // pixel position.
    const QImage page = pdfprobe::pageImage(path, 1, 30);
    const auto& first = std::get<reportengine::ImageItem>(*std::find_if(
        pages.pages()[0].items.begin(), pages.pages()[0].items.end(),
        [](const auto& item) { return std::holds_alternative<reportengine::ImageItem>(item); }));
    const QPointF middle = first.rect.center() * 30;
    // The black photo's centre must read dark, below 60 on the gray scale.
    EXPECT_LT(qGray(page.pixel(middle.toPoint())), 60);
}

TEST_F(ColumnsReport, CancelStopsAfterThePageInPrintAndTheWindowGetsItsSetBack) {
    // 200 records run to many pages, so cancelling on page 2 leaves pages unprinted.
    for (int i = 0; i < 200; ++i)
        add({.name = QString("Item %1").arg(i, 3, 10, QChar('0')).toStdString(),
             .category = "Box",
             .cost = 1});
    CountingHooks hooks;
    reportengine::ReportEngine engine;
    auto withHooks = source();
    withHooks.hooks = &hooks;
    reports::ReportGenerator generator(engine, definition({ItemName, Category}), withHooks);
    // Cancel is asked for as page 2 starts; the PDF still ends with two pages and run still
    // returns true.
    engine.setPageStarted([&] {
        if (engine.pageNumber() == 2)
            engine.cancel();
    });
    const QString path = QString::fromStdString((m_dir / "cancelled.pdf").string());
    reportengine::PdfTarget target(path);
    EXPECT_TRUE(engine.run(generator, target));
    EXPECT_TRUE(engine.cancelled());
    EXPECT_EQ(pdfprobe::pageCount(path), 2);
    // A cancelled run still calls each hook exactly once.
    EXPECT_EQ(hooks.before, 1);
    EXPECT_EQ(hooks.after, 1);
}

TEST_F(ColumnsReport, OneRecordPrintsOnlyTheCurrentRecordAndLeavesTheSetAlone) {
    add({.name = "Anvil", .category = "Tools", .cost = 7});
    add({.name = "Bucket", .category = "Garden", .cost = 3});
    add({.name = "Chisel", .category = "Tools", .cost = 2});
    // first then next leaves the cursor on the second record, Bucket.
    data().first();
    data().next();
    CountingHooks hooks;
    reportengine::ReportEngine engine;
    auto one = source(true);
    one.hooks = &hooks;
    reports::ReportGenerator generator(engine, definition({ItemName, Cost}), one);
    PageList pages;
    engine.run(generator, pages);
    const QString text = pages.pages().at(0).plainText();
    EXPECT_TRUE(text.contains("Bucket"));
    EXPECT_FALSE(text.contains("Anvil"));
    EXPECT_FALSE(text.contains("Chisel"));
    EXPECT_EQ(text.count("3.00"), 2); // the row and its total
    EXPECT_EQ(pages.count(), 1);
    // Column 2 is the item name under the fixture's numbering, so the cursor still stands on
    // Bucket after the run.
    EXPECT_EQ(data().text(2), "Bucket");
    EXPECT_EQ(hooks.before + hooks.after, 0);
}

TEST_F(ColumnsReport, AFontTooLargeForThePageEndsTheReportAndSaysWhy) {
    add({.name = "Anvil", .category = "Tools", .cost = 7});
    TReportRec report = definition({ItemName, Cost});
    // A 700-point font cannot fit on the page: the generator stalls and compose still returns a
    // single page.
    report.fontSize = 700;
    const PageList pages = compose(report);
    EXPECT_TRUE(m_stalled);
    EXPECT_EQ(pages.count(), 1);
}

struct EmptySetCase {
    const char* name;
    bool rows;
    // Lets gtest print the case by name in failure output.
    friend void PrintTo(const EmptySetCase& c, std::ostream* os) { *os << c.name; }
};

class EmptySet : public ReportFixture, public testing::WithParamInterface<EmptySetCase> {};

TEST_P(EmptySet, PrintsOnePageWithItsFrameAndTotalsOfNought) {
    // No records are added, so the report runs over an empty set.
    const QStringList pages = pdfPages(definition({ItemName, Cost}, GetParam().rows));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("Totals:"));
    // The caption is optional in the pattern because the two layouts place the zero total
    // differently.
    EXPECT_TRUE(pages[0].contains(QRegularExpression("(Cost\\s+)?0.00")));
    EXPECT_TRUE(pages[0].contains("Page 1"));
    if (!GetParam().rows) {
        EXPECT_TRUE(pages[0].contains(QRegularExpression("Item Name\\s+Cost")));
    }
}

// Instances are named by their case, e.g.
// Layouts/EmptySet.PrintsOnePageWithItsFrameAndTotalsOfNought/Rows.
INSTANTIATE_TEST_SUITE_P(Layouts, EmptySet,
                         testing::Values(EmptySetCase{"Columns", false},
                                         EmptySetCase{"Rows", true}),
                         [](const auto& info) { return std::string(info.param.name); });

class RowsReport : public ReportFixture {};

TEST_F(RowsReport, PrintsEachRecordAsCaptionAndValueLines) {
    add({.name = "Anvil", .category = "Tools", .cost = 1234.5});
    add({.name = "Bucket", .category = "Garden", .cost = -20.25});
    TReportRec report = definition({ItemName, Category, Cost}, true);
    // Page numbers are off so no footer line joins the list compared below.
    report.pageNumbers = TReportRec::NoPageNumbers;
    const QStringList pages = pdfPages(report);
    ASSERT_EQ(pages.size(), 1);
    QStringList lines = nonEmptyLines(pages[0]);
    for (QString& line : lines)
        line = line.simplified();
    // Each field gets its own caption and value line; the totals list only Cost, 1234.5 - 20.25 =
    // 1214.25.
    EXPECT_EQ(lines,
              (QStringList{"Item Name Anvil", "Category Tools", "Cost 1,234.50", "Item Name Bucket",
                           "Category Garden", "Cost -20.25", "Totals:", "Cost 1,214.25"}));
}

TEST_F(RowsReport, AContinuedMemoKeepsItsCaptionOnTheFirstPageOnly) {
    add({.name = "Journal", .notes = memoOfLines(200).toStdString()});
    const QStringList pages = pdfPages(definition({ItemName, Notes}, true));
    ASSERT_GE(pages.size(), 4);
    // The caption "Notes" prints once although the memo spans at least four pages.
    EXPECT_EQ(occurrences(pages, "Notes"), 1);
    for (int i = 1; i <= 200; ++i)
        EXPECT_EQ(occurrences(pages, QString("Line %1 of").arg(i, 3, 10, QChar('0'))), 1);
}

TEST_F(RowsReport, APictureTallerThanAnyPageShrinksToThePage) {
    add({.name = "Tower", .cost = 2, .picture = filledPicture(50, 10000)});
    add({.name = "After", .category = "Art", .cost = 3});
    const PageList pages = compose(definition({ItemName, Picture}, true));
    // The rows layout may need two or three pages; what matters is that nothing stalls, the
    // picture ends above ten inches and the next record reaches the last page.
    ASSERT_LE(pages.count(), 3);
    EXPECT_FALSE(m_stalled);
    bool drawn = false;
    for (const auto& page : pages.pages())
        for (const auto& item : page.items)
            if (const auto* image = std::get_if<reportengine::ImageItem>(&item)) {
                drawn = true;
                EXPECT_LE(image->rect.bottom(), 10);
            }
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(pages.pages().back().plainText().contains("After"));
}

struct TitleCase {
    const char* name;
    std::int32_t titleOption;
    std::int32_t pageNumbers;
    bool titleOnPage2;
    friend void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }
};

class TitlesAndPageNumbers : public ReportFixture, public testing::WithParamInterface<TitleCase> {};

TEST_P(TitlesAndPageNumbers, StandWhereTheDefinitionSays) {
    // 80 records ensure at least two pages, so page 2 can be checked for title and page number.
    for (int i = 0; i < 80; ++i)
        add({.name = QString("Item %1").arg(i, 2, 10, QChar('0')).toStdString(),
             .category = "Box",
             .cost = 1});
    TReportRec report = definition({ItemName, Category});
    report.title = "Inventory of the west wing storage rooms";
    report.titleOption = GetParam().titleOption;
    report.pageNumbers = GetParam().pageNumbers;
    const QStringList pages = pdfPages(report);
    ASSERT_GE(pages.size(), 2);
    // The title is cut to its first 31 characters; the next check proves the following "a" is
    // dropped.
    const QString shortTitle = "Inventory of the west wing stor";
    EXPECT_EQ(
        nonEmptyLines(pages[0]).value(report.pageNumbers == TReportRec::PageNumbersAtTop).trimmed(),
        shortTitle);
    EXPECT_FALSE(pages[0].contains(shortTitle + "a"));
    EXPECT_EQ(pages[1].contains(shortTitle), GetParam().titleOnPage2);
    const QStringList second = nonEmptyLines(pages[1]);
    switch (report.pageNumbers) {
    case TReportRec::PageNumbersAtTop:
        EXPECT_TRUE(second.first().contains(QRegularExpression("Date 3/5/2024\\s+Page 2")));
        break;
    case TReportRec::PageNumbersAtBottom:
        EXPECT_TRUE(second.last().contains(QRegularExpression("Date 3/5/2024\\s+Page 2")));
        break;
    default:
        EXPECT_FALSE(pages[1].contains("Page 2"));
    }
}

INSTANTIATE_TEST_SUITE_P(Options, TitlesAndPageNumbers,
                         testing::Values(TitleCase{"FirstPageBottom", TReportRec::TitleOnFirstPage,
                                                   TReportRec::PageNumbersAtBottom, false},
                                         TitleCase{"AllPagesTop", TReportRec::TitleOnAllPages,
                                                   TReportRec::PageNumbersAtTop, true},
                                         TitleCase{"AllPagesNone", TReportRec::TitleOnAllPages,
                                                   TReportRec::NoPageNumbers, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
