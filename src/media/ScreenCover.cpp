/*
 * Stretches a window over the primary screen's geometry and then also asks for the full-screen
 * state.
 */
#include "ScreenCover.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace media {

void coverScreen(QWidget* window) {
    // Without a primary screen, only the full-screen request is made.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->setGeometry(screen->geometry());
    window->setWindowState(Qt::WindowFullScreen);
}

} // namespace media
