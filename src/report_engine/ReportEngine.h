#pragma once

#include "MemoBuffer.h"
#include "PageItems.h"
#include "PageSetup.h"
#include "PageTarget.h"
#include "TextMeasure.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

// Page composition for reports, labels and printed lists: positioned text in a font, tab stops
// with box lines, long texts continued across pages, lines and pictures, page events and
// cancelling. Every length is in inches; vertical positions count from the top of the paper.
namespace reportengine {

enum class Justify { Left, Center, Right };

// Which edges of a tab stop's cell are drawn.
namespace BoxLine {
constexpr unsigned None = 0;
constexpr unsigned Left = 1;
constexpr unsigned Top = 2;
constexpr unsigned Right = 4;
constexpr unsigned Bottom = 8;
constexpr unsigned All = Left | Top | Right | Bottom;
} // namespace BoxLine

struct TabStop {
    static constexpr double AfterPrevious = -1;

    // From the page's left edge; AfterPrevious puts it where the previous tab stop ends (the
    // first one at the left margin).
    double position = AfterPrevious;
    double width = 1;
    Justify justify = Justify::Left;
    // Kept free inside the cell on the left and on the right, in per cent of the width.
    double innerMarginPercent = 0;
    unsigned lines = BoxLine::None;
    // Grey behind the cell: 0 none, 100 black.
    int shadePercent = 0;
};

// The calls a page run makes, in this order: beforePrint once, then for each page printHeader,
// printPage and printFooter, then afterPrint once (also after a cancelled run).
class PageEvents {
public:
    virtual ~PageEvents() = default;
    virtual void beforePrint() {}
    virtual void printHeader(int /*page*/) {}
    // Composes page `page` (from 1); true when another page is needed.
    virtual bool printPage(int page) = 0;
    virtual void printFooter(int /*page*/) {}
    virtual void afterPrint() {}
};

class ReportEngine {
public:
    ReportEngine();

    // --- Page set-up. A change takes effect for the next run.
    void setPageSetup(const PageSetup& setup) { m_setup = setup; }
    const PageSetup& pageSetup() const { return m_setup; }
    double pageWidth() const { return m_setup.pageWidth(); }
    double pageHeight() const { return m_setup.pageHeight(); }
    double leftMargin() const { return m_setup.margins.left; }
    double rightMargin() const { return m_setup.margins.right; }
    double topMargin() const { return m_setup.margins.top; }
    double bottomMargin() const { return m_setup.margins.bottom; }
    // The name of the print job.
    void setTitle(const QString& title) { m_title = title; }
    const QString& title() const { return m_title; }

    // --- Position. The section is the band of the page the body is printed in; every page
    // starts with it between the top and bottom margins.
    double position() const { return m_y; }
    void setPosition(double y);
    double horizontalPosition() const { return m_x; }
    void setHorizontalPosition(double x) { m_x = x; }
    double sectionTop() const { return m_sectionTop; }
    void setSectionTop(double y) { m_sectionTop = y; }
    double sectionBottom() const { return m_sectionBottom; }
    void setSectionBottom(double y) { m_sectionBottom = y; }
    // To the first line of the section, at the left margin.
    void home();
    // Positions are taken from this point instead of the paper's corner (a label's corner).
    void setOrigin(QPointF origin) { m_origin = origin; }
    QPointF origin() const { return m_origin; }
    // Of the current font.
    double lineHeight();
    // Whole lines of the current font between the position and the section bottom.
    int linesLeft();

    // --- Fonts.
    void setFont(const FontSpec& font) { m_font = font; }
    const FontSpec& font() const { return m_font; }
    void setFontName(const QString& family, double points);
    void setBold(bool on) { m_font.bold = on; }
    void setItalic(bool on) { m_font.italic = on; }
    void setUnderline(bool on) { m_font.underline = on; }
    void setStrikeOut(bool on) { m_font.strikeOut = on; }
    void setTextColor(const QColor& color) { m_font.color = color; }

    // --- Text. A tab character moves to the next tab stop: the text after it is placed in
    // that stop's cell as the stop justifies it. Text without a tab goes where the horizontal
    // position stands (into the cell when nextTab just opened one).
    void print(const QString& text);
    // Prints and ends the line.
    void printLine(const QString& text = {});
    // Down by the tallest line height used on this line (at least the current font's), back to
    // the left margin and before the first tab stop.
    void newLine();
    void printCentered(const QString& text, double x);
    // On the line at the section top (header) or ending at the section bottom (footer), against
    // the left or right margin or centred between them; the position does not move.
    void printHeader(const QString& text, Justify justify);
    void printFooter(const QString& text, Justify justify);
    double textWidth(const QString& text);
    // The longest start of `text` no wider than `width`: empty when not even one character
    // fits.
    QString fittingStart(const QString& text, double width);

    // --- Tab stops.
    void clearTabs();
    void addTab(const TabStop& tab);
    int tabCount() const { return static_cast<int>(m_tabs.size()); }
    // Back before the first tab stop.
    void firstTab();
    // Opens the next tab stop's cell on the current line, shading it and drawing its box
    // lines; the overload draws the given edges with the given pen width (points) instead.
    void nextTab();
    void nextTab(unsigned lines, double penWidth);
    // Cell edges of tab stop `index` (from 0): the outer edges and the edges inside its margin.
    double tabLeft(int index) const;
    double tabRight(int index) const;
    double tabInnerLeft(int index) const;
    double tabInnerRight(int index) const;
    double tabInnerWidth(int index) const { return tabInnerRight(index) - tabInnerLeft(index); }

    // --- Long texts (memos): printed line by line between two limits, in the current font.
    void setMemoText(const QString& text) { m_memo.setText(text); }
    void setMemoLimits(double left, double right);
    void setMemoPosition(int position) { m_memo.setPosition(position); }
    int memoPosition() const { return m_memo.position(); }
    bool memoFinished() const { return m_memo.atEnd(); }
    // Lines the rest of the text needs (an empty text takes one empty line).
    int memoLinesNeeded();
    // Prints up to `count` lines of the rest (0: all of it), each ending its line; with
    // `advanceTabs` every line passes through the tab stops, so their box lines run on beside
    // the text. Answers the lines printed.
    int printMemo(int count = 0, bool advanceTabs = false);

    // --- Graphics.
    void setPen(const Pen& pen) { m_pen = pen; }
    const Pen& pen() const { return m_pen; }
    void drawLine(QPointF from, QPointF to);
    // Stretched into `rect`; a picture with no pixels draws nothing.
    void drawImage(const QRectF& rect, const QImage& image);
    void fillRect(const QRectF& rect, const QColor& color);
    // Seen in the preview only, never printed: where a label's edges are.
    void drawOutline(const QRectF& rect, OutlineShape shape);

    // --- Running. Composes pages through `events` into `target`, page after page while the
    // events ask for more and nobody cancelled. False when the target failed (see its
    // errorText); a cancelled run that ended its output properly is not a failure.
    bool run(PageEvents& events, PageTarget& target);
    // Stops the run at the end of the page being composed.
    void cancel() { m_cancelled = true; }
    bool cancelled() const { return m_cancelled; }
    // The page being composed (from 1).
    int pageNumber() const { return m_pageNumber; }
    // Called at the start of every page, before its header: a status window shows
    // statusText() and lets the user cancel.
    void setPageStarted(std::function<void()> callback) { m_pageStarted = std::move(callback); }
    // "%p" is the page number, "%0" and "%1" the status lines; "\r" starts a new line.
    void setStatusFormat(const QString& format) { m_statusFormat = format; }
    void setStatusLine(int index, const QString& text);
    QString statusText() const;

    // Whether the system knows any printer.
    static bool printerInstalled();

private:
    QPointF onPage(QPointF at) const { return at + m_origin; }
    void startPage();
    void place(const QString& text, double x, double top);
    void placeInCell(const QString& text);
    void drawCellLines(int index, unsigned lines, double top, double height);
    void openCell(unsigned lines);
    void noteLineHeight(double height);

    PageSetup m_setup;
    QString m_title;
    TextMeasure m_measure;
    FontSpec m_font;
    Pen m_pen;

    Page m_page;
    int m_pageNumber = 0;
    bool m_cancelled = false;
    QPointF m_origin;
    double m_x = 0;
    double m_y = 0;
    double m_sectionTop = 0;
    double m_sectionBottom = 0;
    double m_lineExtent = 0;

    std::vector<TabStop> m_tabs;
    std::vector<double> m_tabLefts;
    int m_tab = -1;
    bool m_cellOpen = false;

    MemoBuffer m_memo;
    double m_memoLeft = 0;
    double m_memoRight = 0;

    std::function<void()> m_pageStarted;
    QString m_statusFormat = "%p";
    std::array<QString, 2> m_statusLines;
};

} // namespace reportengine
