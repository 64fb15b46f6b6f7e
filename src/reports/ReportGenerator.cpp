/*
 * Prints a report definition over a record cursor through the report engine, either with each
 * record as one row of columns or with each field on its own line. The constructor turns the
 * definition into entries, where each lead owns a column and lists its in-line followers.
 * beforePrint must run before the first page: it lifts the letter range through the hooks, rewinds
 * the cursor and resets the totals and resume points. Each printPage call fills one page and
 * answers whether more follow, carrying unfinished memos, pending totals and the next field across
 * pages; afterPrint restores the window's set.
 */
#include "ReportGenerator.h"

#include "RecordSetHooks.h"
#include "ReportPage.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "platform/Clock.h"
#include "platform/Locale.h"

#include <QCoreApplication>
#include <algorithm>

namespace reports {
namespace {

namespace BoxLine = reportengine::BoxLine;
using reportengine::FontSpec;
using reportengine::Justify;
using reportengine::TabStop;

// Field index i of the definition is column i + 2 of the table.
constexpr int kFirstUserColumn = 2;
constexpr int kTitleLength = 31;
constexpr double kGridPen = 0.75;         // points
constexpr double kCaptionGap = 0.1;       // after the widest caption, inches
constexpr double kPictureInset = 0.1;     // inside a column, on each side
constexpr double kRowsPictureWidth = 2.2; // inches
// Passed as each data tab's margin value when a grid prints.
constexpr double kGridMarginPercent = 4;
// The rows totals heading prints only when more than this many lines are left.
constexpr int kRoomForTotalsHeading = 4; // lines
const QString kInLineJoin = "  ";

QString tr(const char* text) {
    return QCoreApplication::translate("reports", text);
}

// Date and page lines always use 8-point Arial, whatever the body font.
FontSpec smallFont() {
    FontSpec font;
    font.family = "Arial";
    font.points = 8;
    return font;
}

QString todayText() {
    return platform::currentClock().today().toString(platform::locale().shortDateFormat);
}

} // namespace

QString ReportGenerator::printedTitle(const QString& title) {
    return title.left(kTitleLength);
}

ReportGenerator::ReportGenerator(reportengine::ReportEngine& engine, const TReportRec& definition,
                                 const Source& source)
    : m_engine(engine), m_definition(definition), m_source(source),
      m_values(source.data, source.dateFormats), m_body(bodyFontOf(definition)),
      m_title(printedTitle(definition.title)) {
    m_engine.setPageSetup(pageSetupOf(definition));
    m_engine.setTitle(m_title);
    // Definition widths are hundredths of the report's unit. Dividing by 100, and also by 2.54 in
    // centimetres, gives inches, so 381 becomes 1.5 inches.
    const double divisor = definition.inCentimetres() ? 2.54 : 1;
    const auto nonInLine = [](ReportFieldKind kind) {
        return kind == ReportFieldKind::Memo || kind == ReportFieldKind::Picture;
    };
    for (int i = 0; i < definition.count(); ++i) {
        const int index = definition.fieldIndex(i);
        const int column = index + kFirstUserColumn;
        // A field the caption list or the table no longer has cannot be printed.
        if (index < 0 || index >= m_source.captions.size() || column >= m_values.columnCount())
            continue;
        Entry entry;
        entry.column = column;
        entry.caption = m_source.captions.at(index);
        entry.kind = m_values.kind(column);
        // An entry stays in line only after a kept lead and when neither it nor that lead is a
        // memo or picture; otherwise it becomes a lead of its own. A skipped field does not break
        // a line, so a follower after it joins the previous kept lead.
        entry.inLine = definition.isInLine(i) && !m_leads.empty() && !nonInLine(entry.kind) &&
                       !nonInLine(m_entries[m_leads.back()].kind);
        entry.width = entry.inLine ? 0 : definition.width(i) / 100.0 / divisor;
        m_entries.push_back(entry);
        if (!entry.inLine)
            m_leads.push_back(static_cast<int>(m_entries.size()) - 1);
        else
            m_entries[m_leads.back()].inLineEntries.push_back(static_cast<int>(m_entries.size()) -
                                                              1);
        // Followers share their lead's column number, which is the lead's position among the
        // leads.
        m_entries.back().columnNumber = static_cast<int>(m_leads.size()) - 1;
    }
    m_totals = definition.printsTotals();
}

bool ReportGenerator::atEnd() const {
    // In one-record mode the cursor never moves, so a flag marks that record as printed.
    return m_source.oneRecord ? m_oneRecordDone : !m_source.data.hasRecord();
}

void ReportGenerator::nextRecord() {
    if (m_source.oneRecord)
        m_oneRecordDone = true;
    else
        m_source.data.next();
    // Pictures are cached per record, so moving on discards them and lets the next record's
    // pictures be drawn.
    m_pictures.clear();
    m_picturesDone = false;
    m_progress = true;
}

void ReportGenerator::useBodyFont() {
    m_engine.setFont(m_body);
}

// Captions print italic and underlined in black, in the body's family and size, whatever the body
// style.
void ReportGenerator::useCaptionStyle() {
    FontSpec caption = m_body;
    caption.bold = false;
    caption.italic = true;
    caption.underline = true;
    caption.strikeOut = false;
    caption.color = Qt::black;
    m_engine.setFont(caption);
}

QString ReportGenerator::safeText(int column) const {
    try {
        return m_values.text(column);
    } catch (const dbase::DbError&) {
        // A value that cannot be read prints as nothing; the rest of the report stands.
        return {};
    }
}

QString ReportGenerator::valueText(const Entry& lead, bool trimmed) const {
    // Trimming drops the trailing spaces of each part before the parts are joined with two spaces,
    // so "Smith  " and "John" become "Smith  John".
    const auto part = [&](const Entry& entry) {
        QString text = safeText(entry.column);
        if (trimmed) {
            while (text.endsWith(' '))
                text.chop(1);
        }
        return text;
    };
    QString text = part(lead);
    for (int follower : lead.inLineEntries)
        text += kInLineJoin + part(m_entries[follower]);
    return text;
}

QString ReportGenerator::trimmedToWidth(QString text, double width) {
    // A width of zero or less leaves the text whole.
    return width <= 0 ? text : m_engine.fittingStart(text, width);
}

const QImage& ReportGenerator::picture(int entry) {
    auto found = m_pictures.find(entry);
    // An unreadable picture is cached as a null image, so it is not read again for this record and
    // prints as nothing.
    if (found == m_pictures.end()) {
        QImage image;
        try {
            image = m_values.picture(m_entries[entry].column);
        } catch (const dbase::DbError&) {
        }
        found = m_pictures.emplace(entry, image).first;
    }
    return found->second;
}

void ReportGenerator::addToTotal(Entry& lead) {
    // Only numeric leads add to the totals, and only from their own column. Followers never add,
    // and an unreadable value adds nothing.
    if (!m_totals || lead.kind != ReportFieldKind::Numeric)
        return;
    try {
        lead.total += m_values.number(lead.column);
    } catch (const dbase::DbError&) {
    }
}

bool ReportGenerator::anyNumericLead() const {
    return std::any_of(m_leads.begin(), m_leads.end(), [this](int lead) {
        return m_entries[lead].kind == ReportFieldKind::Numeric;
    });
}

void ReportGenerator::beforePrint() {
    m_engine.setStatusFormat("Printing Page %p\r%0\r%1");
    m_engine.setStatusLine(0, {});
    m_engine.setStatusLine(1, {});
    // The hooks run before first() so that the rewound cursor already covers every record;
    // one-record mode leaves the cursor on its record.
    if (!m_source.oneRecord) {
        if (m_source.hooks)
            m_source.hooks->beforeReport();
        m_source.data.first();
    }
    m_resumeEntry = 0;
    for (Entry& entry : m_entries) {
        entry.memoResume = 0;
        entry.total = 0;
        entry.totalPrinted = false;
    }
    // With no numeric lead there is nothing to total, so no totals line prints.
    if (!anyNumericLead())
        m_totals = false;
    m_totalsPending = false;
    m_picturesDone = false;
    m_oneRecordDone = false;
    m_stalled = false;
}

// Mirrors beforePrint, where the hooks ran only outside one-record mode.
void ReportGenerator::afterPrint() {
    if (!m_source.oneRecord && m_source.hooks)
        m_source.hooks->afterReport();
}

void ReportGenerator::printHeader(int page) {
    if (m_definition.pageNumbers == TReportRec::PageNumbersAtTop) {
        m_engine.setFont(smallFont());
        // The date and page line sits one line above the top margin, leaving the area inside the
        // margins to the body.
        m_engine.setSectionTop(m_engine.topMargin() - m_engine.lineHeight());
        m_engine.printHeader(tr("Date ") + todayText(), Justify::Left);
        m_engine.printHeader(tr("Page ") + QString::number(page), Justify::Right);
    }
    m_engine.setSectionTop(m_engine.topMargin());
    // The title prints on page 1 only, unless the definition asks for it on every page.
    const bool titled = page == 1 || m_definition.titleOption == TReportRec::TitleOnAllPages;
    if (!m_title.isEmpty() && titled) {
        FontSpec title;
        title.family = "Arial";
        title.points = 24;
        title.underline = true;
        title.color = m_body.color;
        m_engine.setFont(title);
        m_engine.home();
        // The title is centred on the middle of the page, then two new lines in the body font
        // separate it from the body.
        m_engine.printCentered(m_title, m_engine.pageWidth() / 2);
        useBodyFont();
        m_engine.newLine();
        m_engine.newLine();
    } else {
        useBodyFont();
        m_engine.home();
    }
}

void ReportGenerator::printFooter(int page) {
    if (m_definition.pageNumbers != TReportRec::PageNumbersAtBottom)
        return;
    m_engine.setFont(smallFont());
    // The footer section ends one line below the top of the bottom margin, so the page line prints
    // inside that margin.
    m_engine.setSectionBottom(m_engine.pageHeight() - m_engine.bottomMargin() +
                              m_engine.lineHeight());
    m_engine.printFooter(tr("Date ") + todayText(), Justify::Left);
    m_engine.printFooter(tr("Page ") + QString::number(page), Justify::Right);
}

bool ReportGenerator::printPage(int page) {
    m_engine.setStatusLine(0, tr("Printing Report Page"));
    m_progress = false;
    const bool more = m_definition.inRows() ? rowsPage(page) : columnsPage(page);
    // A page that reports more to come but printed nothing would repeat without end, so m_stalled
    // is set and the report ends instead.
    if (more && !m_progress) {
        m_stalled = true;
        return false;
    }
    return more;
}

void ReportGenerator::drawRule() {
    // One top border per column draws the rule across the whole row.
    m_engine.firstTab();
    for (std::size_t i = 0; i < m_leads.size(); ++i)
        m_engine.nextTab(BoxLine::Top, kGridPen);
    m_engine.firstTab();
}

// --- Fields in columns.

void ReportGenerator::fitColumns() {
    // Widths add up from left to right over all entries, with in-line ones adding 0. With 7.5
    // inches available and widths 3, 3 and 3, the third is cut to 1.5. A column cut to 0 or less
    // is dropped along with all entries after it, and the leads and follower lists lose the
    // dropped entries.
    const double available = m_engine.pageWidth() - m_engine.leftMargin() - m_engine.rightMargin();
    double sum = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        sum += m_entries[i].width;
        if (sum <= available)
            continue;
        // The column that crosses the right margin ends at it; those after it are left out.
        m_entries[i].width -= sum - available;
        std::size_t kept = m_entries[i].width > 0 ? i + 1 : i;
        m_entries.resize(kept);
        m_leads.erase(std::remove_if(m_leads.begin(), m_leads.end(),
                                     [kept](int lead) { return lead >= static_cast<int>(kept); }),
                      m_leads.end());
        for (Entry& entry : m_entries)
            std::erase_if(entry.inLineEntries,
                          [kept](int follower) { return follower >= static_cast<int>(kept); });
        break;
    }
}

void ReportGenerator::captionRow() {
    const bool grid = m_definition.printsGrid();
    const bool captions = m_definition.printsFieldNames();
    if (!captions && !grid)
        return;
    m_engine.clearTabs();
    m_engine.setPen({Qt::black, Qt::SolidLine, kGridPen});
    for (int lead : m_leads)
        m_engine.addTab({TabStop::AfterPrevious, m_entries[lead].width,
                         grid ? Justify::Center : Justify::Left, 0,
                         grid ? BoxLine::All : BoxLine::None});
    // A grid without captions gets only a top rule.
    if (!captions) {
        for (std::size_t i = 0; i < m_leads.size(); ++i)
            m_engine.nextTab(BoxLine::Top, kGridPen);
        m_engine.firstTab();
        return;
    }
    FontSpec font = m_body;
    font.bold = true;
    font.italic = false;
    // Captions are underlined only when no grid boxes them.
    font.underline = !grid;
    font.strikeOut = false;
    font.color = Qt::black;
    m_engine.setFont(font);
    for (int lead : m_leads) {
        QString caption = m_entries[lead].caption;
        // Each caption loses characters from its end until it is narrower than its column.
        while (!caption.isEmpty() && m_engine.textWidth(caption) >= m_entries[lead].width)
            caption.chop(1);
        if (grid) {
            m_engine.nextTab();
            m_engine.print(caption);
        } else {
            m_engine.print("\t" + caption);
        }
    }
    m_engine.newLine();
    useBodyFont();
}

void ReportGenerator::dataTabStops() {
    const bool grid = m_definition.printsGrid();
    m_engine.clearTabs();
    for (int lead : m_leads) {
        const Entry& entry = m_entries[lead];
        // A number aligns right only when it is alone in its cell; a joined line prints on the
        // left.
        const bool right = entry.kind == ReportFieldKind::Numeric && entry.inLineEntries.empty();
        m_engine.addTab({TabStop::AfterPrevious, entry.width,
                         right ? Justify::Right : Justify::Left, grid ? kGridMarginPercent : 0,
                         grid ? BoxLine::Left | BoxLine::Right : BoxLine::None});
    }
}

void ReportGenerator::textCell(Entry& lead) {
    addToTotal(lead);
    // The value is cut to the start that fits the column's inner width.
    m_engine.print(
        "\t" + trimmedToWidth(valueText(lead, true), m_engine.tabInnerWidth(lead.columnNumber)));
}

double ReportGenerator::pictureHeight(int entry) {
    const QImage& image = picture(entry);
    // Pictures keep their aspect ratio within the column less 0.1 inch on each side: a 2.2-inch
    // column and a 400×300 image give 2.0 by 1.5.
    const double width = m_entries[entry].width - 2 * kPictureInset;
    if (image.isNull() || width <= 0)
        return 0;
    return width * image.height() / image.width();
}

void ReportGenerator::drawPictureCell(int entry) {
    const QImage& image = picture(entry);
    double width = m_entries[entry].width - 2 * kPictureInset;
    if (image.isNull() || width <= 0)
        return;
    double height = width * image.height() / image.width();
    // Never below the section: a taller picture shrinks to the room left.
    const double room = m_engine.sectionBottom() - m_engine.position() - m_engine.lineHeight();
    if (height > room) {
        height = std::max(room, 0.0);
        width = height * image.width() / image.height();
    }
    if (height <= 0)
        return;
    const double top = m_engine.position();
    m_engine.drawImage(
        {m_engine.tabInnerLeft(m_entries[entry].columnNumber) + kPictureInset, top, width, height},
        image);
    m_engine.setPosition(top + height + m_engine.lineHeight());
}

bool ReportGenerator::columnsPage(int page) {
    // Column fitting and the memo and picture flags run once, on page 1; after that the entries
    // stay fixed.
    if (page == 1) {
        fitColumns();
        for (int lead : m_leads) {
            m_hasMemoColumns |= m_entries[lead].kind == ReportFieldKind::Memo;
            m_hasPictureColumns |= m_entries[lead].kind == ReportFieldKind::Picture;
        }
    }
    // The captions, rule and tab stops are set up again on every page.
    captionRow();
    dataTabStops();
    // A totals line that found no room on the last page prints alone on this one.
    if (m_totalsPending)
        return totalsRow();
    while (m_engine.linesLeft() > 0 && !atEnd()) {
        if (!columnsRow())
            break;
    }
    // totalsRow answers true when it found no line left, so one more page follows.
    if (m_totals && atEnd()) {
        m_totalsPending = true;
        return totalsRow();
    }
    return !atEnd();
}

bool ReportGenerator::columnsRow() {
    const bool grid = m_definition.printsGrid();
    const int linesBefore = m_engine.linesLeft();
    const double rowTop = m_engine.position();
    double lowest = rowTop;

    // A record whose pictures do not fit below the rows already on this page starts on the
    // next page; on a page of its own they shrink to fit instead.
    if (m_hasPictureColumns && !m_picturesDone && m_progress) {
        // m_progress is still false when nothing has printed on this page, so the check is skipped
        // and drawPictureCell shrinks the pictures instead. Moving the position to the page height
        // ends the page.
        const double room = m_engine.sectionBottom() - rowTop - m_engine.lineHeight();
        for (int lead : m_leads) {
            if (m_entries[lead].kind == ReportFieldKind::Picture && pictureHeight(lead) > room) {
                m_engine.setPosition(m_engine.pageHeight());
                return false;
            }
        }
    }

    // A memo with a resume point means this record's row began on an earlier page; then only the
    // unfinished memos print, from where they stopped.
    const bool continuing = std::any_of(m_leads.begin(), m_leads.end(), [this](int lead) {
        return m_entries[lead].memoResume > 0;
    });
    const bool cellsPrinted = !continuing;
    if (cellsPrinted) {
        m_engine.firstTab();
        for (int lead : m_leads) {
            Entry& entry = m_entries[lead];
            // Memo and picture cells are passed with a bare tab and filled in below.
            if (entry.kind == ReportFieldKind::Memo || entry.kind == ReportFieldKind::Picture)
                m_engine.print("\t");
            else
                textCell(entry);
        }
        m_progress = true;
    }

    for (int lead : m_leads) {
        Entry& entry = m_entries[lead];
        // On a continuation page, memos that already finished are skipped.
        if (entry.kind != ReportFieldKind::Memo || (!cellsPrinted && entry.memoResume == 0))
            continue;
        // Each memo starts at the row's top in its own column.
        m_engine.setPosition(rowTop);
        m_engine.firstTab();
        QString text;
        try {
            text = m_values.memo(entry.column);
        } catch (const dbase::DbError&) {
        }
        m_engine.setMemoText(text);
        m_engine.setMemoPosition(entry.memoResume);
        m_engine.setMemoLimits(m_engine.tabInnerLeft(entry.columnNumber),
                               m_engine.tabInnerRight(entry.columnNumber));
        const int left = m_engine.linesLeft();
        // With fewer lines left than the memo needs, only that many lines are asked for, and the
        // memo's position is kept as its resume point.
        m_engine.printMemo(left < m_engine.memoLinesNeeded() ? left : 0, grid);
        entry.memoResume = m_engine.memoFinished() ? 0 : m_engine.memoPosition();
        // lowest makes the row end below its tallest memo or picture.
        lowest = std::max(lowest, m_engine.position());
        m_progress = true;
    }
    if (lowest > m_engine.position())
        m_engine.setPosition(lowest);

    const bool complete = std::none_of(m_leads.begin(), m_leads.end(),
                                       [this](int lead) { return m_entries[lead].memoResume > 0; });

    // Pictures are drawn once per record, on the first part of its row, even when memos go on to
    // later pages.
    if (m_hasPictureColumns && !m_picturesDone) {
        m_picturesDone = true;
        for (int lead : m_leads) {
            if (m_entries[lead].kind != ReportFieldKind::Picture)
                continue;
            m_engine.setPosition(rowTop);
            drawPictureCell(lead);
            lowest = std::max(lowest, m_engine.position());
        }
        m_engine.setPosition(lowest);
        // Vertical grid lines span the pictures' height only when the record is complete and
        // something reached below the row's top.
        if (grid && complete && lowest > rowTop) {
            for (int lead : m_leads) {
                const int column = m_entries[lead].columnNumber;
                for (double x : {m_engine.tabLeft(column), m_engine.tabRight(column)})
                    m_engine.drawLine({x, rowTop}, {x, lowest});
            }
        }
    }

    if (complete)
        nextRecord();

    if (complete && cellsPrinted) {
        const bool moved = m_engine.position() > rowTop;
        // A record that left the lines-left count unchanged gets a new line, except when memo
        // columns exist; the last record gets one only if nothing moved the position.
        if ((!atEnd() && m_engine.linesLeft() == linesBefore && !m_hasMemoColumns) ||
            (atEnd() && !moved))
            m_engine.newLine();
    }
    // The rule closes a finished record, an unfinished one on the page's last line, or the single
    // record.
    if (grid && (complete || m_engine.linesLeft() == 0 || m_source.oneRecord))
        drawRule();
    // False stops the page loop once the single record has printed.
    return !(m_source.oneRecord && m_oneRecordDone);
}

bool ReportGenerator::totalsRow() {
    // With no line left, the totals line stays pending and true asks for another page.
    if (m_engine.linesLeft() == 0)
        return true;
    FontSpec bold = m_body;
    bold.bold = true;
    m_engine.setFont(bold);
    m_engine.firstTab();
    for (std::size_t i = 0; i < m_leads.size(); ++i) {
        const Entry& entry = m_entries[m_leads[i]];
        // The label Totals: goes in the first column when that column is not numeric.
        if (entry.kind == ReportFieldKind::Numeric)
            m_engine.print("\t" + m_values.numberText(entry.column, entry.total));
        else
            m_engine.print(i == 0 ? "\t" + tr("Totals:") : QString("\t"));
    }
    // Both flags drop so that the totals print only once, and false ends the report.
    m_totalsPending = false;
    m_totals = false;
    m_engine.newLine();
    if (m_definition.printsGrid())
        drawRule();
    useBodyFont();
    m_progress = true;
    return false;
}

// --- Fields in rows.

void ReportGenerator::rowCaption(const QString& caption) {
    // After the caption, a single tab from the label width to the right margin places every value
    // at the same position.
    useCaptionStyle();
    m_engine.print(caption);
    useBodyFont();
    const double left = m_engine.leftMargin() + m_labelWidth;
    m_engine.clearTabs();
    m_engine.addTab({left, m_engine.pageWidth() - m_engine.rightMargin() - left, Justify::Left});
}

bool ReportGenerator::rowsEntry(int index) {
    Entry& entry = m_entries[index];
    const bool captions = m_definition.printsFieldNames();
    const double left = m_engine.leftMargin() + (captions ? m_labelWidth : 0);
    const double right = m_engine.pageWidth() - m_engine.rightMargin();
    // Whether the page held anything before this field decides whether a picture that is too tall
    // waits for the next page.
    const bool pageHasContent = m_progress;
    m_progress = true;
    switch (entry.kind) {
    case ReportFieldKind::Memo: {
        const bool continuing = entry.memoResume > 0;
        QString text;
        try {
            text = m_values.memo(entry.column);
        } catch (const dbase::DbError&) {
        }
        m_engine.setMemoText(text);
        m_engine.setMemoPosition(entry.memoResume);
        // A memo continued from an earlier page prints without its caption.
        if (captions)
            rowCaption(continuing ? QString() : entry.caption);
        m_engine.setMemoLimits(left, right);
        const int lines = m_engine.linesLeft();
        // When the memo is too long for the lines left, it prints what fits, keeps its resume
        // point, and false ends the page.
        if (lines < m_engine.memoLinesNeeded()) {
            m_engine.printMemo(lines);
            entry.memoResume = m_engine.memoPosition();
            return false;
        }
        m_engine.printMemo();
        entry.memoResume = 0;
        return true;
    }
    case ReportFieldKind::Picture: {
        const QImage& image = picture(index);
        // Pictures in rows are 2.2 inches wide and keep their aspect ratio; an empty picture takes
        // no height and leaves only its caption line.
        double width = kRowsPictureWidth;
        double height = image.isNull() ? 0 : width * image.height() / image.width();
        const double room = m_engine.lineHeight() * m_engine.linesLeft();
        if (height > room) {
            if (pageHasContent) {
                m_engine.setPosition(m_engine.pageHeight());
                return false;
            }
            // Alone on its page it shrinks to the page, so that a picture taller than any
            // page still ends.
            height = std::max(room - m_engine.lineHeight(), 0.0);
            width = height * image.width() / image.height();
        }
        if (captions)
            rowCaption(entry.caption);
        const double top = m_engine.position();
        if (height > 0 && width > 0)
            m_engine.drawImage({left, top, width, height}, image);
        m_engine.setPosition(top + height);
        m_engine.newLine();
        return true;
    }
    case ReportFieldKind::Numeric:
    case ReportFieldKind::Date:
    case ReportFieldKind::Text:
        break;
    }
    addToTotal(entry);
    // Row values keep their trailing spaces and are cut only to the room right of the label, or to
    // the full line without captions.
    const QString text = valueText(entry, false);
    if (captions) {
        rowCaption(entry.caption);
        m_engine.print("\t" + trimmedToWidth(text, m_engine.tabInnerWidth(0)));
    } else {
        m_engine.print(trimmedToWidth(text, right - left));
    }
    m_engine.newLine();
    return true;
}

bool ReportGenerator::rowsPage(int page) {
    if (page == 1) {
        // The label width, the widest caption in the body font plus 0.1 inch, is measured once on
        // page 1.
        useBodyFont();
        m_labelWidth = 0;
        for (int lead : m_leads)
            m_labelWidth = std::max(m_labelWidth, m_engine.textWidth(m_entries[lead].caption));
        m_labelWidth += kCaptionGap;
    }
    if (m_totalsPending)
        return totalsBlock();
    while (m_engine.linesLeft() > 0 && !atEnd()) {
        // Each page resumes at the field where the last one stopped, so a record may span pages.
        for (int k = m_resumeEntry; k < static_cast<int>(m_leads.size()); ++k) {
            // The last line of a page is no place to start a field when more follow.
            const int lines = m_engine.linesLeft();
            const bool last = k + 1 == static_cast<int>(m_leads.size());
            // rowsEntry is reached only when there is room to start the field; a false from it
            // ends the page with this field kept as the resume point.
            if (lines == 0 || (lines == 1 && !last) || !rowsEntry(m_leads[k])) {
                m_resumeEntry = k;
                return true;
            }
        }
        nextRecord();
        m_resumeEntry = 0;
        // A new line separates records while lines remain.
        if (!atEnd() && m_engine.linesLeft() > 0)
            m_engine.newLine();
        if (m_source.oneRecord)
            break;
    }
    if (m_totals && atEnd()) {
        m_resumeEntry = 0;
        m_totalsPending = true;
        // The heading needs more than four lines left. A page that resumes pending totals goes
        // straight to the block without it.
        if (m_engine.linesLeft() > kRoomForTotalsHeading) {
            FontSpec heading = m_body;
            heading.bold = true;
            heading.italic = false;
            heading.underline = true;
            heading.color = Qt::black;
            m_engine.setFont(heading);
            m_engine.newLine();
            m_engine.printLine(tr("Totals:"));
            m_engine.newLine();
            useBodyFont();
        }
        return totalsBlock();
    }
    return !atEnd();
}

bool ReportGenerator::totalsBlock() {
    for (int lead : m_leads) {
        Entry& entry = m_entries[lead];
        // totalPrinted lets the block resume on the next page after the fields it already printed.
        if (entry.kind != ReportFieldKind::Numeric || entry.totalPrinted)
            continue;
        if (m_engine.linesLeft() == 0)
            return true;
        rowCaption(entry.caption);
        m_engine.print("\t" + m_values.numberText(entry.column, entry.total));
        m_engine.newLine();
        entry.totalPrinted = true;
        m_progress = true;
    }
    m_totalsPending = false;
    m_totals = false;
    return false;
}

} // namespace reports
