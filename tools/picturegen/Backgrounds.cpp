/*
 * Paints the 640 x 480 backgrounds, one layer over another. Each public function starts from
 * opaque(), paints back to front with a single QPainter and returns a copy without alpha through
 * finished(); all but the plain fallback darken the corners with vignette() last. Pen, brush,
 * clip, opacity and composition mode carry over from one layer to the next, so a layer that
 * changes one of the last three puts it back. Random detail comes from generators with constant
 * seeds, and several layers may share one, so an extra draw in an early layer also changes the
 * later ones.
 */
#include "Backgrounds.h"

#include "Effects.h"
#include "Palette.h"
#include "Random.h"

#include <QPainter>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace Backgrounds {
namespace {

constexpr int W = 640;
constexpr int H = 480;
constexpr double pi = std::numbers::pi;

QImage opaque() {
    QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
    image.fill(Palette::night);
    return image;
}

// RGB32 has no alpha channel, so whoever draws the picture has nothing to blend.
QImage finished(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// The radius is 640 * 0.62 = 396.8, and the corners lie 400 from the centre, so they get the full
// strength. The picture is untouched out to 0.55 * 396.8, about 218 pixels. In between, the middle
// of the left edge, at 320, gets about 57% of the strength.
void vignette(QPainter& p, int strength) {
    QRadialGradient v(QPointF(W / 2.0, H / 2.0), W * 0.62);
    v.setColorAt(0.55, QColor(0, 0, 0, 0));
    v.setColorAt(1.0, QColor(0, 0, 0, strength));
    p.setPen(Qt::NoPen);
    p.setBrush(v);
    p.drawRect(0, 0, W, H);
}

void stars(QPainter& p, Random& rnd, int count, double brightness) {
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF at(rnd.range(0, W), rnd.range(0, H));
        // Cubing makes most stars faint: a unit() of 0.5 gives 0.125, one of 0.9 gives 0.73.
        const double b = std::pow(rnd.unit(), 3.0) * brightness;
        const int tint = rnd.below(3);
        QColor c = tint == 0   ? QColor(200, 220, 255)
                   : tint == 1 ? QColor(255, 240, 220)
                               : QColor(190, 255, 255);
        // The 0.25 keeps the faintest star visible. The cap is needed because b can reach 1.0, and
        // an alpha above 1 is out of range.
        c.setAlphaF(float(std::min(1.0, 0.25 + b)));
        p.setBrush(c);
        const double r = 0.45 + b * 0.9;
        p.drawEllipse(at, r, r);
        // Only the very brightest few get a flare; many would look like confetti.
        if (b > 0.93 * brightness)
            Effects::sparkle(p, at, 2.5 + 2.5 * b, QColor(200, 235, 255, 170));
    }
}

// Soft clouds of colour: many faint radial blobs along a wandering line.
void nebula(QPainter& p, Random& rnd, QPointF from, QPointF to, const QColor& colour, int blobs,
            double size) {
    p.setPen(Qt::NoPen);
    for (int i = 0; i < blobs; ++i) {
        // Blobs fall at random places along the line and are then scattered by up to size sideways
        // and 0.6 * size up or down, which makes a flattened band.
        const double t = rnd.unit();
        const QPointF at = from + (to - from) * t +
                           QPointF(rnd.range(-1, 1) * size, rnd.range(-1, 1) * size * 0.6);
        const double r = size * rnd.range(0.3, 1.0);
        QColor c = colour;
        // An alpha of about 8 to 22 out of 255 hardly shows in one blob; the cloud appears where
        // many overlap.
        c.setAlpha(int(rnd.range(8, 22)));
        QRadialGradient g(at, r);
        g.setColorAt(0.0, c);
        // The same colour at zero alpha, reached exactly at the ellipse's edge, so that no blob
        // shows a rim.
        g.setColorAt(1.0, QColor(c.red(), c.green(), c.blue(), 0));
        p.setBrush(g);
        p.drawEllipse(at, r, r);
    }
}

} // namespace

QImage fallback() {
    QImage image = opaque();
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, H);
    g.setColorAt(0.0, QColor(10, 12, 24));
    g.setColorAt(1.0, QColor(4, 5, 10));
    p.fillRect(image.rect(), g);
    return finished(image);
}

QImage initial() {
    QImage image = opaque();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(W * 0.5, H * 0.42), W * 0.75);
    g.setColorAt(0.0, QColor(18, 26, 62));
    g.setColorAt(0.5, QColor(10, 14, 36));
    g.setColorAt(1.0, QColor(3, 4, 10));
    p.fillRect(image.rect(), g);
    // A faint diagonal band of light. It is visible between 0.30 and 0.50 of the way from corner
    // to corner and peaks at an alpha of 14; outside the end stops the gradient continues with
    // zero alpha.
    QLinearGradient sheen(0, 0, W, H);
    sheen.setColorAt(0.30, QColor(120, 160, 255, 0));
    sheen.setColorAt(0.42, QColor(120, 160, 255, 14));
    sheen.setColorAt(0.50, QColor(120, 160, 255, 0));
    p.fillRect(image.rect(), sheen);
    vignette(p, 120);
    return finished(image);
}

QImage deepSpace() {
    QImage image = opaque();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, W, H);
    g.setColorAt(0.0, QColor(6, 6, 22));
    g.setColorAt(1.0, QColor(2, 3, 10));
    p.fillRect(image.rect(), g);
    // The three clouds and the stars draw from this one generator in turn, so their order is part
    // of the picture.
    Random rnd(25);
    nebula(p, rnd, {-40, 380}, {700, 60}, QColor(110, 40, 200), 120, 150);
    nebula(p, rnd, {80, 460}, {560, 120}, QColor(20, 140, 190), 90, 110);
    nebula(p, rnd, {420, 80}, {640, 20}, QColor(200, 60, 170), 40, 90);
    stars(p, rnd, 520, 1.0);
    // The centre lies outside the canvas, so just a cap shows in the lower right corner, from
    // about x = 465 on the bottom edge to y = 337 on the right edge. Being drawn after the stars,
    // the dark body hides those behind it. The blue rim is brightest at 0.97 * 260, about 252 from
    // the centre, and fades out at 260.
    QRadialGradient planet(QPointF(700, 590), 260);
    planet.setColorAt(0.0, QColor(4, 6, 16));
    planet.setColorAt(0.92, QColor(6, 10, 26));
    planet.setColorAt(0.97, QColor(40, 120, 200));
    planet.setColorAt(1.0, QColor(40, 120, 200, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(planet);
    p.drawEllipse(QPointF(700, 590), 260, 260);
    vignette(p, 110);
    return finished(image);
}

QImage circuitBoard() {
    QImage image = opaque();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, H);
    g.setColorAt(0.0, QColor(4, 22, 28));
    g.setColorAt(1.0, QColor(2, 12, 18));
    p.fillRect(image.rect(), g);
    p.setPen(QPen(QColor(20, 70, 80, 40), 1));
    for (int x = 0; x < W; x += 4)
        p.drawLine(x, 0, x, H);

    Random rnd(26);
    const int step = 16;
    const int cols = W / step;
    const int rows = H / step;
    // Centre of a 16-pixel cell: cell (3, 2) gives (56, 40).
    auto grid = [&](int gx, int gy) { return QPointF(gx * step + 8, gy * step + 8); };
    // Cells taken by a chip or a trace: traces never cross, as on a real board.
    std::vector<char> taken(std::size_t(cols * rows), 0);
    // Cells are stored row by row: with 40 columns, (3, 2) is at 2 * 40 + 3 = 83. There is no
    // range check, so test inside() first. The vector holds char because vector<bool> could not
    // hand out a plain reference.
    auto cell = [&](int gx, int gy) -> char& { return taken[std::size_t(gy * cols + gx)]; };
    auto inside = [&](int gx, int gy) { return gx >= 0 && gy >= 0 && gx < cols && gy < rows; };

    std::vector<QRect> chips;
    for (int i = 0; i < 9; ++i) {
        // Position and size are in cells. The limits leave free cells around the chip: the largest
        // left is 33 and the largest width 5, so the last column is at most 37 of 0 to 39. The
        // rows above and below, where the pins' traces start, are therefore inside the board too.
        const QRect c(1 + rnd.below(cols - 7), 1 + rnd.below(rows - 5), 3 + rnd.below(3),
                      2 + rnd.below(2));
        // Growing the older chip by 2 keeps at least two free cells between chips. A candidate
        // that is too close is dropped, not tried again, so nine is an upper limit.
        bool clear = true;
        for (const QRect& o : chips)
            clear = clear && !o.adjusted(-2, -2, 2, 2).intersects(c);
        if (!clear)
            continue;
        chips.push_back(c);
        // The bounds are inclusive, because QRect's bottom() and right() name the last cell within
        // the rectangle.
        for (int y = c.top(); y <= c.bottom(); ++y)
            for (int x = c.left(); x <= c.right(); ++x)
                cell(x, y) = 1;
    }

    QPainterPath traces;
    QPainterPath lit;
    std::vector<QPointF> pads;
    // Eight directions in 45-degree steps, clockwise on the screen since y grows downwards: 0 is
    // right, 2 down, 4 left and 6 up. Even numbers run along the axes, odd ones diagonally.
    const int dx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    const int dy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    // Walks from the start cell for up to 40 steps, claiming cells as it goes, and stops at the
    // board's edge or at a taken cell. Nothing happens if the start itself is outside or taken.
    auto route = [&](int gx, int gy, int dir, bool glowing) {
        if (!inside(gx, gy) || cell(gx, gy))
            return;
        QPainterPath t;
        t.moveTo(grid(gx, gy));
        cell(gx, gy) = 1;
        int length = 0;
        int run = 0;
        // A straight run lasts at most 3 to 8 steps; the one-in-nine chance below can end it
        // sooner.
        const int runLength = 3 + rnd.below(6);
        for (int s = 0; s < 40; ++s) {
            if (run >= runLength || rnd.below(9) == 0) {
                // Bends are 45 degrees, as a router draws them.
                dir = (dir + (rnd.below(2) ? 1 : 7)) % 8;
                run = 0;
            }
            const int nx = gx + dx[dir];
            const int ny = gy + dy[dir];
            if (!inside(nx, ny) || cell(nx, ny))
                break;
            gx = nx;
            gy = ny;
            cell(gx, gy) = 1;
            t.lineTo(grid(gx, gy));
            ++length;
            ++run;
        }
        // A trace of fewer than two steps is not drawn, but its cells stay taken and still block
        // later traces.
        if (length < 2)
            return;
        // By now gx and gy hold the far end, so the start is read back from the path.
        pads.push_back(t.pointAtPercent(0));
        pads.push_back(grid(gx, gy));
        (glowing ? lit : traces).addPath(t);
    };
    // n counts the chip columns across all chips. The top pin tests n before the increment and the
    // bottom pin after it, so the top of column 0, the bottom of column 10 and the top of column
    // 11 are asked to glow.
    int n = 0;
    for (const QRect& c : chips) {
        for (int x = c.left(); x <= c.right(); ++x) {
            route(x, c.top() - 1, 6, n % 11 == 0);
            route(x, c.bottom() + 1, 2, ++n % 11 == 0);
        }
    }
    // Loose traces come after the chips' own, so the pins get first choice of the free cells.
    // Doubling below(4) gives 0, 2, 4 or 6, so a trace sets out along an axis.
    for (int i = 0; i < 120; ++i)
        route(rnd.below(cols), rnd.below(rows), rnd.below(4) * 2, i % 13 == 0);

    p.setBrush(Qt::NoBrush);
    // The same path is drawn twice: the wide dark stroke leaves a border of 1.4 pixels on either
    // side of the narrower light one.
    p.setPen(QPen(QColor(8, 44, 50), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(traces);
    p.setPen(QPen(QColor(26, 96, 100), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(traces);
    // The traces are open lines without an area, so the stroker turns them into a 2.5-pixel-wide
    // outline that glow() can use as a shape.
    QPainterPathStroker stroker;
    stroker.setWidth(2.5);
    Effects::glow(p, stroker.createStroke(lit), Palette::cyan, 4, 0.7);
    p.setPen(QPen(QColor(110, 220, 235), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(lit);
    // Pads follow the traces, so their dark centres cover the line ends.
    for (QPointF pad : pads) {
        p.setPen(QPen(QColor(70, 150, 140), 1.5));
        p.setBrush(QColor(4, 20, 24));
        p.drawEllipse(pad, 3.5, 3.5);
    }
    for (const QRect& c : chips) {
        // The body is inset 3 pixels within its cells, so a chip 3 cells wide is 48 - 6 = 42
        // pixels wide.
        const QRectF chip(c.left() * step + 3, c.top() * step + 3, c.width() * step - 6,
                          c.height() * step - 6);
        p.setPen(QPen(QColor(90, 110, 120), 1.4));
        for (int x = c.left(); x <= c.right(); ++x) {
            // The same centre as grid() uses, so that each pin lines up with the trace leaving its
            // column.
            const double cx = x * step + 8;
            p.drawLine(QPointF(cx, chip.top() - 4), QPointF(cx, chip.top()));
            p.drawLine(QPointF(cx, chip.bottom()), QPointF(cx, chip.bottom() + 4));
        }
        QLinearGradient body(chip.topLeft(), chip.bottomLeft());
        body.setColorAt(0.0, QColor(34, 38, 48));
        body.setColorAt(1.0, QColor(10, 12, 16));
        p.setPen(QPen(QColor(60, 70, 80), 1));
        p.setBrush(body);
        p.drawRoundedRect(chip, 2, 2);
        p.setBrush(QColor(50, 56, 66));
        p.setPen(Qt::NoPen);
        p.drawEllipse(chip.topLeft() + QPointF(5, 5), 1.8, 1.8);
    }
    vignette(p, 150);
    return finished(image);
}

QImage metalPlates() {
    QImage image = opaque();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Random rnd(27);
    const int pw = 160;
    const int ph = 120;
    for (int row = 0; row < H / ph; ++row) {
        for (int col = 0; col < W / pw; ++col) {
            const QRectF plate(col * pw + 1, row * ph + 1, pw - 2, ph - 2);
            // Brightens the first two stops by the same amount, so neighbouring plates differ
            // slightly while their dark corners match.
            const int shade = rnd.below(10);
            QLinearGradient g(plate.topLeft(), plate.bottomRight());
            g.setColorAt(0.0, QColor(40 + shade, 46 + shade, 60 + shade));
            g.setColorAt(0.5, QColor(24 + shade, 28 + shade, 40 + shade));
            g.setColorAt(1.0, QColor(14, 16, 24));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawRect(plate);
            for (int i = 0; i < 90; ++i) {
                const double y = plate.top() + rnd.range(2, plate.height() - 2);
                // A scratch starts in the left 60% of the plate and may overrun it: 94.8 + 80 is
                // more than the plate's 158. The next plate to the right is painted later and
                // covers the excess.
                const double x = plate.left() + rnd.range(0, plate.width() * 0.6);
                p.setPen(QPen(QColor(255, 255, 255, rnd.below(9) + 3), 1));
                p.drawLine(QPointF(x, y), QPointF(x + rnd.range(20, 80), y));
            }
            QPainterPath edge;
            edge.addRect(plate.adjusted(1, 1, -1, -1));
            Effects::bevel(p, edge, 1.5, true);
            // A few plates carry a vent grille or a status light.
            const int feature = (row * 4 + col) % 7;
            if (feature == 2 || feature == 5) {
                const QRectF grille(plate.center().x() - 40, plate.center().y() - 22, 80, 44);
                for (int k = 0; k < 7; ++k) {
                    // Slots are 6.5 apart and 3.2 high, so the seventh ends at 42.2, inside the
                    // grille's 44.
                    const QRectF slot(grille.left(), grille.top() + k * 6.5, grille.width(), 3.2);
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor(2, 3, 6));
                    p.drawRoundedRect(slot, 1.6, 1.6);
                    // A thin pale line under the slot reads as its lit lower lip.
                    p.setBrush(QColor(255, 255, 255, 22));
                    p.drawRect(QRectF(slot.left() + 2, slot.bottom(), slot.width() - 4, 0.8));
                }
            } else if (feature == 4) {
                QPainterPath lamp;
                lamp.addEllipse(plate.topRight() + QPointF(-26, 26), 3.2, 3.2);
                Effects::glow(p, lamp, Palette::cyan, 5, 1.2);
                p.setPen(QPen(Palette::ink, 1));
                p.setBrush(Palette::ice);
                p.drawPath(lamp);
            }
            for (QPointF c :
                 {plate.topLeft() + QPointF(9, 9), plate.topRight() + QPointF(-9, 9),
                  plate.bottomLeft() + QPointF(9, -9), plate.bottomRight() + QPointF(-9, -9)})
                Effects::rivet(p, c, 3.2);
        }
    }
    // Seams between the plates, with a faint blue light leaking through.
    p.setPen(QPen(QColor(0, 0, 0), 2));
    for (int x = 0; x <= W; x += pw)
        p.drawLine(x, 0, x, H);
    for (int y = 0; y <= H; y += ph)
        p.drawLine(0, y, W, y);
    QPainterPath seams;
    // Starts at pw and stops before W, so the light shows between plates and not along the
    // picture's border, unlike the black lines above. The seams are thin rectangles because glow()
    // is given a shape to fill.
    for (int x = pw; x < W; x += pw)
        seams.addRect(x - 0.5, 0, 1, H);
    for (int y = ph; y < H; y += ph)
        seams.addRect(0, y - 0.5, W, 1);
    Effects::glow(p, seams, QColor(40, 110, 255), 3, 0.5);
    vignette(p, 170);
    return finished(image);
}

QImage aurora() {
    QImage image = opaque();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, H);
    sky.setColorAt(0.0, QColor(3, 4, 14));
    sky.setColorAt(0.6, QColor(6, 14, 34));
    sky.setColorAt(1.0, QColor(8, 20, 40));
    p.fillRect(image.rect(), sky);
    Random rnd(28);
    stars(p, rnd, 260, 0.7);

    // Curtains: vertical streaks whose foot follows a wave and whose colour runs from teal at
    // the bottom to violet at the top.
    const struct {
        double base, amplitude, wavelength, offset, height;
        QColor low, high;
    } bands[] = {
        {250, 38, 420, 0.0, 150, QColor(40, 255, 180), QColor(120, 60, 255)},
        {300, 30, 300, 1.7, 120, QColor(40, 220, 255), QColor(170, 60, 220)},
        {200, 24, 520, 3.1, 110, QColor(80, 255, 160), QColor(60, 90, 255)},
    };
    // Adding the colours makes overlapping curtains brighten one another and the sky, as light
    // does.
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    for (const auto& b : bands) {
        // Streaks are 1.6 wide but 1.5 apart, so the slight overlap leaves no gaps.
        for (double x = -10; x < W + 10; x += 1.5) {
            const double foot = b.base +
                                b.amplitude * std::sin(2 * pi * x / b.wavelength + b.offset) +
                                8 * std::sin(2 * pi * x / 57.0 + b.offset * 2);
            // Incommensurate waves give rays without a visible period.
            const double wave = 0.5 * std::sin(x * 0.043 + b.offset) +
                                0.3 * std::sin(x * 0.127 + b.offset * 2.3) +
                                0.2 * std::sin(x * 0.311 + b.offset * 5.1);
            // The three weights add up to 1, so wave stays within -1 to 1 and flicker within 0.1
            // to 1.0. The height then varies between 0.64 and 1.0 of the band's: 96 to 150 for the
            // first one.
            const double flicker = 0.55 + 0.45 * wave;
            const double h = b.height * (0.6 + 0.4 * flicker);
            // y grows downwards, so the streak runs from the foot up to foot - h.
            QLinearGradient streak(x, foot, x, foot - h);
            QColor low = b.low;
            low.setAlpha(int(44 * flicker));
            QColor high = b.high;
            high.setAlpha(int(26 * flicker));
            streak.setColorAt(0.0, low);
            streak.setColorAt(0.3, low);
            streak.setColorAt(0.7, high);
            streak.setColorAt(1.0, QColor(high.red(), high.green(), high.blue(), 0));
            p.fillRect(QRectF(x, foot - h, 1.6, h), streak);
            // A short brighter strip around the foot marks the curtain's lower hem.
            QColor edge = b.low;
            edge.setAlpha(int(30 * flicker));
            p.fillRect(QRectF(x, foot - 3, 1.6, 5), edge);
        }
    }
    // Needed before the ridges and the vignette: in additive mode their near-black colours would
    // hardly show, and could not darken anything.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);

    // A random walk in steps of 20 pixels, clamped so that a ridge cannot drift away: a base of
    // 400 stays between 340 and 430. Its own seed makes the outline independent of how many
    // numbers the stars used.
    auto ridge = [&](double baseY, double rough, const QColor& colour, std::uint64_t seed) {
        Random r(seed);
        QPainterPath m;
        m.moveTo(0, H);
        double y = baseY;
        for (double x = 0; x <= W + 20; x += 20) {
            y = std::clamp(y + r.range(-rough, rough), baseY - 60, baseY + 30);
            m.lineTo(x, y);
        }
        m.lineTo(W, H);
        m.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPath(m);
    };
    // The far ridge comes first; the lower, darker one is painted over it and looks nearer.
    ridge(400, 22, QColor(10, 18, 34), 281);
    ridge(440, 16, QColor(4, 7, 14), 282);
    vignette(p, 120);
    return finished(image);
}

QImage retroGrid() {
    QImage image = opaque();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double horizon = 300;
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0.0, QColor(4, 3, 14));
    sky.setColorAt(0.6, QColor(26, 8, 52));
    sky.setColorAt(1.0, QColor(70, 16, 90));
    p.fillRect(QRectF(0, 0, W, horizon), sky);
    Random rnd(29);
    p.save();
    // Keeps stars and their flares out of the 60 pixels above the horizon. The surrounding save()
    // and restore() end the clip.
    p.setClipRect(QRectF(0, 0, W, horizon - 60));
    stars(p, rnd, 160, 0.6);
    p.restore();

    const QPointF sunCentre(W / 2.0, horizon - 20);
    const double sunR = 105;
    QPainterPath sun;
    sun.addEllipse(sunCentre, sunR, sunR);
    // Cuts six slits out of the sun, from y = 218 to 278 in steps of 12. They thicken downwards
    // from 1.5 to 7.5 pixels.
    for (int i = 0; i < 6; ++i) {
        const double y = sunCentre.y() - 62 + i * 12;
        QPainterPath cut;
        cut.addRect(QRectF(0, y, W, 1.5 + i * 1.2));
        sun = sun.subtracted(cut);
    }
    // The circle reaches down to 385, so it is cut at the horizon, y = 300.
    QPainterPath above;
    above.addRect(0, 0, W, horizon);
    sun = sun.intersected(above);
    Effects::glow(p, sun, QColor(255, 60, 170), 18, 0.8);
    QLinearGradient sunFill(0, sunCentre.y() - sunR, 0, horizon);
    sunFill.setColorAt(0.0, QColor(255, 210, 90));
    sunFill.setColorAt(0.5, QColor(255, 90, 120));
    sunFill.setColorAt(1.0, QColor(170, 30, 160));
    p.setPen(Qt::NoPen);
    p.setBrush(sunFill);
    // Lets some of the glow and sky show through the disc. The opacity belongs to the painter, so
    // it must return to 1.0 for the layers that follow.
    p.setOpacity(0.75);
    p.drawPath(sun);
    p.setOpacity(1.0);

    QPainterPath city;
    Random cr(291);
    // The step to the next building is drawn separately from its width, which gives an uneven
    // skyline standing on the horizon.
    for (double x = 0; x < W; x += cr.range(14, 30)) {
        const double h = cr.range(8, 36);
        city.addRect(QRectF(x, horizon - h, cr.range(10, 24), h));
    }
    p.setBrush(QColor(14, 6, 30));
    p.drawPath(city);

    QLinearGradient floor(0, horizon, 0, H);
    floor.setColorAt(0.0, QColor(30, 6, 50));
    floor.setColorAt(1.0, QColor(4, 2, 12));
    p.fillRect(QRectF(0, horizon, W, H - horizon), floor);

    QPainterPath grid;
    const double vanishX = W / 2.0;
    for (int i = -24; i <= 24; ++i) {
        grid.moveTo(vanishX + i * 6, horizon);
        grid.lineTo(vanishX + i * 90, H + 40);
    }
    for (int i = 2; i < 16; ++i) {
        // The power crowds the lines towards the horizon: i = 2 lies about 5 pixels below it,
        // while the last two, at about 459 and 480, are 21 apart.
        const double y = horizon + (H - horizon) * std::pow(i / 15.0, 1.8);
        grid.moveTo(0, y);
        grid.lineTo(W, y);
    }
    QPainterPathStroker stroker;
    stroker.setWidth(1.6);
    p.save();
    // Stops the grid's glow from spilling over the sky and city.
    p.setClipRect(QRectF(0, horizon, W, H - horizon));
    Effects::glow(p, stroker.createStroke(grid), QColor(0, 200, 255), 3, 0.7);
    // The grid fades towards the horizon, where its lines crowd together.
    QLinearGradient fade(0, horizon, 0, H);
    fade.setColorAt(0.0, QColor(120, 240, 255, 60));
    fade.setColorAt(0.3, QColor(120, 240, 255, 150));
    fade.setColorAt(1.0, QColor(120, 240, 255, 190));
    p.setPen(QPen(QBrush(fade), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(grid);
    p.restore();
    // Centred on the horizon and strongest there, so it softens the hard line between sky and
    // floor. It reaches 24 pixels above the horizon, so the grid's clip has to be gone by now.
    QLinearGradient haze(0, horizon - 24, 0, horizon + 24);
    haze.setColorAt(0.0, QColor(255, 80, 200, 0));
    haze.setColorAt(0.5, QColor(255, 80, 200, 90));
    haze.setColorAt(1.0, QColor(255, 80, 200, 0));
    p.fillRect(QRectF(0, horizon - 24, W, 48), haze);
    vignette(p, 120);
    return finished(image);
}

} // namespace Backgrounds
