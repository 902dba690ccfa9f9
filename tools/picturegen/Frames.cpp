/*
 * Paints window frames and bars in code, layer by layer on a transparent canvas. The large frames
 * start with a glass body, add lights, vents, chrome lips and corner brackets, and end by erasing
 * the openings, so that whatever lies behind the picture shows through. That last step has to stay
 * last, because lips and glows are painted across the openings and rely on it to trim them. The
 * sizes and opening rectangles are fixed pixel values, and the decorations are placed by hand
 * around them.
 */
#include "Frames.h"

#include "Effects.h"
#include "Palette.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>

namespace Frames {
namespace {

// Opening rectangles as geometry: the inclusive pixel rectangle's full extent.
QRectF extent(const QRect& r) {
    // Built from width and height because QRect::right() is one less than the true edge: x = 36
    // with a width of 565 has right() at 600, while the area ends at 601.
    return QRectF(r.x(), r.y(), r.width(), r.height());
}

// Joins the rectangles into one outline, so a lip follows their combined shape instead of crossing
// it.
QPainterPath openingPath(std::initializer_list<QRect> rects) {
    QPainterPath path;
    for (const QRect& r : rects)
        path.addRect(extent(r));
    // Must be set before simplifying. With the default odd-even rule, the area where two
    // rectangles overlap would count as outside; the menu's logo and animation do overlap.
    path.setFillRule(Qt::WindingFill);
    return path.simplified();
}

// The dark glass body of a frame with a steel rim.
void body(QPainter& p, const QSizeF& size, qreal radius, qreal rim) {
    // Works from the outside in: a one-pixel ink edge, steel, then the glass inset by rim. The
    // radius shrinks with each inset to keep the corners parallel; a radius of 10 and a rim of 5
    // give the glass a radius of 6.
    const QRectF outer(0, 0, size.width(), size.height());
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::ink);
    p.drawPath(Effects::rounded(outer, radius));
    const QRectF metal = outer.adjusted(1, 1, -1, -1);
    p.setBrush(Effects::steel(metal.topLeft(), metal.bottomLeft()));
    p.drawPath(Effects::rounded(metal, radius - 1));
    Effects::bevel(p, Effects::rounded(metal.adjusted(0.5, 0.5, -0.5, -0.5), radius - 1.5), 1.0,
                   true);

    const QRectF glass = outer.adjusted(rim, rim, -rim, -rim);
    const QPainterPath glassPath = Effects::rounded(glass, radius - rim + 1);
    QLinearGradient fill(glass.topLeft(), glass.bottomRight());
    fill.setColorAt(0.0, QColor(22, 34, 84, 236));
    fill.setColorAt(0.5, QColor(12, 16, 44, 232));
    fill.setColorAt(1.0, QColor(26, 12, 56, 236));
    p.setBrush(fill);
    p.drawPath(glassPath);
    // The clip holds the hatching and the sheen inside the rounded glass; the restore lifts it
    // again before the bevel.
    p.save();
    p.setClipPath(glassPath);
    p.setPen(QPen(QColor(120, 170, 255, 12), 1));
    // Each line runs at 45 degrees, moving right by the full height. Starting at minus the height
    // is what fills the lower left corner.
    for (qreal d = -size.height(); d < size.width(); d += 4)
        p.drawLine(QPointF(d, 0), QPointF(d + size.height(), size.height()));
    // The light fades out over the top 40 pixels; the rest of the rectangle is painted with full
    // transparency.
    QLinearGradient sheen(glass.topLeft(), QPointF(glass.left(), glass.top() + 40));
    sheen.setColorAt(0.0, QColor(160, 200, 255, 40));
    sheen.setColorAt(1.0, QColor(160, 200, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    p.drawRect(glass);
    p.restore();
    Effects::bevel(p, glassPath, 1.0, false);
}

// A chrome lip around an opening, with a cyan line of light at its inner edge.
void bezel(QPainter& p, const QPainterPath& opening, qreal lip) {
    QPainterPathStroker outerStroke;
    // A stroke lies half on each side of the outline, so the width is doubled to get a lip of the
    // wanted size outside. Joined with the opening, it forms a solid area rather than a ring, so
    // the opening is covered until clear is called.
    outerStroke.setWidth(lip * 2);
    outerStroke.setJoinStyle(Qt::RoundJoin);
    const QPainterPath ring = outerStroke.createStroke(opening).united(opening);
    Effects::glow(p, ring, QColor(40, 150, 255), 4, 0.9);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::ink);
    QPainterPathStroker edge;
    // Two more in width puts one pixel of ink around the chrome.
    edge.setWidth(lip * 2 + 2);
    edge.setJoinStyle(Qt::RoundJoin);
    p.drawPath(edge.createStroke(opening).united(opening));
    const QRectF r = ring.boundingRect();
    p.setBrush(Effects::chrome(r.topLeft(), r.bottomLeft()));
    p.drawPath(ring);
    Effects::bevel(p, ring, 1.0, true);
    QPainterPathStroker light;
    // Half of this line falls inside the opening and is erased later, which leaves 1.5 pixels of
    // light along the edge.
    light.setWidth(3);
    p.setBrush(QColor(90, 220, 255, 230));
    p.drawPath(light.createStroke(opening));
}

// Makes the opening fully transparent, whatever was painted there; the brush colour has no effect
// in this mode. Antialiasing is off so that the cut follows whole pixels and leaves no half-clear
// border.
void clear(QPainter& p, const QPainterPath& opening) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(opening);
    p.restore();
}

// An L-shaped chrome bracket with a glowing stud, its corner at `at`, arms pointing along dx, dy.
void bracket(QPainter& p, QPointF at, int dx, int dy, qreal arm) {
    // dx and dy are 1 or -1 and mirror one shape into the four corners. The arms are 5 thick with
    // slanted ends: from 621, 3 with -1, 1 and an arm of 26, the bracket reaches left to 595 and
    // down to 29.
    QPainterPath l;
    l.moveTo(at);
    l.lineTo(at + QPointF(dx * arm, 0));
    l.lineTo(at + QPointF(dx * arm - dx * 4, dy * 5));
    l.lineTo(at + QPointF(dx * 5, dy * 5));
    l.lineTo(at + QPointF(dx * 5, dy * (arm - 4)));
    l.lineTo(at + QPointF(0, dy * arm));
    l.closeSubpath();
    p.setPen(QPen(Palette::ink, 1));
    p.setBrush(Effects::chrome(at, at + QPointF(dx * arm, dy * arm)));
    p.drawPath(l);
    const QPointF stud = at + QPointF(dx * 2.6, dy * 2.6);
    QPainterPath gem;
    gem.addEllipse(stud, 2.2, 2.2);
    Effects::glow(p, gem, Palette::cyan, 3, 1.6);
    QRadialGradient g(stud - QPointF(0.6, 0.6), 2.4);
    g.setColorAt(0.0, Qt::white);
    g.setColorAt(0.5, Palette::cyan);
    g.setColorAt(1.0, QColor(20, 80, 160));
    p.setPen(QPen(Palette::ink, 0.8));
    p.setBrush(g);
    p.drawEllipse(stud, 2.2, 2.2);
}

// Draws a row of small lamps, each one step after the last.
void lights(QPainter& p, QPointF from, QPointF step, int count, const QColor& colour) {
    for (int i = 0; i < count; ++i) {
        const QPointF c = from + step * i;
        // A fixed pattern that leaves one lamp in five dark: indices 1, 6, 11 and so on. In a row
        // of eight, the second and the seventh are off.
        const bool lit = (i * 7 + 3) % 5 != 0;
        QPainterPath dot;
        dot.addEllipse(c, 1.6, 1.6);
        if (lit)
            Effects::glow(p, dot, colour, 3, 1.2);
        p.setPen(QPen(Palette::ink, 0.8));
        p.setBrush(lit ? colour.lighter(140) : QColor(30, 40, 60));
        p.drawEllipse(c, 1.6, 1.6);
    }
}

// Slots of a vent, cut into the glass.
void vent(QPainter& p, const QRectF& area, int count, bool vertical) {
    for (int i = 0; i < count; ++i) {
        // vertical means that the slots are stacked downwards, each lying flat; otherwise they
        // stand side by side. The pitch is the length divided by count, so 110 pixels with 12
        // slots puts one about every 9.2 pixels.
        QRectF s;
        if (vertical)
            s = QRectF(area.left(), area.top() + i * area.height() / count, area.width(), 2);
        else
            s = QRectF(area.left() + i * area.width() / count, area.top(), 2, area.height());
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::ink);
        p.drawRoundedRect(s, 1, 1);
        p.setBrush(QColor(120, 150, 200, 60));
        p.drawRect(vertical ? QRectF(s.left() + 1, s.bottom(), s.width() - 2, 0.8)
                            : QRectF(s.right(), s.top() + 1, 0.8, s.height() - 2));
    }
}

// Returns the line as a filled outline, so that the same path can serve for the glow and for the
// gradient brush.
QPainterPath glowLine(QPointF a, QPointF b) {
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    QPainterPathStroker s;
    s.setWidth(1.4);
    s.setCapStyle(Qt::RoundCap);
    return s.createStroke(path);
}

void drawGlowLine(QPainter& p, QPointF a, QPointF b, const QColor& colour) {
    const QPainterPath line = glowLine(a, b);
    Effects::glow(p, line, colour, 3, 1.3);
    // The gradient runs along the line, brightest in the middle and fading to nothing at both
    // ends.
    QLinearGradient g(a, b);
    g.setColorAt(0.0, QColor(colour.red(), colour.green(), colour.blue(), 0));
    g.setColorAt(0.5, colour.lighter(150));
    g.setColorAt(1.0, QColor(colour.red(), colour.green(), colour.blue(), 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(line);
}

} // namespace

QImage viewer() {
    QImage image = Effects::canvas(624, 368);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    body(p, image.size(), 10, 5);
    // The title ends at y = 34 and the text starts at 35. The two-pixel strip from 33 to 35
    // bridges that row, so both become one opening with a single lip around it.
    const QPainterPath opening = openingPath({viewerTitle, viewerText, QRect(36, 33, 565, 2)});
    bezel(p, opening, 2.5);
    // Lamps and vent stand in the band left of the text, whose opening starts at x = 28.
    lights(p, {14, 60}, {0, 9}, 8, Palette::cyan);
    lights(p, {14, 300}, {0, 9}, 5, Palette::magenta);
    vent(p, QRectF(9, 150, 10, 110), 12, true);
    bracket(p, {3, 3}, 1, 1, 26);
    bracket(p, {621, 3}, -1, 1, 26);
    bracket(p, {3, 365}, 1, -1, 22);
    bracket(p, {621, 365}, -1, -1, 22);
    clear(p, opening);
    return image;
}

QImage mainMenu() {
    QImage image = Effects::canvas(284, 400);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    body(p, image.size(), 12, 4);
    // Logo and animation overlap and share one lip; the list and the bottom each get their own.
    const QPainterPath top = openingPath({menuLogo, menuAnimation});
    const QPainterPath list = openingPath({menuList});
    const QPainterPath bottom = openingPath({menuBottom});

    drawGlowLine(p, {40, 14}, {250, 14}, Palette::cyan);
    // Runs through the gap between the list, which ends at 343, and the bottom opening, which
    // starts at 355.
    drawGlowLine(p, {24, 349.5}, {260, 349.5}, Palette::magenta);
    vent(p, QRectF(258, 88, 16, 22), 4, true);
    // Fills the notch below the logo and right of the animation.
    vent(p, QRectF(138, 92, 100, 16), 16, false);
    lights(p, {9, 130}, {0, 10}, 6, Palette::cyan);
    lights(p, {275, 130}, {0, 10}, 6, Palette::magenta);

    bezel(p, top, 2.5);
    bezel(p, list, 2.5);
    bezel(p, bottom, 2.0);
    bracket(p, {3, 3}, 1, 1, 24);
    bracket(p, {281, 3}, -1, 1, 24);
    bracket(p, {3, 397}, 1, -1, 18);
    bracket(p, {281, 397}, -1, -1, 18);
    // The cuts wait until all three lips are drawn, so a glow from one lip cannot spill into an
    // opening that is already clear.
    clear(p, top);
    clear(p, list);
    clear(p, bottom);
    return image;
}

QImage itemListFrame() {
    QImage image = Effects::canvas(289, 376);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    body(p, image.size(), 8, 3);
    const QPainterPath opening = openingPath({itemList});
    bezel(p, opening, 2.5);
    // The brackets are 5 thick and start at 2.5, so they end at 7.5, just short of the opening at
    // 8.
    bracket(p, {2.5, 2.5}, 1, 1, 20);
    bracket(p, {286.5, 2.5}, -1, 1, 20);
    bracket(p, {2.5, 373.5}, 1, -1, 20);
    bracket(p, {286.5, 373.5}, -1, -1, 20);
    clear(p, opening);
    return image;
}

QImage divider(bool violet) {
    QImage image = Effects::canvas(305, 6);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel border on whole pixels, from 0 to 305, and keeps it
    // sharp.
    const QRectF bar(0.5, 0.5, 304, 5);
    QLinearGradient metal(bar.topLeft(), bar.bottomLeft());
    metal.setColorAt(0.0, QColor(170, 182, 206));
    metal.setColorAt(0.3, QColor(48, 56, 76));
    metal.setColorAt(1.0, QColor(18, 20, 30));
    p.setPen(QPen(Palette::ink, 1));
    p.setBrush(metal);
    p.drawRoundedRect(bar, 2.5, 2.5);
    const QColor core = violet ? Palette::magenta : Palette::cyan;
    QLinearGradient g(0, 0, 305, 0);
    g.setColorAt(0.0, QColor(core.red(), core.green(), core.blue(), 0));
    g.setColorAt(0.2, core);
    g.setColorAt(0.5, core.lighter(150));
    g.setColorAt(0.8, core);
    g.setColorAt(1.0, QColor(core.red(), core.green(), core.blue(), 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(QRectF(4, 2.4, 297, 1.5));
    // A small chrome diamond centred at 152.5, half the width, covers the brightest part of the
    // light.
    QPainterPath d;
    d.moveTo(152.5, 0.2);
    d.lineTo(158, 3);
    d.lineTo(152.5, 5.8);
    d.lineTo(147, 3);
    d.closeSubpath();
    p.setPen(QPen(Palette::ink, 0.8));
    p.setBrush(Effects::chrome({147, 0}, {147, 6}));
    p.drawPath(d);
    return image;
}

QImage infoBar() {
    QImage image = Effects::canvas(600, 21);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer(0.5, 0.5, 599, 20);
    p.setPen(QPen(Palette::ink, 1));
    p.setBrush(Effects::steel(outer.topLeft(), outer.bottomLeft()));
    p.drawRoundedRect(outer, 5, 5);
    const QRectF glass = outer.adjusted(2, 2, -2, -2);
    QLinearGradient fill(glass.topLeft(), glass.bottomLeft());
    fill.setColorAt(0.0, QColor(26, 40, 92));
    fill.setColorAt(0.5, QColor(10, 14, 40));
    fill.setColorAt(1.0, QColor(16, 10, 40));
    p.setBrush(fill);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(glass, 3.5, 3.5);
    Effects::bevel(p, Effects::rounded(glass, 3.5), 1.0, false);
    drawGlowLine(p, {26, 17.2}, {596, 17.2}, Palette::cyan);
    p.setPen(QPen(QColor(120, 160, 230, 90), 1));
    // A separator at 22.5 fills exactly one pixel column between the close box and the rest of the
    // bar.
    p.drawLine(QPointF(22.5, 4), QPointF(22.5, 17));

    // The close box fills its pixels exactly, so its border is drawn on the pixel grid.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::ink);
    p.drawRect(closeBox);
    QLinearGradient red(0, closeBox.top(), 0, closeBox.bottom());
    red.setColorAt(0.0, QColor(255, 120, 130));
    red.setColorAt(0.5, QColor(200, 30, 60));
    red.setColorAt(1.0, QColor(110, 10, 34));
    p.setBrush(red);
    // One pixel smaller on each side, which leaves the ink beneath visible as the border.
    p.drawRect(closeBox.adjusted(1, 1, -1, -1));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap));
    // The insets differ because the box is 8 x 10: they leave a square of 3.6 x 3.6, so the
    // strokes cross at right angles.
    const QRectF x = QRectF(closeBox).adjusted(2.2, 3.2, -2.2, -3.2);
    p.drawLine(x.topLeft(), x.bottomRight());
    p.drawLine(x.topRight(), x.bottomLeft());
    return image;
}

} // namespace Frames
