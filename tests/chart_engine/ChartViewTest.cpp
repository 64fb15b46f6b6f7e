/*
 * Tests that a ChartView rebuilds its QChart whenever the ChartModel behind it changes page, kind,
 * 3D look, axis labels, slices or points, and that renderChart and printChart draw that chart.
 * Each test makes the view over the fixture's model first and only then changes the model, so
 * every assertion reads what the view built in response. The fixture model holds a title and 25
 * coloured points under a fixed locale, and the expected texts such as "30,00" show the comma as
 * the decimal mark. Series and axes are fetched again after each change rather than kept across
 * it.
 */
#include "ChartView.h"

#include "ChartPrint.h"
#include "FixedLocale.h"
#include "PdfProbe.h"
#include "TempDir.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <gtest/gtest.h>

using namespace chartengine;

namespace {

// Point i is labelled "Group i" and has value 10 * (i + 1), so Group 24 holds 250, the value the
// lines test expects on the last page; its colour is whatever PointColors::at(i) gives for that
// index.
std::vector<ChartPoint> coloured(int count) {
    const PointColors colors({Qt::red, Qt::darkGreen, Qt::blue});
    std::vector<ChartPoint> points;
    for (int i = 0; i < count; ++i)
        points.push_back({QString("Group %1").arg(i), 10.0 * (i + 1), colors.at(i)});
    return points;
}

// Returns the chart's series list as it stands at the call, so tests call this again after each
// model change.
QList<QAbstractSeries*> seriesOf(const ChartView& view) {
    return view.chart()->series();
}

// Null when the chart has no horizontal axis, or when its first horizontal axis is not a category
// axis.
QBarCategoryAxis* categoriesOf(const ChartView& view) {
    const auto axes = view.chart()->axes(Qt::Horizontal);
    return axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis*>(axes.first());
}

// Pixels of `image` close to `color`.
int pixelsNear(const QImage& image, const QColor& color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each channel must differ by less than 40, so for pure red (255, 0, 0) a pixel (220,
            // 30, 10) counts but (200, 0, 0) does not.
            if (std::abs(pixel.red() - color.red()) < 40 &&
                std::abs(pixel.green() - color.green()) < 40 &&
                std::abs(pixel.blue() - color.blue()) < 40)
                ++count;
        }
    return count;
}

class ChartViewTest : public testing::Test {
protected:
    ChartViewTest() {
        m_model.setTitle("Summary By Category");
        m_model.setPoints(coloured(25));
    }

    // Declared before the model, so the locale is constructed before it and destroyed after it,
    // and stays in force while the constructor fills the model.
    FixedLocale m_locale{',', '.'};
    ChartModel m_model;
};

} // namespace

// With 25 points and the default page size of ten, nextPage shows points 10 to 19. Each bar set
// holds its point's value in its own column and zero in every other column, so the stacked series
// draws one coloured bar per category and gives one legend marker per point.
TEST_F(ChartViewTest, BarsShowThePageOnlyEachInItsColourAndNamedInTheLegend) {
    ChartView view(m_model);
    // Changed after the view exists, which relies on the view following the model.
    m_model.setThreeD(false);
    m_model.nextPage();
    auto series = seriesOf(view);
    ASSERT_EQ(series.size(), 1);
    auto* bars = qobject_cast<QStackedBarSeries*>(series.first());
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->count(), 10);
    for (int i = 0; i < 10; ++i) {
        const QBarSet* set = bars->barSets().at(i);
        const ChartPoint& point = m_model.points()[10 + i];
        EXPECT_EQ(set->label(), point.label);
        EXPECT_EQ(set->brush().color(), point.color);
        // Its value stands in its own column only.
        for (int j = 0; j < 10; ++j)
            EXPECT_DOUBLE_EQ(set->at(j), i == j ? point.value : 0);
    }
    EXPECT_FALSE(bars->isLabelsVisible());
    EXPECT_EQ(view.chart()->legend()->markers(bars).size(), 10);
    ASSERT_NE(categoriesOf(view), nullptr);
    EXPECT_EQ(categoriesOf(view)->categories().first(), "Group 10");
    EXPECT_EQ(view.chart()->title(), "Summary By Category");

    // The series is fetched again because the view may rebuild it; in 3D a bar's brush is a linear
    // gradient instead of a solid colour.
    m_model.setThreeD(true);
    bars = qobject_cast<QStackedBarSeries*>(seriesOf(view).first());
    EXPECT_EQ(bars->barSets().first()->brush().style(), Qt::LinearGradientPattern);
}

// Vertical turns labels to -90 degrees, Hidden hides them and Horizontal shows them at 0. Hidden
// comes after Vertical, so its angle of 0 also shows that the turn is undone. Bars and lines both
// use a category axis.
TEST_F(ChartViewTest, AxisLabelsStandTurnOrHide) {
    ChartView view(m_model);
    struct Case {
        AxisLabels labels;
        bool visible;
        int angle;
    };
    for (const Case& c : {Case{AxisLabels::Vertical, true, -90}, Case{AxisLabels::Hidden, false, 0},
                          Case{AxisLabels::Horizontal, true, 0}}) {
        for (ChartKind kind : {ChartKind::Bars, ChartKind::Lines}) {
            m_model.setKind(kind);
            m_model.setAxisLabels(c.labels);
            ASSERT_NE(categoriesOf(view), nullptr);
            EXPECT_EQ(categoriesOf(view)->labelsVisible(), c.visible);
            EXPECT_EQ(categoriesOf(view)->labelsAngle(), c.angle);
        }
    }
}

TEST_F(ChartViewTest, LinesRunThroughThePageWithADotPerPointInItsColour) {
    ChartView view(m_model);
    view.show(); // legend markers count as visible only on a shown chart
    m_model.setThreeD(false);
    // With four points a page, the 25 points make seven pages numbered 0 to 6, and page 6 holds
    // only point 24 (24 / 4 = 6).
    m_model.setPointsPerPage(4);
    m_model.setKind(ChartKind::Lines);
    m_model.setPage(6); // the last: Group 24
    const auto series = seriesOf(view);
    // The line and its dots are two series: the line has no legend marker of its own that shows,
    // while the scatter series shows one named marker per point.
    ASSERT_EQ(series.size(), 2);
    auto* line = qobject_cast<QLineSeries*>(series[0]);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->count(), 1);
    EXPECT_DOUBLE_EQ(line->at(0).y(), 250);
    EXPECT_FALSE(view.chart()->legend()->markers(line).first()->isVisible());
    auto* dot = qobject_cast<QScatterSeries*>(series[1]);
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->name(), "Group 24");
    EXPECT_EQ(dot->color(), m_model.points()[24].color);
    QApplication::processEvents(); // the legend lays its markers out from queued events
    EXPECT_TRUE(view.chart()->legend()->markers(dot).first()->isVisible());
}

// The zero slice is left out, so four slices give three. Tools shows its own text "30,00", and the
// others show their values with two decimals. The legend shares come from the total 30 + 10 + 0 +
// 60 = 100, so Tools gets "30,0 %", with two spaces after the name.
TEST_F(ChartViewTest, PieSlicesShowTheirValuesAndTheLegendTheirSharesAtTheLeft) {
    ChartView view(m_model);
    m_model.setThreeD(false);
    m_model.setSlices({{"Tools", 30, Qt::red, "30,00"},
                       {"Books", 10, Qt::blue},
                       {"Empty", 0, Qt::green},
                       {"OTHER", 60, Qt::gray}});
    m_model.setKind(ChartKind::Pie);
    auto* pie = qobject_cast<QPieSeries*>(seriesOf(view).first());
    ASSERT_NE(pie, nullptr);
    ASSERT_EQ(pie->count(), 3);
    QStringList labels;
    for (const QPieSlice* slice : pie->slices()) {
        labels << slice->label();
        EXPECT_TRUE(slice->isLabelVisible());
    }
    EXPECT_EQ(labels, QStringList({"30,00", "10,00", "60,00"}));
    EXPECT_EQ(pie->slices()[1]->color(), QColor(Qt::blue));
    QStringList legend;
    for (const QLegendMarker* marker : view.chart()->legend()->markers(pie))
        legend << marker->label();
    EXPECT_EQ(legend, QStringList({"Tools  30,0 %", "Books  10,0 %", "OTHER  60,0 %"}));
    EXPECT_EQ(view.chart()->legend()->alignment(), Qt::AlignLeft);
}

// The title font, bold from the start, keeps its point size through a page change, two kind
// changes and leaving 3D.
TEST_F(ChartViewTest, TheTitleKeepsItsSizeThroughPagesAndKinds) {
    ChartView view(m_model);
    const QFont first = view.chart()->titleFont();
    EXPECT_TRUE(first.bold());
    m_model.nextPage();
    m_model.setKind(ChartKind::Pie);
    m_model.setKind(ChartKind::Lines);
    m_model.setThreeD(false);
    EXPECT_EQ(view.chart()->titleFont().pointSizeF(), first.pointSizeF());
}

// Zero and negative slices are both dropped, so the pie is empty and the message goes into the
// title instead.
TEST_F(ChartViewTest, APieWithNothingAboveZeroSaysSo) {
    ChartView view(m_model);
    m_model.setSlices({{"A", 0, Qt::red}, {"B", -4, Qt::blue}});
    m_model.setKind(ChartKind::Pie);
    auto* pie = qobject_cast<QPieSeries*>(seriesOf(view).first());
    ASSERT_NE(pie, nullptr);
    EXPECT_EQ(pie->count(), 0);
    EXPECT_TRUE(view.chart()->title().contains("No value above 0 to draw."));
}

TEST_F(ChartViewTest, ThousandsOfPointsAreDrawnAPageAtATime) {
    // Points are set before the view is made, so the view starts from the big model; 10000 points
    // at ten a page give 1000 pages, and only one page's bars are built.
    m_model.setPoints(coloured(10000));
    ChartView view(m_model);
    auto* bars = qobject_cast<QStackedBarSeries*>(seriesOf(view).first());
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->count(), ChartModel::kDefaultPointsPerPage);
    EXPECT_EQ(m_model.pageCount(), 1000);
}

TEST_F(ChartViewTest, TheRenderedChartShowsThePointColours) {
    m_model.setPoints({{"Only", 50, QColor(0xFF, 0, 0)}});
    m_model.setThreeD(false);
    // The image comes out at the second size given, 800 x 600. More than one pixel in fifty, that
    // is over 9600 of 480000, must be near the red point colour.
    const QImage bars = renderChart(m_model, QSize(400, 300), QSize(800, 600));
    EXPECT_EQ(bars.size(), QSize(800, 600));
    EXPECT_GT(pixelsNear(bars, Qt::red), 800 * 600 / 50);

    // A blue pie must cover more than one pixel in twenty, over 6000 of 120000, and show no red at
    // all, so nothing from the bar chart is left in the picture.
    m_model.setSlices({{"Only", 50, QColor(0, 0, 0xFF)}});
    m_model.setKind(ChartKind::Pie);
    const QImage pie = renderChart(m_model, QSize(400, 300), QSize(400, 300));
    EXPECT_GT(pixelsNear(pie, Qt::blue), 400 * 300 / 20);
    EXPECT_EQ(pixelsNear(pie, Qt::red), 0);
}

// The PDF page is rendered at 40 pixels per inch, so a Letter page of 8.5 x 11 inches gives 340 x
// 440 pixels.
TEST_F(ChartViewTest, PrintingPutsTheChartIntoItsRectangleOfThePage) {
    TempDir dir;
    const QString path = QString::fromStdString((dir / "chart.pdf").string());
    m_model.setPoints({{"Only", 50, QColor(0xFF, 0, 0)}});
    m_model.setThreeD(false);
    reportengine::PageSetup setup; // Letter, upright
    reportengine::PdfTarget target(path);
    ASSERT_TRUE(printChart(m_model, QSize(800, 600), setup, target, "Summary By Category"));
    ASSERT_EQ(pdfprobe::pageCount(path), 1);
    EXPECT_EQ(pdfprobe::text(path).trimmed(), "");        // the chart is a picture
    const QImage page = pdfprobe::pageImage(path, 1, 40); // 340 x 440
    const QRectF rect = chartRectangle({8.5, 11}, {800, 600});
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor pixel = page.pixelColor(x, y);
            // A pixel counts as chart red only when red is at least 200 and green and blue are at
            // most 80; every other pixel is skipped.
            if (pixel.red() < 200 || pixel.green() > 80 || pixel.blue() > 80)
                continue;
            // Each pixel is judged by its centre converted to inches, e.g. pixel (0, 0) stands at
            // (0.0125, 0.0125); every red pixel must fall inside the rectangle that chartRectangle
            // gives for that page and chart size.
            const QPointF inches((x + 0.5) / 40, (y + 0.5) / 40);
            (rect.contains(inches) ? inside : outside)++;
        }
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
}
