/*
 * Drives the summary dialog and the graph window as a user would: it sets combo boxes, emits
 * header clicks and clicks buttons. It then reads the results back from the grid's model, the
 * labels and the chart's series. The dialog tests share four records whose Values come to 14.00
 * over a count of 7, and an output chooser that offers neither a printer nor a file. The
 * destination question, graph opening and preview are replaced by test callbacks. The chart tests
 * build SummaryGroups in memory instead of reading a table.
 */
#include "ChartView.h"
#include "ColorScheme.h"
#include "PrintOutput.h"
#include "SummaryChart.h"
#include "SummaryFixture.h"
#include "SummaryTableModel.h"
#include "_chart.h"
#include "_summar1.h"

#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedBarSeries>
#include <QTableView>
#include <QTest>

using chartengine::ChartKind;
using chartengine::ChartPoint;
using summary::SummaryColumn;
using summary::TChartForm;
using summary::TSummaryDlg;

namespace {

class NoOutput : public reportengine::OutputChooser {
public:
    // Offers no printer and answers every file question with an empty name.
    bool printerInstalled() const override { return false; }
    std::unique_ptr<QPrinter> choosePrinter(const reportengine::PageSetup&,
                                            const QString&) override {
        return nullptr;
    }
    QString choosePdfFile(const QString&) override { return {}; }
};

// Reads the display text of every cell through the model, giving each row as its cells joined by a
// bar.
QStringList gridRows(const QTableView& grid) {
    QStringList rows;
    const auto* model = grid.model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells.join('|');
    }
    return rows;
}

QStringList labelsOf(const std::vector<ChartPoint>& points) {
    QStringList labels;
    for (const auto& point : points)
        labels << point.label + "=" + point.valueText;
    return labels;
}

// Each group gets count 1 and the parsed sum, so every literal must parse.
summary::SummaryGroups groupsOf(std::initializer_list<std::pair<const char*, const char*>> sums) {
    summary::SummaryGroups groups;
    for (const auto& [name, sum] : sums)
        groups.add(name, 1, *dbase::Decimal::parse(sum));
    return groups;
}

class SummaryWindowTest : public SummaryFixture {
protected:
    SummaryWindowTest() {
        add({"Tools", 2.50, 3});
        add({"tools", 10, 1});
        add({"Books", -4.25, 2});
        add({"", 5, 1});
    }

    void chooseCategory(TSummaryDlg& dialog) {
        QComboBox* box = dialog.groupFieldBox();
        box->setCurrentIndex(box->findText("Category"));
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so
        // the signal is emitted by hand to make the dialog collect.
        emit box->activated(box->currentIndex());
    }

    NoOutput m_output;
};

} // namespace

TEST_F(SummaryWindowTest, ChoosingAFieldFillsTheGridAndTheTotals) {
    TSummaryDlg dialog(database(), m_output);
    EXPECT_EQ(dialog.windowTitle(), "Summary");
    // The grid stays empty and the totals stay blank until a group field is chosen.
    EXPECT_EQ(dialog.grid()->model()->rowCount(), 0);
    EXPECT_TRUE(dialog.totalCountLabel()->text().isEmpty());
    chooseCategory(dialog);
    // Tools takes in tools. The shares are of 14.00: 5/14 is 35.7 and 17.5/14 is 125.0.
    EXPECT_EQ(gridRows(*dialog.grid()),
              QStringList({"(empty)|1|5.00|35.7", "Books|2|-8.50|-60.7", "Tools|4|17.50|125.0"}));
    const auto* header = dialog.grid()->model();
    EXPECT_EQ(header->headerData(0, Qt::Horizontal).toString(), "Category");
    EXPECT_EQ(header->headerData(2, Qt::Horizontal).toString(), "Value");
    EXPECT_EQ(header->headerData(3, Qt::Horizontal).toString(), "   %");
    EXPECT_EQ(dialog.totalCountLabel()->text(), "7");
    EXPECT_EQ(dialog.totalSumLabel()->text(), "14.00");
    // The numbers stand right-aligned.
    EXPECT_EQ(header->index(1, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignRight,
              Qt::AlignRight);
}

TEST_F(SummaryWindowTest, TheNumericFieldIsOfferedOnlyWithMoreThanOneToChooseFrom) {
    TSummaryDlg dialog(database(), m_output);
    dialog.show();
    // The dialog is shown first so that isVisible reflects the layout; Value is preselected.
    EXPECT_TRUE(dialog.numericFieldBox()->isVisible());
    EXPECT_EQ(dialog.numericFieldBox()->currentText(), "Value");

    auto few = database();
    // Every decimal column except VALUE loses its decimals, which leaves one numeric field, so the
    // box and its label are hidden.
    for (auto& column : few.columns)
        if (column.name != "VALUE" && column.decimals > 0)
            column.decimals = 0;
    TSummaryDlg single(few, m_output);
    single.show();
    EXPECT_FALSE(single.numericFieldBox()->isVisible());
    EXPECT_FALSE(single.numericFieldLabel()->isVisible());
}

TEST_F(SummaryWindowTest, HeaderClicksAndSortButtonsSortByEachColumn) {
    TSummaryDlg dialog(database(), m_output);
    chooseCategory(dialog);
    QHeaderView* header = dialog.grid()->horizontalHeader();
    const auto names = [&] {
        QStringList names;
        for (const QString& row : gridRows(*dialog.grid()))
            names << row.section('|', 0, 0);
        return names;
    };
    // A first click on a number column sorts descending: Tools 17.50, the empty group 5.00, then
    // Books -8.50. The Sum button and the header's indicator follow the click.
    emit header->sectionClicked(2);
    EXPECT_EQ(names(), QStringList({"Tools", "(empty)", "Books"}));
    EXPECT_TRUE(dialog.sortButton(SummaryColumn::Sum)->isChecked());
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // Clicking the same column again reverses the order.
    emit header->sectionClicked(2);
    EXPECT_EQ(names(), QStringList({"Books", "(empty)", "Tools"}));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    // Count also sorts descending on its first click: 4, 2, 1.
    emit header->sectionClicked(1);
    EXPECT_EQ(names(), QStringList({"Tools", "Books", "(empty)"}));
    emit header->sectionClicked(3);
    EXPECT_EQ(names(), QStringList({"Tools", "(empty)", "Books"}));
    // The name column starts ascending, with the empty group first, and a second click reverses
    // it.
    emit header->sectionClicked(0);
    EXPECT_EQ(names(), QStringList({"(empty)", "Books", "Tools"}));
    emit header->sectionClicked(0);
    EXPECT_EQ(names(), QStringList({"Tools", "Books", "(empty)"}));
    // The Count button gives the same descending order as a first click on its header and moves
    // the indicator to column 1.
    dialog.sortButton(SummaryColumn::Count)->click();
    EXPECT_EQ(names(), QStringList({"Tools", "Books", "(empty)"}));
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    // The order stays when the numeric field changes.
    QComboBox* numeric = dialog.numericFieldBox();
    numeric->setCurrentIndex(numeric->findText("Cost"));
    emit numeric->activated(numeric->currentIndex());
    EXPECT_EQ(names(), QStringList({"Tools", "Books", "(empty)"}));
    // No record has a cost, so every sum is 0.00 and every share 0.0. The rows keep their order
    // because they are sorted by count, which Cost does not change.
    EXPECT_EQ(gridRows(*dialog.grid()).first(), "Tools|4|0.00|0.0");
}

TEST_F(SummaryWindowTest, PrintAndGraphNeedAListFirst) {
    TSummaryDlg dialog(database(), m_output);
    int asked = 0;
    // Stands in for the destination question and returns no choice, so the print run ends after
    // asking and shows no further message.
    dialog.setDestinationAsker([&] {
        ++asked;
        return std::optional<summary::SummaryDestination>();
    });
    QString graphTitle;
    dialog.setGraphOpener(
        [&](const QString& title, const summary::SummaryGroups&) { graphTitle = title; });
    dialog.printButton()->click();
    dialog.graphButton()->click();
    // The two lines of the message are joined by a carriage return.
    const QString empty = "List Empty!\rYou have to select the field from Summary By list first.";
    EXPECT_EQ(m_messages.texts(), QStringList({empty, empty}));
    EXPECT_EQ(m_messages.shown().first().kind, platform::MessageKind::Information);
    // With an empty list, neither the destination question nor the graph opener is reached.
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(graphTitle.isEmpty());

    chooseCategory(dialog);
    dialog.printButton()->click();
    dialog.graphButton()->click();
    // Once the list exists, print asks once, graph opens with the summary title, and no new
    // message appears.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(graphTitle, "Summary By Category");
    EXPECT_EQ(m_messages.shown().size(), 2);
}

TEST_F(SummaryWindowTest, PrintingPreviewsTheListInItsOrder) {
    TSummaryDlg dialog(database(), m_output);
    chooseCategory(dialog);
    // Sum descending puts Tools before Books, and the preview must keep that order.
    emit dialog.grid()->horizontalHeader()->sectionClicked(2);
    dialog.setDestinationAsker([] { return summary::SummaryDestination::Preview; });
    QString text;
    dialog.printRun().setPreviewOpener(
        [&](const reportengine::PageList& pages) { text = pages.pages().front().plainText(); });
    dialog.printButton()->click();
    EXPECT_LT(text.indexOf("Tools"), text.indexOf("Books"));
    EXPECT_TRUE(text.contains("Total :"));
}

TEST_F(SummaryWindowTest, ADamagedTableIsReportedAndTheListStaysEmpty) {
    TSummaryDlg dialog(database(), m_output);
    m_data->close();
    std::filesystem::resize_file(m_dir / "data.dbf", 40);
    // The dialog was built while the table was intact. Unlike collect, which throws DbError,
    // choosing a field here shows one message and leaves the grid empty.
    chooseCategory(dialog);
    ASSERT_EQ(m_messages.shown().size(), 1);
    EXPECT_TRUE(m_messages.texts().first().startsWith("The records could not be read:\r"));
    EXPECT_EQ(dialog.grid()->model()->rowCount(), 0);
}

TEST(SummaryChartTest, PointsKeepTheListsOrderTextsAndColours) {
    FixedLocale locale(',', '.');
    // With a comma locale, 12.345 shows as 12,35, and the point's value is rounded to the same two
    // decimals.
    const auto groups = groupsOf({{"Tools", "12.345"}, {"", "-2"}, {"Books", "0"}});
    const auto points = summary::summaryPoints(groups);
    EXPECT_EQ(labelsOf(points), QStringList({"Tools=12,35", "(empty)=-2,00", "Books=0,00"}));
    EXPECT_DOUBLE_EQ(points[0].value, 12.35);
    EXPECT_DOUBLE_EQ(points[1].value, -2);
    EXPECT_EQ(points[0].color, ColorScheme::paletteColor(6));
    EXPECT_EQ(points[1].color, ColorScheme::paletteColor(5));
    // No white point on white paper, and neighbours differ.
    const auto colors = summary::summaryColors();
    for (int i = 0; i < colors.count(); ++i) {
        EXPECT_NE(colors.at(i), QColor(Qt::white));
        EXPECT_NE(colors.at(i), colors.at(i + 1));
    }
}

TEST(SummaryChartTest, SmallGroupsShareOneOtherSliceInThePieOnly) {
    struct Case {
        std::initializer_list<std::pair<const char*, const char*>> sums;
        QStringList slices;
    };
    // A group joins OTHER when its share is at most 2 % of the total, and OTHER stays one slice
    // even with a single member, as C shows in the third case. In the last case the total is 99.5,
    // so B at about 1 % and C at about -1.5 % both join, and their combined -0.50 gets no slice.
    const Case cases[] = {
        // 1 % and 1.5 % go together; 2 % exactly is not more than 2 %.
        {{{"A", "97.5"}, {"B", "1"}, {"C", "1.5"}}, {"A=97.50", "OTHER=2.50"}},
        {{{"A", "98"}, {"B", "2"}}, {"A=98.00", "OTHER=2.00"}},
        {{{"A", "96"}, {"B", "2.01"}, {"C", "1.99"}}, {"A=96.00", "B=2.01", "OTHER=1.99"}},
        // Sums adding up to 0: every group a slice of its own.
        {{{"A", "0"}, {"B", "0"}}, {"A=0.00", "B=0.00"}},
        {{{"A", "5"}, {"B", "-5"}}, {"A=5.00", "B=-5.00"}},
        // A small loss takes the small gain with it.
        {{{"A", "100"}, {"B", "1"}, {"C", "-1.5"}}, {"A=100.00"}},
    };
    for (const Case& c : cases) {
        const auto groups = groupsOf(c.sums);
        EXPECT_EQ(labelsOf(summary::summarySlices(groups)), c.slices);
        // Only the slices combine groups; the points keep one per group.
        EXPECT_EQ(summary::summaryPoints(groups).size(), c.sums.size());
    }
    const auto slices = summary::summarySlices(groupsOf({{"A", "97.5"}, {"B", "1"}, {"C", "1.5"}}));
    // The OTHER slice has its own palette colour, and the first slice has the first point's
    // colour.
    EXPECT_EQ(slices.back().color, ColorScheme::paletteColor(1));
    EXPECT_EQ(slices.front().color, summary::summaryPoints(groupsOf({{"A", "1"}})).front().color);
}

TEST(SummaryChartTest, TheGraphWindowPagesThroughBarsAndLinesButNotThePie) {
    summary::SummaryGroups groups;
    // 25 groups with sums 1 to 25, at 10 points per page, make 3 pages; the last page holds G20 to
    // G24.
    for (int i = 0; i < 25; ++i)
        groups.add(QString("G%1").arg(i).toStdString(), 1, dbase::Decimal::fromInteger(i + 1));
    NoOutput output;
    // This test has no fixture to reset the shared setting, so it is set here and put back to 10
    // at the end.
    summary::summarySettings().pointsPerPage = 10;
    TChartForm form("Summary By Category", groups, output);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Summary Graph");
    EXPECT_TRUE(form.kindButton(ChartKind::Bars)->isChecked());
    EXPECT_TRUE(form.threeDBox()->isChecked());
    EXPECT_TRUE(form.previousButton()->isVisible());
    EXPECT_FALSE(form.previousButton()->isEnabled());
    EXPECT_TRUE(form.nextButton()->isEnabled());
    EXPECT_EQ(form.pageLabel()->text(), "Page 1 of 3");

    form.nextButton()->click();
    form.nextButton()->click();
    EXPECT_FALSE(form.nextButton()->isEnabled());
    EXPECT_TRUE(form.previousButton()->isEnabled());
    // The stacked bar series holds one bar set per point on the page, each labelled by its group.
    auto* bars = qobject_cast<QStackedBarSeries*>(form.chartView()->chart()->series().first());
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->count(), 5);
    EXPECT_EQ(bars->barSets().first()->label(), "G20");

    // The pie shows all groups at once, so the paging and points-per-page controls are hidden.
    form.kindButton(ChartKind::Pie)->click();
    EXPECT_EQ(form.model().kind(), ChartKind::Pie);
    EXPECT_FALSE(form.previousButton()->isVisible());
    EXPECT_FALSE(form.nextButton()->isVisible());
    EXPECT_FALSE(form.pointsPerPageBox()->isVisible());
    EXPECT_FALSE(form.updateButton()->isVisible());

    form.kindButton(ChartKind::Lines)->click();
    form.pointsPerPageBox()->clear();
    // The box accepts digits only: a5x leaves 5, and 00 then makes it 50.
    QTest::keyClicks(form.pointsPerPageBox(), "a5x");
    EXPECT_EQ(form.pointsPerPageBox()->text(), "5");
    QTest::keyClicks(form.pointsPerPageBox(), "00");
    EXPECT_EQ(form.pointsPerPageBox()->text(), "50");
    // On Update, 0 is raised to 1, which gives 25 pages and stores the new size in the settings;
    // an empty box also ends at 1.
    form.pointsPerPageBox()->setText("0");
    form.updateButton()->click();
    EXPECT_EQ(form.pointsPerPageBox()->text(), "1");
    EXPECT_EQ(form.model().pageCount(), 25);
    EXPECT_EQ(summary::summarySettings().pointsPerPage, 1);
    form.pointsPerPageBox()->setText("");
    form.updateButton()->click();
    EXPECT_EQ(form.pointsPerPageBox()->text(), "1");

    // 3D starts checked, so one click turns it off.
    form.threeDBox()->click();
    EXPECT_FALSE(form.model().threeD());
    form.axisLabelsButton(chartengine::AxisLabels::Vertical)->click();
    EXPECT_EQ(form.model().axisLabels(), chartengine::AxisLabels::Vertical);

    // The next window keeps the page size chosen.
    TChartForm next("Summary By Category", groups, output);
    // The new window reads the stored page size without being shown.
    EXPECT_EQ(next.pointsPerPageBox()->text(), "1");
    summary::summarySettings().pointsPerPage = 10;
}
