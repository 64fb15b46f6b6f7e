/*
 * Composes pages as lists of positioned items (text, lines, pictures, fills and outlines) in
 * m_page. A cursor, the current font, the pen and the tab stops are shared by every drawing call.
 * run drives PageEvents page by page: startPage resets the page, origin, section and cursor, the
 * events draw into m_page, and the page is then handed to the target and cleared. Text goes
 * through place, which shifts by the origin; print splits at tabs into cells opened by openCell,
 * and newLine moves down by the tallest height noted on the line. Widths and heights come from
 * TextMeasure in inches.
 */
#include "ReportEngine.h"

#include <QPrinterInfo>
#include <algorithm>
#include <cmath>

namespace reportengine {
namespace {

// Pictures are kept at no more than this many pixels to the inch of their printed size, so
// that a preview of many large pictures stays within memory.
constexpr double kPictureDotsPerInch = 300;

} // namespace

// startPage sets up the section and cursor from the default set-up, but it also counts a page, so
// the count goes back to 0; the first page of a run is then page 1.
ReportEngine::ReportEngine() {
    startPage();
    m_pageNumber = 0;
}

void ReportEngine::setPosition(double y) {
    m_y = y;
    // A new vertical position starts a new line, so the tallest height noted so far is dropped.
    m_lineExtent = 0;
}

void ReportEngine::home() {
    setPosition(m_sectionTop);
    // The cursor is stored relative to the origin, and onPage adds the origin back: with a margin
    // of 0.5 and an origin x of 2, m_x is -1.5 and text lands at 0.5 on the paper.
    m_x = leftMargin() - m_origin.x();
    m_tab = -1;
    m_cellOpen = false;
}

double ReportEngine::lineHeight() {
    return m_measure.lineHeight(m_font);
}

int ReportEngine::linesLeft() {
    const double height = lineHeight();
    if (height <= 0)
        return 0;
    // A hair of tolerance, so that lines that fill the section exactly count as fitting.
    const double lines = std::floor((m_sectionBottom - m_y) / height + 1e-9);
    // The cap keeps the conversion to int in range when the section is huge or the line height
    // tiny.
    return lines > 0 ? static_cast<int>(std::min(lines, 1e6)) : 0;
}

void ReportEngine::setFontName(const QString& family, double points) {
    m_font.family = family;
    m_font.points = points;
}

void ReportEngine::noteLineHeight(double height) {
    m_lineExtent = std::max(m_lineExtent, height);
}

void ReportEngine::place(const QString& text, double x, double top) {
    if (text.isEmpty())
        return;
    // Empty text adds no item. The position is shifted by the origin.
    m_page.items.push_back(TextItem{onPage({x, top}), text, m_font});
}

// Only the first text after a cell opens is justified: the cell closes here. Centre example: inner
// edges 1 and 3 with a text width of 0.5 give x = 1.75. If no stop is open, the text stays at the
// cursor. The cursor ends after the text.
void ReportEngine::placeInCell(const QString& text) {
    m_cellOpen = false;
    const double width = textWidth(text);
    double x = m_x;
    if (m_tab >= 0 && m_tab < tabCount()) {
        switch (m_tabs[m_tab].justify) {
        case Justify::Left:
            x = tabInnerLeft(m_tab);
            break;
        case Justify::Center:
            x = (tabInnerLeft(m_tab) + tabInnerRight(m_tab) - width) / 2;
            break;
        case Justify::Right:
            x = tabInnerRight(m_tab) - width;
            break;
        }
    }
    place(text, x, m_y);
    noteLineHeight(lineHeight());
    m_x = x + width;
}

// "A\tB" places A at the cursor, then opens the next stop's cell and places B there. Outside a
// cell, an empty part adds nothing; inside one, it still closes the cell and notes the line
// height.
void ReportEngine::print(const QString& text) {
    const QStringList parts = text.split('\t');
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0)
            nextTab();
        if (m_cellOpen) {
            placeInCell(parts[i]);
        } else if (!parts[i].isEmpty()) {
            place(parts[i], m_x, m_y);
            noteLineHeight(lineHeight());
            m_x += textWidth(parts[i]);
        }
    }
}

void ReportEngine::printLine(const QString& text) {
    print(text);
    newLine();
}

void ReportEngine::newLine() {
    // A line never advances by less than the current font's height, even when nothing was printed
    // on it.
    m_y += std::max(m_lineExtent, lineHeight());
    m_lineExtent = 0;
    m_x = leftMargin() - m_origin.x();
    m_tab = -1;
    m_cellOpen = false;
}

void ReportEngine::printCentered(const QString& text, double x) {
    place(text, x - textWidth(text) / 2, m_y);
    noteLineHeight(lineHeight());
}

namespace {

double justified(Justify justify, double left, double right, double width) {
    switch (justify) {
    case Justify::Left:
        break;
    case Justify::Center:
        return (left + right - width) / 2;
    case Justify::Right:
        return right - width;
    }
    // Left justification and any other value use the left edge.
    return left;
}

} // namespace

void ReportEngine::printHeader(const QString& text, Justify justify) {
    // The header is placed at the section top without moving the cursor or noting a line height.
    place(text, justified(justify, leftMargin(), pageWidth() - rightMargin(), textWidth(text)),
          m_sectionTop);
}

void ReportEngine::printFooter(const QString& text, Justify justify) {
    place(text, justified(justify, leftMargin(), pageWidth() - rightMargin(), textWidth(text)),
          m_sectionBottom - lineHeight());
}

double ReportEngine::textWidth(const QString& text) {
    return m_measure.width(m_font, text);
}

QString ReportEngine::fittingStart(const QString& text, double width) {
    if (textWidth(text) <= width)
        return text;
    // Widths grow with the length, so the longest fitting start is found by halving.
    int low = 0;
    int high = static_cast<int>(text.size());
    // At every step text.left(low) fits. Rounding middle up makes the loop end. For "abcdef" where
    // only "abc" fits: middle 3 fits (low 3), middle 5 does not (high 4), middle 4 does not (high
    // 3), which gives "abc".
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (textWidth(text.left(middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return text.left(low);
}

void ReportEngine::clearTabs() {
    m_tabs.clear();
    m_tabLefts.clear();
    m_tab = -1;
    m_cellOpen = false;
}

void ReportEngine::addTab(const TabStop& tab) {
    double left = tab.position;
    if (left == TabStop::AfterPrevious)
        left = m_tabs.empty() ? leftMargin() - m_origin.x() : tabRight(tabCount() - 1);
    m_tabs.push_back(tab);
    // m_tabLefts runs parallel to m_tabs, one left edge per stop.
    m_tabLefts.push_back(left);
}

void ReportEngine::firstTab() {
    m_tab = -1;
    m_cellOpen = false;
}

double ReportEngine::tabLeft(int index) const {
    // An index out of range gives 0 instead of failing; the other edge functions do the same.
    return index >= 0 && index < tabCount() ? m_tabLefts[index] : 0;
}

double ReportEngine::tabRight(int index) const {
    return index >= 0 && index < tabCount() ? m_tabLefts[index] + m_tabs[index].width : 0;
}

double ReportEngine::tabInnerLeft(int index) const {
    if (index < 0 || index >= tabCount())
        return 0;
    // The inner margin is a share of the cell width: a width of 2 at 10% keeps 0.2 free on each
    // side.
    return tabLeft(index) + m_tabs[index].width * m_tabs[index].innerMarginPercent / 100;
}

double ReportEngine::tabInnerRight(int index) const {
    if (index < 0 || index >= tabCount())
        return 0;
    return tabRight(index) - m_tabs[index].width * m_tabs[index].innerMarginPercent / 100;
}

// The edges are drawn with the current pen, through drawLine, which shifts them by the origin.
void ReportEngine::drawCellLines(int index, unsigned lines, double top, double height) {
    const double left = tabLeft(index);
    const double right = tabRight(index);
    const double bottom = top + height;
    if (lines & BoxLine::Top)
        drawLine({left, top}, {right, top});
    if (lines & BoxLine::Bottom)
        drawLine({left, bottom}, {right, bottom});
    if (lines & BoxLine::Left)
        drawLine({left, top}, {left, bottom});
    if (lines & BoxLine::Right)
        drawLine({right, top}, {right, bottom});
}

void ReportEngine::openCell(unsigned lines) {
    ++m_tab;
    m_cellOpen = false;
    // Moving past the last stop opens no cell, and later text falls back to the cursor.
    if (m_tab >= tabCount())
        return;
    const TabStop& tab = m_tabs[m_tab];
    const double height = lineHeight();
    if (tab.shadePercent > 0) {
        // The shade is clamped to 0..100 and turned into grey with integer division: 25% gives 255
        // - 63 = 192.
        const int grey = 255 - std::clamp(tab.shadePercent, 0, 100) * 255 / 100;
        // The fill covers the whole cell, margins included, and one line of the current font.
        fillRect({tabLeft(m_tab), m_y, tab.width, height}, QColor(grey, grey, grey));
    }
    drawCellLines(m_tab, lines, m_y, height);
    noteLineHeight(height);
    m_x = tabInnerLeft(m_tab);
    m_cellOpen = true;
}

void ReportEngine::nextTab() {
    // Each stop draws its own edges; past the last stop, no edges are drawn.
    openCell(m_tab + 1 < tabCount() ? m_tabs[m_tab + 1].lines : BoxLine::None);
}

void ReportEngine::nextTab(unsigned lines, double penWidth) {
    // The pen width changes only for this cell's edges and is put back afterwards.
    const Pen pen = m_pen;
    m_pen.width = penWidth;
    openCell(lines);
    m_pen = pen;
}

void ReportEngine::setMemoLimits(double left, double right) {
    m_memoLeft = left;
    m_memoRight = right;
}

int ReportEngine::memoLinesNeeded() {
    // MemoBuffer breaks lines with the same textWidth measure that printMemo uses, so the count
    // matches what printMemo prints.
    return m_memo.linesNeeded(m_memoRight - m_memoLeft,
                              [this](const QString& text) { return textWidth(text); });
}

int ReportEngine::printMemo(int count, bool advanceTabs) {
    const auto printOne = [&](const QString& text) {
        if (advanceTabs) {
            // With advanceTabs, every stop's edges are drawn beside each memo line at that line's
            // height, without opening any cell.
            for (int i = 0; i < tabCount(); ++i)
                drawCellLines(i, m_tabs[i].lines, m_y, lineHeight());
        }
        place(text, m_memoLeft, m_y);
        newLine();
    };
    if (m_memo.text().isEmpty()) {
        // An empty memo still takes one line (place adds nothing, newLine moves down), whatever
        // count asks.
        printOne({});
        return 1;
    }
    const auto measure = [this](const QString& text) { return textWidth(text); };
    int printed = 0;
    while (!m_memo.atEnd() && (count <= 0 || printed < count)) {
        const MemoBuffer::Line line =
            m_memo.lineAt(m_memo.position(), m_memoRight - m_memoLeft, measure);
        printOne(line.text);
        // Moving the memo position lets a later call, for example on the next page, go on where
        // this one stopped.
        m_memo.setPosition(line.next);
        ++printed;
    }
    return printed;
}

void ReportEngine::drawLine(QPointF from, QPointF to) {
    m_page.items.push_back(LineItem{onPage(from), onPage(to), m_pen});
}

void ReportEngine::drawImage(const QRectF& rect, const QImage& image) {
    if (image.isNull() || rect.width() <= 0 || rect.height() <= 0)
        return;
    // A picture is scaled down only when it exceeds 300 dots per inch of its printed size: in a 2
    // × 1 inch rect, a 1200 × 300 picture becomes 600 × 300. Aspect ratio is ignored because the
    // picture is stretched into the rect anyway.
    QImage kept = image;
    const QSize most(static_cast<int>(std::ceil(rect.width() * kPictureDotsPerInch)),
                     static_cast<int>(std::ceil(rect.height() * kPictureDotsPerInch)));
    if (image.width() > most.width() || image.height() > most.height())
        kept =
            image.scaled(most.expandedTo({1, 1}), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_page.items.push_back(ImageItem{rect.translated(m_origin), kept});
}

void ReportEngine::fillRect(const QRectF& rect, const QColor& color) {
    m_page.items.push_back(FillItem{rect.translated(m_origin), color});
}

void ReportEngine::drawOutline(const QRectF& rect, OutlineShape shape) {
    m_page.items.push_back(OutlineItem{rect.translated(m_origin), shape});
}

void ReportEngine::startPage() {
    ++m_pageNumber;
    m_page = Page{m_setup.pageSize(), {}};
    m_origin = {};
    // The section goes back to the margins on each page, so a section changed on one page does not
    // carry over. It is set before home, which reads m_sectionTop.
    m_sectionTop = topMargin();
    m_sectionBottom = pageHeight() - bottomMargin();
    home();
}

bool ReportEngine::run(PageEvents& events, PageTarget& target) {
    m_cancelled = false;
    m_pageNumber = 0;
    // When the target cannot begin, no event is called at all.
    if (!target.begin(m_setup, m_title))
        return false;
    try {
        events.beforePrint();
        bool more = true;
        // Cancelling is checked only between pages, so the page under way is still finished and
        // added.
        while (more && !m_cancelled) {
            startPage();
            if (m_pageStarted)
                m_pageStarted();
            events.printHeader(m_pageNumber);
            more = events.printPage(m_pageNumber);
            events.printFooter(m_pageNumber);
            target.addPage(m_page);
            // The items are cleared once the page has been added, so drawing outside a page starts
            // from an empty page.
            m_page.items.clear();
        }
    } catch (...) {
        // Whatever stopped the pages, the events get to tidy up and the output is closed.
        events.afterPrint();
        target.end();
        throw;
    }
    events.afterPrint();
    return target.end();
}

void ReportEngine::setStatusLine(int index, const QString& text) {
    if (index >= 0 && index < static_cast<int>(m_statusLines.size()))
        m_statusLines[index] = text;
}

QString ReportEngine::statusText() const {
    QString text;
    for (int i = 0; i < m_statusFormat.size(); ++i) {
        const QChar c = m_statusFormat.at(i);
        if (c == '%' && i + 1 < m_statusFormat.size()) {
            const QChar code = m_statusFormat.at(i + 1);
            if (code == 'p') {
                text += QString::number(m_pageNumber);
                ++i;
                continue;
            }
            if (code == '0' || code == '1') {
                text += m_statusLines[code == '0' ? 0 : 1];
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

bool ReportEngine::printerInstalled() {
    // Any printer name the system lists counts; whether that printer works is not checked.
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

} // namespace reportengine
