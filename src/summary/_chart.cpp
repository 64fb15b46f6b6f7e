/*
 * Shows the summary groups as a chart beside a panel of choices for chart kind, x-axis labels,
 * points per page, paging, 3D and printing. Each control writes straight into the chart model. The
 * model's change listener calls showPageControls, so the panel follows the model whatever changed
 * it. Points per page is read from and written back to summarySettings, so the value carries over
 * to the next chart. Printing chooses a target with the summary page setup and draws the model at
 * the view's size.
 */
#include "_chart.h"

#include "ChartPrint.h"
#include "ChartView.h"
#include "PrintOutput.h"
#include "SummaryChart.h"
#include "SummaryFields.h"
#include "SummaryReport.h"
#include "platform/Messages.h"
#include "platform/WaitCursor.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

namespace summary {
namespace {

using chartengine::AxisLabels;
using chartengine::ChartKind;

// The index of each radio button is its index here, so the button texts and this order must change
// together. kindButton also depends on this order.
constexpr ChartKind kKinds[] = {ChartKind::Bars, ChartKind::Pie, ChartKind::Lines};
// Same pairing by index for the axis-label buttons.
constexpr AxisLabels kAxisLabels[] = {AxisLabels::Horizontal, AxisLabels::Vertical,
                                      AxisLabels::Hidden};

QGroupBox* choiceBox(const QString& title, const QStringList& texts, QList<QRadioButton*>& buttons,
                     QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    for (const QString& text : texts) {
        auto* button = new QRadioButton(text, box);
        layout->addWidget(button);
        buttons << button;
    }
    // Checked before any connection exists, so the model is not touched. texts must not be empty.
    buttons.first()->setChecked(true);
    return box;
}

} // namespace

TChartForm::TChartForm(const QString& title, const SummaryGroups& groups,
                       reportengine::OutputChooser& chooser, QWidget* parent)
    : QDialog(parent), m_chooser(chooser) {
    setObjectName("ChartForm");
    setWindowTitle(tr("Summary Graph"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_model.setTitle(title);
    m_model.setPoints(summaryPoints(groups));
    m_model.setSlices(summarySlices(groups));
    // The model takes its points per page from the shared settings before the view is built.
    m_model.setPointsPerPage(summarySettings().pointsPerPage);
    m_view = new chartengine::ChartView(m_model, this);
    m_view->setMinimumSize(520, 400);

    auto* kindBox = choiceBox(tr("Chart"), {tr("Bars"), tr("Pie"), tr("Lines")}, m_kinds, this);
    m_axisBox = choiceBox(tr("X Axis Labels"), {tr("Horizontal"), tr("Vertical"), tr("No Labels")},
                          m_axisLabels, this);
    m_pointsLabel = new QLabel(tr("Items Per Page:"), this);
    m_pointsPerPage = new QLineEdit(QString::number(m_model.pointsPerPage()), this);
    m_pointsPerPage->setMaxLength(2);
    // Up to two digits, including none, can be typed; applyPointsPerPage turns empty and 0 into 1.
    m_pointsPerPage->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]{0,2}"), m_pointsPerPage));
    m_pointsPerPage->setMaximumWidth(48);
    m_pointsLabel->setBuddy(m_pointsPerPage);
    m_update = new QPushButton(tr("Update Graph"), this);
    m_previous = new QPushButton(tr("&Previous"), this);
    m_next = new QPushButton(tr("&Next"), this);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_threeD = new QCheckBox(tr("3D"), this);
    m_threeD->setChecked(m_model.threeD());
    m_print = new QPushButton(tr("P&rint"), this);
    m_close = new QPushButton(tr("&Close"), this);

    auto* pointsRow = new QHBoxLayout;
    pointsRow->addWidget(m_pointsLabel);
    pointsRow->addWidget(m_pointsPerPage);
    pointsRow->addStretch();
    auto* pagesRow = new QHBoxLayout;
    pagesRow->addWidget(m_previous);
    pagesRow->addWidget(m_next);
    auto* controls = new QVBoxLayout;
    controls->addWidget(kindBox);
    controls->addWidget(m_axisBox);
    controls->addLayout(pointsRow);
    controls->addWidget(m_update);
    controls->addLayout(pagesRow);
    controls->addWidget(m_pageLabel);
    controls->addWidget(m_threeD);
    controls->addStretch();
    controls->addWidget(m_print);
    controls->addWidget(m_close);
    // A panel of its own width, so that hiding the page controls does not move the others.
    auto* panel = new QWidget(this);
    panel->setLayout(controls);
    controls->setContentsMargins(0, 0, 0, 0);
    // The width is taken while every control is visible, so later hiding does not shrink the
    // panel.
    panel->setFixedWidth(panel->sizeHint().width());
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addWidget(panel);
    resize(900, 600);

    for (int i = 0; i < m_kinds.size(); ++i)
        connect(m_kinds[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                m_model.setKind(kKinds[i]);
        });
    for (int i = 0; i < m_axisLabels.size(); ++i)
        connect(m_axisLabels[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                m_model.setAxisLabels(kAxisLabels[i]);
        });
    connect(m_update, &QPushButton::clicked, this, &TChartForm::applyPointsPerPage);
    connect(m_pointsPerPage, &QLineEdit::returnPressed, this, &TChartForm::applyPointsPerPage);
    connect(m_previous, &QPushButton::clicked, this, [this] { m_model.previousPage(); });
    connect(m_next, &QPushButton::clicked, this, [this] { m_model.nextPage(); });
    connect(m_threeD, &QCheckBox::toggled, this, [this](bool on) { m_model.setThreeD(on); });
    connect(m_print, &QPushButton::clicked, this, &TChartForm::printChart);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    // The listener covers later changes, and the direct call sets the controls for the initial
    // state.
    m_model.addChangeListener([this] { showPageControls(); });
    showPageControls();
}

TChartForm::~TChartForm() = default;

QRadioButton* TChartForm::kindButton(ChartKind kind) const {
    // The kind's position in kKinds is the index of its button.
    return m_kinds.at(static_cast<int>(std::find(std::begin(kKinds), std::end(kKinds), kind) -
                                       std::begin(kKinds)));
}

QRadioButton* TChartForm::axisLabelsButton(AxisLabels labels) const {
    return m_axisLabels.at(
        static_cast<int>(std::find(std::begin(kAxisLabels), std::end(kAxisLabels), labels) -
                         std::begin(kAxisLabels)));
}

void TChartForm::applyPointsPerPage() {
    // toInt gives 0 for empty or unparsable text, so "" and "0" both become 1, while "12" stays
    // 12. The setting is written before the model, and the model picks the value up from there.
    const int count = m_pointsPerPage->text().toInt();
    if (count < 1)
        m_pointsPerPage->setText("1");
    summarySettings().pointsPerPage = std::max(1, count);
    m_model.setPointsPerPage(summarySettings().pointsPerPage);
}

void TChartForm::showPageControls() {
    // Pie charts are not paged: the axis box is disabled and the per-page controls are hidden.
    // Page buttons and the label appear only with more than one page.
    const bool paged = m_model.kind() != ChartKind::Pie;
    const bool severalPages = paged && m_model.pageCount() > 1;
    m_axisBox->setEnabled(paged);
    m_pointsLabel->setVisible(paged);
    m_pointsPerPage->setVisible(paged);
    m_update->setVisible(paged);
    m_previous->setVisible(severalPages);
    m_next->setVisible(severalPages);
    m_previous->setEnabled(m_model.hasPreviousPage());
    m_next->setEnabled(m_model.hasNextPage());
    m_pageLabel->setVisible(severalPages);
    // page() counts from 0, so the first of three pages reads "Page 1 of 3".
    m_pageLabel->setText(tr("Page %1 of %2").arg(m_model.page() + 1).arg(m_model.pageCount()));
}

void TChartForm::printChart() {
    const reportengine::PageSetup setup = summaryPageSetup();
    const auto target = reportengine::choosePrintTarget(m_chooser, setup, m_model.title());
    // No target means the choice was cancelled, and nothing is printed.
    if (!target)
        return;
    // The wait cursor lasts until printChart returns.
    const platform::WaitCursor wait;
    // The chart prints at the view's current on-screen size.
    if (!chartengine::printChart(m_model, m_view->size(), setup, *target, m_model.title()))
        platform::error(tr("The graph could not be printed:\r%1").arg(target->errorText()));
}

} // namespace summary
