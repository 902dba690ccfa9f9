#pragma once

#include <QPainterPath>
#include <QString>

class QPainter;

// Our own letters for the wordmark, built from stroked lines and arcs so the pictures depend on
// no installed font. Only the letters of "Brindlemar" exist; others are left as a space.
namespace Lettering {

// The outline of the text, baseline at y = 0 from x = 0; capitals are 14 units high.
QPainterPath word(const QString& text, qreal stroke = 2.7, qreal slant = 0.2);

// The path scaled uniformly to fit the box and centred in it.
QPainterPath fitted(const QPainterPath& path, const QRectF& box);

// Chrome letters with a dark rim and a halo, as in the logo.
void paintChrome(QPainter& p, const QPainterPath& letters, qreal rim, int glowRadius,
                 const QColor& glowColour);

} // namespace Lettering
