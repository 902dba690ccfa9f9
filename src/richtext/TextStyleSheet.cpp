/*
 * Keeps a list of character formats whose positions serve as style numbers, and a hash from each
 * format's serialized properties to the first position that holds it. What belongs to a single
 * run, its style number and link address, is stripped before a format is stored or looked up, so
 * runs that differ only there share a style. adopt() and runFormat() put the number into a run's
 * format, and applyTo() reads it back from the document. Any change to a stored format must also
 * renew the hash.
 */
#include "richtext/TextStyleSheet.h"

#include <QDataStream>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <tuple>

// Always adds, even when an equal style exists, so the number returned may differ from what find()
// gives for the same format.
int TextStyleSheet::append(const QTextCharFormat& format, const QString& name, bool standard) {
    const QTextCharFormat f = styleFormatOf(format);
    m_styles.push_back(Style{f, name, standard});
    const int index = int(m_styles.size()) - 1;
    const QByteArray key = keyOf(f);
    if (!m_index.contains(key)) // find() answers with the first of equal styles
        m_index.insert(key, index);
    return index;
}

int TextStyleSheet::find(const QTextCharFormat& format) const {
    return m_index.value(keyOf(styleFormatOf(format)), -1);
}

int TextStyleSheet::findOrAppend(const QTextCharFormat& format) {
    const int found = find(format);
    return found >= 0 ? found : append(format, {}, false);
}

void TextStyleSheet::clear() {
    m_styles.clear();
    m_index.clear();
}

void TextStyleSheet::setAllColours(const QColor& colour) {
    // Styles that differed only in colour become equal, so every key is made again. Numbers stay
    // as they are, and documents change only with applyTo().
    m_index.clear();
    for (std::size_t i = 0; i < m_styles.size(); ++i) {
        m_styles[i].format.setForeground(colour);
        const QByteArray key = keyOf(m_styles[i].format);
        if (!m_index.contains(key))
            m_index.insert(key, int(i));
    }
}

int TextStyleSheet::linkVariant(int style, bool link) {
    if (style < 0 || style >= count())
        return style;
    // Works on a copy, which leaves the given style unchanged.
    QTextCharFormat f = format(style);
    f.setAnchor(link);
    f.setFontUnderline(link);
    if (link) {
        f.setFontWeight(QFont::Normal);
        f.setForeground(QColor(0, 255, 255));
        f.setProperty(hoverColourProperty, QColor(255, 0, 0));
        f.setProperty(cursorProperty, int(Qt::PointingHandCursor));
    } else {
        f.setForeground(m_plainColour);
    }
    return findOrAppend(f);
}

int TextStyleSheet::styleOf(const QTextCharFormat& runFormat) {
    return runFormat.hasProperty(styleProperty) ? runFormat.intProperty(styleProperty) : -1;
}

bool TextStyleSheet::isLinkStyle(const QTextCharFormat& format) {
    return format.isAnchor();
}

// The style must be in range, as format() does not check it. An address given for a style without
// the link mark is ignored.
QTextCharFormat TextStyleSheet::runFormat(int style, const QString& href) const {
    QTextCharFormat f = format(style);
    f.setProperty(styleProperty, style);
    if (f.isAnchor() && !href.isEmpty())
        f.setAnchorHref(href);
    return f;
}

QTextCharFormat TextStyleSheet::adopt(const QTextCharFormat& format) {
    // Pictures get no style number, and applyTo() passes over them too.
    if (format.isImageFormat())
        return format;
    QTextCharFormat f = format;
    f.setProperty(styleProperty, findOrAppend(format));
    return f;
}

void TextStyleSheet::applyTo(QTextDocument& document) const {
    // Edits are collected first, since changing formats while walking the fragments could split or
    // join them under the iterator.
    std::vector<std::tuple<int, int, QTextCharFormat>> edits;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat current = frag.charFormat();
            const int style = styleOf(current);
            if (style < 0 || style >= count() || current.isImageFormat())
                continue;
            const QTextCharFormat wanted = runFormat(style, current.anchorHref());
            if (wanted != current)
                edits.emplace_back(frag.position(), frag.length(), wanted);
        }
    }
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (const auto& [pos, len, f] : edits) {
        cursor.setPosition(pos);
        cursor.setPosition(pos + len, QTextCursor::KeepAnchor);
        // Replaces the run's format instead of merging into it, so properties the style lacks
        // disappear. The text keeps its length, so later positions stay right.
        cursor.setCharFormat(f);
    }
    cursor.endEditBlock();
}

QByteArray TextStyleSheet::keyOf(const QTextCharFormat& format) {
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    // properties() is a map sorted by property id, so the order in which properties were set does
    // not affect the key.
    out << format.type() << format.properties();
    return key;
}

QTextCharFormat TextStyleSheet::styleFormatOf(const QTextCharFormat& format) {
    QTextCharFormat f = format;
    f.clearProperty(styleProperty);
    f.clearProperty(QTextFormat::AnchorHref);
    f.clearProperty(QTextFormat::AnchorName);
    return f;
}
