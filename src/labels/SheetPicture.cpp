/*
 * Draws a small scaled preview of a label job: the page centred in the widget with a grey shadow,
 * then each label of the layout placed by its offsets and pitches and clipped to the page. setJob
 * keeps its own copy of the job and schedules a repaint, and paintEvent reads only that copy.
 * Labels before the job's first label are filled grey, and the outlines turn red when the job
 * reports a problem.
 */
#include "SheetPicture.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Sheets of many small labels are drawn only so far; the picture shows the layout, not each one.
constexpr int kMostLabelsDrawn = 2000;

} // namespace

SheetPicture::SheetPicture(QWidget* parent) : QWidget(parent) {
    // The fixed size leaves a 5-pixel margin on each side, which paintEvent subtracts before
    // scaling the page.
    setFixedSize(132, 160);
}

void SheetPicture::setJob(const labels::LabelJob& job) {
    m_job = job;
    update();
}

void SheetPicture::paintEvent(QPaintEvent*) {
    const QSizeF paper = m_job.page.pageSize();
    // A page with no size draws nothing at all. This also keeps the scale below from dividing by
    // zero.
    if (paper.width() <= 0 || paper.height() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Example: the 132x160 widget leaves 122x150 of room. An 8.5x11 page is limited by height:
    // 150/11 ≈ 13.6 pixels per unit, so it is drawn about 116x150.
    const QSizeF shown = paper.scaled(QSizeF(width() - 10, height() - 10), Qt::KeepAspectRatio);
    const double scale = shown.width() / paper.width();
    const QRectF page(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2),
                      shown);
    // The shadow is filled 3 pixels down and right before the page, so the white page covers all
    // of it except that offset edge.
    painter.fillRect(page.translated(3, 3), palette().color(QPalette::Mid));
    painter.fillRect(page, Qt::white);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(page);

    const reportengine::LabelLayout& sheet = m_job.layout;
    // A layout without a size or with fewer than one label across or down leaves just the blank
    // page.
    if (sheet.width <= 0 || sheet.height <= 0 || sheet.across < 1 || sheet.down < 1)
        return;
    const bool fits = !m_job.problem();
    // The clip reaches one pixel past the page, so labels overhanging the sheet are cut off
    // without hiding the page's own outline.
    painter.setClipRect(page.adjusted(-1, -1, 1, 1));
    painter.setPen(QPen(fits ? QColor(60, 90, 160) : QColor(200, 40, 40), 1));
    int position = 0;
    for (int row = 0; row < sheet.down; ++row) {
        // `position` counts labels across all rows. Once kMostLabelsDrawn is reached, each
        // remaining row skips its columns.
        for (int column = 0; column < sheet.across && position < kMostLabelsDrawn; ++column) {
            ++position;
            const QRectF label(page.left() +
                                   (sheet.leftOffset + column * sheet.horizontalPitch) * scale,
                               page.top() + (sheet.topOffset + row * sheet.verticalPitch) * scale,
                               sheet.width * scale, sheet.height * scale);
            // Positions are counted from 1. With firstLabel 3, positions 1 and 2 are grey and the
            // rest are pale blue.
            painter.setBrush(position < m_job.firstLabel ? QColor(225, 225, 225)
                                                         : QColor(235, 242, 255));
            switch (sheet.shape) {
            case reportengine::OutlineShape::Ellipse:
                painter.drawEllipse(label);
                break;
            case reportengine::OutlineShape::Rectangle:
                painter.drawRect(label);
                break;
            case reportengine::OutlineShape::RoundedRectangle:
                painter.drawRoundedRect(label, 2, 2);
                break;
            }
        }
    }
}
