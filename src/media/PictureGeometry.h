#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace media {

// The largest size with the picture's aspect ratio that fits `box`: the box's width first, its
// height when that is too tall; sides truncated to whole pixels. Empty for an empty picture.
QSize fittedSize(QSize natural, QSize box);

// Below this width the picture editor has no room for its speed bar.
inline constexpr int minimumSpeedBarWidth = 210;
inline constexpr int speedBarHeight = 24;

// The area dragged from `start` to `end`, whichever way the mouse went. A drag without width or
// height gives an empty rectangle.
QRect capturedArea(QPoint start, QPoint end);

} // namespace media
