#pragma once

#include "ChartModel.h"

#include <QImage>
#include <QWidget>

class QChart;
class QChartView;

namespace chartengine {

// Shows a chart model on the screen and follows its changes: bars, one per point of the page
// in its own colour; a line through the page's points with a dot in each point's colour; or
// the pie with its values on the slices and their shares in the legend. The legend names
// each point or slice. "3D" gives bars, dots and slices a shaded, raised look.
class ChartView : public QWidget {
    Q_OBJECT
public:
    // `model` must outlive the view, which follows its changes.
    explicit ChartView(ChartModel& model, QWidget* parent = nullptr);

    QChart* chart() const;
    // Draws the chart again from the model.
    void rebuild();

private:
    ChartModel& m_model;
    QChartView* m_view;
};

// The model's chart drawn as it would stand in a window of `logicalSize` pixels, scaled into a
// picture of `pixels` (for printing at the printer's resolution).
QImage renderChart(const ChartModel& model, QSize logicalSize, QSize pixels);

// The text a per cent is shown with in the pie's legend: one decimal and " %".
QString percentText(double percent);

} // namespace chartengine
