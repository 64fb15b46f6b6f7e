/*
 * Converts the font specs to Qt fonts, joins a page's texts, and draws a page's items by turning
 * each position in inches into device pixels at the given dots per inch. paintPage saves the
 * painter, lets one ItemPainter visit every item in list order, then restores the painter, so the
 * caller gets its pen, font and render hints back. The ItemPainter remembers the last font and pen
 * it set and sets them again only when an item needs different ones.
 */
#include "PageItems.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QStringList>

namespace reportengine {

QFont FontSpec::toFont() const {
    QFont font(family);
    // A zero or negative size becomes 1 point, so the font always gets a positive size.
    font.setPointSizeF(points > 0 ? points : 1);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString Page::plainText() const {
    QStringList texts;
    for (const PageItem& item : items)
        if (const auto* text = std::get_if<TextItem>(&item))
            texts << text->text;
    return texts.join('\n');
}

namespace {

class ItemPainter {
public:
    ItemPainter(QPainter& painter, QPointF dotsPerInch, Outlines outlines)
        : m_painter(painter), m_dpi(dotsPerInch), m_outlines(outlines) {
        const QPaintDevice* device = painter.device();
        // With no device, or one that reports no vertical DPI, 72 is used, so the font scaling
        // below never divides by zero.
        m_deviceDpiY = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 72;
    }

    QPointF at(QPointF inches) const { return {inches.x() * m_dpi.x(), inches.y() * m_dpi.y()}; }
    QRectF at(const QRectF& inches) const {
        return {at(inches.topLeft()), at(inches.bottomRight())};
    }

    void operator()(const TextItem& item) {
        // The font is rebuilt only when it differs from the previous text item's, so a run of
        // texts in one font costs one setFont and one ascent measurement.
        if (!m_hasFont || !(item.font == m_font)) {
            QFont font = item.font.toFont();
            // The painter sizes fonts for its device; the page may be drawn larger or smaller.
            font.setPointSizeF(font.pointSizeF() * m_dpi.y() / m_deviceDpiY);
            m_painter.setFont(font);
            m_ascent = QFontMetricsF(font, m_painter.device()).ascent();
            m_font = item.font;
            m_hasFont = true;
        }
        usePen(QPen(item.font.color));
        // drawText places text by its baseline, so the stored ascent moves it down and topLeft
        // stays the top of the line.
        m_painter.drawText(at(item.topLeft) + QPointF(0, m_ascent), item.text);
    }

    void operator()(const LineItem& item) {
        // The width in points becomes width/72 inches times the dots per inch, so the default 0.75
        // at 96 dots per inch is one pixel; a negative width becomes 0.
        usePen(QPen(item.pen.color, std::max(item.pen.width, 0.0) / 72.0 * m_dpi.y(),
                    item.pen.style, Qt::SquareCap));
        m_painter.drawLine(at(item.from), at(item.to));
    }

    void operator()(const FillItem& item) { m_painter.fillRect(at(item.rect), item.color); }

    void operator()(const ImageItem& item) { m_painter.drawImage(at(item.rect), item.image); }

    void operator()(const OutlineItem& item) {
        if (m_outlines == Outlines::Hide)
            return;
        // A width of 0 gives a cosmetic pen, one device pixel wide at every zoom.
        usePen(QPen(Qt::gray, 0));
        m_painter.setBrush(Qt::NoBrush);
        const QRectF rect = at(item.rect);
        switch (item.shape) {
        case OutlineShape::RoundedRectangle: {
            // The corners take a tenth of the shorter side: a 2 by 1 inch label at 100 dots per
            // inch gets 10-pixel corners.
            const double radius = std::min(rect.width(), rect.height()) / 10;
            m_painter.drawRoundedRect(rect, radius, radius);
            break;
        }
        case OutlineShape::Rectangle:
            m_painter.drawRect(rect);
            break;
        case OutlineShape::Ellipse:
            m_painter.drawEllipse(rect);
            break;
        }
    }

private:
    // A PDF file grows by every change of pen: only real changes are made.
    void usePen(const QPen& pen) {
        if (m_hasPen && pen == m_pen)
            return;
        m_painter.setPen(pen);
        m_pen = pen;
        m_hasPen = true;
    }

    QPainter& m_painter;
    QPointF m_dpi;
    Outlines m_outlines;
    double m_deviceDpiY = 72;
    FontSpec m_font;
    bool m_hasFont = false;
    double m_ascent = 0;
    QPen m_pen;
    bool m_hasPen = false;
};

} // namespace

void paintPage(QPainter& painter, const Page& page, QPointF dotsPerInch, Outlines outlines) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // One ItemPainter serves the whole page, so its remembered font and pen carry over from item
    // to item.
    ItemPainter draw(painter, dotsPerInch, outlines);
    for (const PageItem& item : page.items)
        std::visit(draw, item);
    painter.restore();
}

} // namespace reportengine
