/*
 * Paints two larger scenes, a ghost playing in a graveyard at night and a dim red backdrop for
 * credits. Each public function fills the whole image with an opaque gradient, then adds the parts
 * from back to front, so the order of the calls decides what covers what. The private helpers draw
 * at fixed or given positions and leave pen and brush changed, so each sets its own before
 * drawing. Both scenes are converted to a format without alpha once the painter has ended.
 */
#include "ExtrasPictures.h"

#include "Effects.h"
#include "Lettering.h"
#include "OrbAnimation.h"
#include "Palette.h"
#include "Random.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace ExtrasPictures {
namespace {

constexpr double pi = std::numbers::pi;

void stars(QPainter& p, const QRectF& area, int count, std::uint64_t seed) {
    Random rnd(seed);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF at(rnd.range(area.left(), area.right()),
                         rnd.range(area.top(), area.bottom()));
        const double b = rnd.unit();
        // Squaring b makes faint stars more common than bright ones, while the size grows evenly
        // with it. A b of 0.5 gives alpha 92 and radius 0.8.
        p.setBrush(QColor(210, 220, 255, int(50 + 170 * b * b)));
        p.drawEllipse(at, 0.5 + 0.6 * b, 0.5 + 0.6 * b);
    }
}

void moon(QPainter& p, QPointF c, qreal r) {
    QPainterPath disc;
    disc.addEllipse(c, r, r);
    Effects::glow(p, disc, QColor(255, 240, 190), 10, 1.0);
    QRadialGradient face(c - QPointF(r * 0.3, r * 0.3), r * 1.4);
    face.setColorAt(0.0, QColor(255, 252, 228));
    face.setColorAt(1.0, QColor(214, 200, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawPath(disc);
    p.setBrush(QColor(180, 164, 120, 120));
    // The craters are placed in pixels and do not scale with r. The outermost reaches about 11.6
    // from the centre, so a moon smaller than that would have craters over its edge.
    for (auto [dx, dy, cr] : {std::tuple{-6.0, -4.0, 4.0}, {7.0, 5.0, 3.0}, {-2.0, 9.0, 2.2}})
        p.drawEllipse(c + QPointF(dx, dy), cr, cr);
}

void hills(QPainter& p) {
    // Both ridges are closed along the bottom at y 200 and from x 0 to 360, matching the size of
    // the ghost picture. The nearer one is darker and is painted second.
    QPainterPath far;
    far.moveTo(0, 168);
    far.cubicTo(60, 150, 120, 160, 180, 158);
    far.cubicTo(250, 156, 300, 146, 360, 160);
    far.lineTo(360, 200);
    far.lineTo(0, 200);
    far.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 18, 46));
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(0, 182);
    near.cubicTo(80, 170, 160, 186, 240, 178);
    near.cubicTo(300, 172, 330, 176, 360, 180);
    near.lineTo(360, 200);
    near.lineTo(0, 200);
    near.closeSubpath();
    p.setBrush(QColor(8, 8, 22));
    p.drawPath(near);
}

void gravestone(QPainter& p, QRectF r, qreal tilt) {
    p.save();
    // The origin moves to the middle of the stone's foot, so the tilt turns it about the ground
    // and heights are negative from here on.
    p.translate(r.center().x(), r.bottom());
    p.rotate(tilt);
    QPainterPath stone;
    const qreal w = r.width();
    const qreal h = r.height();
    stone.moveTo(-w / 2, 0);
    // The sides stop half a width below the top, where the half circle takes over. A stone of 24 x
    // 36 has straight sides up to -24 and its crown at -36; the height must be at least half the
    // width.
    stone.lineTo(-w / 2, -h + w / 2);
    stone.arcTo(QRectF(-w / 2, -h, w, w), 180, -180);
    stone.lineTo(w / 2, 0);
    stone.closeSubpath();
    QLinearGradient g(QPointF(-w / 2, 0), QPointF(w / 2, 0));
    g.setColorAt(0.0, QColor(70, 72, 100));
    g.setColorAt(1.0, QColor(30, 30, 52));
    p.setPen(QPen(Palette::ink, 1.2));
    p.setBrush(g);
    p.drawPath(stone);
    // A cross on the stone.
    p.setPen(QPen(QColor(20, 20, 36), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, -h + w * 0.35), QPointF(0, -h * 0.35));
    p.drawLine(QPointF(-w * 0.2, -h + w * 0.55), QPointF(w * 0.2, -h + w * 0.55));
    p.restore();
}

// A little alien of the old arcade games, pixel by pixel.
void invader(QPainter& p, QPointF at, qreal pixel, const QColor& colour) {
    static const char* rows[] = {"  X     X  ", "   X   X   ", "  XXXXXXX  ", " XX XXX XX ",
                                 "XXXXXXXXXXX", "X XXXXXXX X", "X X     X X", "   XX XX   "};
    QPainterPath body;
    // The loop limits repeat the table's size, 8 rows of 11 characters, and must change with it.
    // With a pixel of 2 the figure measures 22 x 16.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 11; ++x)
            if (rows[y][x] == 'X')
                body.addRect(QRectF(at.x() + x * pixel, at.y() + y * pixel, pixel, pixel));
    Effects::glow(p, body, colour, 3, 1.1);
    p.fillPath(body, colour);
}

QPainterPath ghostBody() {
    const QPointF top(170, 38);
    const qreal r = 44;
    QPainterPath b;
    // This is the very point where the arc begins, at the left end of the dome, so no extra line
    // appears. The arc then passes over the top to the right shoulder.
    b.moveTo(top.x() - r, top.y() + r);
    b.arcTo(QRectF(top.x() - r, top.y(), 2 * r, 2 * r), 180, -180);
    b.cubicTo(top.x() + r, top.y() + 80, top.x() + r + 10, top.y() + 104, top.x() + r + 4,
              top.y() + 118);
    // A hem of four scallops, the cloth still moving.
    const qreal left = top.x() - r - 4;
    const qreal right = top.x() + r + 4;
    const qreal step = (right - left) / 4;
    // The hem runs from right to left, from x 218 to 122 in steps of 24, starting where the right
    // side ended. Control points above the hem pull each scallop into an arch, and the ends
    // alternate between y 158 and 154. The last one ends at left, where the next curve climbs back
    // to the shoulder.
    for (int i = 0; i < 4; ++i) {
        const qreal x0 = right - i * step;
        const qreal y = top.y() + 118 + (i % 2 ? 4 : -2);
        b.quadTo(x0 - step / 2, y - 16, x0 - step, y + (i % 2 ? -6 : 4));
    }
    b.cubicTo(left - 6, top.y() + 100, top.x() - r, top.y() + 80, top.x() - r, top.y() + r);
    b.closeSubpath();
    return b;
}

void ghost(QPainter& p) {
    const QPainterPath body = ghostBody();
    // A trail of mist where the ghost has drifted from.
    for (int i = 1; i <= 3; ++i) {
        QPainterPath mist;
        // Each puff lies further left and lower, and is smaller and fainter: the first is 24 by 8
        // with alpha 31, the third 12 by 6 with alpha 13.
        mist.addEllipse(QPointF(170 - 26 * i, 150 + 6 * i), 30 - 6 * i, 9 - i);
        p.fillPath(mist, QColor(200, 220, 255, 40 - 9 * i));
    }
    Effects::glow(p, body, QColor(140, 220, 255), 9, 1.2);
    const QRectF r = body.boundingRect();
    QLinearGradient sheet(r.topLeft(), r.bottomRight());
    // The sheet stays slightly see-through, more so towards the lower right, so the sky and hills
    // shimmer through it.
    sheet.setColorAt(0.0, QColor(255, 255, 255, 245));
    sheet.setColorAt(0.6, QColor(224, 232, 255, 230));
    sheet.setColorAt(1.0, QColor(170, 180, 240, 200));
    p.setPen(QPen(QColor(60, 70, 130), 1.4));
    p.setBrush(sheet);
    p.drawPath(body);
    // Eyes that look at the game pad, and a mouth that says "ooh".
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 20, 60));
    p.drawEllipse(QPointF(156, 74), 7, 10);
    p.drawEllipse(QPointF(186, 74), 7, 10);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(154, 78), 2.4, 2.4);
    p.drawEllipse(QPointF(184, 78), 2.4, 2.4);
    p.setBrush(QColor(60, 20, 70));
    p.drawEllipse(QPointF(171, 98), 5, 6.5);
    p.setBrush(QColor(255, 150, 190, 110));
    p.drawEllipse(QPointF(142, 92), 6, 3.5);
    p.drawEllipse(QPointF(200, 92), 6, 3.5);
}

void gamePad(QPainter& p, QPointF c) {
    QPainterPath pad;
    // The corner radius is half of the height, which turns the ends into half circles.
    pad.addRoundedRect(QRectF(c.x() - 26, c.y() - 11, 52, 22), 11, 11);
    p.setPen(QPen(Palette::ink, 1.3));
    QLinearGradient g(c - QPointF(0, 11), c + QPointF(0, 11));
    g.setColorAt(0.0, QColor(110, 116, 140));
    g.setColorAt(1.0, QColor(42, 44, 62));
    p.setBrush(g);
    p.drawPath(pad);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 30));
    // Two bars crossing 12 left of the centre form the direction pad.
    p.drawRect(QRectF(c.x() - 18, c.y() - 2, 12, 4));
    p.drawRect(QRectF(c.x() - 14, c.y() - 6, 4, 12));
    p.setBrush(QColor(240, 60, 80));
    p.drawEllipse(c + QPointF(12, 3), 3, 3);
    p.setBrush(QColor(80, 230, 120));
    p.drawEllipse(c + QPointF(18, -3), 3, 3);
    // The ghost's two little hands holding it.
    p.setPen(QPen(QColor(60, 70, 130), 1.2));
    p.setBrush(QColor(240, 244, 255));
    // The hands sit on the pad's ends at 26 and are painted last, so they seem to grip it. Their
    // outline has the same colour as the ghost's, so restyle both together.
    p.drawEllipse(c + QPointF(-27, 4), 6, 5);
    p.drawEllipse(c + QPointF(27, 4), 6, 5);
}

} // namespace

QImage ghost() {
    QImage image(360, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 200);
    sky.setColorAt(0.0, QColor(14, 8, 40));
    sky.setColorAt(0.7, QColor(34, 24, 78));
    sky.setColorAt(1.0, QColor(50, 40, 96));
    // A new QImage holds undefined pixels, so this fill has to cover all of it before anything
    // translucent is painted on top.
    p.fillRect(image.rect(), sky);
    stars(p, QRectF(0, 0, 360, 150), 110, 360);
    moon(p, {306, 44}, 22);
    hills(p);
    gravestone(p, QRectF(40, 142, 24, 36), -6);
    gravestone(p, QRectF(282, 148, 20, 30), 5);
    gravestone(p, QRectF(318, 156, 16, 24), -3);
    invader(p, {46, 36}, 2.0, QColor(120, 255, 140));
    invader(p, {250, 92}, 1.6, QColor(255, 120, 220));
    // The ghost comes after the scenery and before the pad, which has to lie in front of its body.
    ghost(p);
    gamePad(p, {171, 130});
    Effects::sparkle(p, {236, 40}, 6, Palette::ice);
    Effects::sparkle(p, {96, 110}, 4, QColor(230, 170, 255));
    p.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage about() {
    QImage image(201, 151, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient wall(0, 0, 0, 151);
    wall.setColorAt(0.0, QColor(70, 0, 6));
    wall.setColorAt(0.55, QColor(40, 0, 10));
    wall.setColorAt(1.0, QColor(18, 0, 14));
    p.fillRect(image.rect(), wall);
    // Rays from behind the orb, faint, so the credits read over them.
    p.setPen(Qt::NoPen);
    const QPointF c(100.5, 70);
    for (int i = 0; i < 16; ++i) {
        // Sixteen rays stand 22.5 degrees apart and are about 8 degrees wide. Their length of 160
        // exceeds the distance to the farthest corner, about 129, so their ends stay out of sight.
        const double a = 2 * pi * i / 16;
        QPainterPath ray;
        ray.moveTo(c);
        ray.lineTo(c + QPointF(std::cos(a - 0.07), std::sin(a - 0.07)) * 160);
        ray.lineTo(c + QPointF(std::cos(a + 0.07), std::sin(a + 0.07)) * 160);
        ray.closeSubpath();
        p.setBrush(QColor(255, 120, 80, 14));
        p.drawPath(ray);
    }
    stars(p, QRectF(0, 0, 201, 151), 40, 201);
    // Dimmed, so that white text reads over it wherever the credits are.
    p.setOpacity(0.35);
    // The offset of 55 is half of the 110 requested for the orb; change both together to keep it
    // centred on the rays.
    p.drawImage(QPointF(c.x() - 55, c.y() - 55), OrbAnimation::orb(110, 0.6));
    p.setOpacity(0.12);
    const QPainterPath letters =
        Lettering::fitted(Lettering::word(QStringLiteral("Brindlemar")), QRectF(20, 126, 161, 16));
    p.fillPath(letters, Palette::ice);
    // bevel does not set an opacity of its own, so the frame would come out almost invisible if
    // 0.12 were still in force.
    p.setOpacity(1.0);
    Effects::bevel(p, Effects::rounded(QRectF(1.5, 1.5, 198, 148), 3), 1.0, false);
    p.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace ExtrasPictures
