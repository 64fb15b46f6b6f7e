/*
 * Turns a tool button's caption red while the pointer is over it and black when it leaves.
 * Entering starts a single-shot half-second timer whose timeout looks where the pointer is and
 * restores black if it is outside.
 */
#include "HotButton.h"

#include <QCursor>

namespace {
constexpr int kPointerCheckMs = 500;
}

THotBtn::THotBtn(QWidget* parent) : QToolButton(parent) {
    m_check.setSingleShot(true);
    m_check.setInterval(kPointerCheckMs);
    connect(&m_check, &QTimer::timeout, this, &THotBtn::checkPointer);
}

QColor THotBtn::captionColor() const {
    return palette().color(QPalette::Active, QPalette::ButtonText);
}

void THotBtn::setCaptionColor(const QColor& color) {
    // Only the enabled looks: a disabled button keeps its greyed caption.
    QPalette colors = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        colors.setColor(group, QPalette::ButtonText, color);
    setPalette(colors);
}

void THotBtn::checkPointer() {
    // The cursor's screen position is mapped into button coordinates so it can be tested against
    // the button's own rectangle.
    if (!rect().contains(mapFromGlobal(QCursor::pos())))
        setCaptionColor(Qt::black);
}

void THotBtn::enterEvent(QEnterEvent* event) {
    QToolButton::enterEvent(event);
    // A disabled button neither turns red nor starts the timer.
    if (!isEnabled())
        return;
    setCaptionColor(Qt::red);
    m_check.start();
}

void THotBtn::leaveEvent(QEvent* event) {
    QToolButton::leaveEvent(event);
    setCaptionColor(Qt::black);
}
