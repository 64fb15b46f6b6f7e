#pragma once

#include <QImage>

namespace imaging {

// The writers for BMP, GIF, JPG and PCX have no transparency: they work on the picture as it
// looks on white paper. A picture with a palette becomes Format_Indexed8 with one colour
// table entry for every index its pixels use; any other becomes Format_RGB32.
QImage opaquePicture(const QImage& image);

} // namespace imaging
