#pragma once

#include "PageTarget.h"

#include <QAbstractScrollArea>
#include <QWidget>

namespace reportengine {

enum class RulerUnit { Inches, Centimetres };

// A ruler along one edge of the page view, in inches or centimetres from the page's edge.
class Ruler : public QWidget {
    Q_OBJECT
public:
    static constexpr int Thickness = 22;

    Ruler(Qt::Orientation orientation, QWidget* parent);
    void setUnit(RulerUnit unit);
    // Where the page's edge lies on the ruler, how many pixels make an inch and how long the
    // page is in inches.
    void setScale(double pageStart, double pixelsPerInch, double pageLength);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation m_orientation;
    RulerUnit m_unit = RulerUnit::Inches;
    double m_pageStart = 0;
    double m_pixelsPerInch = 96;
    double m_pageLength = 0;
};

// One page of a page list at a zoom, on a grey desk with a margin around it, with rulers at
// the top and on the left. Page Up and Page Down scroll by the view's height, Home and End go
// to the top and the bottom, the arrows scroll by a step, and Ctrl with Left or Right by the
// view's width.
class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr double MinimumZoom = 10;
    static constexpr double MaximumZoom = 800;

    explicit PageView(QWidget* parent = nullptr);

    void setPages(const PageList* pages);
    void setUnit(RulerUnit unit);
    int pageIndex() const { return m_page; }
    void setPageIndex(int index);
    int pageCount() const { return m_pages ? m_pages->count() : 0; }

    // In per cent of the page's real size.
    double zoom() const { return m_zoom; }
    void setZoom(double percent);
    double pageWidthZoom() const;
    double wholePageZoom() const;

signals:
    void zoomChanged(double percent);
    void pageChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSizeF pageInches() const;
    double pixelsPerInch() const;
    QSizeF pagePixels() const;
    double deskMargin() const;
    // The page's top left corner in the viewport.
    QPointF pageCorner() const;
    void updateScrollBars();
    void updateRulers();

    const PageList* m_pages = nullptr;
    int m_page = 0;
    double m_zoom = 100;
    Ruler* m_top;
    Ruler* m_left;
    QWidget* m_corner;
};

} // namespace reportengine
