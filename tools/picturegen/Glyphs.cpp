/*
 * Builds every button symbol as vector paths and paints nothing itself. The helpers at the top
 * turn points, ellipses and centre lines into filled areas, and each public function joins or cuts
 * these into the body, detail and accents of a new Glyph. Only accents carry a colour here.
 * Nothing is shared between calls, so the functions can run in any order. Where parts must stay
 * apart, as in the combined symbols, the gap is cut out of the geometry.
 */
#include "Glyphs.h"

#include <QPainterPathStroker>
#include <QPolygonF>
#include <QTransform>
#include <cmath>
#include <numbers>

namespace Glyphs {
namespace {

QPainterPath polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

QPainterPath ellipse(QPointF centre, qreal rx, qreal ry) {
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

QPainterPath roundRect(const QRectF& r, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// Turns an open centre line into a filled area, half the width to either side. Simplifying merges
// overlaps at bends, so later unions and cuts start from a plain outline.
QPainterPath stroked(const QPainterPath& centreLine, qreal width,
                     Qt::PenCapStyle cap = Qt::FlatCap) {
    QPainterPathStroker s;
    s.setWidth(width);
    s.setCapStyle(cap);
    s.setJoinStyle(Qt::RoundJoin);
    return s.createStroke(centreLine).simplified();
}

// The inner radius must be the smaller one, or the subtraction leaves no ring.
QPainterPath magnifierRing(QPointF centre, qreal outer, qreal inner) {
    return ellipse(centre, outer, outer).subtracted(ellipse(centre, inner, inner));
}

// The round cap adds half the width beyond both ends. In find() the handle ends at 28 with width
// 6, so it reaches 31, still inside the box.
QPainterPath magnifierHandle(QPointF from, QPointF to, qreal width) {
    QPainterPath line;
    line.moveTo(from);
    line.lineTo(to);
    return stroked(line, width, Qt::RoundCap);
}

QColor glass() {
    return QColor(120, 220, 255, 110);
}

// A printer body with its paper, in a box scaled by s at o.
Glyph printerAt(QPointF o, qreal s) {
    // The last transform added acts first, so the printer is scaled and then moved by o in
    // unscaled units. With o = -1 and s = 0.78, the body's right edge at 30 lands on 22.4.
    QTransform t;
    t.translate(o.x(), o.y());
    t.scale(s, s);
    Glyph g;
    QPainterPath body = roundRect(QRectF(2, 11, 28, 13), 3.5);
    body = body.united(roundRect(QRectF(6, 8, 20, 5), 1.5));
    g.body = t.map(body);
    QPainterPath slot = roundRect(QRectF(7, 19, 18, 2.2), 1);
    g.detail = t.map(slot);
    QPainterPath paperIn = polygon({{9, 2}, {23, 2}, {23, 9}, {9, 9}});
    QPainterPath paperOut = polygon({{8, 20}, {24, 20}, {24, 30}, {8, 30}});
    g.accents.push_back({t.map(paperIn), QColor(236, 244, 255)});
    g.accents.push_back({t.map(paperOut), QColor(236, 244, 255)});
    QPainterPath lines;
    for (qreal y : {23.5, 26.5})
        lines.addRect(10.5, y, 11, 1.2);
    g.accents.push_back({t.map(lines), QColor(40, 60, 110)});
    g.accents.push_back({t.map(ellipse({26.2, 14.8}, 1.5, 1.5)), QColor(90, 255, 140)});
    return g;
}

// Each tooth spans 0.68 r to 1.38 r from the centre, so its root sinks into the disc and the union
// has no seam. With r = 6.2 at x = 23 the teeth reach about 31.6, just inside the box. The bore is
// cut last, after all the unions.
QPainterPath gear(QPointF c, qreal r, int teeth) {
    QPainterPath path = ellipse(c, r, r);
    for (int i = 0; i < teeth; ++i) {
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(360.0 * i / teeth);
        path = path.united(t.map(roundRect(QRectF(-r * 0.28, -r * 1.38, r * 0.56, r * 0.7), 0.6)));
    }
    return path.subtracted(ellipse(c, r * 0.42, r * 0.42)).simplified();
}

// Built with the tip at the origin pointing right, then turned about the tip. As y runs downwards,
// a positive angle turns it clockwise.
QPainterPath arrowHead(QPointF tip, qreal angleDeg, qreal length, qreal halfWidth) {
    QTransform t;
    t.translate(tip.x(), tip.y());
    t.rotate(angleDeg);
    return t.map(polygon({{0, 0}, {-length, -halfWidth}, {-length, halfWidth}}));
}

} // namespace

Glyph about() {
    Glyph g;
    QPainterPath i = ellipse({16, 6.5}, 3.8, 3.8);
    QPainterPath stem = roundRect(QRectF(12.5, 12, 7, 16.5), 1.2);
    stem = stem.united(roundRect(QRectF(9, 12, 6, 4), 1));
    stem = stem.united(roundRect(QRectF(9, 25.5, 14, 4), 1.2));
    g.body = i.united(stem);
    return g;
}

Glyph palette() {
    Glyph g;
    QPainterPath blob = ellipse({16, 16}, 14.5, 12);
    // The first cut lies wholly inside the blob and makes a hole; the second is centred outside it
    // and bites a notch from the edge.
    blob = blob.subtracted(ellipse({9.5, 21.5}, 3.4, 3.0));
    blob = blob.subtracted(ellipse({3.5, 27}, 5, 4.5));
    g.body = blob.simplified();
    const struct {
        QPointF at;
        QColor colour;
    } dots[] = {{{9, 11}, QColor(255, 70, 90)},
                {{16, 8.5}, QColor(255, 214, 64)},
                {{23, 11}, QColor(80, 240, 120)},
                {{24.5, 18.5}, QColor(80, 150, 255)},
                {{18.5, 22}, QColor(220, 90, 255)}};
    for (const auto& d : dots)
        g.accents.push_back({ellipse(d.at, 2.6, 2.6), d.colour});
    return g;
}

Glyph find() {
    Glyph g;
    // The handle's rounded start reaches back to about 7.6 from the lens centre, which is over the
    // ring but short of the glass at 6.8.
    g.body = magnifierRing({13, 13}, 10.5, 6.8).united(magnifierHandle({20.5, 20.5}, {28, 28}, 6));
    g.accents.push_back({ellipse({13, 13}, 6.8, 6.8), glass()});
    return g;
}

Glyph update() {
    Glyph g;
    const QRectF box(6, 6, 20, 20);
    QPainterPath upper;
    upper.arcMoveTo(box, 160);
    // Qt measures arc angles counter-clockwise, so a sweep of -130 runs clockwise from 160 to 30.
    // The lower arc is the same half a turn on, from 340 to 210, which leaves two 50-degree
    // openings for the arrowheads.
    upper.arcTo(box, 160, -130);
    QPainterPath lower;
    lower.arcMoveTo(box, 340);
    lower.arcTo(box, 340, -130);
    QPainterPath arcs = stroked(upper, 4.6).united(stroked(lower, 4.6));
    // Each arrowhead continues its arc clockwise on screen from the arc's end.
    const qreal r = 10.0;
    auto headAt = [&](qreal deg) {
        const qreal a = deg * std::numbers::pi / 180.0;
        const QPointF base(16 + r * std::cos(a), 16 - r * std::sin(a));
        // The clockwise tangent, as a screen angle. At 30 degrees it is 60, pointing right and
        // down. The tip lies 7.5 along it, equal to the head's length, so the head's back edge
        // sits exactly on the arc's end.
        const qreal heading = 90.0 - deg;
        const qreal h = heading * std::numbers::pi / 180.0;
        return arrowHead(base + 7.5 * QPointF(std::cos(h), std::sin(h)), heading, 7.5, 6.4);
    };
    // These angles must stay equal to the end angles of the two arcs.
    arcs = arcs.united(headAt(30)).united(headAt(210));
    g.body = arcs.simplified();
    return g;
}

Glyph home() {
    Glyph g;
    QPainterPath house =
        polygon({{16, 2.5}, {31, 16}, {27, 16}, {27, 29.5}, {5, 29.5}, {5, 16}, {1, 16}});
    // The chimney's foot at 12.5 lies below the roof line, which is at about 11 there, so the
    // union leaves no gap.
    house = house.united(roundRect(QRectF(21, 4.5, 4.5, 8), 0.8));
    // The opening runs past the floor at 29.5 and so cuts through the bottom edge. The coloured
    // door is one unit narrower on each side, which leaves a visible frame.
    house = house.subtracted(roundRect(QRectF(12.5, 19.5, 7, 10.5), 1.5));
    g.body = house.simplified();
    g.accents.push_back({roundRect(QRectF(13.5, 20.5, 5, 9), 1), QColor(255, 200, 74)});
    return g;
}

Glyph funnel() {
    Glyph g;
    QPainterPath f = polygon({{2.5, 4}, {29.5, 4}, {19, 17}, {19, 27}, {13, 30.5}, {13, 17}});
    g.body = f;
    g.accents.push_back({ellipse({16, 4.8}, 13, 2.2), QColor(120, 220, 255, 150)});
    return g;
}

Glyph printer() {
    return printerAt({0, 0}, 1.0);
}

Glyph printerSetup() {
    Glyph g = printerAt({-1, -1}, 0.78);
    const QPainterPath cog = gear({23, 23}, 6.2, 8);
    // A dark gap between printer and gear keeps the two readable at 30 pixels.
    QPainterPathStroker gap;
    gap.setWidth(3);
    // A stroke of 3 spreads 1.5 outwards from the gear's edge, and that is the width of the gap.
    const QPainterPath clearance = gap.createStroke(cog).united(cog);
    g.body = g.body.subtracted(clearance);
    for (auto& a : g.accents)
        a.shape = a.shape.subtracted(clearance);
    // The gear joins only after the body has been cut; joined earlier, the clearance would remove
    // it too.
    g.body = g.body.united(cog).simplified();
    g.detail = g.detail.subtracted(clearance);
    return g;
}

Glyph findInText() {
    Glyph g;
    QPainterPath page = polygon({{3, 2}, {16, 2}, {22, 8}, {22, 27}, {3, 27}});
    // The stroke round the ring reaches inwards only to 3.7 from the centre. This disc fills the
    // rest, so no paper or text shows behind the glass.
    const QPainterPath lens = ellipse({20, 20}, 6.6, 6.6);
    QPainterPathStroker gap;
    gap.setWidth(3);
    const QPainterPath ring = magnifierRing({20, 20}, 7.6, 5.2);
    const QPainterPath handle = magnifierHandle({25.5, 25.5}, {29.5, 29.5}, 4.6);
    const QPainterPath clearance = gap.createStroke(ring.united(handle)).united(lens);
    g.accents.push_back({page.subtracted(clearance), QColor(226, 236, 255)});
    QPainterPath lines;
    for (qreal y : {10.0, 13.5, 17.0, 20.5})
        lines.addRect(6, y, 12, 1.5);
    g.accents.push_back({lines.subtracted(clearance), QColor(40, 60, 110)});
    // The folded corner is more than 12 units from the lens centre, beyond the clearance radius of
    // 9.1, so it needs no cut.
    g.accents.push_back({polygon({{16, 2}, {16, 8}, {22, 8}}), QColor(150, 170, 210)});
    g.body = ring.united(handle).simplified();
    g.accents.push_back({ellipse({20, 20}, 5.2, 5.2), glass()});
    return g;
}

Glyph previous() {
    Glyph g;
    g.body =
        polygon({{2, 16}, {15, 3}, {15, 10.5}, {29.5, 10.5}, {29.5, 21.5}, {15, 21.5}, {15, 29}});
    return g;
}

Glyph next() {
    Glyph g = previous();
    // Mirrors the arrow with x' = 32 - x, so the tip moves from 2 to 30. A change to previous()
    // carries over here.
    g.body = QTransform(-1, 0, 0, 1, 32, 0).map(g.body);
    return g;
}

Glyph die() {
    Glyph g;
    g.body = roundRect(QRectF(3.5, 3.5, 25, 25), 6);
    // Neighbouring pips are about 8.5 apart and 5.6 across, so they never overlap in the shared
    // path.
    for (QPointF c :
         {QPointF(10, 10), QPointF(22, 10), QPointF(16, 16), QPointF(10, 22), QPointF(22, 22)})
        g.detail.addEllipse(c, 2.8, 2.8);
    return g;
}

Glyph back() {
    Glyph g;
    QPainterPath line;
    line.moveTo(26.5, 30);
    line.lineTo(26.5, 17);
    // The quarter circle starts at (26.5, 17), where the line ended, and stops at (18.5, 9). If
    // the box moved, Qt would add a joining line.
    line.arcTo(QRectF(10.5, 9, 16, 16), 0, 90);
    line.lineTo(12, 9);
    g.body = stroked(line, 5.5).united(polygon({{2, 9}, {13, 0.5}, {13, 17.5}})).simplified();
    return g;
}

} // namespace Glyphs
