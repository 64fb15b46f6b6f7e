/*
 * Paints a flat button whose colours depend on its state. A disabled button draws dark grey text
 * on the fixed silver. A pressed or checked button uses the selected pair, and any other button
 * uses the normal pair. Enter and Return are consumed here and never reach the parent, and they
 * click only a button marked as default.
 */
#include "ColorButton.h"

#include <QKeyEvent>
#include <QPainter>

namespace {
const QColor kSilver(0xC0, 0xC0, 0xC0);
}

TColorButton::TColorButton(QWidget* parent) : QAbstractButton(parent) {}

void TColorButton::setColors(const QColor& text, const QColor& background,
                             const QColor& selectedText, const QColor& selectedBackground) {
    m_text = text;
    m_background = background;
    m_selectedText = selectedText;
    m_selectedBackground = selectedBackground;
    update();
}

QColor TColorButton::textColor() const {
    if (!isEnabled())
        return Qt::darkGray;
    return looksDown() ? m_selectedText : m_text;
}

QColor TColorButton::backgroundColor() const {
    if (!isEnabled())
        return kSilver;
    return looksDown() ? m_selectedBackground : m_background;
}

void TColorButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_default)
            click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TColorButton::paintFace(QPainter& painter) const {
    painter.fillRect(rect(), backgroundColor());
    painter.setPen(QPen(Qt::black, 1));
    // The rectangle is shrunk by one pixel at the right and bottom so that the one-pixel outline's
    // far edges fall inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TColorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFace(painter);
    painter.setPen(textColor());
    // While the button looks down, its text moves one pixel right and one down, so a pressed or
    // selected button reads as sunk in.
    const QPoint shift = looksDown() ? QPoint(1, 1) : QPoint();
    painter.drawText(rect().translated(shift), Qt::AlignCenter, text());
}
