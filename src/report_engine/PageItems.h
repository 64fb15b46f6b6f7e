#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <variant>
#include <vector>

class QPainter;

// What a composed page holds: texts, lines, shaded areas and pictures placed in inches from the
// paper's top left corner, so that one page draws the same on a printer, into a PDF file and
// on the screen at any zoom.
namespace reportengine {

struct FontSpec {
    QString family = "Arial";
    double points = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color = Qt::black;

    // The font at its point size. Hinting is off so that widths grow in proportion to the
    // size: a text measured once fits its cell at every resolution.
    QFont toFont() const;
    bool operator==(const FontSpec&) const = default;
};

struct TextItem {
    QPointF topLeft; // the top of the text's line
    QString text;
    FontSpec font;
};

struct Pen {
    QColor color = Qt::black;
    Qt::PenStyle style = Qt::SolidLine;
    double width = 0.75; // points
    bool operator==(const Pen&) const = default;
};

struct LineItem {
    QPointF from;
    QPointF to;
    Pen pen;
};

struct FillItem {
    QRectF rect;
    QColor color;
};

struct ImageItem {
    QRectF rect;
    QImage image;
};

enum class OutlineShape { RoundedRectangle, Rectangle, Ellipse };

// Shown on the screen only: the edges of a label, which the printer must not draw.
struct OutlineItem {
    QRectF rect;
    OutlineShape shape = OutlineShape::Rectangle;
};

using PageItem = std::variant<TextItem, LineItem, FillItem, ImageItem, OutlineItem>;

struct Page {
    QSizeF size; // inches, as printed
    std::vector<PageItem> items;

    // The page's texts in the order they were placed, one per line of the result.
    QString plainText() const;
};

enum class Outlines { Hide, Show };

// Draws `page` with its top left corner at the painter's origin, `dotsPerInch` device pixels
// to the inch.
void paintPage(QPainter& painter, const Page& page, QPointF dotsPerInch, Outlines outlines);

} // namespace reportengine
