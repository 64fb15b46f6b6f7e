#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <functional>
#include <vector>

// What a graph shows, apart from how it is drawn: a title, labelled values with one colour
// each, the kind of graph, its look, and which page of the points is in view. A bar or line
// graph shows one page of points at a time, so a series of thousands of points never has to
// be drawn at once.
namespace chartengine {

enum class ChartKind { Bars, Pie, Lines };

// How the labels under a bar or line graph stand.
enum class AxisLabels { Horizontal, Vertical, Hidden };

struct ChartPoint {
    QString label;
    double value = 0;
    QColor color;
    // How the value is written where the graph shows it; empty: with two decimals.
    QString valueText{};
    bool operator==(const ChartPoint&) const = default;
};

// The colours that points take in turn, so that neighbours differ and a point keeps its colour
// on every page.
class PointColors {
public:
    explicit PointColors(QList<QColor> colors);
    QColor at(int index) const;
    int count() const { return static_cast<int>(m_colors.size()); }

private:
    QList<QColor> m_colors;
};

// A pie slice as the pie draws it: its share of the pie in per cent.
struct PieShare {
    ChartPoint slice;
    double percent = 0;
};

class ChartModel {
public:
    static constexpr int kDefaultPointsPerPage = 10;

    void setTitle(const QString& title);
    const QString& title() const { return m_title; }

    // Bars and lines show the points; the pie shows the slices. Setting either starts again
    // at the first page.
    void setPoints(std::vector<ChartPoint> points);
    const std::vector<ChartPoint>& points() const { return m_points; }
    void setSlices(std::vector<ChartPoint> slices);
    const std::vector<ChartPoint>& slices() const { return m_slices; }
    // The slices a pie can draw (a value of 0 or less takes no room), each with its share.
    std::vector<PieShare> pieShares() const;

    void setKind(ChartKind kind);
    ChartKind kind() const { return m_kind; }
    void setThreeD(bool on);
    bool threeD() const { return m_threeD; }
    void setAxisLabels(AxisLabels labels);
    AxisLabels axisLabels() const { return m_axisLabels; }

    // --- Paging through the points of a bar or line graph. The pie has no pages.
    // At least 1; the page then starts where the current first point falls.
    void setPointsPerPage(int count);
    int pointsPerPage() const { return m_pointsPerPage; }
    // At least 1, even without points.
    int pageCount() const;
    // From 0.
    int page() const { return m_page; }
    void setPage(int page);
    bool hasPreviousPage() const { return m_page > 0; }
    bool hasNextPage() const { return m_page + 1 < pageCount(); }
    void previousPage() { setPage(m_page - 1); }
    void nextPage() { setPage(m_page + 1); }
    int firstPointOfPage() const { return m_page * m_pointsPerPage; }
    std::vector<ChartPoint> pagePoints() const;

    // Each listener is told after every change of what the graph shows (page, kind, look,
    // points); listeners must outlive the model or never see a change after they are gone.
    void addChangeListener(std::function<void()> listener) {
        m_listeners.push_back(std::move(listener));
    }

private:
    void changed();

    QString m_title;
    std::vector<ChartPoint> m_points;
    std::vector<ChartPoint> m_slices;
    ChartKind m_kind = ChartKind::Bars;
    bool m_threeD = true;
    AxisLabels m_axisLabels = AxisLabels::Horizontal;
    int m_pointsPerPage = kDefaultPointsPerPage;
    int m_page = 0;
    std::vector<std::function<void()>> m_listeners;
};

} // namespace chartengine
