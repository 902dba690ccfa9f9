/*
 * Paints the pictures that show the wordmark, or its initial for the icon, with QPainter on images
 * of fixed or given size. Each one is built from back to front: plate or canvas, dark panel, stars
 * or orb, then lettering and edge highlights, so the order of the calls decides what covers what.
 * Clipping is set between save() and restore() so that it holds for the panel's contents and not
 * for the lettering after it.
 */
#include "Titles.h"

#include "Effects.h"
#include "Lettering.h"
#include "OrbAnimation.h"
#include "Palette.h"
#include "Random.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>

namespace Titles {
namespace {

const QString name = QStringLiteral("Brindlemar");

// A streak of light under the wordmark, bright in its middle.
void swoosh(QPainter& p, QPointF from, QPointF to, qreal bow) {
    QPainterPath s;
    s.moveTo(from);
    // The control point lies `bow` below the midpoint, but a quadratic curve reaches only half of
    // that: a bow of 4 sags 2 pixels.
    s.quadTo((from + to) / 2 + QPointF(0, bow), to);
    QPainterPathStroker st;
    st.setWidth(1.6);
    st.setCapStyle(Qt::RoundCap);
    // The curve is turned into a filled outline so that one path serves both the glow and the
    // gradient fill.
    const QPainterPath line = st.createStroke(s);
    Effects::glow(p, line, Palette::magenta, 3, 1.4);
    QLinearGradient g(from, to);
    // Zero alpha at both ends lets the streak fade out instead of stopping at a hard edge.
    g.setColorAt(0.0, QColor(214, 72, 255, 0));
    g.setColorAt(0.35, QColor(240, 160, 255));
    g.setColorAt(0.7, QColor(170, 240, 255));
    g.setColorAt(1.0, QColor(56, 216, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(line);
}

void starField(QPainter& p, const QRectF& area, int count, std::uint64_t seed) {
    Random rnd(seed);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF at(rnd.range(area.left(), area.right()),
                         rnd.range(area.top(), area.bottom()));
        const double b = rnd.unit();
        // Squaring b keeps many stars faint: b = 0.5 gives alpha 100 and a radius of 0.75, b near
        // 1 gives alpha near 220 and a radius near 1.
        p.setBrush(QColor(200, 225, 255, int(60 + 160 * b * b)));
        p.drawEllipse(at, 0.5 + 0.5 * b, 0.5 + 0.5 * b);
    }
}

void plate(QPainter& p, const QRectF& outer, qreal radius) {
    // The pen is 1 wide and centred on the edge, so callers pass half-pixel rectangles: (0.5, 0.5,
    // 200, 150) paints exactly the 201 x 151 pixels of the startup picture.
    p.setPen(QPen(Palette::ink, 1));
    p.setBrush(Effects::steel(outer.topLeft(), outer.bottomLeft()));
    p.drawRoundedRect(outer, radius, radius);
    Effects::bevel(p, Effects::rounded(outer.adjusted(1, 1, -1, -1), radius - 1), 1.0, true);
}

} // namespace

QImage logo() {
    QImage image = Effects::canvas(155, 50);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The left part stays clear: the main menu's animation overlaps it.
    const QPainterPath letters = Lettering::fitted(Lettering::word(name), QRectF(25, 5, 127, 31));
    // The streak comes before the letters so that its glow stays behind them.
    swoosh(p, {30, 43}, {152, 39}, 4);
    Lettering::paintChrome(p, letters, 1.2, 3, Palette::cyan);
    Effects::sparkle(p, letters.boundingRect().topRight() + QPointF(-6, 1), 4, Palette::ice);
    return image;
}

QImage startup() {
    QImage image(201, 151, QImage::Format_ARGB32_Premultiplied);
    // The fill makes the corners outside the rounded plate opaque, as the final format has no
    // alpha to keep them clear.
    image.fill(Palette::ink);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    plate(p, QRectF(0.5, 0.5, 200, 150), 8);
    const QRectF inner(4.5, 4.5, 192, 142);
    QRadialGradient sky(QPointF(100, 55), 130);
    sky.setColorAt(0.0, QColor(30, 30, 100));
    sky.setColorAt(0.6, QColor(10, 12, 40));
    sky.setColorAt(1.0, Palette::night);
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(inner, 5, 5);
    p.save();
    p.setClipRect(inner);
    starField(p, inner, 90, 151);
    p.drawImage(QPointF(100 - 50, 6), OrbAnimation::orb(100, 0.15));
    p.restore();
    const QPainterPath letters = Lettering::fitted(Lettering::word(name), QRectF(16, 100, 169, 30));
    swoosh(p, {22, 135}, {180, 131}, 4);
    Lettering::paintChrome(p, letters, 1.3, 3, Palette::cyan);
    // Drawn last so that the panel's edge lies over the stars and the orb.
    Effects::bevel(p, Effects::rounded(inner, 5), 1.0, false);
    p.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage itemListTitle() {
    QImage image = Effects::canvas(305, 139);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    plate(p, QRectF(0.5, 0.5, 304, 138), 10);
    const QRectF inner(5, 5, 295, 129);
    QLinearGradient g(inner.topLeft(), inner.bottomLeft());
    g.setColorAt(0.0, QColor(26, 34, 92));
    g.setColorAt(0.6, QColor(12, 12, 44));
    g.setColorAt(1.0, QColor(30, 10, 56));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(inner, 7, 7);
    p.save();
    p.setClipRect(inner);
    starField(p, inner, 70, 139);
    // A faint horizon grid under the title, like the retro background.
    p.setPen(QPen(QColor(80, 200, 255, 40), 1));
    // The 21 lines fan out from 4 pixels apart at y = 100 to 40 apart at y = 140; the outermost
    // runs to x = -247.5, and the clip cuts it at the panel.
    for (int i = -10; i <= 10; ++i)
        p.drawLine(QPointF(152.5 + i * 4, 100), QPointF(152.5 + i * 40, 140));
    // The gaps grow downwards, 6, 9 and 12 pixels, which gives the grid its depth.
    for (double y : {104.0, 110.0, 119.0, 131.0})
        p.drawLine(QPointF(0, y), QPointF(305, y));
    p.restore();
    const QPainterPath letters = Lettering::fitted(Lettering::word(name), QRectF(22, 22, 261, 54));
    Lettering::paintChrome(p, letters, 1.8, 5, Palette::cyan);
    swoosh(p, {30, 90}, {276, 84}, 6);
    // The item list answers clicks on these two spots with its hidden pictures.
    Effects::rivet(p, {150.5, 87.5}, 2.3);
    Effects::rivet(p, {160, 91}, 1.3);
    Effects::sparkle(p, {262, 26}, 7, Palette::ice);
    Effects::sparkle(p, {40, 104}, 4, QColor(230, 170, 255));
    Effects::bevel(p, Effects::rounded(inner, 7), 1.0, false);
    return image;
}

QImage icon(int size) {
    QImage image = Effects::canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // All coordinates below are in a 256-unit square. At size 64 the scale is 0.25, so the pen of
    // 4 units comes out 1 pixel wide.
    const qreal s = size / 256.0;
    p.scale(s, s);
    const QRectF outer(8, 8, 240, 240);
    p.setPen(QPen(Palette::ink, 4));
    p.setBrush(Effects::chrome(outer.topLeft(), outer.bottomRight()));
    p.drawRoundedRect(outer, 48, 48);
    const QRectF inner = outer.adjusted(14, 14, -14, -14);
    QRadialGradient well(inner.center() - QPointF(0, 30), 170);
    well.setColorAt(0.0, QColor(40, 46, 140));
    well.setColorAt(0.6, QColor(16, 14, 56));
    well.setColorAt(1.0, Palette::night);
    p.setPen(QPen(Palette::ink, 3));
    p.setBrush(well);
    p.drawRoundedRect(inner, 36, 36);
    p.save();
    // A rounded path instead of a rectangle keeps the orb out of the panel's corners; the bevel at
    // the end follows the same path.
    QPainterPath clip;
    clip.addRoundedRect(inner, 36, 36);
    p.setClipPath(clip);
    p.drawImage(QRectF(28, 28, 200, 200), OrbAnimation::orb(size, 0.15));
    p.restore();
    const QPainterPath b =
        Lettering::fitted(Lettering::word(QStringLiteral("B"), 2.3, 0.14), QRectF(82, 62, 92, 132));
    Lettering::paintChrome(p, b, 1.2, 10, Palette::cyan);
    Effects::bevel(p, clip, 4, false);
    return image;
}

} // namespace Titles
