/*
 * Computes the size a picture is printed at and draws it at the page's top left corner. The size
 * is grown or shrunk from the picture's natural size while keeping its height-to-width ratio.
 */
#include "PicturePrinting.h"

#include <cmath>

namespace imaging {
namespace {

int nearest(double value) {
    return int(std::lround(value));
}

} // namespace

QSize printedPictureSize(QSize natural, QSize page) {
    if (natural.isEmpty() || page.isEmpty())
        return {};
    // Both sizes are non-empty at this point, so the width is positive and the division is
    // defined.
    const double ratio = double(natural.height()) / natural.width();
    int width = natural.width();
    int height = natural.height();
    // Example with natural size 100 x 50 on an 800 x 1000 page (ratio 0.5). The width 100 is below
    // 200, so it becomes 200 and the height 100. That height is below 1000 / 5 = 200, so the
    // height becomes 200 and the width 200 / 0.5 = 400. The result, 400 x 200, fits the page.
    if (width < page.width() / 4.0) {
        width = nearest(page.width() / 4.0);
        height = nearest(ratio * width);
    }
    if (height < page.height() / 5.0) {
        height = nearest(page.height() / 5.0);
        width = nearest(height / ratio);
    }
    if (height > page.height()) {
        height = page.height();
        width = nearest(page.height() / ratio);
    } else if (width > page.width()) {
        height = nearest(ratio * page.width());
        width = page.width();
    }
    return {width, height};
}

void printPicture(QPainter& painter, const QImage& image, QSize page) {
    const QSize size = printedPictureSize(image.size(), page);
    if (!size.isEmpty())
        painter.drawImage(QRect(QPoint(0, 0), size), image);
}

} // namespace imaging
