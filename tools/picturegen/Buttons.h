#pragma once

#include <QImage>
#include <QSize>

struct Glyph;

namespace Buttons {
// A bevelled metal plate with the glyph; the hover face glows brighter.
QImage face(QSize size, const Glyph& glyph, bool hover);
} // namespace Buttons
