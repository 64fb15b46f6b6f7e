#pragma once

#include <QByteArray>
#include <QImage>

// GIF89a writing, which Qt lacks: one image with a global colour table and LZW-compressed
// pixels. A picture with a palette keeps it; a true-colour picture with at most 256 colours
// keeps them exactly; one with more is reduced with error diffusion to Qt's fixed palette of
// 256 colours around a 6x6x6 colour cube. Transparency is flattened on white.
namespace imaging {

// Empty when the picture is empty or a side exceeds 65535 pixels, which GIF cannot hold.
QByteArray encodeGif(const QImage& image);

} // namespace imaging
