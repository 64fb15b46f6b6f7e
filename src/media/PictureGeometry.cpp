/*
 * Size and rectangle arithmetic for the picture view's auto-stretch and for screen capture.
 */
#include "PictureGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace media {

QSize fittedSize(QSize natural, QSize box) {
    if (natural.isEmpty() || box.isEmpty())
        return {};
    const double ratio = double(natural.width()) / natural.height();
    int width = box.width();
    // For example, 400x200 into a 300x100 box gives a ratio of 2 and a height of 150; that exceeds
    // 100, so the result is 200x100.
    int height = int(width / ratio);
    if (height > box.height()) {
        height = box.height();
        width = int(height * ratio);
    }
    return {width, height};
}

QRect capturedArea(QPoint start, QPoint end) {
    const QPoint topLeft(std::min(start.x(), end.x()), std::min(start.y(), end.y()));
    // Dragging from (50,80) to (10,20) gives the top-left (10,20) and the size 40x60.
    const QSize size(std::abs(end.x() - start.x()), std::abs(end.y() - start.y()));
    if (size.isEmpty())
        return {};
    return {topLeft, size};
}

} // namespace media
