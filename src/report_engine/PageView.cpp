/*
 * Shows one page of a PageList in a scroll area, on a desk whose margin on each side is 5% of the
 * page's width, with rulers along the top and the left. The zoom, the viewport's logical DPI and
 * the page size in inches give the pixels per inch. From these, updateScrollBars sets the scroll
 * ranges and pageCorner finds where the page sits. updateRulers passes that corner and scale to
 * both Rulers, so their marks line up with the page. Changes of page list, page, zoom, size or
 * scroll position each end in updateScrollBars or updateRulers, then a repaint.
 */
#include "PageView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace reportengine {
namespace {

// The desk around the page: this share of the page's width.
constexpr double kDeskMarginShare = 0.05;

} // namespace

Ruler::Ruler(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), m_orientation(orientation) {
    setAutoFillBackground(true);
}

void Ruler::setUnit(RulerUnit unit) {
    m_unit = unit;
    update();
}

void Ruler::setScale(double pageStart, double pixelsPerInch, double pageLength) {
    m_pageStart = pageStart;
    m_pixelsPerInch = pixelsPerInch;
    m_pageLength = pageLength;
    update();
}

void Ruler::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool horizontal = m_orientation == Qt::Horizontal;
    const double length = horizontal ? width() : height();
    // The pixel at which the page ends on this ruler.
    const double pageEnd = m_pageStart + m_pageLength * m_pixelsPerInch;
    painter.fillRect(rect(), palette().color(QPalette::Button));
    // The paper's extent is white, as on the desk.
    const QRectF paper = horizontal ? QRectF(m_pageStart, 3, pageEnd - m_pageStart, height() - 6)
                                    : QRectF(3, m_pageStart, width() - 6, pageEnd - m_pageStart);
    painter.fillRect(paper, palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Mid));
    // A line on the edge next to the page separates the ruler from the desk.
    if (horizontal)
        painter.drawLine(0, height() - 1, width(), height() - 1);
    else
        painter.drawLine(width() - 1, 0, width() - 1, height());

    const bool inches = m_unit == RulerUnit::Inches;
    // A centimetre is 1/2.54 inch: at 96 pixels per inch, about 37.8 pixels.
    const double unitPixels = inches ? m_pixelsPerInch : m_pixelsPerInch / 2.54;
    // Inches are split into eighths, centimetres into millimetres.
    const int divisions = inches ? 8 : 10;
    const double tick = unitPixels / divisions;
    // With no spacing between ticks nothing but the background is drawn.
    if (tick <= 0)
        return;
    // Fewer numbers when they would crowd each other.
    int numberEvery = 1;
    // For example, at 10% zoom on a 96-DPI screen an inch is 9.6 pixels; numberEvery doubles to 2
    // (19.2 pixels) and then 4 (38.4), so only every fourth inch gets a number.
    while (unitPixels * numberEvery < 28)
        numberEvery *= 2;
    QFont font = this->font();
    font.setPointSizeF(std::max(6.0, font.pointSizeF() * 0.8));
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::ButtonText));
    // Tick indexes count from the page's edge, negative ones lying before it; first and last reach
    // the ruler's two ends, desk included.
    const int first = static_cast<int>(std::floor(-m_pageStart / tick));
    const int last = static_cast<int>(std::ceil((length - m_pageStart) / tick));
    const int thickness = horizontal ? height() : width();
    for (int i = first; i <= last; ++i) {
        const double at = m_pageStart + i * tick;
        int size = thickness / 6;
        // Whole units get half the ruler's thickness, half units a third, and every other tick a
        // sixth.
        if (i % divisions == 0)
            size = thickness / 2;
        else if (i % (divisions / 2) == 0)
            size = thickness / 3;
        if (horizontal)
            painter.drawLine(QPointF(at, thickness - size), QPointF(at, thickness - 1));
        else
            painter.drawLine(QPointF(thickness - size, at), QPointF(thickness - 1, at));
        const int unitNumber = i / divisions;
        // Only positive units are numbered, so the page's edge and the desk before it stay blank.
        if (i % divisions == 0 && unitNumber > 0 && unitNumber % numberEvery == 0) {
            const QString number = QString::number(unitNumber);
            if (horizontal)
                painter.drawText(QPointF(at + 2, font.pointSizeF() + 3), number);
            else
                painter.drawText(QPointF(2, at + font.pointSizeF() + 2), number);
        }
    }
}

PageView::PageView(QWidget* parent)
    : QAbstractScrollArea(parent), m_top(new Ruler(Qt::Horizontal, this)),
      m_left(new Ruler(Qt::Vertical, this)), m_corner(new QWidget(this)) {
    // Leaves room above and to the left of the viewport, where updateRulers places the rulers and
    // the corner square.
    setViewportMargins(Ruler::Thickness, Ruler::Thickness, 0, 0);
    m_corner->setAutoFillBackground(true);
    m_corner->setBackgroundRole(QPalette::Button);
    // The Dark role gives the grey desk around the page.
    viewport()->setBackgroundRole(QPalette::Dark);
    setFocusPolicy(Qt::StrongFocus);
}

void PageView::setPages(const PageList* pages) {
    m_pages = pages;
    m_page = 0;
    updateScrollBars();
    viewport()->update();
    emit pageChanged(m_page);
}

void PageView::setUnit(RulerUnit unit) {
    m_top->setUnit(unit);
    m_left->setUnit(unit);
}

void PageView::setPageIndex(int index) {
    if (pageCount() == 0)
        return;
    // An index past either end goes to the first or the last page; with no pages nothing changes.
    index = std::clamp(index, 0, pageCount() - 1);
    if (index == m_page)
        return;
    m_page = index;
    // A new page is shown from its top.
    verticalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
    emit pageChanged(m_page);
}

QSizeF PageView::pageInches() const {
    // A valid page gives its own size; otherwise the setup's page size, or 8.5 by 11 inches when
    // there is no list.
    if (m_pages && m_page < pageCount())
        return m_pages->pages()[m_page].size;
    return m_pages ? m_pages->setup().pageSize() : QSizeF(8.5, 11);
}

double PageView::pixelsPerInch() const {
    // At 100% on a 96-DPI screen this is 96 pixels per inch, at 200% 192; the horizontal DPI
    // serves both axes.
    return viewport()->logicalDpiX() * m_zoom / 100;
}

QSizeF PageView::pagePixels() const {
    return pageInches() * pixelsPerInch();
}

double PageView::deskMargin() const {
    // For an 8.5-inch page at 96 pixels per inch, 40.8 pixels; the same margin is used above and
    // below.
    return pagePixels().width() * kDeskMarginShare;
}

void PageView::setZoom(double percent) {
    percent = std::clamp(percent, MinimumZoom, MaximumZoom);
    // A change too small to matter neither moves the view nor emits zoomChanged.
    if (std::abs(percent - m_zoom) < 1e-9)
        return;
    // Keep the middle of what is seen in the middle.
    const QSizeF before = pagePixels();
    // The centre is kept as a share of the page's pixel size: scrolled to 100 in a 600-pixel view
    // on an 816-pixel page, it is 400/816; at double zoom the page is 1632 pixels and the new
    // scroll value is 800 - 300 = 500.
    const double centreX = (horizontalScrollBar()->value() + viewport()->width() / 2.0) /
                           std::max(1.0, before.width());
    const double centreY = (verticalScrollBar()->value() + viewport()->height() / 2.0) /
                           std::max(1.0, before.height());
    m_zoom = percent;
    // The ranges are set before the values, or setValue would keep them inside the old range.
    updateScrollBars();
    const QSizeF after = pagePixels();
    horizontalScrollBar()->setValue(qRound(centreX * after.width() - viewport()->width() / 2.0));
    verticalScrollBar()->setValue(qRound(centreY * after.height() - viewport()->height() / 2.0));
    viewport()->update();
    emit zoomChanged(m_zoom);
}

double PageView::pageWidthZoom() const {
    // For an 8.5-inch page at 96 DPI, the page with both margins is 897.6 pixels, so a 900-pixel
    // view gives about 100.3%; setZoom then clamps the value.
    const double fullWidth =
        pageInches().width() * viewport()->logicalDpiX() * (1 + 2 * kDeskMarginShare);
    return fullWidth > 0 ? viewport()->width() / fullWidth * 100 : 100;
}

double PageView::wholePageZoom() const {
    const QSizeF inches = pageInches();
    const double dpi = viewport()->logicalDpiX();
    // The vertical margin also comes from the width, as deskMargin does.
    const double margin = 2 * kDeskMarginShare * inches.width() * dpi;
    const double byWidth = viewport()->width() / (inches.width() * dpi + margin);
    const double byHeight = viewport()->height() / (inches.height() * dpi + margin);
    // The smaller of the two ratios, so both the width and the height fit.
    return std::min(byWidth, byHeight) * 100;
}

QPointF PageView::pageCorner() const {
    const QSizeF page = pagePixels();
    const double margin = deskMargin();
    const double contentWidth = page.width() + 2 * margin;
    const double contentHeight = page.height() + 2 * margin;
    // A page smaller than the view sits in its middle.
    const double x = contentWidth < viewport()->width() ? (viewport()->width() - page.width()) / 2
                                                        : margin - horizontalScrollBar()->value();
    const double y = contentHeight < viewport()->height()
                         ? (viewport()->height() - page.height()) / 2
                         : margin - verticalScrollBar()->value();
    return {x, y};
}

void PageView::updateScrollBars() {
    const QSizeF page = pagePixels();
    const double margin = deskMargin();
    // Rounding up keeps the last pixel of the margin reachable.
    const int contentWidth = qCeil(page.width() + 2 * margin);
    const int contentHeight = qCeil(page.height() + 2 * margin);
    // The range is what lies beyond the viewport; it is 0 when everything fits.
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(std::max(1, viewport()->width() / 20));
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(std::max(1, viewport()->height() / 20));
    // The rulers follow the new scroll values and page corner.
    updateRulers();
}

void PageView::updateRulers() {
    const QRect area = viewport()->geometry();
    // The rulers lie right along the viewport's edges, inside the space kept free by the viewport
    // margins.
    m_top->setGeometry(area.left(), area.top() - Ruler::Thickness, area.width(), Ruler::Thickness);
    m_left->setGeometry(area.left() - Ruler::Thickness, area.top(), Ruler::Thickness,
                        area.height());
    m_corner->setGeometry(area.left() - Ruler::Thickness, area.top() - Ruler::Thickness,
                          Ruler::Thickness, Ruler::Thickness);
    const QPointF corner = pageCorner();
    const QSizeF inches = pageInches();
    m_top->setScale(corner.x(), pixelsPerInch(), inches.width());
    m_left->setScale(corner.y(), pixelsPerInch(), inches.height());
}

void PageView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    // With no pages only the desk is shown.
    if (!m_pages || pageCount() == 0)
        return;
    const QRectF page(pageCorner(), pagePixels());
    painter.fillRect(page, Qt::white);
    painter.setPen(QPen(palette().color(QPalette::Shadow), 0));
    // The outline lies half a pixel outside the page and is drawn before the clip, so it frames
    // the page and stays visible.
    painter.drawRect(page.adjusted(-0.5, -0.5, 0.5, 0.5));
    // The clip keeps items that reach past the paper off the desk; the translation puts the page's
    // corner at the origin paintPage draws from.
    painter.setClipRect(page);
    painter.translate(page.topLeft());
    const double dpi = pixelsPerInch();
    // Label outlines are shown in the preview only.
    paintPage(painter, m_pages->pages()[m_page], {dpi, dpi}, Outlines::Show);
}

void PageView::resizeEvent(QResizeEvent* event) {
    // The base class runs first so the viewport has its new size when the ranges are computed.
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void PageView::scrollContentsBy(int, int) {
    // The offsets are not needed: pageCorner reads the scroll bars, so moving the rulers and
    // repainting are enough.
    updateRulers();
    viewport()->update();
}

void PageView::keyPressEvent(QKeyEvent* event) {
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_PageUp:
        // setValue keeps the value inside the range, so paging past either end stops there.
        vertical->setValue(vertical->value() - viewport()->height());
        break;
    case Qt::Key_PageDown:
        vertical->setValue(vertical->value() + viewport()->height());
        break;
    case Qt::Key_Home:
        vertical->setValue(vertical->minimum());
        break;
    case Qt::Key_End:
        vertical->setValue(vertical->maximum());
        break;
    case Qt::Key_Up:
        vertical->setValue(vertical->value() - vertical->singleStep());
        break;
    case Qt::Key_Down:
        vertical->setValue(vertical->value() + vertical->singleStep());
        break;
    case Qt::Key_Left:
        horizontal->setValue(horizontal->value() -
                             (control ? viewport()->width() : horizontal->singleStep()));
        break;
    case Qt::Key_Right:
        horizontal->setValue(horizontal->value() +
                             (control ? viewport()->width() : horizontal->singleStep()));
        break;
    default:
        // Keys not handled above go to the base class.
        QAbstractScrollArea::keyPressEvent(event);
    }
}

} // namespace reportengine
