/*
 * Shows one picture on a black full-screen dialog. The picture becomes a pixmap once. scalePicture
 * rebuilds the shown copy whenever the Auto Stretch action toggles or the dialog resizes, and
 * painting centres that copy. Any key, or any mouse button except the right one, closes the
 * dialog; the right button opens a menu that holds the Auto Stretch action.
 */
#include "_fullscr.h"

#include "PictureGeometry.h"
#include "ScreenCover.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

TFullSlide::TFullSlide(const QImage& picture, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(QPixmap::fromImage(picture)), m_autoStretch(new QAction(tr("Auto Stretch"), this)) {
    m_autoStretch->setCheckable(true);
    connect(m_autoStretch, &QAction::toggled, this, &TFullSlide::scalePicture);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    // Autofill paints the black window colour around a picture smaller than the screen.
    setAutoFillBackground(true);
    media::coverScreen(this);
    // Builds the first shown copy, so painting has something to draw before any resize.
    scalePicture();
}

bool TFullSlide::autoStretch() const {
    return m_autoStretch->isChecked();
}

void TFullSlide::setAutoStretch(bool on) {
    m_autoStretch->setChecked(on);
}

void TFullSlide::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect target(QPoint(), m_shown.size());
    // Centred, e.g. an 800×600 copy on a 1920×1080 screen has its top-left corner at (560,240).
    target.moveCenter(rect().center());
    painter.drawPixmap(target, m_shown);
}

void TFullSlide::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    scalePicture();
}

void TFullSlide::mousePressEvent(QMouseEvent* event) {
    // The right button is left to the context menu.
    if (event->button() != Qt::RightButton)
        accept();
}

void TFullSlide::keyPressEvent(QKeyEvent*) {
    accept();
}

void TFullSlide::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(m_autoStretch);
    menu.exec(event->globalPos());
}

// Scaled when the mode or the screen changes, so painting only copies pixels.
void TFullSlide::scalePicture() {
    // With Auto Stretch off the picture keeps its natural size, and a picture larger than the
    // screen loses its edges to the centring.
    m_shown = autoStretch() ? m_picture.scaled(media::fittedSize(m_picture.size(), size()),
                                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            : m_picture;
    update();
}
