#pragma once

#include "ChartModel.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace chartengine {
class ChartView;
}
namespace reportengine {
class OutputChooser;
}

namespace summary {

class SummaryGroups;

// "Summary Graph": the groups of a summary as bars, a pie or a line, a page of points at a
// time, and printed on one page.
class TChartForm : public QDialog {
    Q_OBJECT
public:
    TChartForm(const QString& title, const SummaryGroups& groups,
               reportengine::OutputChooser& chooser, QWidget* parent = nullptr);
    ~TChartForm() override;

    chartengine::ChartModel& model() { return m_model; }
    chartengine::ChartView* chartView() const { return m_view; }
    QRadioButton* kindButton(chartengine::ChartKind kind) const;
    QRadioButton* axisLabelsButton(chartengine::AxisLabels labels) const;
    QLineEdit* pointsPerPageBox() const { return m_pointsPerPage; }
    QPushButton* updateButton() const { return m_update; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    QLabel* pageLabel() const { return m_pageLabel; }
    QCheckBox* threeDBox() const { return m_threeD; }
    QPushButton* printButton() const { return m_print; }

    // "Update Graph": the points per page typed in; empty or less than 1 is 1.
    void applyPointsPerPage();
    void printChart();

private:
    // After any change of the graph: the page controls as the kind and the page ask.
    void showPageControls();

    chartengine::ChartModel m_model;
    reportengine::OutputChooser& m_chooser;
    chartengine::ChartView* m_view = nullptr;
    QList<QRadioButton*> m_kinds;
    QGroupBox* m_axisBox = nullptr;
    QList<QRadioButton*> m_axisLabels;
    QLabel* m_pointsLabel = nullptr;
    QLineEdit* m_pointsPerPage = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QLabel* m_pageLabel = nullptr;
    QCheckBox* m_threeD = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace summary
