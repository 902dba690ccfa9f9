#pragma once

// Text colours lifted to a readable contrast. A document written for white paper (black or
// navy text from a word processor) would vanish on a dark view: each colour the document names
// is moved in lightness only, keeping its hue and saturation, until its contrast ratio against
// what lies behind it is at least 4.5:1 (WCAG 2 relative luminance). The document's own colour
// stays on the run (RtfReader's documentColourProperty), so lifting again against another
// background starts from it, and printing can give it back.

#include "richtext/Hypertext.h"

#include <QColor>
#include <QImage>
#include <vector>

class QTextDocument;
class TextStyleSheet;

namespace ReadableColours {

inline constexpr double MinimumContrast = 4.5;

// WCAG 2 relative luminance, 0 for black to 1 for white, and the contrast ratio of two colours.
double luminance(const QColor& colour);
double contrast(const QColor& a, const QColor& b);

// What lies behind text: the luminances of its darkest and lightest parts.
struct Backdrop {
    double darkest = 0;
    double lightest = 0;

    static Backdrop of(const QColor& colour);
    // A picture drawn over the colour: its parts, a little blurred, on that colour.
    static Backdrop of(const QColor& colour, const QImage& picture);
};

// The colour with the least change of lightness that contrasts by MinimumContrast with every
// part of the backdrop; the colour itself when it already does. Where no lightness would (a
// backdrop of both black and white), the lightness that contrasts best with its worst part.
QColor lifted(const QColor& colour, const Backdrop& behind);

// Edits that give every run whose colour the document named that colour lifted against what
// lies behind it: its own background, its paragraph's or table cell's, or else `view`. Runs of
// links a scan made keep their colour. Each edited format gets its style from `styles`.
std::vector<Hypertext::Edit> liftEdits(const QTextDocument& document, const Backdrop& view,
                                       TextStyleSheet& styles);

} // namespace ReadableColours
