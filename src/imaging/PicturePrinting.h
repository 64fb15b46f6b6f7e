#pragma once

#include <QImage>
#include <QPainter>
#include <QSize>

namespace imaging {

// The size a picture is printed at, from its natural size and the page's printable area (in
// device pixels). Small pictures grow to at least a quarter of the page's width and then a
// fifth of its height; large ones shrink to fit the page; the aspect ratio stays. Every
// computed side is rounded to the nearest pixel. Empty for an empty picture or page.
QSize printedPictureSize(QSize natural, QSize page);

// Draws the picture stretched to printedPictureSize at the page's top left corner.
void printPicture(QPainter& painter, const QImage& image, QSize page);

} // namespace imaging
