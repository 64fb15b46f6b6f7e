#pragma once

#include "SummaryDialogModel.h"
#include "SummaryPrint.h"

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;

namespace reportengine {
class OutputChooser;
}

namespace summary {

class SummaryTableModel;
class SummaryTotalsBar;

// "Summary": the records of the open database grouped by a chosen field, with each group's
// count, sum and share, the totals below; sorted by a column, printed, or drawn as a graph.
class TSummaryDlg : public QDialog {
    Q_OBJECT
public:
    TSummaryDlg(SummaryDatabase database, reportengine::OutputChooser& chooser,
                QWidget* parent = nullptr);
    ~TSummaryDlg() override;

    const SummaryDialogModel& model() const { return m_model; }
    QComboBox* groupFieldBox() const { return m_groupFields; }
    QComboBox* numericFieldBox() const { return m_numericFields; }
    QLabel* numericFieldLabel() const { return m_numericLabel; }
    QTableView* grid() const { return m_grid; }
    QRadioButton* sortButton(SummaryColumn column) const;
    QLabel* totalCountLabel() const;
    QLabel* totalSumLabel() const;
    QPushButton* printButton() const { return m_print; }
    QPushButton* graphButton() const { return m_graph; }

    // Sorts by a column: a column's first click puts names A to Z and numbers largest first;
    // another click on the same column turns the order round.
    void sortByColumn(SummaryColumn column);

    // Where Print sends the list; the program asks with the print dialog, tests answer.
    using DestinationAsker = std::function<std::optional<SummaryDestination>()>;
    void setDestinationAsker(DestinationAsker asker) { m_askDestination = std::move(asker); }
    SummaryPrint& printRun() { return m_printRun; }
    // Opens the graph window; tests look at its model instead.
    using GraphOpener = std::function<void(const QString& title, const SummaryGroups& groups)>;
    void setGraphOpener(GraphOpener opener) { m_openGraph = std::move(opener); }

    void print();
    void graph();

private:
    void groupFieldChosen(int choice);
    void numericFieldChosen(int choice);
    void sortTo(SummaryColumn column, Qt::SortOrder order);
    void showGroups();
    void showNumericChoice();
    // False, telling the user, when there are no groups.
    bool listReady() const;

    SummaryDialogModel m_model;
    reportengine::OutputChooser& m_chooser;
    SummaryPrint m_printRun;
    DestinationAsker m_askDestination;
    GraphOpener m_openGraph;
    SummaryTableModel* m_table;
    QComboBox* m_groupFields;
    QLabel* m_numericLabel;
    QComboBox* m_numericFields;
    QList<QRadioButton*> m_sortButtons;
    QTableView* m_grid;
    SummaryTotalsBar* m_totals;
    QPushButton* m_print;
    QPushButton* m_graph;
    QPushButton* m_close;
};

// Opens the Summary window over the open database; table-engine failures are shown to the
// user.
void openSummary(SummaryDatabase database, QWidget* parent);

} // namespace summary
