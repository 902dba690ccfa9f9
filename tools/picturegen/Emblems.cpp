/*
 * Draws the small emblems from fixed coordinates, each on its own canvas. A public function sets
 * up image and painter, mostly through start, and then layers shapes from back to front: usually a
 * halo first, then bodies through object, then details. category picks one of ten private drawing
 * functions, while signature and creature share card as their background. The drawing functions
 * often leave pen, brush and hints changed on the painter, which is harmless because each painter
 * serves a single picture.
 */
#include "Emblems.h"

#include "Effects.h"
#include "Lettering.h"
#include "Palette.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QTransform>
#include <cmath>
#include <numbers>

namespace Emblems {
namespace {

constexpr double pi = std::numbers::pi;

QPainterPath circle(QPointF c, qreal r) {
    QPainterPath p;
    p.addEllipse(c, r, r);
    return p;
}

QPainterPath rect(const QRectF& r, qreal radius = 0) {
    QPainterPath p;
    if (radius > 0)
        p.addRoundedRect(r, radius, radius);
    else
        p.addRect(r);
    return p;
}

QPainterPath polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

// A solid object in the shared style: a colour ramp from light at the top to deep at the
// bottom, an ink outline and a sheen.
void object(QPainter& p, const QPainterPath& shape, const QColor& base, qreal outline = 1.3) {
    // The ramp follows the bounding box, so a shape of any height runs through the full range from
    // light to deep.
    const QRectF r = shape.boundingRect();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, base.lighter(175));
    g.setColorAt(0.45, base);
    g.setColorAt(1.0, base.darker(230));
    p.save();
    p.setPen(QPen(Palette::ink, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(shape);
    // The clip keeps the sheen rectangle inside the shape. It is set after the outline is drawn,
    // or the outer half of the pen would be cut off. It also replaces any clip the caller had set
    // until restore brings that back, so object does not stay within an outer clip, whereas fill
    // does.
    p.setClipPath(shape);
    // The sheen fades out halfway down; below that the gradient continues with its last, fully
    // transparent colour.
    QLinearGradient sheen(r.topLeft(), QPointF(r.left(), r.top() + r.height() * 0.5));
    sheen.setColorAt(0.0, QColor(255, 255, 255, 110));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    p.drawRect(r);
    p.restore();
}

void fill(QPainter& p, const QPainterPath& shape, const QColor& colour) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(shape);
    p.restore();
}

void start(int w, int h, QPainter& p, QImage& image) {
    // The canvas has to be assigned before begin, since the painter works on this very image. The
    // caller must keep the image alive and call end before handing it out.
    image = Effects::canvas(w, h);
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
}

void key(QPainter& p) {
    // The hole's centre is one unit left of the bow's, which leaves more metal on the side where
    // the shaft joins.
    QPainterPath k = circle({9, 17}, 8).subtracted(circle({8, 17}, 3.2));
    k = k.united(rect(QRectF(15, 14.5, 19, 5.2), 1));
    k = k.united(rect(QRectF(25, 18, 3.4, 6), 0.6)).united(rect(QRectF(30, 18, 3.4, 7.5), 0.6));
    // The calls apply to a point in reverse order: shift, shrink, turn, then move to the middle.
    // Point (19.5, 17) lands on (17, 17), and the shaft's end at (34, 17) lands near (27.2, 8.4),
    // so the key points up to the right.
    QTransform t;
    t.translate(17, 17);
    t.rotate(-40);
    t.scale(0.92, 0.92);
    t.translate(-19.5, -17);
    k = t.map(k.simplified());
    Effects::glow(p, k, Palette::gold, 2, 0.9);
    object(p, k, QColor(220, 150, 30));
}

void compass(QPainter& p) {
    const QPointF c(17, 17);
    Effects::glow(p, circle(c, 14), Palette::cyan, 2, 0.8);
    p.setPen(QPen(Palette::ink, 1.3));
    p.setBrush(Effects::chrome({3, 3}, {31, 31}));
    p.drawEllipse(c, 14.5, 14.5);
    QRadialGradient face(c - QPointF(3, 3), 14);
    face.setColorAt(0.0, QColor(40, 90, 130));
    face.setColorAt(1.0, QColor(8, 30, 52));
    p.setBrush(face);
    p.drawEllipse(c, 11, 11);
    p.setPen(QPen(QColor(150, 230, 255), 1.2));
    for (int i = 0; i < 4; ++i) {
        // Quarter turns give four ticks, running from radius 8 to 10.5 and so just inside the face
        // of radius 11.
        const double a = i * pi / 2;
        p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * 8.0,
                   c + QPointF(std::cos(a), std::sin(a)) * 10.5);
    }
    QTransform t;
    t.translate(c.x(), c.y());
    t.rotate(30);
    // Both halves are drawn around the origin and share the base from -3.4 to 3.4, so one
    // transform turns them together about the hub. The north tip (0, -10) ends near (22, 8.3). The
    // rivet comes last to cover the joint.
    const QPainterPath north = t.map(polygon({{0, -10}, {3.4, 0}, {-3.4, 0}}));
    const QPainterPath south = t.map(polygon({{0, 10}, {3.4, 0}, {-3.4, 0}}));
    object(p, north, QColor(230, 40, 60), 1.0);
    object(p, south, QColor(200, 210, 230), 1.0);
    Effects::rivet(p, c, 1.8);
}

void egg(QPainter& p) {
    QPainterPath e;
    e.moveTo(17, 2.5);
    e.cubicTo(25, 2.5, 29, 14, 29, 20);
    e.cubicTo(29, 27.5, 23.5, 31.5, 17, 31.5);
    e.cubicTo(10.5, 31.5, 5, 27.5, 5, 20);
    e.cubicTo(5, 14, 9, 2.5, 17, 2.5);
    Effects::glow(p, e, Palette::magenta, 2, 0.9);
    object(p, e, QColor(150, 70, 230));
    p.save();
    // The zigzag runs from x 2 to 32, wider than the egg's 5 to 29, and the clip trims it to the
    // shell.
    p.setClipPath(e);
    QPainterPath zig;
    zig.moveTo(2, 18);
    for (int i = 0; i < 8; ++i)
        zig.lineTo(2 + 4 * (i + 0.5), i % 2 ? 18 : 14);
    // Stroking the zigzag into a closed outline lets the band have both a gold filling and an ink
    // edge, which a plain pen line could not give.
    QPainterPathStroker s;
    s.setWidth(3);
    const QPainterPath band = s.createStroke(zig);
    p.setPen(QPen(Palette::ink, 0.8));
    p.setBrush(Palette::gold);
    p.drawPath(band);
    p.setBrush(Palette::cyan);
    for (QPointF d :
         {QPointF(11, 24), QPointF(17, 26), QPointF(23, 24), QPointF(14, 9), QPointF(20, 9)})
        p.drawEllipse(d, 1.6, 1.6);
    p.restore();
}

void mask(QPainter& p) {
    QPainterPath m;
    m.moveTo(4, 6);
    m.cubicTo(10, 3, 24, 3, 30, 6);
    m.cubicTo(31, 18, 26, 30, 17, 32);
    m.cubicTo(8, 30, 3, 18, 4, 6);
    // The two eyes mirror each other about x 17: each pair of x values, such as 8 and 26, adds up
    // to 34. Keep that sum when moving a corner.
    QPainterPath eyes = polygon({{8, 11}, {14.5, 12.5}, {13, 15.5}, {8.5, 14.5}});
    eyes.addPath(polygon({{26, 11}, {19.5, 12.5}, {21, 15.5}, {25.5, 14.5}}));
    QPainterPath grin;
    grin.moveTo(8, 19);
    grin.cubicTo(12, 21.5, 22, 21.5, 26, 19);
    grin.cubicTo(24, 27.5, 10, 27.5, 8, 19);
    // Eyes and grin are cut out of the face, so neither the ramp nor the sheen covers them. The
    // grin is filled again below, while the eyes stay open and show just the halo.
    const QPainterPath face = m.subtracted(eyes).subtracted(grin);
    Effects::glow(p, face, Palette::gold, 2, 0.9);
    object(p, face, QColor(240, 170, 30));
    fill(p, grin, QColor(60, 10, 30));
    p.save();
    p.setClipPath(grin);
    p.setPen(QPen(Palette::ink, 0.7));
    p.setBrush(QColor(250, 250, 240));
    // The rectangle is wider than the mouth and the clip shapes it into teeth, its lower edge
    // drawing the line below them. The grin's outline follows after the clip is gone, so that it
    // covers the cut edge at full width.
    p.drawRect(QRectF(7, 18, 20, 4));
    p.restore();
    p.setPen(QPen(Palette::ink, 1.1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(grin);
    p.setPen(QPen(QColor(120, 50, 10), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7.5, 8.5), QPointF(14, 9.8));
    p.drawLine(QPointF(26.5, 8.5), QPointF(20, 9.8));
}

void book(QPainter& p) {
    // The pages are painted before the cover, which hides them up to x 26 and y 29. What remains
    // visible is a strip on the right and a thin edge at the bottom.
    const QPainterPath pages = polygon({{9, 30}, {29, 30}, {30, 27}, {30, 6}, {10, 6}});
    const QPainterPath cover = rect(QRectF(4, 3, 22, 26), 2);
    Effects::glow(p, cover.united(pages), Palette::cyan, 2, 0.8);
    object(p, pages, QColor(210, 210, 225), 1.1);
    p.setPen(QPen(QColor(140, 140, 160), 0.7));
    for (double y = 9; y < 29; y += 2.5)
        p.drawLine(QPointF(26.5, y), QPointF(29.5, y + 0.3));
    object(p, cover, QColor(30, 80, 200));
    fill(p, rect(QRectF(4.5, 3.5, 4, 25)), QColor(12, 30, 90, 200));
    p.setPen(QPen(Palette::gold, 1.2));
    p.drawLine(QPointF(5, 8), QPointF(8.5, 8));
    p.drawLine(QPointF(5, 24), QPointF(8.5, 24));
    Effects::sparkle(p, {17.5, 15.5}, 6.5, Palette::gold);
}

void puzzle(QPainter& p) {
    QPainterPath piece = rect(QRectF(5, 9, 20, 20), 2);
    // The knobs' centres lie 1.5 outside the square's edges, so each neck is a little narrower
    // than its knob. The notch is centred on the left edge and becomes a half circle 3.6 deep.
    piece = piece.united(circle({15, 7.5}, 4.2)).united(circle({26.5, 19}, 4.2));
    piece = piece.subtracted(circle({5, 19}, 3.6));
    piece = piece.simplified();
    Effects::glow(p, piece, QColor(80, 255, 140), 2, 0.9);
    object(p, piece, QColor(40, 180, 80));
}

QPainterPath starPath(QPointF c, qreal outer, qreal inner, int points = 5) {
    QPainterPath s;
    for (int i = 0; i < points * 2; ++i) {
        // Corners alternate between the outer and inner radius, starting straight up. With five
        // points the step is 36 degrees, so ten corners close the star.
        const double a = -pi / 2 + i * pi / points;
        const double r = i % 2 ? inner : outer;
        const QPointF at = c + QPointF(std::cos(a) * r, std::sin(a) * r);
        if (i == 0)
            s.moveTo(at);
        else
            s.lineTo(at);
    }
    s.closeSubpath();
    return s;
}

void star(QPainter& p) {
    const QPainterPath s = starPath({17, 18}, 15.5, 6.8);
    Effects::glow(p, s, Palette::gold, 3, 1.1);
    object(p, s, QColor(250, 180, 20));
    Effects::sparkle(p, {11.5, 12}, 3.5, Qt::white);
}

void floppy(QPainter& p) {
    const QPainterPath body =
        polygon({{3.5, 3.5}, {26, 3.5}, {30.5, 8}, {30.5, 30.5}, {3.5, 30.5}});
    Effects::glow(p, body, QColor(120, 100, 255), 2, 0.9);
    object(p, body, QColor(70, 50, 190));
    object(p, rect(QRectF(9, 3.5, 15, 10), 1), QColor(170, 180, 200), 1.0);
    fill(p, rect(QRectF(18, 5.5, 3.5, 6)), QColor(40, 30, 90));
    // The label ends at y 30.5, flush with the bottom of the body, so it must be painted after the
    // body to keep its own outline.
    object(p, rect(QRectF(7, 18, 20, 12.5), 1.5), QColor(235, 235, 245), 1.0);
    p.setPen(QPen(QColor(230, 60, 90), 1.2));
    p.drawLine(QPointF(9, 21), QPointF(25, 21));
    p.setPen(QPen(QColor(120, 130, 160), 0.8));
    p.drawLine(QPointF(9, 24.5), QPointF(25, 24.5));
    p.drawLine(QPointF(9, 27.5), QPointF(21, 27.5));
}

void cartridge(QPainter& p) {
    QPainterPath body = polygon({{4, 2.5}, {30, 2.5}, {30, 26}, {27, 29}, {7, 29}, {4, 26}});
    Effects::glow(p, body, Palette::cyan, 2, 0.8);
    object(p, body, QColor(120, 128, 150));
    p.setPen(QPen(QColor(60, 64, 80), 1));
    for (double y = 5; y < 10; y += 2)
        p.drawLine(QPointF(7, y), QPointF(27, y));
    object(p, rect(QRectF(8, 11, 18, 12), 1.2), QColor(220, 40, 70), 1.0);
    Effects::sparkle(p, {17, 17}, 4.5, Palette::gold);
    fill(p, rect(QRectF(8, 29, 18, 3)), Palette::ink);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::gold);
    // Seven contacts result, from x 9 to 24; the last one ends at 25.4, inside the ink strip that
    // ends at 26.
    for (double x = 9; x < 25.5; x += 2.5)
        p.drawRect(QRectF(x, 29.2, 1.4, 2.6));
}

QPainterPath questionMark(QPointF c, qreal size) {
    QPainterPath hook;
    const qreal r = size * 0.26;
    // Angles are in degrees, counted anticlockwise from the right. The hook starts at 160, on the
    // left, and sweeps 250 clockwise over the top to -90, the bottom of the circle, where the stem
    // continues straight down. Moving to the start first avoids a stray line from the path's
    // origin.
    hook.arcMoveTo(QRectF(c.x() - r, c.y() - size * 0.5, 2 * r, 2 * r), 160);
    hook.arcTo(QRectF(c.x() - r, c.y() - size * 0.5, 2 * r, 2 * r), 160, -250);
    hook.lineTo(c.x(), c.y() + size * 0.12);
    QPainterPathStroker s;
    s.setWidth(size * 0.17);
    s.setCapStyle(Qt::FlatCap);
    s.setJoinStyle(Qt::RoundJoin);
    QPainterPath mark = s.createStroke(hook);
    mark.addEllipse(QPointF(c.x(), c.y() + size * 0.36), size * 0.1, size * 0.1);
    // Winding fill keeps places where the stroked outline overlaps itself solid, where the default
    // odd-even rule would leave holes. It has to be set before simplified merges the parts.
    mark.setFillRule(Qt::WindingFill);
    return mark.simplified();
}

void questionBox(QPainter& p) {
    // The back of the box is the front shifted by (6.5, -6.5). The front is painted last so that
    // its outline lies over the edges it shares with the top and the side.
    const QPainterPath front = rect(QRectF(3.5, 10, 21, 21), 1.5);
    const QPainterPath top = polygon({{3.5, 10}, {10, 3.5}, {31, 3.5}, {24.5, 10}});
    const QPainterPath side = polygon({{24.5, 10}, {31, 3.5}, {31, 24.5}, {24.5, 31}});
    Effects::glow(p, front.united(top).united(side), Palette::cyan, 2, 0.8);
    object(p, side, QColor(40, 50, 90));
    object(p, top, QColor(110, 130, 180));
    object(p, front, QColor(50, 70, 140));
    const QPainterPath mark = questionMark({14, 20.5}, 15);
    // This halo is painted over the finished front, so the mark seems to light up the box.
    Effects::glow(p, mark, Palette::cyan, 2, 1.5);
    p.setPen(QPen(Palette::ink, 0.9));
    p.setBrush(Palette::ice);
    p.drawPath(mark);
}

} // namespace

QImage category(int number) {
    QImage image;
    QPainter p;
    start(34, 34, p, image);
    switch (number) {
    case 1:
        key(p);
        break;
    case 2:
        compass(p);
        break;
    case 3:
        egg(p);
        break;
    case 4:
        mask(p);
        break;
    case 5:
        book(p);
        break;
    case 6:
        puzzle(p);
        break;
    case 7:
        star(p);
        break;
    case 8:
        floppy(p);
        break;
    case 9:
        cartridge(p);
        break;
    default:
        questionBox(p);
        break;
    }
    // The painter is ended explicitly because its destructor would run only after the return value
    // has been formed.
    p.end();
    return image;
}

QImage listEmblem() {
    QImage image;
    QPainter p;
    start(48, 48, p, image);
    QPainterPath hex;
    for (int i = 0; i < 6; ++i) {
        // Starting at 30 degrees puts corners at the top and bottom and upright sides left and
        // right. The lowest corner is at y 46.5, which leaves room for the pen within 48.
        const double a = pi / 6 + i * pi / 3;
        const QPointF at(24 + 22.5 * std::cos(a), 24 + 22.5 * std::sin(a));
        if (i == 0)
            hex.moveTo(at);
        else
            hex.lineTo(at);
    }
    hex.closeSubpath();
    p.setPen(QPen(Palette::ink, 1.2));
    p.setBrush(Effects::chrome({4, 2}, {44, 46}));
    p.drawPath(hex);
    // Read from the right: move the centre to the origin, shrink, move back. The corners go from
    // radius 22.5 to 18 and leave a chrome rim of even width.
    const QPainterPath inner =
        QTransform::fromTranslate(24, 24).scale(0.8, 0.8).translate(-24, -24).map(hex);
    QRadialGradient well(QPointF(24, 18), 22);
    well.setColorAt(0.0, QColor(40, 60, 150));
    well.setColorAt(1.0, QColor(10, 8, 36));
    p.setBrush(well);
    p.drawPath(inner);
    Effects::bevel(p, inner, 1.0, false);
    const QPainterPath b =
        Lettering::fitted(Lettering::word(QStringLiteral("B"), 2.3, 0.12), QRectF(15, 12, 18, 24));
    Lettering::paintChrome(p, b, 1.0, 2, Palette::cyan);
    p.end();
    return image;
}

QImage printHeader() {
    // This picture does not use start, because it has to be opaque: the format has no alpha
    // channel and the white fill replaces the transparent canvas.
    QImage image(60, 60, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(30, 30);
    // Grey hatching in the disc prints as a light tint on any printer.
    QPainterPath disc;
    disc.addEllipse(c, 27, 27);
    p.save();
    p.setClipPath(disc);
    p.setPen(QPen(QColor(170, 170, 170), 1));
    // Each line drops 60 while moving 60 to the right, so the hatching runs at 45 degrees.
    // Starting at -60 lets it reach the lower left corner, and the clip confines it to the disc.
    for (int d = -60; d < 120; d += 4)
        p.drawLine(d, 0, d + 60, 60);
    p.restore();
    p.setPen(QPen(Qt::black, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 27, 27);
    p.setPen(QPen(Qt::black, 1));
    p.drawEllipse(c, 23.5, 23.5);
    const QPainterPath b =
        Lettering::fitted(Lettering::word(QStringLiteral("B"), 2.6, 0.12), QRectF(17, 13, 26, 34));
    QPainterPathStroker halo;
    halo.setWidth(5);
    halo.setJoinStyle(Qt::RoundJoin);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The stroke of width 5 reaches 2.5 beyond the letter and clears the hatching around it. It
    // covers just a band along the outline, so the letter itself is added to clear the inside too.
    p.drawPath(halo.createStroke(b).united(b));
    p.setBrush(Qt::black);
    p.drawPath(b);
    p.end();
    return image;
}

QImage keyword() {
    QImage image;
    QPainter p;
    start(61, 62, p, image);
    const QPointF c(30.5, 31);
    const QPainterPath face = circle(c, 21);
    Effects::glow(p, face, Palette::gold, 5, 1.4);
    object(p, face, QColor(250, 190, 30), 1.6);
    QPainterPath shades = rect(QRectF(13, 23, 15, 8), 3).united(rect(QRectF(33, 23, 15, 8), 3));
    // The bridge from x 27 to 34 overlaps each lens by one unit, so the union becomes a single
    // shape with one outline.
    shades = shades.united(rect(QRectF(27, 24, 7, 2.2)));
    p.setPen(QPen(Palette::ink, 1));
    QLinearGradient lens(0, 23, 0, 31);
    lens.setColorAt(0.0, QColor(60, 70, 120));
    lens.setColorAt(1.0, QColor(8, 10, 24));
    p.setBrush(lens);
    p.drawPath(shades);
    p.setPen(QPen(QColor(200, 240, 255, 200), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 25.5), QPointF(20, 25.5));
    p.drawLine(QPointF(36, 25.5), QPointF(40, 25.5));
    QPainterPath grin;
    grin.moveTo(19, 37);
    grin.cubicTo(24, 43, 35, 43, 43, 35);
    grin.cubicTo(38, 48, 22, 47, 19, 37);
    fill(p, grin, QColor(80, 10, 30));
    p.save();
    p.setClipPath(grin);
    // The teeth rely on fill leaving the clip alone; object would replace it and spill over the
    // lips.
    fill(p, rect(QRectF(18, 34, 26, 5)), QColor(250, 250, 240));
    p.restore();
    p.setPen(QPen(Palette::ink, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(grin);
    Effects::sparkle(p, {51, 10}, 7, Palette::ice);
    Effects::sparkle(p, {9, 50}, 5, Palette::ice);
    Effects::sparkle(p, {53, 47}, 4, Palette::gold);
    p.end();
    return image;
}

namespace {

// A dark card with a steel rim, shared by the two hidden pictures.
void card(QPainter& p, const QColor& light) {
    // The half-pixel offset places the one-pixel outline exactly on the outermost pixels of a 120
    // x 90 canvas. The size is fixed here, so a picture of another size cannot use this card
    // unchanged.
    const QRectF outer(0.5, 0.5, 119, 89);
    p.setPen(QPen(Palette::ink, 1));
    p.setBrush(Effects::steel(outer.topLeft(), outer.bottomLeft()));
    p.drawRoundedRect(outer, 8, 8);
    const QRectF inner = outer.adjusted(3, 3, -3, -3);
    // The light's centre lies 10 above the middle. The farthest corner is about 76 away, short of
    // the radius 80, so even there the colour is not quite night.
    QRadialGradient g(inner.center() - QPointF(0, 10), 80);
    g.setColorAt(0.0, light);
    g.setColorAt(1.0, Palette::night);
    p.setBrush(g);
    p.drawRoundedRect(inner, 6, 6);
    Effects::bevel(p, Effects::rounded(inner, 6), 1.0, false);
}

} // namespace

QImage signature() {
    QImage image;
    QPainter p;
    start(120, 90, p, image);
    card(p, QColor(30, 40, 100));
    QPainterPath s;
    s.moveTo(16, 30);
    s.cubicTo(20, 22, 26, 24, 27, 34);
    s.cubicTo(28, 46, 29, 56, 33, 58);
    s.cubicTo(38, 50, 44, 30, 52, 20);
    s.cubicTo(56, 16, 58, 22, 52, 30);
    s.cubicTo(48, 36, 46, 44, 50, 46);
    s.cubicTo(54, 48, 56, 38, 60, 38);
    s.cubicTo(63, 38, 60, 47, 64, 47);
    s.cubicTo(68, 47, 69, 38, 72, 38);
    s.cubicTo(75, 38, 72, 46, 76, 46);
    s.cubicTo(80, 46, 82, 32, 86, 24);
    s.cubicTo(88, 20, 90, 24, 88, 32);
    s.cubicTo(86, 40, 86, 46, 90, 46);
    s.cubicTo(95, 46, 98, 40, 103, 38);
    QPainterPath line;
    line.moveTo(20, 64);
    line.cubicTo(45, 58, 80, 60, 104, 56);
    QPainterPathStroker pen;
    pen.setWidth(2.2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // glow and fill colour the area of a path, and an open curve would be filled as if its ends
    // were joined. Turning both strokes into outlines first makes them behave like solid ink.
    const QPainterPath ink = pen.createStroke(s).united(pen.createStroke(line));
    Effects::glow(p, ink, Palette::cyan, 3, 1.6);
    fill(p, ink, Palette::ice);
    QPainterPath heart;
    heart.moveTo(96, 78);
    // Both halves of the heart mirror each other about x 96: one curve climbs from the tip to the
    // notch at y 67, the other returns.
    heart.cubicTo(84, 70, 88, 62, 96, 67);
    heart.cubicTo(104, 62, 108, 70, 96, 78);
    Effects::glow(p, heart, Palette::magenta, 3, 1.2);
    object(p, heart, QColor(230, 50, 140), 1.0);
    Effects::sparkle(p, {18, 76}, 5, Palette::gold);
    Effects::sparkle(p, {106, 16}, 4, Palette::ice);
    p.end();
    return image;
}

QImage creature() {
    QImage image;
    QPainter p;
    start(120, 90, p, image);
    card(p, QColor(50, 24, 90));
    const QPointF c(60, 52);
    QPainterPath ears = polygon({{34, 40}, {14, 18}, {44, 32}});
    ears.addPath(polygon({{86, 40}, {106, 18}, {76, 32}}));
    const QPainterPath head = circle(c, 27);
    // The halo is made from head and ears merged, so it follows the whole silhouette. The ears are
    // then painted before the head, which hides their roots.
    const QPainterPath all = head.united(ears);
    Effects::glow(p, all, QColor(120, 255, 140), 4, 1.2);
    object(p, ears, QColor(60, 200, 90));
    fill(p, polygon({{33, 38}, {21, 24}, {41, 33}}), QColor(250, 140, 180));
    fill(p, polygon({{87, 38}, {99, 24}, {79, 33}}), QColor(250, 140, 180));
    object(p, head, QColor(60, 200, 90), 1.6);
    p.setPen(QPen(Palette::ink, 1.3));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(49, 46), 8, 9);
    p.setBrush(QColor(40, 180, 255));
    // Iris and pupil are shifted to the right of the eye's centre, which turns the gaze that way;
    // the highlight stays up and left.
    p.drawEllipse(QPointF(51, 47), 4.5, 5);
    p.setBrush(Palette::ink);
    p.drawEllipse(QPointF(52, 47.5), 2.2, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(50, 45), 1.3, 1.3);
    p.setPen(QPen(Palette::ink, 2.4, Qt::SolidLine, Qt::RoundCap));
    // Without this the open curve of the wink would be filled with the previous brush.
    p.setBrush(Qt::NoBrush);
    QPainterPath wink;
    wink.moveTo(65, 47);
    wink.quadTo(71, 41, 77, 47);
    p.drawPath(wink);
    QPainterPath mouth;
    mouth.moveTo(44, 60);
    mouth.cubicTo(52, 66, 68, 66, 77, 58);
    mouth.cubicTo(72, 72, 50, 73, 44, 60);
    fill(p, mouth, QColor(70, 10, 30));
    QPainterPath tongue;
    tongue.moveTo(60, 63);
    tongue.cubicTo(60, 76, 72, 76, 71, 63);
    // The tongue's path is left open at the top, so the filling closes it but no ink line crosses
    // the mouth. It reaches down to about y 73, past the lower lip at about 69, and the mouth's
    // outline is drawn over it afterwards.
    object(p, tongue, QColor(240, 80, 120), 1.1);
    p.setPen(QPen(Palette::ink, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(mouth);
    p.setPen(QPen(Palette::ink, 0.8));
    p.setBrush(Qt::white);
    p.drawPath(polygon({{49, 62.2}, {53, 63.5}, {51, 67}}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 110, 50));
    for (QPointF f : {QPointF(40, 56), QPointF(43, 58), QPointF(80, 55), QPointF(77, 57)})
        p.drawEllipse(f, 1.2, 1.2);
    Effects::sparkle(p, {94, 70}, 6, Palette::gold);
    Effects::sparkle(p, {22, 66}, 4, Palette::ice);
    p.end();
    return image;
}

} // namespace Emblems
