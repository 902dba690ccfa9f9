/*
 * Finds replacement text colours where a document's own colours would be too hard to read on what
 * lies behind them. A backdrop is reduced to the darkest and lightest luminance in it, and a
 * colour must reach MinimumContrast against both. liftEdits walks the runs, works out each one's
 * backdrop, and asks lifted for the nearest lightness that passes, with hue and saturation kept.
 * The document is only read; the changes come back as edits for Hypertext::applyEdits.
 */
#include "richtext/ReadableColours.h"

#include "richtext/RtfReader.h"
#include "richtext/TextStyleSheet.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace ReadableColours {
namespace {

// Undoes the sRGB transfer curve for a channel in 0 to 1, since luminance has to be summed in
// linear light.
double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The order of the arguments does not matter, and the result is at least 1. The 0.05 also keeps
// black from dividing by zero: white on black gives 1.05 / 0.05 = 21.
double ratio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double worstContrast(double l, const Backdrop& behind) {
    return std::min(ratio(l, behind.darkest), ratio(l, behind.lightest));
}

// Greys report hue -1, which fromHslF accepts, so they stay grey. Alpha is carried over.
QColor withLightness(const QColor& colour, double lightness) {
    float h = 0, s = 0, l = 0, a = 0;
    colour.getHslF(&h, &s, &l, &a);
    return QColor::fromHslF(h, s, float(std::clamp(lightness, 0.0, 1.0)), a);
}

// The lightness between `from` and `to` nearest `from` whose luminance reaches `target` (from
// below when going lighter, from above when going darker); luminance grows with lightness.
double lightnessFor(const QColor& colour, double from, double to, double target) {
    // Bisection. The caller must make sure that `to` itself reaches the target, as white does for
    // targets up to 1 and black for targets from 0.
    const bool lighter = to > from;
    for (int i = 0; i < 40; ++i) {
        const double middle = (from + to) / 2;
        const double l = luminance(withLightness(colour, middle));
        if ((lighter && l >= target) || (!lighter && l <= target))
            to = middle;
        else
            from = middle;
    }
    // `to` has met the target at every step while `from` may fall just short, so `to` is the one
    // to return.
    return to;
}

// An invalid colour means that the format sets no background, which lets callers fall through to
// the next one.
QColor backgroundOf(const QTextFormat& format) {
    const QBrush brush = format.background();
    return brush.style() == Qt::NoBrush ? QColor() : brush.color();
}

// What lies behind a block's text: its own shading, its table cell's, or the view's.
Backdrop behindBlock(const QTextBlock& block, const Backdrop& view) {
    if (const QColor own = backgroundOf(block.blockFormat()); own.isValid())
        return Backdrop::of(own);
    QTextCursor at(block);
    if (QTextTable* table = at.currentTable()) {
        if (const QColor cell = backgroundOf(table->cellAt(at).format()); cell.isValid())
            return Backdrop::of(cell);
    }
    return view;
}

} // namespace

// The weights add up to 1, so black gives 0 and white 1. Alpha is ignored.
double luminance(const QColor& colour) {
    const QColor c = colour.toRgb();
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    return ratio(luminance(a), luminance(b));
}

Backdrop Backdrop::of(const QColor& colour) {
    const double l = luminance(colour);
    return {l, l};
}

Backdrop Backdrop::of(const QColor& colour, const QImage& picture) {
    // Starting from the plain colour keeps it in the range even where an opaque picture covers it.
    Backdrop b = of(colour);
    if (picture.isNull())
        return b;
    // A few pixels of strong detail do not make the text unreadable; the areas do.
    const QImage small =
        picture
            .scaled(std::max(1, picture.width() / 8), std::max(1, picture.height() / 8),
                    Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32);
    const QColor under = colour.toRgb();
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            const QColor p = small.pixelColor(x, y);
            const double a = p.alphaF();
            // Transparent parts of the picture let the background colour through, so the blend is
            // what gets measured.
            const QColor seen = QColor::fromRgbF(float(a * p.redF() + (1 - a) * under.redF()),
                                                 float(a * p.greenF() + (1 - a) * under.greenF()),
                                                 float(a * p.blueF() + (1 - a) * under.blueF()));
            const double l = luminance(seen);
            b.darkest = std::min(b.darkest, l);
            b.lightest = std::max(b.lightest, l);
        }
    }
    return b;
}

QColor lifted(const QColor& colour, const Backdrop& behind) {
    const QColor c = colour.toRgb();
    const double l = luminance(c);
    if (worstContrast(l, behind) >= MinimumContrast)
        return colour;
    float h = 0, s = 0, light = 0, a = 0;
    c.getHslF(&h, &s, &light, &a);
    // Lighter than the lightest part by the ratio, or darker than the darkest.
    const double above = MinimumContrast * (behind.lightest + 0.05) - 0.05;
    // Both limits are the contrast ratio solved for the text's luminance. Were MinimumContrast
    // 4.5, a white backdrop would give above = 4.675, which no colour reaches, and below = 1.05 /
    // 4.5 - 0.05, about 0.183.
    const double below = (behind.darkest + 0.05) / MinimumContrast - 0.05;
    double best = -1;
    if (above <= 1.0)
        best = lightnessFor(c, light, 1.0, above);
    if (below >= 0.0) {
        const double darker = lightnessFor(c, light, 0.0, below);
        // The smaller change of lightness wins; a tie stays with the lighter colour.
        if (best < 0 || std::abs(darker - light) < std::abs(best - light))
            best = darker;
    }
    // Neither direction can pass, as on a backdrop running from black to white, so take the best
    // of 101 evenly spaced lightnesses.
    if (best < 0) {
        double bestContrast = 0;
        for (int i = 0; i <= 100; ++i) {
            const double k = worstContrast(luminance(withLightness(c, i / 100.0)), behind);
            if (k > bestContrast) {
                bestContrast = k;
                best = i / 100.0;
            }
        }
    }
    return withLightness(c, best);
}

std::vector<Hypertext::Edit> liftEdits(const QTextDocument& document, const Backdrop& view,
                                       TextStyleSheet& styles) {
    std::vector<Hypertext::Edit> edits;
    // A document has a few colours on a few backgrounds, and many runs of each.
    std::map<std::tuple<QRgb, double, double>, QColor> known;
    const auto liftedOnce = [&known](const QColor& colour, const Backdrop& behind) {
        const auto key = std::make_tuple(colour.rgba(), behind.darkest, behind.lightest);
        auto it = known.find(key);
        if (it == known.end())
            it = known.emplace(key, lifted(colour, behind)).first;
        return it->second;
    };
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        const Backdrop block = behindBlock(b, view);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            // Lifting starts from the stored document colour, not the current foreground, so
            // repeated passes do not build on each other and a new backdrop is judged afresh.
            const QVariant own = f.property(documentColourProperty);
            // Links a scan made carry the view's own colours.
            if (!own.isValid() || f.isImageFormat() ||
                f.hasProperty(TextStyleSheet::cursorProperty))
                continue;
            const QColor behindRun = backgroundOf(f);
            // A background on the run itself covers that of the block, cell or view.
            const QColor wanted = liftedOnce(own.value<QColor>(),
                                             behindRun.isValid() ? Backdrop::of(behindRun) : block);
            // An unset foreground still reports black as its brush colour, so without the style
            // test it would pass for a wanted black.
            if (f.foreground().style() != Qt::NoBrush && f.foreground().color() == wanted)
                continue;
            QTextCharFormat changed = f;
            changed.setForeground(wanted);
            edits.push_back({frag.position(), frag.length(), styles.adopt(changed)});
        }
    }
    return edits;
}

} // namespace ReadableColours
