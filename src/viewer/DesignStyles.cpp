/*
 * Turns each design entry into an Arial character format and appends it under its name, in list
 * order.
 */
#include "viewer/DesignStyles.h"

#include "richtext/TextStyleSheet.h"

#include <QTextCharFormat>

void addDesignStyles(TextStyleSheet& styles, std::initializer_list<DesignStyle> design) {
    for (const DesignStyle& d : design) {
        QTextCharFormat f;
        f.setFontFamilies({QStringLiteral("Arial")});
        f.setFontPointSize(d.points);
        f.setForeground(d.colour);
        f.setFontWeight(d.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(d.italic);
        f.setFontUnderline(d.underline);
        // Only marks the text as an anchor; no target address is set here.
        f.setAnchor(d.link);
        styles.append(f, QString::fromLatin1(d.name));
    }
}
