#pragma once

#include "ReportEngine.h"
#include "SummaryGroups.h"

#include <QStringList>
#include <vector>

namespace summary {

// The texts of a printed summary, as the list shows them.
struct SummaryPrintout {
    struct Row {
        QString name;
        QString count;
        QString sum;
        QString share;
    };

    QString fieldCaption;
    // The group field's caption, "Count", the numeric field's caption and the share's title.
    QStringList columnTitles;
    std::vector<Row> rows;
    QString totalCount;
    QString totalSum;
};

SummaryPrintout printoutOf(const SummaryGroups& groups, const QString& fieldCaption,
                           const QStringList& columnTitles);

// The page a summary is printed on: one-inch margins on the paper the system uses.
reportengine::PageSetup summaryPageSetup();

// Prints a summary: its title on the first page, then a boxed table whose column titles head
// every page, a row per group and a bold total row at the end.
class SummaryReport : public reportengine::PageEvents {
public:
    // `status` is the engine's status format while the report runs ("%p" is the page).
    SummaryReport(reportengine::ReportEngine& engine, const SummaryPrintout& printout,
                  QString status);

    void beforePrint() override;
    bool printPage(int page) override;

private:
    void setRowTabs(reportengine::Justify first, reportengine::Justify others);
    void printCells(const QStringList& cells);
    // The text cut to what fits the name column.
    QString fitted(const QString& text);

    reportengine::ReportEngine& m_engine;
    const SummaryPrintout& m_printout;
    QString m_status;
    std::size_t m_next = 0;
};

} // namespace summary
