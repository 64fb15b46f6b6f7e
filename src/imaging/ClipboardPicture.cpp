/*
 * Thin wrappers around the application clipboard: a check for image data, a copy that skips empty
 * pictures, and a paste that reports a failure message when the clipboard image is null.
 */
#include "ClipboardPicture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace imaging {

bool clipboardHasPicture() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

void copyPictureToClipboard(const QImage& image) {
    if (!image.isNull())
        QGuiApplication::clipboard()->setImage(image);
}

PictureResult pastePictureFromClipboard() {
    QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull())
        return PictureResult::failure(QStringLiteral("The clipboard holds no picture."));
    return PictureResult::picture(std::move(image));
}

} // namespace imaging
