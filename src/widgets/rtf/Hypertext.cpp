/*
 * Switches text runs between plain and link styles. Both public functions walk the runs, ask the
 * caller's event which style to change to, and gather Edits before applying them, because a format
 * change can split the fragments being walked. clear turns whole link runs plain, while scan turns
 * only the words LinkRules finds into links. The result tells whether there was anything to apply.
 */
#include "widgets/rtf/Hypertext.h"

#include "widgets/rtf/LinkRules.h"
#include "widgets/rtf/TextStyleSheet.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

namespace Hypertext {

namespace {

struct Edit {
    int position = 0;
    int length = 0;
    QTextCharFormat format;
};

bool applyEdits(QTextDocument& document, const std::vector<Edit>& edits) {
    if (edits.empty())
        return false;
    QTextCursor cursor(&document);
    // One edit block makes the changes a single undo step and holds back the relayout until the
    // end. Only formats change, so the positions gathered earlier stay right throughout.
    cursor.beginEditBlock();
    for (const Edit& e : edits) {
        cursor.setPosition(e.position);
        cursor.setPosition(e.position + e.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(e.format);
    }
    cursor.endEditBlock();
    return true;
}

// Calls f(fragment, style) for every text run that has a style of the sheet.
template <class F> void forEachRun(QTextDocument& document, const TextStyleSheet& styles, F f) {
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat format = frag.charFormat();
            const int style = TextStyleSheet::styleOf(format);
            if (style >= 0 && style < styles.count() && !format.isImageFormat())
                f(frag, style);
        }
    }
}

// Refuses an answer from event that changes nothing or is no index into the sheet, such as -1.
bool isUsable(int style, int original, const TextStyleSheet& styles) {
    return style != original && style >= 0 && style < styles.count();
}

} // namespace

bool clear(QTextDocument& document, TextStyleSheet& styles, const StyleEvent& event) {
    std::vector<Edit> edits;
    forEachRun(document, styles, [&](const QTextFragment& frag, int style) {
        if (!TextStyleSheet::isLinkStyle(styles.format(style)))
            return;
        const int plain = event(style, false);
        if (isUsable(plain, style, styles))
            edits.push_back(Edit{frag.position(), frag.length(), styles.runFormat(plain)});
    });
    return applyEdits(document, edits);
}

bool scan(QTextDocument& document, TextStyleSheet& styles, const StyleEvent& event) {
    std::vector<Edit> edits;
    forEachRun(document, styles, [&](const QTextFragment& frag, int style) {
        if (TextStyleSheet::isLinkStyle(styles.format(style)))
            return;
        const QString text = frag.text();
        for (const LinkRules::Word& w : LinkRules::findLinks(text)) {
            const int link = event(style, true);
            if (!isUsable(link, style, styles))
                return;
            // Word offsets count from the start of the run: a 15-character word at 4 in a run at
            // 100 covers 104 up to, but not including, 119.
            edits.push_back(Edit{frag.position() + int(w.start), int(w.length),
                                 styles.runFormat(link, text.mid(w.start, w.length))});
        }
    });
    return applyEdits(document, edits);
}

} // namespace Hypertext
