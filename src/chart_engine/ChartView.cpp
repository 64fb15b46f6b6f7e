/*
 * Builds Qt Charts content from a ChartModel. build clears the chart's series and axes, sets the
 * title and legend, and adds bars, a line with dots, or a pie according to the model's kind.
 * ChartView owns a QChartView and reruns build whenever the model reports a change. renderChart
 * runs the same build on an off-screen view and paints the result into an image of a given pixel
 * size. With 3D on, colours become gradients, and numbers are written with the locale's decimal
 * separator.
 */
#include "ChartView.h"

#include "platform/Locale.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPieLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QSet>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace chartengine {
namespace {

constexpr double kBarWidth = 0.7;
constexpr double kDotSize = 12;
constexpr double kRaisedDotSize = 15;
constexpr double kPieSize = 0.6;
constexpr double kNarrowSlicePercent = 5;
constexpr double kShortArm = 0.15;
constexpr double kLongArm = 0.35;

QString valueTextOf(const ChartPoint& point) {
    if (!point.valueText.isEmpty())
        return point.valueText;
    // Two decimals with the locale's separator: 1234.5 becomes "1234.50", or "1234,50" where the
    // separator is a comma.
    return QString::number(point.value, 'f', 2).replace('.', platform::locale().decimalSeparator);
}

// Light falling from the upper left: bars look round, dots and slices look raised.
QBrush raisedBrush(const QColor& color, bool round) {
    if (round) {
        // In bounding-box mode the centre (0.35, 0.3) and the radius 0.75 are fractions of each
        // shape's own box, so the highlight sits toward the upper left of every dot or slice.
        QRadialGradient gradient(0.35, 0.3, 0.75);
        gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
        gradient.setColorAt(0, color.lighter(170));
        gradient.setColorAt(1, color.darker(135));
        return gradient;
    }
    // Runs from the left edge to the right edge of each bar: light at the left, the plain colour
    // at 40 %, dark at the right.
    QLinearGradient gradient(0, 0, 1, 0);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, color.lighter(160));
    gradient.setColorAt(0.4, color);
    gradient.setColorAt(1, color.darker(170));
    return gradient;
}

QBrush brushOf(const QColor& color, bool threeD, bool round) {
    return threeD ? raisedBrush(color, round) : QBrush(color);
}

// A category axis takes each text once; equal labels stay apart by invisible marks.
QStringList categoriesOf(const std::vector<ChartPoint>& points) {
    QStringList categories;
    QSet<QString> seen;
    for (const ChartPoint& point : points) {
        QString label = point.label;
        // Each repeat gets one more zero-width space than the one before, so three points labelled
        // "A" become "A", "A" plus one space, and "A" plus two spaces.
        while (seen.contains(label))
            label += QChar(0x200B);
        seen.insert(label);
        categories << label;
    }
    return categories;
}

QBarCategoryAxis* categoryAxis(const std::vector<ChartPoint>& points, AxisLabels labels) {
    auto* axis = new QBarCategoryAxis;
    axis->append(categoriesOf(points));
    axis->setLabelsVisible(labels != AxisLabels::Hidden);
    axis->setLabelsAngle(labels == AxisLabels::Vertical ? -90 : 0);
    return axis;
}

QValueAxis* valueAxis(const std::vector<ChartPoint>& points) {
    // Both bounds start at 0, so zero always lies on the axis. Values 5 and 8 give 0..8; values
    // that are all negative give a range that ends at 0.
    double low = 0;
    double high = 0;
    for (const ChartPoint& point : points) {
        low = std::min(low, point.value);
        high = std::max(high, point.value);
    }
    // low and high can only be equal when both are 0 (all values zero, or no points); 0..1 then
    // replaces the empty range.
    if (low == high)
        high = 1;
    auto* axis = new QValueAxis;
    axis->setRange(low, high);
    axis->applyNiceNumbers();
    // Whole steps need no decimals.
    const double step = (axis->max() - axis->min()) / std::max(1, axis->tickCount() - 1);
    axis->setLabelFormat(step == std::floor(step) ? "%.0f" : "%.2f");
    return axis;
}

void attach(QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
    series->attachAxis(x);
    series->attachAxis(y);
}

void addBars(QChart& chart, const ChartModel& model) {
    const std::vector<ChartPoint> points = model.pagePoints();
    // One set per point, holding a value only in its own category: each bar takes its own
    // colour and its own entry in the legend.
    auto* series = new QStackedBarSeries;
    // With three points, set 0 holds (v0, 0, 0), set 1 holds (0, v1, 0), and set 2 holds (0, 0,
    // v2); stacked, each category shows exactly one visible bar.
    for (std::size_t i = 0; i < points.size(); ++i) {
        auto* set = new QBarSet(points[i].label);
        for (std::size_t j = 0; j < points.size(); ++j)
            *set << (i == j ? points[i].value : 0);
        set->setColor(points[i].color);
        set->setBorderColor(points[i].color.darker(150));
        set->setBrush(brushOf(points[i].color, model.threeD(), false));
        series->append(set);
    }
    series->setBarWidth(kBarWidth);
    series->setLabelsVisible(false);
    chart.addSeries(series);
    auto* x = categoryAxis(points, model.axisLabels());
    auto* y = valueAxis(points);
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(y, Qt::AlignLeft);
    attach(series, x, y);
}

void addLines(QChart& chart, const ChartModel& model) {
    const std::vector<ChartPoint> points = model.pagePoints();
    auto* line = new QLineSeries;
    // A dark grey line, one pixel thicker in 3D, so that the coloured dots stand out against it.
    line->setPen(QPen(QColor(0x40, 0x40, 0x40), model.threeD() ? 3 : 2));
    for (std::size_t i = 0; i < points.size(); ++i)
        line->append(static_cast<double>(i), points[i].value);
    chart.addSeries(line);
    auto* x = categoryAxis(points, model.axisLabels());
    auto* y = valueAxis(points);
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(y, Qt::AlignLeft);
    attach(line, x, y);
    // The line itself gets no legend entry; only the dots below name the points.
    for (const QLegendMarker* marker : chart.legend()->markers(line))
        const_cast<QLegendMarker*>(marker)->setVisible(false);
    // A dot per point, a series of its own so that the legend names it in its colour.
    for (std::size_t i = 0; i < points.size(); ++i) {
        auto* dot = new QScatterSeries;
        dot->setName(points[i].label);
        dot->append(static_cast<double>(i), points[i].value);
        dot->setMarkerSize(model.threeD() ? kRaisedDotSize : kDotSize);
        dot->setColor(points[i].color);
        dot->setBorderColor(points[i].color.darker(150));
        dot->setBrush(brushOf(points[i].color, model.threeD(), true));
        chart.addSeries(dot);
        attach(dot, x, y);
    }
}

void addPie(QChart& chart, const ChartModel& model) {
    const std::vector<PieShare> shares = model.pieShares();
    auto* pie = new QPieSeries;
    bool longArm = false;
    for (const PieShare& share : shares) {
        // The slice's label is its value text, and its legend entry later gets the name and per
        // cent.
        auto* slice = pie->append(valueTextOf(share.slice), share.slice.value);
        // Neighbouring narrow slices write their values at alternating distances, so that
        // the values do not overlap.
        longArm = share.percent < kNarrowSlicePercent && !longArm;
        slice->setLabelArmLengthFactor(longArm ? kLongArm : kShortArm);
        slice->setColor(share.slice.color);
        slice->setBorderColor(model.threeD() ? share.slice.color.darker(160) : Qt::white);
        slice->setBrush(brushOf(share.slice.color, model.threeD(), true));
        slice->setLabelVisible(true);
    }
    // Room around the pie for the values written beside the slices.
    pie->setPieSize(kPieSize);
    chart.addSeries(pie);
    const QList<QLegendMarker*> markers = chart.legend()->markers(pie);
    // Markers are paired with shares by index, stopping at the shorter of the two lists.
    for (qsizetype i = 0; i < markers.size() && i < static_cast<qsizetype>(shares.size()); ++i)
        markers[i]->setLabel(shares[i].slice.label + "  " + percentText(shares[i].percent));
    // With no positive slice the pie is empty, so the title gets a smaller second line that says
    // so.
    if (shares.empty())
        chart.setTitle(model.title() + "<br><small>" +
                       QApplication::translate("ChartView", "No value above 0 to draw.") +
                       "</small>");
}

void build(QChart& chart, const ChartModel& model) {
    // removeAxis hands the axis back to the caller, so each axis is deleted here; otherwise every
    // rebuild would keep the old axes alive.
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes()) {
        chart.removeAxis(axis);
        delete axis;
    }
    // Without animation a rebuilt chart, and the off-screen one that renderChart captures, shows
    // its final state at once.
    chart.setAnimationOptions(QChart::NoAnimation);
    // From the application's font, not the chart's, so that rebuilding never grows it.
    QFont titleFont = QApplication::font();
    // The title is at least 12 points: an application font of 9 points gives 12, and one of 11
    // points gives 13.
    titleFont.setPointSizeF(std::max(12.0, titleFont.pointSizeF() + 2));
    titleFont.setBold(true);
    chart.setTitleFont(titleFont);
    chart.setTitle(model.title());
    chart.setDropShadowEnabled(false);
    chart.legend()->setVisible(true);
    // The pie's legend stands at the left and that of bars and lines at the right.
    chart.legend()->setAlignment(model.kind() == ChartKind::Pie ? Qt::AlignLeft : Qt::AlignRight);
    switch (model.kind()) {
    case ChartKind::Bars:
        addBars(chart, model);
        break;
    case ChartKind::Lines:
        addLines(chart, model);
        break;
    case ChartKind::Pie:
        addPie(chart, model);
        break;
    }
}

} // namespace

ChartView::ChartView(ChartModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_view(new QChartView(new QChart, this)) {
    m_view->setObjectName("ChartArea");
    m_view->setRenderHint(QPainter::Antialiasing);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // Every model change rebuilds the whole chart from scratch, including a page step.
    m_model.addChangeListener([this] { rebuild(); });
    // The first build, so the view shows the model before any change arrives.
    rebuild();
}

QChart* ChartView::chart() const {
    return m_view->chart();
}

void ChartView::rebuild() {
    build(*m_view->chart(), m_model);
}

QImage renderChart(const ChartModel& model, QSize logicalSize, QSize pixels) {
    // A local view that is destroyed on return, together with the chart it holds.
    QChartView view(new QChart);
    view.setRenderHint(QPainter::Antialiasing);
    view.setFrameShape(QFrame::NoFrame);
    // With this attribute, show() lays the view out without a window appearing on screen.
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(logicalSize);
    build(*view.chart(), model);
    view.show();
    // The chart lays itself out from queued events.
    QApplication::processEvents();
    // The white fill gives a white ground behind anything the chart leaves unpainted.
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The viewport is stretched over the whole image. Because printChart gives the logical size
    // the image's proportions, the stretch is even: 800 × 600 into 1360 × 1020 scales both sides
    // by 1.7.
    view.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)), view.viewport()->rect(),
                Qt::IgnoreAspectRatio);
    painter.end();
    return image;
}

QString percentText(double percent) {
    // One decimal: 12.34 gives "12.3 %", or "12,3 %" with a comma separator.
    return QString::number(percent, 'f', 1).replace('.', platform::locale().decimalSeparator) +
           " %";
}

} // namespace chartengine
