/*
 * Makes the demo skins' pictures from the built-in ones by swapping two colour channels in each
 * pixel. picture() only recolours an ordinary number; a background number goes through
 * background(), which also paints honeycomb cells or waves over the recoloured picture for five of
 * them. The patterns take their random numbers from a seed fixed by the variant, so adding,
 * dropping or reordering a draw changes all that follows it in the picture.
 */
#include "Skins.h"

#include "Effects.h"
#include "PictureSet.h"
#include "Random.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace Skins {
namespace {

constexpr int W = 640;
constexpr int H = 480;

bool isBackground(int number) {
    return number == 0 || number == 1 || (number >= 25 && number <= 29);
}

// Blue and cyan become copper and gold (red and blue swapped), or green and mint (green and
// blue swapped); light and dark stay where they were.
QImage recoloured(const QImage& source, bool ember) {
    // One QRgb per pixel is what the cast below relies on. The swap turns (56, 216, 255) into
    // (255, 216, 56) for ember and into (56, 255, 216) otherwise; alpha is kept.
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            line[x] = ember ? qRgba(qBlue(c), qGreen(c), qRed(c), qAlpha(c))
                            : qRgba(qRed(c), qBlue(c), qGreen(c), qAlpha(c));
        }
    }
    return image;
}

QPainterPath hexagon(QPointF centre, double radius) {
    QPainterPath path;
    for (int i = 0; i < 6; ++i) {
        // Starting at 30 degrees puts a corner at the top and bottom and makes the cell radius *
        // sqrt(3) wide, the column step honeycomb() uses.
        const double a = std::numbers::pi / 3 * i + std::numbers::pi / 6;
        const QPointF p = centre + QPointF(std::cos(a), std::sin(a)) * radius;
        i == 0 ? path.moveTo(p) : path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

// A honeycomb of thin glowing lines, some cells lit from inside like embers.
void honeycomb(QPainter& p, int variant) {
    Random rnd(700 + std::uint64_t(variant));
    const double r = 18 + 4 * variant;
    const double dx = r * std::sqrt(3.0);
    const double dy = r * 1.5;
    const QColor line = QColor::fromHsv(20 + 6 * variant, 230, 255, 70);
    for (int row = -1; row * dy < H + r; ++row) {
        for (int col = -1; col * dx < W + r; ++col) {
            // Odd rows shift by half a cell so that the hexagons interlock; row -1 counts as odd
            // too, because -1 % 2 is -1, not 0.
            const QPointF centre(col * dx + (row % 2 ? dx / 2 : 0), row * dy);
            const QPainterPath cell = hexagon(centre, r - 1.5);
            if (rnd.below(9) == 0) {
                QRadialGradient lit(centre, r);
                lit.setColorAt(0.0, QColor(255, 140, 40, 90));
                lit.setColorAt(1.0, QColor(255, 60, 0, 0));
                p.fillPath(cell, lit);
            }
            p.strokePath(cell, QPen(line, 1.0));
        }
    }
}

// Bands of flowing lines, like wind over grass or light under water.
void waves(QPainter& p, int variant) {
    Random rnd(800 + std::uint64_t(variant));
    const int bands = 18 + 3 * variant;
    for (int b = 0; b < bands; ++b) {
        const double base = H * (b + 0.5) / bands;
        const double amplitude = 8 + rnd.range(0, 18);
        const double length = 160 + rnd.range(0, 220);
        const double phase = rnd.range(0, 2 * std::numbers::pi);
        QPainterPath path;
        // The line starts and ends 10 pixels outside the picture, so its ends never show.
        for (int x = -10; x <= W + 10; x += 6) {
            const QPointF at(x, base + amplitude *
                                           std::sin(x / length * 2 * std::numbers::pi + phase));
            x == -10 ? path.moveTo(at) : path.lineTo(at);
        }
        const QColor c = QColor::fromHsv(140 + 5 * variant, 200, 255, 30 + rnd.below(40));
        p.strokePath(path, QPen(c, 1.0 + rnd.range(0, 1.5)));
    }
}

QImage background(const QString& name, int number) {
    const bool ember = name == QLatin1String("ember");
    QImage image =
        recoloured(PictureSet::list1(number), ember).convertToFormat(QImage::Format_RGB32);
    // Numbers 0 and 1 leave here, so the variant passed on below runs from 0 to 4.
    if (number < 25)
        return image; // the fallback and the initial picture stay plain
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    ember ? honeycomb(p, number - 25) : waves(p, number - 25);
    p.end();
    return image;
}

} // namespace

QStringList names() {
    return {QStringLiteral("ember"), QStringLiteral("jade")};
}

QImage picture(const QString& name, int number) {
    if (isBackground(number))
        return background(name, number);
    return recoloured(PictureSet::list1(number), name == QLatin1String("ember"));
}

} // namespace Skins
