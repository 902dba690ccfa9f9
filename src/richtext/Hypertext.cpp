#include "richtext/Hypertext.h"

#include "richtext/LinkRules.h"
#include "richtext/TextStyleSheet.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

namespace Hypertext {

namespace {

// The style number each of the document's formats carries, by the index runs refer to their
// format with; -1 for formats without one, and for pictures.
std::vector<int> stylesOfFormats(const QTextDocument& document) {
    const QList<QTextFormat> formats = document.allFormats();
    std::vector<int> result(std::size_t(formats.size()), -1);
    for (qsizetype i = 0; i < formats.size(); ++i) {
        const QTextCharFormat f = formats[i].toCharFormat();
        if (formats[i].isCharFormat() && !f.isImageFormat())
            result[std::size_t(i)] = TextStyleSheet::styleOf(f);
    }
    return result;
}

// Calls f(fragment, style, text) for every text run that has a style of the sheet; text is the
// run's text, a view into its block's. Styles are looked up once a format, text copied once a
// block, and positions counted along: asking every run would cost more than the scan itself.
template <class F>
void forEachRun(const QTextDocument& document, const TextStyleSheet& styles, F f) {
    const std::vector<int> styleOf = stylesOfFormats(document);
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        const QString blockText = b.text();
        qsizetype offset = 0;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const auto index = std::size_t(frag.charFormatIndex());
            const int style = index < styleOf.size() ? styleOf[index] : -1;
            // The sheet may grow while the event runs.
            if (style >= 0 && style < styles.count())
                f(frag, style, QStringView(blockText).mid(offset, frag.length()));
            offset += frag.length();
        }
    }
}

bool isUsable(int style, int original, const TextStyleSheet& styles) {
    return style != original && style >= 0 && style < styles.count();
}

} // namespace

std::vector<Edit> clearEdits(const QTextDocument& document, TextStyleSheet& styles,
                             const StyleEvent& event) {
    std::vector<Edit> edits;
    forEachRun(document, styles, [&](const QTextFragment& frag, int style, QStringView) {
        if (!TextStyleSheet::isLinkStyle(styles.format(style)))
            return;
        const int plain = event(style, false);
        if (isUsable(plain, style, styles))
            edits.push_back(Edit{frag.position(), frag.length(), styles.runFormat(plain)});
    });
    return edits;
}

std::vector<Edit> scanEdits(const QTextDocument& document, TextStyleSheet& styles,
                            const StyleEvent& event) {
    std::vector<Edit> edits;
    forEachRun(document, styles, [&](const QTextFragment& frag, int style, QStringView text) {
        if (TextStyleSheet::isLinkStyle(styles.format(style)))
            return;
        for (const LinkRules::Word& w : LinkRules::findLinks(text)) {
            const int link = event(style, true);
            if (!isUsable(link, style, styles))
                return;
            edits.push_back(Edit{frag.position() + int(w.start), int(w.length),
                                 styles.runFormat(link, text.mid(w.start, w.length).toString())});
        }
    });
    return edits;
}

bool applyEdits(QTextDocument& document, const std::vector<Edit>& edits) {
    if (edits.empty())
        return false;
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (const Edit& e : edits) {
        cursor.setPosition(e.position);
        cursor.setPosition(e.position + e.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(e.format);
    }
    cursor.endEditBlock();
    return true;
}

bool clear(QTextDocument& document, TextStyleSheet& styles, const StyleEvent& event) {
    return applyEdits(document, clearEdits(document, styles, event));
}

bool scan(QTextDocument& document, TextStyleSheet& styles, const StyleEvent& event) {
    return applyEdits(document, scanEdits(document, styles, event));
}

} // namespace Hypertext
