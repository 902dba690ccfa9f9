/*
 * Provides the painting helpers behind the pictures: a transparent canvas, a blur, halos, metal
 * gradients and small lit ornaments. glow ties several of them together: it paints a shape on a
 * fresh canvas, softens it through blurred and boxPass, and lays the result on the target before
 * the shape itself is drawn. Helpers that take a painter save and restore its state, so the
 * caller's pen, brush and transform survive the call.
 */
#include "Effects.h"

#include "Palette.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <vector>

namespace Effects {

QImage canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

namespace {

// One box pass along rows (horizontal) or columns, on premultiplied pixels.
void boxPass(const QImage& src, QImage& dst, int radius, bool horizontal) {
    const int w = src.width();
    const int h = src.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    const int window = 2 * radius + 1;
    std::vector<QRgb> line(static_cast<std::size_t>(length));
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < length; ++i) {
            const int x = horizontal ? i : l;
            const int y = horizontal ? l : i;
            line[std::size_t(i)] = reinterpret_cast<const QRgb*>(src.constScanLine(y))[x];
        }
        // One running sum per channel keeps the cost per pixel independent of the radius: each
        // step drops the sample leaving the window and adds the one entering it.
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            // Samples past either end count as zero while the divisor stays the full window, which
            // makes the edges fade. With radius 2, the first pixel of an opaque line gets (3 * 255
            // + 2) / 5 = 153 as its alpha.
            if (i < 0 || i >= length)
                return;
            const QRgb c = line[std::size_t(i)];
            sum[0] += sign * qAlpha(c);
            sum[1] += sign * qRed(c);
            sum[2] += sign * qGreen(c);
            sum[3] += sign * qBlue(c);
        };
        for (int i = -radius; i <= radius; ++i)
            add(i, 1);
        for (int i = 0; i < length; ++i) {
            const int x = horizontal ? i : l;
            const int y = horizontal ? l : i;
            reinterpret_cast<QRgb*>(dst.scanLine(y))[x] =
                qRgba((sum[1] + radius) / window, (sum[2] + radius) / window,
                      (sum[3] + radius) / window, (sum[0] + radius) / window);
            add(i - radius, -1);
            add(i + radius + 1, 1);
        }
    }
}

} // namespace

QImage blurred(const QImage& image, int radius) {
    // If the image already has this format, the result shares its pixels. The first scanLine write
    // to a detaches it, so the caller's image stays unchanged; glow relies on this when it blurs
    // the same mask twice.
    QImage a = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (radius <= 0)
        return a;
    QImage b(a.size(), a.format());
    // Each round goes from a to b and back, so the result ends in a. Three rounds spread a pixel
    // by up to three times the radius.
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(a, b, radius, true);
        boxPass(b, a, radius, false);
    }
    return a;
}

void glow(QPainter& p, const QPainterPath& shape, const QColor& colour, int radius,
          qreal strength) {
    // The mask is as large as the device and takes over the world transform, so the halo is
    // already in device pixels and must be drawn with the transform reset.
    const QSize size(p.device()->width(), p.device()->height());
    QImage mask = canvas(size.width(), size.height());
    {
        QPainter m(&mask);
        m.setRenderHint(QPainter::Antialiasing);
        m.setTransform(p.worldTransform());
        m.setPen(Qt::NoPen);
        m.setBrush(colour);
        m.drawPath(shape);
    }
    QImage halo = blurred(mask, radius);
    p.save();
    p.resetTransform();
    p.setOpacity(std::min<qreal>(1.0, strength));
    p.drawImage(0, 0, halo);
    // Strengths above one stack a second, tighter halo for a hotter core.
    if (strength > 1.0) {
        // A strength of 1.6 draws the wide halo at full opacity and the tight one at 0.6. Beyond 2
        // both are at full opacity and nothing more is gained.
        p.setOpacity(std::min<qreal>(1.0, strength - 1.0));
        p.drawImage(0, 0, blurred(mask, std::max(1, radius / 2)));
    }
    p.restore();
}

QLinearGradient chrome(QPointF from, QPointF to) {
    QLinearGradient g(from, to);
    g.setColorAt(0.0, Palette::metalLight);
    g.setColorAt(0.38, QColor(168, 178, 200));
    g.setColorAt(0.5, QColor(52, 58, 78));
    g.setColorAt(0.62, QColor(110, 122, 148));
    g.setColorAt(1.0, QColor(208, 218, 236));
    return g;
}

QLinearGradient steel(QPointF from, QPointF to) {
    QLinearGradient g(from, to);
    g.setColorAt(0.0, QColor(196, 204, 222));
    g.setColorAt(0.45, QColor(104, 114, 138));
    g.setColorAt(0.55, QColor(70, 78, 100));
    g.setColorAt(1.0, QColor(36, 40, 56));
    return g;
}

void bevel(QPainter& p, const QPainterPath& path, qreal width, bool raised) {
    const QRectF r = path.boundingRect();
    QLinearGradient g(r.topLeft(), r.bottomRight());
    const QColor light(255, 255, 255, 200);
    const QColor dark(0, 0, 0, 200);
    g.setColorAt(0.0, raised ? light : dark);
    g.setColorAt(0.5, QColor(128, 128, 140, 40));
    g.setColorAt(1.0, raised ? dark : light);
    p.save();
    p.setBrush(Qt::NoBrush);
    // The pen is centred on the path, so half of the width falls outside it.
    p.setPen(QPen(QBrush(g), width));
    p.drawPath(path);
    p.restore();
}

void rivet(QPainter& p, QPointF centre, qreal radius) {
    p.save();
    p.setPen(QPen(Palette::ink, radius * 0.35));
    // The gradient's centre sits up and left of the rivet's, which puts the highlight there and
    // the dark rim opposite.
    QRadialGradient g(centre - QPointF(radius * 0.35, radius * 0.35), radius * 1.3);
    g.setColorAt(0.0, Palette::metalLight);
    g.setColorAt(0.5, Palette::metalMid);
    g.setColorAt(1.0, Palette::metalDark);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

void sparkle(QPainter& p, QPointF centre, qreal size, const QColor& colour) {
    QPainterPath star;
    const qreal s = size;
    // The control points stay close to the centre, so the four sides curve inwards and leave sharp
    // tips.
    const qreal t = size * 0.18;
    star.moveTo(centre + QPointF(0, -s));
    star.quadTo(centre + QPointF(t, -t), centre + QPointF(s, 0));
    star.quadTo(centre + QPointF(t, t), centre + QPointF(0, s));
    star.quadTo(centre + QPointF(-t, t), centre + QPointF(-s, 0));
    star.quadTo(centre + QPointF(-t, -t), centre + QPointF(0, -s));
    p.save();
    QRadialGradient halo(centre, s * 0.9);
    QColor h = colour;
    h.setAlpha(110);
    halo.setColorAt(0.0, h);
    halo.setColorAt(1.0, Qt::transparent);
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(centre, s * 0.9, s * 0.9);
    p.setBrush(colour);
    p.drawPath(star);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, s * 0.12, s * 0.12);
    p.restore();
}

QPainterPath rounded(const QRectF& rect, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace Effects
