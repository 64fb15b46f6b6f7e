/*
 * Draws a progress bar by hand. The setters store a value and request a repaint. `paintEvent` then
 * builds the picture from the stored state alone: the frame, the white field, the filled part and
 * the text over it.
 */
#include "_Percent.h"

#include <QPainter>
#include <algorithm>

TPercent::TPercent(QWidget* parent) : QWidget(parent) {
    setObjectName("Percent");
    setMinimumSize(40, 16);
}

void TPercent::setPercent(int percent) {
    // The value is clamped before the equality check, so 120 and 100 both become 100, and the
    // second of such calls causes no repaint.
    percent = std::clamp(percent, 0, 100);
    if (percent == m_percent)
        return;
    m_percent = percent;
    update();
}

void TPercent::setBarColor(const QColor& color) {
    m_barColor = color;
    update();
}

void TPercent::setShowPercent(bool show) {
    m_showPercent = show;
    update();
}

void TPercent::setCaption(const QString& caption) {
    m_caption = caption;
    update();
}

QString TPercent::text() const {
    return m_showPercent ? QString("%1%").arg(m_percent) : m_caption;
}

void TPercent::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect outer = rect();
    // The sunken frame: shadow on the top and left edges, light on the bottom and right.
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(outer.topLeft(), outer.topRight());
    painter.drawLine(outer.topLeft(), outer.bottomLeft());
    painter.setPen(Qt::white);
    painter.drawLine(outer.bottomLeft(), outer.bottomRight());
    painter.drawLine(outer.topRight(), outer.bottomRight());

    const QRect inner = outer.adjusted(1, 1, -1, -1);
    painter.fillRect(inner, Qt::white);
    QRect done = inner;
    if (height() > width()) {
        // Integer division rounds the filled part down. For example, 45% of a 14-pixel inner
        // height fills 6 pixels, counted up from the bottom edge.
        const int filled = inner.height() * m_percent / 100;
        done.setTop(inner.bottom() + 1 - filled);
    } else {
        done.setWidth(inner.width() * m_percent / 100);
    }
    // At 0% the done rectangle has no width or height, so filling is skipped and only the white
    // field and the text show.
    if (m_percent > 0)
        painter.fillRect(done, m_barColor);
    painter.setPen(Qt::black);
    painter.drawText(inner, Qt::AlignCenter, text());
}
