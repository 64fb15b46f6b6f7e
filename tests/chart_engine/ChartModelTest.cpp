/*
 * Checks how ChartModel splits its points into pages and notifies listeners only when the page
 * changes. It also checks pie shares, PointColors' cycling and where chartRectangle places a
 * printed chart.
 */
#include "ChartModel.h"

#include "ChartPrint.h"

#include <gtest/gtest.h>

using namespace chartengine;

namespace {

// Point i has the label "P" followed by i and value i, so labels show which points a page holds.
std::vector<ChartPoint> numbered(int count) {
    std::vector<ChartPoint> points;
    for (int i = 0; i < count; ++i)
        points.push_back({QString("P%1").arg(i), double(i), Qt::red});
    return points;
}

QStringList labelsOf(const std::vector<ChartPoint>& points) {
    QStringList labels;
    for (const auto& point : points)
        labels << point.label;
    return labels;
}

} // namespace

TEST(ChartModelTest, PagesHoldTheirShareOfThePoints) {
    struct Case {
        int points;
        int perPage;
        int page;
        int pages;
        QStringList shown;
    };
    // The page count is the points divided by the page size, rounded up, and never below 1. For
    // example, 7 points at 3 a page give 3 pages, and page 2 holds only P6. Page 9 of 5 points at
    // 2 a page falls back to page 2, which holds P4.
    const Case cases[] = {
        {0, 10, 0, 1, {}},
        {3, 10, 0, 1, {"P0", "P1", "P2"}},
        {10, 10, 0, 1, {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}},
        {11, 10, 1, 2, {"P10"}},
        {7, 3, 2, 3, {"P6"}},
        {7, 3, 1, 3, {"P3", "P4", "P5"}},
        {5, 1, 4, 5, {"P4"}},
        // Past the last page: the last one.
        {5, 2, 9, 3, {"P4"}},
    };
    for (const Case& c : cases) {
        ChartModel model;
        model.setPoints(numbered(c.points));
        model.setPointsPerPage(c.perPage);
        model.setPage(c.page);
        SCOPED_TRACE(testing::Message() << c.points << " points, " << c.perPage << " a page");
        EXPECT_EQ(model.pageCount(), c.pages);
        EXPECT_EQ(labelsOf(model.pagePoints()), c.shown);
        EXPECT_EQ(model.hasPreviousPage(), model.page() > 0);
        EXPECT_EQ(model.hasNextPage(), model.page() < c.pages - 1);
    }
}

TEST(ChartModelTest, PagingTellsListenersOnlyOfRealChanges) {
    ChartModel model;
    model.setPoints(numbered(25));
    int notices = 0;
    model.addChangeListener([&] { ++notices; });
    // Already on the first page, so nothing changes and no notice is sent.
    model.previousPage();
    EXPECT_EQ(notices, 0);
    model.nextPage();
    model.nextPage();
    EXPECT_EQ(model.page(), 2);
    // 25 points at the default page size make page 2 the last, holding P20 to P24, so this call
    // changes nothing and sends no notice.
    model.nextPage();
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(labelsOf(model.pagePoints()), QStringList({"P20", "P21", "P22", "P23", "P24"}));
}

TEST(ChartModelTest, ANewPageSizeKeepsTheFirstPointInView) {
    ChartModel model;
    model.setPoints(numbered(40));
    model.setPage(2); // P20..P29
    // The first point shown, P20, now falls in page 20 divided by 7, which is page 2, holding P14
    // to P20.
    model.setPointsPerPage(7);
    EXPECT_EQ(model.page(), 2); // P14..P20
    EXPECT_EQ(model.pagePoints().back().label, "P20");
    // A size of 0 is raised to 1, and the page moves to the one holding P14, the first point shown
    // before.
    model.setPointsPerPage(0);
    EXPECT_EQ(model.pointsPerPage(), 1);
    EXPECT_EQ(model.pagePoints().front().label, "P14");
    // New points start again at the first page.
    model.setPoints(numbered(3));
    EXPECT_EQ(model.page(), 0);
    EXPECT_EQ(model.pageCount(), 3);
}

TEST(ChartModelTest, ColoursTakeTurnsAndStayWithTheirPoint) {
    const PointColors colors({Qt::red, Qt::green, Qt::blue});
    EXPECT_EQ(colors.at(0), QColor(Qt::red));
    // Colours repeat every 3 points: 4 mod 3 is 1 (green) and 8 mod 3 is 2 (blue). An empty list
    // still counts one colour.
    EXPECT_EQ(colors.at(4), QColor(Qt::green));
    EXPECT_EQ(colors.at(8), QColor(Qt::blue));
    EXPECT_EQ(PointColors({}).count(), 1);
}

TEST(ChartModelTest, ThePieDrawsOnlySlicesAboveZeroWithTheirShares) {
    ChartModel model;
    model.setSlices(
        {{"A", 30, Qt::red}, {"B", 0, Qt::green}, {"C", -5, Qt::blue}, {"D", 10, Qt::yellow}});
    // Only A (30) and D (10) are drawn; their total of 40 gives shares of 75 and 25. The zero and
    // negative slices are left out of the total.
    const auto shares = model.pieShares();
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_EQ(shares[0].slice.label, "A");
    EXPECT_DOUBLE_EQ(shares[0].percent, 75);
    EXPECT_EQ(shares[1].slice.label, "D");
    EXPECT_DOUBLE_EQ(shares[1].percent, 25);
    model.setSlices({{"Z", 0, Qt::red}});
    EXPECT_TRUE(model.pieShares().empty());
}

TEST(ChartModelTest, ThePrintedChartKeepsItsProportionsInsideThePage) {
    struct Case {
        QSizeF page;
        QSize window;
        QRectF rect;
    };
    // On the 8.5 by 11 page, the margin is a tenth of each side and the width 6.8 is eight tenths
    // of 8.5; the height 5.1 is 6.8 times 600/800. On the 10 by 8 page a square window would need
    // a height of 8, so the height is cut to 6.4, ending a tenth above the bottom. With no window,
    // the result matches the 800 by 600 case.
    const Case cases[] = {
        {{8.5, 11}, {800, 600}, {0.85, 1.1, 6.8, 5.1}},
        {{10, 8}, {500, 500}, {1, 0.8, 8, 6.4}}, // too high: cut at the bottom tenth
        {{8.5, 11}, {}, {0.85, 1.1, 6.8, 5.1}},  // no window: the usual proportions
    };
    for (const Case& c : cases) {
        const QRectF rect = chartRectangle(c.page, c.window);
        EXPECT_NEAR(rect.left(), c.rect.left(), 1e-9);
        EXPECT_NEAR(rect.top(), c.rect.top(), 1e-9);
        EXPECT_NEAR(rect.width(), c.rect.width(), 1e-9);
        EXPECT_NEAR(rect.height(), c.rect.height(), 1e-9);
    }
}
