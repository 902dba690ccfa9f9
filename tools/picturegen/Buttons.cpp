/*
 * Draws a button face as an image, in a normal and a hover variant. face() builds it from the
 * outside in: dark edge, chrome rim, sunken well, then the glyph through paintGlyph(), and a glass
 * highlight over everything in the well. The two variants share their geometry and differ in
 * colours, glow and an extra bright ring. Both functions save and restore the painter around their
 * clips and transforms, so these do not leak into the next layer.
 */
#include "Buttons.h"

#include "Effects.h"
#include "Glyphs.h"
#include "Palette.h"

#include <QPainter>
#include <QRadialGradient>

namespace Buttons {
namespace {

// The glyph scaled from its 32-unit box into `box`, over its own halo.
void paintGlyph(QPainter& p, const Glyph& glyph, const QRectF& box, bool hover) {
    const qreal scale = box.width() / 32.0;
    p.save();
    p.translate(box.topLeft());
    p.scale(scale, scale);
    // Body and accents are merged into one silhouette, so the halo surrounds the whole glyph and
    // not each part.
    QPainterPath whole = glyph.body;
    for (const auto& a : glyph.accents)
        whole = whole.united(a.shape);
    Effects::glow(p, whole, hover ? Palette::ice : Palette::cyan, hover ? 5 : 2, hover ? 2.5 : 0.6);

    const QRectF bounds = glyph.body.boundingRect();
    QLinearGradient ink(bounds.topLeft(), bounds.bottomLeft());
    ink.setColorAt(0.0, hover ? QColor(255, 255, 255) : QColor(196, 226, 250));
    ink.setColorAt(0.55, hover ? QColor(196, 248, 255) : QColor(110, 190, 240));
    ink.setColorAt(1.0, hover ? QColor(120, 228, 255) : QColor(44, 132, 208));
    // The painter is scaled, so the width is divided by the scale to stay at 1.3 pixels: in a
    // 64-pixel box the scale is 2, and a pen of 0.65 units comes out as 1.3.
    const QPen outline(Palette::ink, 1.3 / scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(outline);
    p.setBrush(ink);
    p.drawPath(glyph.body);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(8, 20, 50));
    p.drawPath(glyph.detail);

    for (const auto& a : glyph.accents) {
        p.setPen(QPen(Palette::ink, 1.0 / scale));
        QColor c = a.colour;
        if (hover)
            c = c.lighter(118);
        p.setBrush(c);
        p.drawPath(a.shape);
    }

    p.save();
    // Replaces the clip set by face() until the restore below. The sheen covers the upper half of
    // the body and fades out at its centre line.
    p.setClipPath(glyph.body);
    QLinearGradient sheen(bounds.topLeft(), QPointF(bounds.left(), bounds.center().y()));
    sheen.setColorAt(0.0, QColor(255, 255, 255, hover ? 120 : 80));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(sheen);
    p.drawRect(bounds);
    p.restore();
    p.restore();
}

} // namespace

QImage face(QSize size, const Glyph& glyph, bool hover) {
    QImage image = Effects::canvas(size.width(), size.height());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the antialiased edge within the image.
    const QRectF outer(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    const QRectF rim = outer.adjusted(1, 1, -1, -1);
    const QRectF inner = outer.adjusted(4.5, 4.5, -4.5, -4.5);

    p.setPen(Qt::NoPen);
    p.setBrush(Palette::ink);
    p.drawPath(Effects::rounded(outer, 9));
    p.setBrush(Effects::chrome(rim.topLeft(), rim.bottomRight()));
    p.drawPath(Effects::rounded(rim, 8));
    Effects::bevel(p, Effects::rounded(rim.adjusted(0.5, 0.5, -0.5, -0.5), 7.5), 1.0, true);

    // The light centre sits a quarter of the height above the middle, as if the well were lit from
    // above.
    QRadialGradient well(inner.center() - QPointF(0, inner.height() * 0.25), inner.width() * 0.8);
    // The hover face keeps the dark well, so the glyph's glow stands out against it.
    well.setColorAt(0.0, hover ? QColor(34, 62, 136) : QColor(30, 54, 124));
    well.setColorAt(0.6, hover ? QColor(14, 26, 70) : QColor(14, 24, 64));
    well.setColorAt(1.0, Palette::night);
    p.setPen(QPen(Palette::ink, 1.0));
    p.setBrush(well);
    const QPainterPath face = Effects::rounded(inner, 6);
    p.drawPath(face);
    Effects::bevel(p, Effects::rounded(inner.adjusted(1, 1, -1, -1), 5), 1.0, false);
    if (hover) {
        p.setPen(QPen(QColor(120, 230, 255, 150), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawPath(Effects::rounded(inner.adjusted(1.5, 1.5, -1.5, -1.5), 4.5));
    }

    // Leaves 10 pixels on either side along the shorter dimension: a 48 x 48 button gets a
    // 28-pixel glyph. That dimension must be more than 20, or no box is left and paintGlyph() has
    // no scale to divide by.
    const qreal side = std::min(size.width(), size.height()) - 20.0;
    const QRectF box(inner.center().x() - side / 2, inner.center().y() - side / 2, side, side);
    p.save();
    // Keeps the glyph's halo inside the well and off the chrome rim.
    p.setClipPath(face);
    paintGlyph(p, glyph, box, hover);
    p.restore();

    p.save();
    p.setClipPath(face);
    p.setPen(Qt::NoPen);
    QLinearGradient glass(inner.topLeft(),
                          QPointF(inner.left(), inner.top() + inner.height() * 0.45));
    glass.setColorAt(0.0, QColor(255, 255, 255, 46));
    glass.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(glass);
    // The ellipse is wider than the well and starts above it, so the clip leaves just its curved
    // lower edge, at 0.40 of the height. The gradient ends at 0.45, so a trace of white is left
    // there and the curve stays faintly visible.
    p.drawEllipse(QRectF(inner.left() - inner.width() * 0.2, inner.top() - inner.height() * 0.55,
                         inner.width() * 1.4, inner.height() * 0.95));
    p.restore();
    return image;
}

} // namespace Buttons
