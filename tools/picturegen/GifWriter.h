#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <vector>

// A small GIF89a encoder, since Qt reads GIF but cannot write it: one global palette of at most
// 255 colours chosen by median cut over all frames, LZW-compressed frames, and a NETSCAPE2.0
// block that makes the animation loop forever.
namespace GifWriter {

// All frames must have the size of the first. Pixels under half opacity become the transparent
// colour; the others are laid over the matte, so soft edges do not fringe. With at most 255
// colours in all frames, each keeps its exact colour.
QByteArray encode(const std::vector<QImage>& frames, int delayCentiseconds, const QColor& matte);

} // namespace GifWriter
