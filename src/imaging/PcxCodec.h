#pragma once

#include "PictureResult.h"

#include <QByteArray>
#include <QByteArrayView>

// ZSoft PCX pictures. Reads 1, 2 and 4 bits per pixel in one plane, 1 bit in 2 to 4 planes
// (EGA), 8 bits with a 256-colour palette (grey when the palette is missing) and 24-bit
// colour as three 8-bit planes, run-length encoded or not. Writes version 5, run-length
// encoded: 8 bits with a palette for pictures that have one, three planes otherwise.
namespace imaging {

// The first bytes are a plausible PCX header.
bool looksLikePcx(QByteArrayView bytes);

PictureResult decodePcx(QByteArrayView bytes);

// Empty when the picture is empty or too large for the header's 16-bit fields (wider than
// 65534 or higher than 65536 pixels).
QByteArray encodePcx(const QImage& image);

} // namespace imaging
