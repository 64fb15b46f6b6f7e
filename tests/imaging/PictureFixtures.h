#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <initializer_list>

// Small generated pictures and pixel comparisons shared by the imaging tests.
namespace fixtures {

// 13 x 7, one bit per pixel, with two colours that are not black and white.
QImage monoPicture();
// 7 x 5, an 8-bit palette of 37 colours.
QImage palettePicture();
// 17 x 11, a smooth colour gradient (187 colours, so GIF keeps them all).
QImage trueColourPicture();
// width x height, every pixel an index into a palette of `colours` entries, scattered.
QImage scatteredPalettePicture(int width, int height, int colours, quint32 seed);

QByteArray bytes(std::initializer_list<int> values);

// Empty when both pictures have the same size and colours, else what differs first.
QString pixelDifference(const QImage& expected, const QImage& actual);
// The largest difference of one colour channel between two pictures of the same size.
int largestChannelDifference(const QImage& a, const QImage& b);
// The average difference of one colour channel between two pictures of the same size.
double meanChannelDifference(const QImage& a, const QImage& b);

} // namespace fixtures
