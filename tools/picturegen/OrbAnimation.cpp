/*
 * Draws the frames of a looping animation. frame() turns an index into a phase, orb() paints the
 * ball for that phase, and the frame then clips it into a round window and adds the metal around
 * it. All movement is computed from the phase alone, so frames don't depend on one another, and
 * every motion returns to a matching picture at phase 1. Painting goes from back to front, so the
 * order of the drawing steps matters.
 */
#include "OrbAnimation.h"

#include "Effects.h"
#include "Palette.h"

#include <QPainter>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace OrbAnimation {
namespace {

constexpr double pi = std::numbers::pi;

// A point on the unit sphere: x to the right, y up, z towards the viewer.
struct Point3 {
    double x, y, z;
};

// Turned about the vertical axis by the spin, then tipped towards the viewer.
Point3 place(double lat, double lon, double spin, double tilt) {
    // With all angles 0 the point starts at (0, 0, 1), facing the viewer. A tilt of 0.38 moves it
    // to y = -0.37, so the near side of the equator dips and the ball is seen from slightly above.
    const double x0 = std::cos(lat) * std::sin(lon + spin);
    const double y0 = std::sin(lat);
    const double z0 = std::cos(lat) * std::cos(lon + spin);
    return {x0, y0 * std::cos(tilt) - z0 * std::sin(tilt),
            y0 * std::sin(tilt) + z0 * std::cos(tilt)};
}

void drawLine(QPainter& p, QPointF centre, double radius, const std::vector<Point3>& pts,
              const QColor& colour, double width) {
    // Segments are drawn one by one because each gets its own opacity from its depth. Fewer than
    // two points draw nothing.
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const Point3& a = pts[i - 1];
        const Point3& b = pts[i];
        const double z = (a.z + b.z) / 2;
        QColor c = colour;
        // Lines on the far side show faintly through the glass.
        c.setAlphaF(float(z > 0 ? 0.35 + 0.65 * z : 0.12 * (1 + z)));
        p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
        // The y values change sign because screen y runs downwards.
        p.drawLine(centre + QPointF(a.x, -a.y) * radius, centre + QPointF(b.x, -b.y) * radius);
    }
}

} // namespace

QImage orb(int diameter, double phase) {
    QImage image = Effects::canvas(diameter, diameter);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Leaves room for the halo and for the sparks, whose ring reaches 1.3 r, or 0.39 of the
    // diameter from the centre.
    const double r = diameter * 0.30;
    const QPointF c(diameter / 2.0, diameter / 2.0);
    // Swings between 0 and 1 once per loop, starting at 0.5 and peaking at phase 0.25.
    const double pulse = 0.5 + 0.5 * std::sin(2 * pi * phase);

    QRadialGradient halo(c, diameter / 2.0);
    halo.setColorAt(0.0, QColor(80, 200, 255, int(110 + 60 * pulse)));
    halo.setColorAt(0.55, QColor(90, 60, 220, int(40 + 30 * pulse)));
    halo.setColorAt(1.0, QColor(40, 20, 120, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(c, diameter / 2.0, diameter / 2.0);

    QRadialGradient body(c + QPointF(-r * 0.3, -r * 0.35), r * 1.25);
    body.setColorAt(0.0, QColor(110, 150, 255));
    body.setColorAt(0.45, QColor(40, 52, 170));
    body.setColorAt(0.85, QColor(28, 16, 92));
    body.setColorAt(1.0, QColor(10, 8, 40));
    p.setBrush(body);
    p.drawEllipse(c, r, r);

    // A hot core that breathes once per loop.
    QRadialGradient core(c, r * (0.55 + 0.2 * pulse));
    core.setColorAt(0.0, QColor(255, 255, 255, 230));
    core.setColorAt(0.35, QColor(140, 240, 255, 150));
    core.setColorAt(1.0, QColor(60, 120, 255, 0));
    p.setBrush(core);
    p.drawEllipse(c, r, r);

    const double spin = phase * pi / 3; // six meridians: a sixth of a turn loops seamlessly
    const double tilt = 0.38;
    // Below a diameter of 72 the lower limit takes over, so the lines don't fade away on small
    // orbs.
    const double width = std::max(0.8, diameter / 90.0);
    for (int m = 0; m < 6; ++m) {
        std::vector<Point3> pts;
        // Goes from pole to pole in steps of 5 degrees; both ends are included, hence 37 points.
        for (int i = 0; i <= 36; ++i)
            pts.push_back(place(-pi / 2 + pi * i / 36, m * pi / 3, spin, tilt));
        drawLine(p, c, r, pts, QColor(150, 235, 255), width);
    }
    for (double lat : {-pi / 4, 0.0, pi / 4}) {
        std::vector<Point3> pts;
        // The last point repeats the first and closes the ring. One loop's spin of 60 degrees is
        // exactly 8 of these 7.5-degree segments, so the corners of the polygon match at the seam
        // too.
        for (int i = 0; i <= 48; ++i)
            pts.push_back(place(lat, 2 * pi * i / 48, spin, tilt));
        drawLine(p, c, r, pts, QColor(200, 140, 255), width);
    }

    // Fresnel rim and a highlight.
    QRadialGradient rim(c, r);
    // Inside the first stop the gradient keeps that stop's clear colour, so the middle of the ball
    // is left untouched.
    rim.setColorAt(0.78, QColor(80, 220, 255, 0));
    rim.setColorAt(0.96, QColor(120, 230, 255, 170));
    rim.setColorAt(1.0, QColor(200, 250, 255, 220));
    p.setBrush(rim);
    p.drawEllipse(c, r, r);
    QRadialGradient shine(c + QPointF(-r * 0.38, -r * 0.45), r * 0.42);
    shine.setColorAt(0.0, QColor(255, 255, 255, 200));
    shine.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(shine);
    p.drawEllipse(c + QPointF(-r * 0.38, -r * 0.45), r * 0.42, r * 0.3);

    // Two sparks on a tipped ring; behind the orb they are hidden.
    const double ringA = r * 1.3;
    const double ringB = r * 0.4;
    for (int s = 0; s < 2; ++s) {
        const double a = 2 * pi * phase + s * pi;
        const QPointF at = c + QPointF(ringA * std::cos(a), ringB * std::sin(a));
        // The upper half of the ring counts as the far side. At phase 0.25 the first spark is in
        // front at the bottom and the second, half a turn away, is hidden. A plain test on x
        // suffices: where it switches, the spark is about 1.03 r from the centre, just off the
        // ball's edge.
        const bool behind = std::sin(a) < 0 && std::abs(at.x() - c.x()) < r;
        if (!behind)
            Effects::sparkle(p, at, diameter * 0.06, s == 0 ? Palette::ice : QColor(230, 170, 255));
    }
    return image;
}

QImage frame(int index) {
    // The cast avoids integer division, which would give 0 for every frame. The last phase is
    // 0.95; phase 1 would show the first picture twice in a row.
    const double phase = double(index) / frameCount;
    QImage image = Effects::canvas(100, 80);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(46, 40);
    const double outer = 37.5;
    const double bezel = 4.5;

    p.setPen(Qt::NoPen);
    p.setBrush(Palette::ink);
    p.drawEllipse(c, outer, outer);
    p.setBrush(Effects::chrome(c - QPointF(outer, outer), c + QPointF(outer, outer)));
    // One pixel smaller than the dark disc below, which leaves a thin outline round the metal.
    p.drawEllipse(c, outer - 1, outer - 1);
    QRadialGradient well(c, outer - bezel);
    well.setColorAt(0.0, QColor(16, 22, 64));
    well.setColorAt(0.8, QColor(8, 10, 34));
    well.setColorAt(1.0, Palette::ink);
    p.setBrush(well);
    const double glassR = outer - bezel;
    p.drawEllipse(c, glassR, glassR);

    QPainterPath glass;
    glass.addEllipse(c, glassR, glassR);
    p.save();
    p.setClipPath(glass);
    // Larger than the 66-pixel glass, so the halo runs right up to the metal and the clip trims
    // the rest. The sparks' ring reaches about 29 from the centre and stays inside the glass
    // radius of 33.
    const int d = 74;
    p.drawImage(QPointF(c.x() - d / 2.0, c.y() - d / 2.0), orb(d, phase));
    // Lifts the clip again; the outer bevel and the rivets lie outside the glass and would be cut
    // off.
    p.restore();

    QPainterPath lip;
    lip.addEllipse(c, glassR, glassR);
    Effects::bevel(p, lip, 1.2, false);
    QPainterPath edge;
    edge.addEllipse(c, outer - 1.5, outer - 1.5);
    Effects::bevel(p, edge, 1.0, true);
    for (int i = 0; i < 4; ++i) {
        const double a = pi / 4 + i * pi / 2;
        // Puts the rivets at radius 34.75, halfway between the glass at 33 and the edge of the
        // metal at 36.5.
        Effects::rivet(p, c + QPointF(std::cos(a), std::sin(a)) * (outer - bezel / 2 - 0.5), 1.5);
    }
    return image;
}

std::vector<QImage> frames() {
    std::vector<QImage> all;
    for (int i = 0; i < frameCount; ++i)
        all.push_back(frame(i));
    return all;
}

} // namespace OrbAnimation
