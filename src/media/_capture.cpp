/*
 * Captures an area of the screen that the user picks. captureScreenArea hides the calling window,
 * waits briefly, copies the whole screen and shows that still copy in a frameless full-screen
 * TCaptureForm. The user drags a rectangle over the copy, and the form cuts that area out of it,
 * scaled from window coordinates to device pixels. The window is shown again before any error is
 * reported, so no message appears while it is hidden.
 */
#include "_capture.h"

#include "PictureGeometry.h"
#include "ScreenCover.h"
#include "imaging/ScreenCapture.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

TCaptureForm::TCaptureForm(QImage screen, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_screen(std::move(screen)) {
    setCursor(Qt::CrossCursor);
    media::coverScreen(this);
}

void TCaptureForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The still copy is stretched over the whole form, so the drag is drawn over what the screen
    // showed before.
    painter.drawImage(rect(), m_screen);
    if (m_dragging && !m_dragged.isEmpty()) {
        // Black under white dashes shows on any part of the screen.
        const QRect outline = m_dragged.adjusted(0, 0, -1, -1);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(outline);
        painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
        painter.drawRect(outline);
    }
}

void TCaptureForm::mousePressEvent(QMouseEvent* event) {
    m_start = event->position().toPoint();
    m_dragged = {};
    m_dragging = true;
    // Grabbing keeps move and release events coming to the form even when the pointer leaves it.
    grabMouse();
}

void TCaptureForm::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging)
        return;
    m_dragged = media::capturedArea(m_start, event->position().toPoint());
    update();
}

void TCaptureForm::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging)
        return;
    m_dragging = false;
    releaseMouse();
    const QRect area = media::capturedArea(m_start, event->position().toPoint());
    // The screen copy is in device pixels, the mouse in the window's coordinates.
    const double scale = width() > 0 ? double(m_screen.width()) / width() : 1.0;
    const QRect source(QPoint(int(area.x() * scale), int(area.y() * scale)),
                       QSize(int(area.width() * scale), int(area.height() * scale)));
    // A drag with no width or height yields a null image, which captureScreenArea reports.
    m_captured = source.isEmpty() ? QImage() : m_screen.copy(source);
    accept();
}

namespace media {
namespace {

// Lets the window manager take the hidden window off the screen before the screen is copied.
void letScreenSettle() {
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
}

// Nothing when the user pressed Escape.
std::optional<QImage> pickArea(const QImage& screen) {
    TCaptureForm form(screen);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.capturedPicture();
}

} // namespace

std::optional<QImage> captureScreenArea(QWidget* window) {
    if (!imaging::screenCaptureSupported()) {
        platform::error(QString::fromLatin1(imaging::screenCaptureNotSupportedMessage));
        return std::nullopt;
    }
    // Lowered and hidden so that its own pixels are not in the copy.
    window->lower();
    window->hide();
    letScreenSettle();
    const imaging::PictureResult screen = imaging::captureWholeScreen();
    std::optional<QImage> picked;
    // The form is shown only for a successful copy.
    if (screen.ok())
        picked = pickArea(screen.image);
    window->show();
    window->raise();
    window->activateWindow();
    if (!screen.ok()) {
        platform::error(screen.error);
        return std::nullopt;
    }
    // An accepted but empty drag; Escape gives no value, so it gets no message.
    if (picked && picked->isNull()) {
        platform::error(QString::fromLatin1(emptyCaptureMessage));
        return std::nullopt;
    }
    return picked;
}

} // namespace media
