#pragma once

#include <QImage>
#include <QSize>

struct Glyph;

namespace Buttons {
// A bevelled metal plate with the glyph; the hover face glows brighter.
QImage face(QSize size, const Glyph& glyph, bool hover);
// The glyph alone, glowing, centred in a box of the given side, for use on other pictures.
void paintGlyph(class QPainter& p, const Glyph& glyph, const QRectF& box, bool hover);
} // namespace Buttons
