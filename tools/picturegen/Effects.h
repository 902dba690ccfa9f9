#pragma once

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainterPath>

class QPainter;

// Painting helpers shared by all pictures: glows, metal, bevels.
namespace Effects {

// A transparent canvas in the format every picture is painted in.
QImage canvas(int width, int height);

// Three box passes approximate a gaussian; edges fade into transparency.
QImage blurred(const QImage& image, int radius);

// A soft halo of the shape (in the painter's coordinates), painted now, so paint it first.
void glow(QPainter& p, const QPainterPath& shape, const QColor& colour, int radius,
          qreal strength = 1.0);

// Polished metal: light, a dark horizon band, light again.
QLinearGradient chrome(QPointF from, QPointF to);
// Brushed steel, calmer than chrome, for large rims.
QLinearGradient steel(QPointF from, QPointF to);

// Outlines the path with a pen lit from the top left (raised) or the bottom right (sunken).
void bevel(QPainter& p, const QPainterPath& path, qreal width, bool raised);

void rivet(QPainter& p, QPointF centre, qreal radius);

// A four-pointed sparkle.
void sparkle(QPainter& p, QPointF centre, qreal size, const QColor& colour);

QPainterPath rounded(const QRectF& rect, qreal radius);

} // namespace Effects
