/*
 * Holds what a graph shows and calls every registered listener after each setter runs, so a view
 * can rebuild from the model's current state. Paging keeps m_page between 0 and pageCount() - 1.
 * setPoints returns to page 0, setPointsPerPage keeps the old first visible point on the page it
 * now falls in, and setPage clamps its argument and does nothing when the page stays the same. Pie
 * percentages are computed on request, from the slices with positive values only.
 */
#include "ChartModel.h"

#include <algorithm>

namespace chartengine {

PointColors::PointColors(QList<QColor> colors) : m_colors(std::move(colors)) {
    // With an empty list count() would be zero and at() would divide by zero, so a single dark
    // blue is used instead.
    if (m_colors.isEmpty())
        m_colors = {Qt::darkBlue};
}

QColor PointColors::at(int index) const {
    const int count = this->count();
    // Negative indices wrap too: with 3 colours, index -1 gives ((-1 % 3) + 3) % 3 = 2, and index
    // 4 gives 1.
    return m_colors.at(((index % count) + count) % count);
}

void ChartModel::setTitle(const QString& title) {
    m_title = title;
    changed();
}

void ChartModel::setPoints(std::vector<ChartPoint> points) {
    m_points = std::move(points);
    m_page = 0;
    changed();
}

void ChartModel::setSlices(std::vector<ChartPoint> slices) {
    m_slices = std::move(slices);
    changed();
}

std::vector<PieShare> ChartModel::pieShares() const {
    // Only positive values count toward the whole. Values 3, -1, 1 give a whole of 4 and shares of
    // 75 and 25. When no value is positive the result is empty, so there is never a division by a
    // zero whole.
    double whole = 0;
    for (const ChartPoint& slice : m_slices)
        if (slice.value > 0)
            whole += slice.value;
    std::vector<PieShare> shares;
    for (const ChartPoint& slice : m_slices)
        if (slice.value > 0)
            shares.push_back({slice, slice.value * 100 / whole});
    return shares;
}

void ChartModel::setKind(ChartKind kind) {
    m_kind = kind;
    changed();
}

void ChartModel::setThreeD(bool on) {
    m_threeD = on;
    changed();
}

void ChartModel::setAxisLabels(AxisLabels labels) {
    m_axisLabels = labels;
    changed();
}

void ChartModel::setPointsPerPage(int count) {
    // Read before m_pointsPerPage changes, because it is computed from it. Page 2 at 10 per page
    // starts at point 20; at 25 per page that becomes page 20 / 25 = 0.
    const int first = firstPointOfPage();
    m_pointsPerPage = std::max(1, count);
    m_page = std::min(first / m_pointsPerPage, pageCount() - 1);
    changed();
}

int ChartModel::pageCount() const {
    const int points = static_cast<int>(m_points.size());
    // Rounds up: 25 points at 10 per page give (25 + 9) / 10 = 3 pages. No points give 0, which is
    // raised to 1.
    return std::max(1, (points + m_pointsPerPage - 1) / m_pointsPerPage);
}

void ChartModel::setPage(int page) {
    const int clamped = std::clamp(page, 0, pageCount() - 1);
    // Listeners are not called when clamping leaves the page as it was, for example nextPage on
    // the last page.
    if (clamped == m_page)
        return;
    m_page = clamped;
    changed();
}

std::vector<ChartPoint> ChartModel::pagePoints() const {
    // first is capped at the point count, so a short or empty list yields an empty page instead of
    // iterators past the end.
    const auto first = std::min(m_points.size(), static_cast<std::size_t>(firstPointOfPage()));
    const auto last = std::min(m_points.size(), first + m_pointsPerPage);
    return {m_points.begin() + static_cast<std::ptrdiff_t>(first),
            m_points.begin() + static_cast<std::ptrdiff_t>(last)};
}

void ChartModel::changed() {
    for (const auto& listener : m_listeners)
        listener();
}

} // namespace chartengine
