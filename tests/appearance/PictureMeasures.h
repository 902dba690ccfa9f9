#pragma once

// Measures of pictures that tests compare: how bright, how see-through, how different.

#include <QImage>
#include <QRect>
#include <algorithm>
#include <cstdlib>

namespace PictureMeasures {

inline double luminance(QRgb c) {
    return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
}

// Mean luminance of the opaque colour, weighted by alpha, over a rectangle (the whole picture
// when none is given).
inline double meanLuminance(const QImage& image, QRect area = {}) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    if (area.isNull())
        area = argb.rect();
    double sum = 0;
    double weight = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = argb.pixel(x, y);
            sum += luminance(c) * qAlpha(c);
            weight += qAlpha(c);
        }
    return weight > 0 ? sum / weight : 0;
}

// The number of pixels in the rectangle that are not fully transparent.
inline int visiblePixels(const QImage& image, const QRect& area) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qAlpha(argb.pixel(x, y)) != 0;
    return n;
}

inline bool isOpaque(const QImage& image, QPoint at) {
    return qAlpha(image.convertToFormat(QImage::Format_ARGB32).pixel(at)) == 255;
}

// Mean absolute difference per channel, alpha included, of two pictures of one size.
inline double meanDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int j = 0; j < x.height(); ++j)
        for (int i = 0; i < x.width(); ++i) {
            const QRgb p = x.pixel(i, j);
            const QRgb q = y.pixel(i, j);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    return sum / (4.0 * x.width() * x.height());
}

// How two renderings of one picture differ: Qt's raster engine picks its SIMD code by
// processor, so the same drawing may be a level off in many pixels elsewhere (a tenth of them
// in a small antialiased picture), and a level or two more in a few.
struct Closeness {
    int differingPixels = 0;  // any channel off at all
    int moreThanOneLevel = 0; // some channel off by two levels or more
    int largestStep = 0;      // the largest difference of one channel
};

inline Closeness closeness(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    Closeness c;
    for (int j = 0; j < x.height(); ++j)
        for (int i = 0; i < x.width(); ++i) {
            const QRgb p = x.pixel(i, j);
            const QRgb q = y.pixel(i, j);
            const int step =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            c.differingPixels += step != 0;
            c.moreThanOneLevel += step > 1;
            c.largestStep = std::max(c.largestStep, step);
        }
    return c;
}

// Same size, no channel more than a few levels off, and at most a tiny share of pixels more
// than one level off.
inline bool renderedAlike(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return false;
    const Closeness c = closeness(a, b);
    return c.largestStep <= 4 && c.moreThanOneLevel <= 2 + a.width() * a.height() / 200;
}

} // namespace PictureMeasures
