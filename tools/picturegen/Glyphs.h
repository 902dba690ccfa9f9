#pragma once

#include <QColor>
#include <QPainterPath>
#include <vector>

// The symbols on the button faces, drawn in a 32 x 32 box.
struct Glyph {
    QPainterPath body;   // filled with the glowing ink
    QPainterPath detail; // dark marks on the body
    struct Accent {
        QPainterPath shape;
        QColor colour;
    };
    std::vector<Accent> accents; // coloured parts over the body
};

namespace Glyphs {
Glyph about();
Glyph palette();
Glyph find();
Glyph update();
Glyph home();
Glyph funnel();
Glyph printer();
Glyph printerSetup();
Glyph findInText();
Glyph previous();
Glyph next();
Glyph die();
Glyph back();
} // namespace Glyphs
