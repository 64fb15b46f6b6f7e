#pragma once

#include "PictureResult.h"

#include <QImage>

// Pictures on the desktop clipboard; needs a QGuiApplication.
namespace imaging {

bool clipboardHasPicture();

// Does nothing for an empty picture, so an empty field never wipes the clipboard.
void copyPictureToClipboard(const QImage& image);

PictureResult pastePictureFromClipboard();

} // namespace imaging
