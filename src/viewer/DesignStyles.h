#pragma once

#include <QColor>
#include <initializer_list>

class TextStyleSheet;

// The text styles a view's style sheet starts with, before an item's RTF adds its own.
struct DesignStyle {
    const char* name;
    QColor colour;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool link = false;
    int points = 10;
};

void addDesignStyles(TextStyleSheet& styles, std::initializer_list<DesignStyle> design);
