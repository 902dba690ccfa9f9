/*
 * Turns text into one filled outline and paints it as shiny metal. word() asks letter() for the
 * centre lines of each character, widens them to strokes, sets them side by side and merges and
 * slants the result; fitted() can then scale that path into a box, and paintChrome() draws such a
 * path. Letters stand on y = 0 and grow towards negative y, as the y axis runs downwards.
 */
#include "Lettering.h"

#include "Effects.h"
#include "Palette.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QTransform>

namespace Lettering {
namespace {

// Heights of the centre lines, not of the finished ink: a horizontal stroke along the top adds
// half its thickness above them.
constexpr qreal cap = 14.0;
constexpr qreal xHeight = 10.0;

struct Letter {
    QPainterPath centreLine;
    QPainterPath solid; // parts filled as they are, such as the dot of the i
    // Measured between centre lines, so a single stem has width 0. The thickness of the strokes is
    // added by the gap in word().
    qreal width = 0;
};

QPainterPath bowl(qreal left, qreal width) {
    QPainterPath p;
    p.addEllipse(QRectF(left, -xHeight, width, xHeight));
    return p;
}

// The two curves meet at the top with level tangents, so the join is smooth. The legs are straight
// up to 0.62 of the height.
QPainterPath arch(qreal left, qreal width) {
    QPainterPath p;
    p.moveTo(left, 0);
    p.lineTo(left, -xHeight * 0.62);
    p.cubicTo(left, -xHeight, left + width * 0.15, -xHeight, left + width / 2, -xHeight);
    p.cubicTo(left + width * 0.85, -xHeight, left + width, -xHeight, left + width, -xHeight * 0.62);
    p.lineTo(left + width, 0);
    return p;
}

QPainterPath stem(qreal x, qreal top) {
    QPainterPath p;
    p.moveTo(x, 0);
    p.lineTo(x, -top);
    return p;
}

Letter letter(QChar c, qreal stroke) {
    Letter l;
    QPainterPath& p = l.centreLine;
    switch (c.unicode()) {
    case 'B': {
        p.moveTo(0, 0);
        p.lineTo(0, -cap);
        p.lineTo(4.6, -cap);
        // Starts at the top of its box and sweeps clockwise to the bottom at -7.4, where the lower
        // bowl begins. The lower bowl's right edge at 8.7 gives the letter's width.
        p.arcTo(QRectF(4.6 - 3.3, -cap, 6.6, 6.6), 90, -180);
        p.lineTo(0, -cap + 6.6);
        p.moveTo(0, -cap + 6.6);
        p.lineTo(5.0, -cap + 6.6);
        p.arcTo(QRectF(5.0 - 3.7, -7.4, 7.4, 7.4), 90, -180);
        p.lineTo(0, 0);
        l.width = 8.7;
        break;
    }
    case 'r':
        p = stem(0, xHeight);
        p.moveTo(0, -xHeight * 0.55);
        p.cubicTo(0, -xHeight, 2.5, -xHeight, 5.4, -xHeight);
        l.width = 5.0;
        break;
    case 'i':
        p = stem(0, xHeight);
        // The dot is as tall as the stroke is thick: with 2.7 it ends at -11.3, leaving 1.3 above
        // the stem. A stroke of 4 or more would close that space.
        l.solid.addRect(QRectF(-stroke / 2, -cap, stroke, stroke));
        l.width = 0;
        break;
    case 'n':
        p = stem(0, xHeight);
        p.addPath(arch(0, 7.2));
        l.width = 7.2;
        break;
    case 'd':
        p = bowl(0, 6.6);
        p.addPath(stem(7.5, cap));
        l.width = 7.5;
        break;
    case 'l':
        p = stem(0, cap);
        l.width = 0;
        break;
    case 'e': {
        const QRectF box(0, -xHeight, 7.6, xHeight);
        p.moveTo(0, -xHeight / 2);
        p.lineTo(7.6, -xHeight / 2);
        // Runs from the right end of the crossbar over the top and round to the lower right,
        // leaving the last 60 degrees open.
        p.arcTo(box, 0, 300);
        l.width = 7.6;
        break;
    }
    case 'm':
        p = stem(0, xHeight);
        p.addPath(arch(0, 5.8));
        // Starts on the right leg of the first arch, so the two share the middle stem.
        p.addPath(arch(5.8, 5.8));
        l.width = 11.6;
        break;
    case 'a':
        // Two storeys: at logo sizes a single bowl beside a stem reads as an o.
        p.moveTo(0.6, -8.4);
        p.cubicTo(1.6, -xHeight, 3.0, -xHeight, 3.8, -xHeight);
        p.cubicTo(6.0, -xHeight, 7.2, -9.0, 7.2, -6.8);
        p.lineTo(7.2, 0);
        p.addEllipse(QRectF(0, -5.8, 7.2, 5.8));
        l.width = 7.2;
        break;
    default:
        l.width = 4.0;
        break;
    }
    return l;
}

} // namespace

QPainterPath word(const QString& text, qreal stroke, qreal slant) {
    QPainterPathStroker stroker;
    stroker.setWidth(stroke);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    // The stroke term covers half a thickness from each neighbour, which leaves 1.5 units clear
    // between facing stems. With stroke 2.7 the centre lines are 4.2 apart.
    const qreal gap = stroke + 1.5;
    QPainterPath all;
    qreal x = stroke / 2;
    for (const QChar c : text) {
        const Letter l = letter(c, stroke);
        QTransform at = QTransform::fromTranslate(x, 0);
        all.addPath(at.map(stroker.createStroke(l.centreLine)));
        all.addPath(at.map(l.solid));
        x += l.width + gap;
    }
    // Letters such as n draw a stem and an arch leg on the same spot. Under the default odd-even
    // rule those overlaps would turn into holes when simplified.
    all.setFillRule(Qt::WindingFill);
    // Shears by x' = x - slant * y. With 0.2 a point at height 14 moves 2.8 to the right, while
    // the baseline stays put.
    return QTransform(1, 0, -slant, 1, 0, 0).map(all.simplified());
}

QPainterPath fitted(const QPainterPath& path, const QRectF& box) {
    const QRectF r = path.boundingRect();
    // The path's width and height are divisors, so it must not be empty or flat. A 100 x 20 path
    // in a 50 x 40 box gets the factor 0.5 and becomes 50 x 10.
    const qreal s = std::min(box.width() / r.width(), box.height() / r.height());
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(s, s);
    t.translate(-r.center().x(), -r.center().y());
    return t.map(path);
}

void paintChrome(QPainter& p, const QPainterPath& letters, qreal rim, int glowRadius,
                 const QColor& glowColour) {
    QPainterPathStroker outer;
    // The stroke straddles the outline, so twice the rim is needed for one rim's width outside the
    // letters.
    outer.setWidth(rim * 2);
    outer.setJoinStyle(Qt::RoundJoin);
    const QPainterPath halo = outer.createStroke(letters).united(letters);
    Effects::glow(p, halo, glowColour, glowRadius, 1.3);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::ink);
    p.drawPath(halo);
    const QRectF r = letters.boundingRect();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, QColor(255, 255, 255));
    g.setColorAt(0.3, QColor(196, 226, 255));
    // Two dark stops close together make the sharp horizon line of polished metal.
    g.setColorAt(0.52, QColor(78, 110, 190));
    g.setColorAt(0.56, QColor(40, 56, 120));
    g.setColorAt(0.75, QColor(90, 200, 255));
    g.setColorAt(1.0, QColor(220, 250, 255));
    p.setBrush(g);
    p.drawPath(letters);
    p.restore();
}

} // namespace Lettering
