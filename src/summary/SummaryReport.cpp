/*
 * Turns grouped totals into fixed texts and lays them out as a paged, boxed table through the
 * report engine. printoutOf fixes every cell text once, in the groups' current order.
 * SummaryReport walks those rows with a cursor that beforePrint resets and printPage advances, and
 * each page opens with the column titles. printPage returns true while another page is needed, and
 * the bold total row ends the last one.
 */
#include "SummaryReport.h"

#include <QCoreApplication>
#include <QLocale>

namespace summary {
namespace {

using reportengine::Justify;
using reportengine::TabStop;
using reportengine::BoxLine::All;

constexpr double kNameColumnLeft = 1;
// Widths of the name, count, sum and share columns; each column after the first starts where the
// previous one ends.
constexpr double kColumnWidths[] = {4.5, 0.5, 1, 0.5};
constexpr double kCellMarginPercent = 5;

QString tr(const char* text) {
    return QCoreApplication::translate("summary", text);
}

reportengine::FontSpec arial(double points) {
    reportengine::FontSpec font;
    font.family = "Arial";
    font.points = points;
    return font;
}

} // namespace

SummaryPrintout printoutOf(const SummaryGroups& groups, const QString& fieldCaption,
                           const QStringList& columnTitles) {
    SummaryPrintout printout;
    printout.fieldCaption = fieldCaption;
    printout.columnTitles = columnTitles;
    for (int row = 0; row < groups.size(); ++row) {
        const TSummaryRec& group = groups.at(row);
        // Rows keep the groups' current sort order, and each share comes from the same row number.
        printout.rows.push_back({groupLabel(group.text), countText(group.count), sumText(group.sum),
                                 shareText(groups.shareTenths(row))});
    }
    printout.totalCount = countText(groups.totalCount());
    printout.totalSum = sumText(groups.totalSum());
    return printout;
}

reportengine::PageSetup summaryPageSetup() {
    reportengine::PageSetup setup;
    // A metric system gives A4, and any other gives Letter.
    setup.paper = QLocale::system().measurementSystem() == QLocale::MetricSystem
                      ? reportengine::PaperCode::A4
                      : reportengine::PaperCode::Letter;
    setup.margins = {1, 1, 1, 1};
    return setup;
}

SummaryReport::SummaryReport(reportengine::ReportEngine& engine, const SummaryPrintout& printout,
                             QString status)
    : m_engine(engine), m_printout(printout), m_status(std::move(status)) {}

void SummaryReport::beforePrint() {
    m_engine.setStatusFormat(m_status);
    // Resetting the cursor lets the same report run again from its first row.
    m_next = 0;
}

void SummaryReport::setRowTabs(Justify first, Justify others) {
    // The tabs are cleared and rebuilt on each call, because headings, rows and totals need
    // different justification.
    m_engine.clearTabs();
    for (std::size_t i = 0; i < std::size(kColumnWidths); ++i) {
        TabStop tab;
        tab.position = i == 0 ? kNameColumnLeft : TabStop::AfterPrevious;
        tab.width = kColumnWidths[i];
        tab.justify = i == 0 ? first : others;
        tab.innerMarginPercent = kCellMarginPercent;
        tab.lines = All;
        m_engine.addTab(tab);
    }
}

void SummaryReport::printCells(const QStringList& cells) {
    // The leading tab moves printing into the first column.
    m_engine.print("\t" + cells.join('\t'));
    m_engine.newLine();
}

QString SummaryReport::fitted(const QString& text) {
    QString cut = text;
    const double room = m_engine.tabInnerWidth(0);
    // Chops one character at a time from the end until the text fits the name column's inner
    // width. If nothing fits, the result is empty.
    while (!cut.isEmpty() && m_engine.textWidth(cut) > room)
        cut.chop(1);
    return cut;
}

bool SummaryReport::printPage(int page) {
    m_engine.setStatusLine(0, {});
    m_engine.setFont(arial(10));
    m_engine.home();
    if (page == 1) {
        reportengine::FontSpec title = arial(14);
        title.bold = true;
        title.underline = true;
        m_engine.setFont(title);
        m_engine.printCentered(tr("Summary By ") + m_printout.fieldCaption,
                               m_engine.pageWidth() / 2);
        m_engine.newLine();
        m_engine.newLine();
        m_engine.setFont(arial(10));
    }
    // Measured after the title and before the headings.
    const auto linesAtStart = m_engine.linesLeft();

    reportengine::FontSpec heading = arial(10);
    heading.bold = true;
    heading.italic = true;
    m_engine.setFont(heading);
    setRowTabs(Justify::Center, Justify::Center);
    printCells(m_printout.columnTitles);

    m_engine.setFont(arial(10));
    setRowTabs(Justify::Left, Justify::Right);
    while (m_next < m_printout.rows.size() && m_engine.linesLeft() > 0) {
        const SummaryPrintout::Row& row = m_printout.rows[m_next++];
        printCells({fitted(row.name), row.count, row.sum, row.share});
    }
    // Rows remain, so another page follows.
    if (m_next < m_printout.rows.size())
        return true;
    // A page filled to its last line sends the total to a next page, unless this page started with
    // at most one free line, in which case the total is printed here.
    if (m_engine.linesLeft() == 0 && linesAtStart > 1)
        return true;
    reportengine::FontSpec total = arial(10);
    total.bold = true;
    m_engine.setFont(total);
    setRowTabs(Justify::Right, Justify::Right);
    // The share cell of the total row stays empty.
    printCells({tr("Total :"), m_printout.totalCount, m_printout.totalSum, QString()});
    return false;
}

} // namespace summary
