/*
 * Captures the primary screen as an image. This works only when Qt runs on the xcb (X11) platform
 * plugin and a primary screen exists; otherwise it returns the not-supported message.
 */
#include "ScreenCapture.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace imaging {

bool screenCaptureSupported() {
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           QGuiApplication::primaryScreen() != nullptr;
}

PictureResult captureWholeScreen() {
    if (!screenCaptureSupported())
        return PictureResult::failure(QString::fromLatin1(screenCaptureNotSupportedMessage));
    QScreen* screen = QGuiApplication::primaryScreen();
    // Window id 0 asks Qt to grab the whole screen rather than a single window.
    QImage image = screen->grabWindow(0).toImage();
    if (image.isNull())
        return PictureResult::failure(QStringLiteral("The screen could not be captured."));
    return PictureResult::picture(std::move(image));
}

} // namespace imaging
