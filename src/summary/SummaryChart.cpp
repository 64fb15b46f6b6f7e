/*
 * Turns summary groups into chart points. Each group gets its label, its sum as a number and as
 * displayed text, and a colour picked by its row from the palette order. summarySlices starts from
 * those points and merges the small groups into one "OTHER" slice.
 */
#include "SummaryChart.h"

#include "ColorScheme.h"

namespace summary {
namespace {

// Palette entries: blue, red, green, fuchsia, teal, olive, navy, maroon, purple, aqua, lime,
// yellow, gray, black.
constexpr int kPointColors[] = {6, 5, 10, 7, 11, 9, 12, 8, 13, 2, 4, 3, 14, 15};
constexpr int kOtherColor = 1;
constexpr double kOwnSliceShare = 0.02;

} // namespace

chartengine::PointColors summaryColors() {
    // Palette colours in the order of kPointColors, so row 0 gets the first entry.
    QList<QColor> colors;
    for (int index : kPointColors)
        colors << ColorScheme::paletteColor(index);
    return chartengine::PointColors(colors);
}

std::vector<chartengine::ChartPoint> summaryPoints(const SummaryGroups& groups) {
    const chartengine::PointColors colors = summaryColors();
    std::vector<chartengine::ChartPoint> points;
    points.reserve(static_cast<std::size_t>(groups.size()));
    for (int row = 0; row < groups.size(); ++row) {
        const TSummaryRec& group = groups.at(row);
        const QString shown = sumText(group.sum);
        // The text as shown read back; with two decimals it always reads.
        const double value = QString::fromStdString(group.sum.format(2)).toDouble();
        // The colour depends only on the row, so a group has the same colour in every graph built
        // from the same list.
        points.push_back({groupLabel(group.text), value, colors.at(row), shown});
    }
    return points;
}

std::vector<chartengine::ChartPoint> summarySlices(const SummaryGroups& groups) {
    const std::vector<chartengine::ChartPoint> points = summaryPoints(groups);
    double total = 0;
    for (const auto& point : points)
        total += point.value;
    std::vector<chartengine::ChartPoint> slices;
    // The small sums are added as Decimals rounded to two places, so "OTHER" equals the total of
    // the amounts as shown, without double rounding error.
    dbase::Decimal other;
    for (int row = 0; row < groups.size(); ++row) {
        const auto& point = points[static_cast<std::size_t>(row)];
        // A total of 0 makes every group its own slice and avoids dividing by zero. Otherwise,
        // with a total of 1000, a sum of 15 (share 0.015) goes to "OTHER" and one of 25 (0.025)
        // keeps its own slice.
        if (total == 0 || point.value / total > kOwnSliceShare)
            slices.push_back(point);
        else
            other = other + groups.at(row).sum.rounded(2);
    }
    // When the merged amount is not above 0, the small groups get no slice at all.
    if (other > dbase::Decimal()) {
        const double value = QString::fromStdString(other.format(2)).toDouble();
        slices.push_back({"OTHER", value, ColorScheme::paletteColor(kOtherColor), sumText(other)});
    }
    return slices;
}

} // namespace summary
