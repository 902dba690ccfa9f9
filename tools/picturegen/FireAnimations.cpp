/*
 * Draws looping flame pictures one frame at a time. A frame number becomes a phase t from 0 to
 * just below 1, a heat function gives each pixel a temperature for that phase, and fromHeat turns
 * the temperatures into colours. Solid shapes such as logs, letters and a cross are then painted
 * over the flames. No state passes from one frame to the next, so whatever moves must depend on t
 * alone and be back at its start after a whole loop.
 */
#include "FireAnimations.h"

#include "Effects.h"
#include "Palette.h"
#include "Random.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace FireAnimations {
namespace {

constexpr double pi = std::numbers::pi;

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// Eases from 0 to 1 with a flat slope at both ends, so a fade built on it shows no hard edge.
double smooth(double v) {
    v = clamp01(v);
    return v * v * (3 - 2 * v);
}

// Black body colours from a heat of 0 (nothing) to 1 (white hot); the coolest flame fades out.
QRgb heatColour(double heat) {
    struct Stop {
        double at;
        int r, g, b;
    };
    // Keep these in rising order of `at`: the search below takes the first stop that is not cooler
    // than h.
    static constexpr Stop stops[] = {{0.10, 110, 0, 0},     {0.32, 205, 28, 0},
                                     {0.52, 255, 104, 0},   {0.72, 255, 190, 36},
                                     {0.88, 255, 240, 150}, {1.00, 255, 255, 236}};
    const double h = clamp01(heat);
    // Opacity rises separately from colour: nothing shows up to a heat of 0.06, and from 0.28 on
    // the flame is opaque.
    const double alpha = smooth((h - 0.06) / 0.22);
    if (alpha <= 0)
        return 0;
    const Stop* hi =
        std::find_if(std::begin(stops), std::end(stops), [h](const Stop& s) { return s.at >= h; });
    // Below the first stop both ends are the same stop, which holds f at 0 and avoids a division
    // by zero. A heat of 0.42 lies halfway between 0.32 and 0.52, so the colour becomes 230, 66,
    // 0.
    const Stop* lo = hi == std::begin(stops) ? hi : hi - 1;
    if (hi == std::end(stops))
        hi = lo = std::end(stops) - 1;
    const double f = hi == lo ? 0.0 : (h - lo->at) / (hi->at - lo->at);
    auto mix = [f](int a, int b) { return int(std::lround(a + (b - a) * f)); };
    return qPremultiply(qRgba(mix(lo->r, hi->r), mix(lo->g, hi->g), mix(lo->b, hi->b),
                              int(std::lround(255 * alpha))));
}

// Fills a transparent canvas from a heat function of the pixel centre.
QImage fromHeat(int width, int height, const std::function<double(double, double)>& heat) {
    QImage image = Effects::canvas(width, height);
    for (int y = 0; y < height; ++y) {
        // The colours are stored as raw 32-bit values, so the canvas format has to match the
        // premultiplied form that heatColour returns.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = heatColour(heat(x + 0.5, y + 0.5));
    }
    return image;
}

// Ripples that climb as the loop goes on; t in [0, 1), whole turns per loop.
double turbulence(double u, double v, double t, double seed) {
    // The amplitudes add up to 1, which keeps the result between -1 and 1. The turns are integers
    // so that each sine is back at its start when t reaches 1; a fraction would make the loop
    // jump.
    const struct {
        double amp, fu, fv;
        int turns;
        double phase;
    } waves[] = {{0.50, 1.3, 1.7, 1, 0.3}, {0.30, 2.9, 2.6, 2, 1.9}, {0.20, 5.1, 4.3, 3, 4.1}};
    double n = 0;
    for (const auto& w : waves)
        n += w.amp * std::sin(2 * pi * (w.fu * u + w.fv * v - w.turns * t) + w.phase + seed);
    return n;
}

// One tongue of flame: u across (its middle at 0, its half width 1 at the base), v up (0 at
// the base, 1 at the tip).
double tongue(double u, double v, double t, double seed) {
    if (v < -0.14 || v > 1.2)
        return 0;
    // Both sways are scaled by v, so the base stays in place while the tip swings the furthest.
    const double sway = 0.12 * v * std::sin(2 * pi * (1.1 * v - t) + seed) +
                        0.07 * v * std::sin(2 * pi * (2.3 * v - 2 * t) + 1.7 + seed);
    // Below the base the outline is half an ellipse, 0.14 deep, which rounds off the bottom; above
    // it the flame narrows to nothing at v = 1.
    const double width = v < 0 ? std::sqrt(std::max(0.0, 1 - (v / 0.14) * (v / 0.14)))
                               : std::pow(std::max(0.0, 1 - v), 0.75);
    // From v = 1 upwards the width is zero, so this also guards the division below.
    if (width <= 0)
        return 0;
    // This is 1 on the swaying centre line, 0 at the edge and negative outside. The negative heat
    // is harmless, since heatColour clamps it.
    const double shape = 1 - std::abs(u + sway) / width;
    return shape * 1.3 - 0.3 * std::max(v, 0.0) +
           0.3 * turbulence(u, v, t, seed) * (0.25 + std::max(v, 0.0));
}

// A spark rising through the picture, once or twice a loop.
struct Spark {
    double x, offset, wobble;
    int turns;
};

// The seed fixes the set, so each frame can ask for the same sparks again and only their phase
// differs. Braced values are evaluated left to right, so reordering the fields would change which
// draw goes where.
std::vector<Spark> sparks(int count, std::uint64_t seed) {
    Random rnd(seed);
    std::vector<Spark> all;
    for (int i = 0; i < count; ++i)
        all.push_back({rnd.range(0.2, 0.8), rnd.unit(), rnd.range(0, 2 * pi), 1 + rnd.below(2)});
    return all;
}

// Draws a round-ended log from a to b. The bark gradient is vertical and anchored at a, and its
// end colours carry on beyond it: where the log climbs above a it turns light, where it drops
// below it turns dark. Swapping a and b therefore changes the shading.
void log(QPainter& p, QPointF a, QPointF b, qreal thickness) {
    QPainterPath line;
    line.moveTo(a);
    line.lineTo(b);
    QPainterPathStroker st;
    st.setWidth(thickness);
    st.setCapStyle(Qt::RoundCap);
    const QPainterPath wood = st.createStroke(line);
    QLinearGradient bark(a + QPointF(0, -thickness / 2), a + QPointF(0, thickness / 2));
    bark.setColorAt(0.0, QColor(255, 150, 40));
    bark.setColorAt(0.25, QColor(120, 46, 14));
    bark.setColorAt(1.0, QColor(30, 10, 4));
    p.setPen(QPen(QColor(12, 4, 2), 0.8));
    p.setBrush(bark);
    p.drawPath(wood);
}

// The heat sources are joined with max rather than added, so overlapping tongues do not flare up
// where they meet.
QImage fireFrame(int index) {
    const double t = double(index) / fireFrameCount;
    const double baseY = 66;
    const double height = 58;
    const std::vector<Spark> rising = sparks(7, 14);
    QImage image = fromHeat(80, 80, [&](double x, double y) {
        // With the base at 66 and a height of 58, row 66 gives v = 0 and row 8 gives v = 1.
        const double v = (baseY - y) / height;
        double heat = tongue((x - 40) / 24, v, t, 0.0);
        heat = std::max(heat, tongue((x - 24) / 15, (baseY + 2 - y) / (height * 0.62), t, 2.1));
        heat = std::max(heat, tongue((x - 57) / 14, (baseY + 2 - y) / (height * 0.55), t, 4.4));
        for (const Spark& s : rising) {
            // The fraction of the climb already done: an offset of 0.9 with 2 turns at t = 0.25
            // gives 1.4, so 0.4, and the spark is at height 32. It restarts from 56 once it nears
            // -4, above the picture, so the jump back is not seen.
            const double climb = std::fmod(s.offset + s.turns * t, 1.0);
            const double sx = 80 * s.x + 4 * std::sin(2 * pi * climb * 2 + s.wobble);
            const double sy = baseY - 10 - climb * 60;
            const double d2 = (x - sx) * (x - sx) + (y - sy) * (y - sy);
            heat = std::max(heat, (0.95 - 0.5 * climb) * std::exp(-d2 / 1.4));
        }
        return heat;
    });
    // The logs go on after the heat has been written, so they cover the foot of the flames.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    log(p, {16, 74}, {62, 67}, 7);
    log(p, {18, 66}, {64, 75}, 7);
    // Embers in the cracks of the wood, breathing with the fire.
    const double breath = 0.5 + 0.5 * std::sin(2 * pi * t);
    p.setPen(Qt::NoPen);
    for (QPointF at : {QPointF(30, 70.5), QPointF(41, 71), QPointF(50, 70)}) {
        QRadialGradient g(at, 3);
        g.setColorAt(0, QColor(255, 220, 120, int(150 + 100 * breath)));
        g.setColorAt(1, QColor(255, 80, 0, 0));
        p.setBrush(g);
        p.drawEllipse(at, 3, 3);
    }
    return image;
}

// Capital letters of the burning word, as centre lines in a box 14 units high.
QPainterPath capitals(const QString& text) {
    // The baseline is y = 0 and letters rise into negative y. Each glyph moves x on by its width
    // plus a gap of 5; the upright strokes have no width of their own, and an unknown character
    // leaves a blank of 4.
    constexpr qreal cap = 14;
    QPainterPath all;
    qreal x = 0;
    for (QChar c : text) {
        QPainterPath l;
        qreal width = 8;
        switch (c.unicode()) {
        case 'F':
            l.moveTo(x, 0);
            l.lineTo(x, -cap);
            l.lineTo(x + 8, -cap);
            l.moveTo(x, -7.5);
            l.lineTo(x + 6, -7.5);
            break;
        case 'I':
            l.moveTo(x, 0);
            l.lineTo(x, -cap);
            width = 0;
            break;
        case 'R':
            l.moveTo(x, 0);
            l.lineTo(x, -cap);
            l.lineTo(x + 4.5, -cap);
            l.arcTo(QRectF(x + 1.5, -cap, 6.5, 6.5), 90, -180);
            l.lineTo(x, -cap + 6.5);
            l.moveTo(x + 3.5, -cap + 6.5);
            l.lineTo(x + 8.5, 0);
            width = 8.5;
            break;
        case 'E':
            l.moveTo(x + 8, -cap);
            l.lineTo(x, -cap);
            l.lineTo(x, 0);
            l.lineTo(x + 8, 0);
            l.moveTo(x, -7.2);
            l.lineTo(x + 6.5, -7.2);
            break;
        case '!':
            l.moveTo(x, -cap);
            l.lineTo(x, -4.6);
            width = 0;
            break;
        default:
            width = 4;
            break;
        }
        all.addPath(l);
        x += width + 5;
    }
    return all;
}

// Builds the outline of the slanted word, scaled and centred for the 160 x 50 picture.
QPainterPath burningWord() {
    QPainterPathStroker st;
    st.setWidth(3.2);
    st.setCapStyle(Qt::SquareCap);
    st.setJoinStyle(Qt::MiterJoin);
    QPainterPath letters = st.createStroke(capitals(QStringLiteral("FIRE!")));
    // The dot of the exclamation mark.
    const qreal bang = capitals(QStringLiteral("FIRE")).boundingRect().right() + 5;
    letters.addRect(QRectF(bang - 1.6, -1.6, 3.2, 3.2));
    letters.setFillRule(Qt::WindingFill);
    // Overlapping strokes are merged first, so later outlines follow only the outer shape. The
    // shear moves the top of the letters, at -14, about 2.5 units to the right.
    letters = QTransform(1, 0, -0.18, 1, 0, 0).map(letters.simplified());
    const QRectF r = letters.boundingRect();
    const QRectF box(14, 22, 132, 25);
    const qreal s = std::min(box.width() / r.width(), box.height() / r.height());
    // The steps apply to the letters in reverse: centre on the origin, scale, then move to the
    // middle of the box. The smaller scale keeps the proportions.
    QTransform fit;
    fit.translate(box.center().x(), box.center().y());
    fit.scale(s, s);
    fit.translate(-r.center().x(), -r.center().y());
    return fit.map(letters);
}

QImage wordFrame(int index) {
    const double t = double(index) / wordFrameCount;
    const QPainterPath letters = burningWord();
    QImage mask = Effects::canvas(160, 50);
    {
        // The inner block ends the painter before the mask's pixels are read.
        QPainter m(&mask);
        m.setRenderHint(QPainter::Antialiasing);
        m.fillPath(letters, Qt::white);
    }
    // The search below a pixel runs past the picture's edges, so anything outside counts as empty.
    auto fuel = [&mask](int x, int y) {
        if (x < 0 || y < 0 || x >= mask.width() || y >= mask.height())
            return 0.0;
        return qAlpha(mask.pixel(x, y)) / 255.0;
    };
    // Flames rise off the letters: each pixel is as hot as the letter some way below it,
    // cooling with the distance; the reach of the tongues and their sway move with the loop.
    QImage image = fromHeat(160, 50, [&](double x, double y) {
        // The reach stays between 6 and 17 pixels, so it is never zero and the 20 steps below
        // cover it whole. With a reach of 10, solid letter 4 pixels down gives a heat of 0.65.
        const double reach = 9 + 5 * (0.5 + 0.5 * std::sin(0.33 * x - 2 * pi * t)) +
                             3 * std::sin(0.91 * x + 2 * pi * 2 * t + 1.3);
        // Rounding down sends a position just left of the picture to column -1, which is empty,
        // rather than to column 0.
        const int sx = int(std::floor(x + 1.6 * std::sin(0.45 * y + 2 * pi * t)));
        double heat = 0;
        for (int dy = 1; dy <= 20; ++dy) {
            const double f = fuel(sx, int(y) + dy);
            if (f > 0)
                heat = std::max(heat, f * (1.05 - dy / reach));
        }
        // The ripple is multiplied by the heat, so pixels with no letter beneath them stay clear.
        return heat + 0.12 * turbulence(x / 40, y / 20, t, 0.7) * heat;
    });
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPathStroker rim;
    rim.setWidth(2.2);
    rim.setJoinStyle(Qt::RoundJoin);
    // The dark rim reaches 1.1 pixels beyond the letters and separates them from flames of a
    // similar colour.
    p.fillPath(rim.createStroke(letters).united(letters), QColor(60, 8, 0));
    const QRectF r = letters.boundingRect();
    const double flicker = 0.5 + 0.5 * std::sin(2 * pi * t);
    QLinearGradient hot(r.topLeft(), r.bottomLeft());
    hot.setColorAt(0.0, QColor(255, 250, 210));
    hot.setColorAt(0.45, QColor(255, 200, int(40 + 60 * flicker)));
    hot.setColorAt(1.0, QColor(235, 70, 0));
    p.fillPath(letters, hot);
    return image;
}

QImage emberFrame(int index) {
    const double t = double(index) / emberFrameCount;
    // Red and orange flames only, so the white cross stands out in front of them.
    QImage image = fromHeat(25, 25, [t](double x, double y) {
        // Where the tongue gives 0, the heat is 0.062. That is just over the threshold in
        // heatColour, but its opacity rounds to 0, so the corners stay transparent.
        return 0.62 * (tongue((x - 12.5) / 10, (22 - y) / 21, t, 0.9) + 0.1);
    });
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF coal(12.5, 14);
    QRadialGradient ember(coal, 7.5);
    ember.setColorAt(0.0, QColor(60, 6, 0));
    ember.setColorAt(0.75, QColor(40, 4, 2));
    ember.setColorAt(1.0, QColor(200, 40, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(ember);
    p.drawEllipse(coal, 7.5, 7.5);
    QPainterPath cross;
    cross.moveTo(9.5, 11);
    cross.lineTo(15.5, 17);
    cross.moveTo(15.5, 11);
    cross.lineTo(9.5, 17);
    QPainterPathStroker st;
    st.setWidth(2.4);
    st.setCapStyle(Qt::RoundCap);
    const QPainterPath body = st.createStroke(cross);
    // One full sine per loop, so the cross brightens and dims once and joins up at the end.
    const double breath = 0.5 + 0.5 * std::sin(2 * pi * t);
    p.fillPath(body, QColor(255, int(225 + 30 * breath), int(150 + 80 * breath)));
    return image;
}

// Calls the given frame function for indices 0 to count - 1; count must be the number that
// function divides by, or the loop will not close.
std::vector<QImage> frames(int count, QImage (*frame)(int)) {
    std::vector<QImage> all;
    for (int i = 0; i < count; ++i)
        all.push_back(frame(i));
    return all;
}

} // namespace

std::vector<QImage> fire() {
    return frames(fireFrameCount, fireFrame);
}

std::vector<QImage> word() {
    return frames(wordFrameCount, wordFrame);
}

std::vector<QImage> ember() {
    return frames(emberFrameCount, emberFrame);
}

} // namespace FireAnimations
