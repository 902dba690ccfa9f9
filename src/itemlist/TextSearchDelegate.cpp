/*
 * Paints a full-text result on two lines: name, category and hit count above, the snippet below.
 * The first line is read through the model's roles; paintSnippet goes to TextSearchModel itself
 * for the text and the positions of its marks. It starts from the font paint has set on the
 * painter, so it runs after the first line.
 */
#include "itemlist/TextSearchDelegate.h"

#include "appearance/ColourScheme.h"
#include "itemlist/ItemDelegate.h"
#include "itemlist/TextSearchModel.h"

#include <QPainter>

TextSearchDelegate::TextSearchDelegate(const ColourScheme& scheme, QObject* parent)
    : QStyledItemDelegate(parent), m_scheme(scheme) {}

QSize TextSearchDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), RowHeight};
}

void TextSearchDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QRect r = option.rect;
    p->save();
    ItemDelegate::paintRowBackground(p, option, m_scheme);
    p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), QColor(0x30, 0x30, 0x38));

    const QChar flag = index.data(TextSearchModel::FlagRole).toChar();
    QFont font = option.font;
    font.setBold(flag.toUpper() == u'T');
    p->setFont(font);
    const QFontMetrics fm(font);
    // At the right: the category, then the number of hits.
    const QString category = index.data(TextSearchModel::CategoryRole).toString();
    const QString count = QStringLiteral("%1×").arg(index.data(TextSearchModel::HitsRole).toInt());
    // The whole right-hand text is put together just to be measured; its two parts are drawn
    // separately below, in different colours. In a row 300 wide the line has 294 pixels, and 50
    // for this text leaves the name 294 - 50 - 8 = 236.
    const QString hits = category.isEmpty() ? count : category + QStringLiteral("  ") + count;
    const int hitsWidth = fm.horizontalAdvance(hits);
    const QRect nameLine(r.left() + 3, r.top() + 2, r.width() - 6, fm.height());
    p->setPen(ItemDelegate::nameColour(flag, m_scheme,
                                       selected ? option.palette.highlightedText().color()
                                                : m_scheme.colour(ColourScheme::F1polo1)));
    p->drawText(nameLine.adjusted(0, 0, -hitsWidth - 8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                fm.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                              nameLine.width() - hitsWidth - 8));
    p->setPen(m_scheme.colour(ColourScheme::F1statisudaje));
    p->drawText(nameLine, Qt::AlignRight | Qt::AlignVCenter, count);
    if (!category.isEmpty()) {
        p->setPen(m_scheme.colour(ColourScheme::F1statistext));
        // The right edge moves left by the width of the count and the two spaces, so the category
        // ends just before them.
        p->drawText(nameLine.adjusted(0, 0, -fm.horizontalAdvance(QStringLiteral("  ") + count), 0),
                    Qt::AlignRight | Qt::AlignVCenter, category);
    }

    // bottom() is the last row inside nameLine, so + 1 gives the first free one. With a font 14
    // high the name covers rows 2 to 15 and the snippet 16 to 29 of the 34.
    paintSnippet(p, QRect(r.left() + 12, nameLine.bottom() + 1, r.width() - 15, fm.height()),
                 index);
    p->restore();
}

void TextSearchDelegate::paintSnippet(QPainter* p, const QRect& line,
                                      const QModelIndex& index) const {
    const auto* model = qobject_cast<const TextSearchModel*>(index.model());
    // Under another model, such as a proxy, the cast gives null and the row is left without its
    // snippet.
    if (!model)
        return;
    const TextHits::Snippet& snippet = model->seen(index.row()).snippet;
    QFont font = p->font();
    // The painter still has the name's font, which is bold for a top item; the snippet is always
    // in normal weight.
    font.setBold(false);
    p->setFont(font);
    const QFontMetrics fm(font);
    const QColor plain = m_scheme.colour(ColourScheme::F1polo1);
    const QColor markFace = m_scheme.colour(ColourScheme::F1polo2);
    // Plain pieces and marked words in turn, left to right, as far as the line reaches.
    int x = line.left();
    // First character not yet drawn; it moves to the end of each mark painted.
    qsizetype at = 0;
    // Draws the characters from `from` up to, but not including, `to`, and skips an empty span.
    // The box is cut at the line's end, but x advances by the full width, so after a piece that
    // overruns the line the later ones draw nothing.
    const auto piece = [&](qsizetype from, qsizetype to, bool marked) {
        if (to <= from || x >= line.right())
            return;
        const QString text = snippet.text.mid(from, to - from);
        const int w = fm.horizontalAdvance(text);
        const QRect box(x, line.top(), std::min(w, line.right() - x), line.height());
        if (marked)
            p->fillRect(box, markFace);
        p->setPen(marked ? QColor(Qt::black) : plain);
        p->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
        x += w;
    };
    // Marks at 4 to 7, 5 to 7 and 10 to 14 in a text of 20 give plain 0 to 4, marked 4 to 7, plain
    // 7 to 10 and marked 10 to 14; the second starts before 7 and is passed over. This relies on
    // marks sorted by their start.
    for (const TextHit& m : snippet.marks) {
        if (m.start < at)
            continue; // overlaps the previous mark
        piece(at, m.start, false);
        piece(m.start, m.start + m.length, true);
        at = m.start + m.length;
    }
    // The rest after the last mark, here 14 to 20, or the whole text when nothing is marked.
    piece(at, snippet.text.size(), false);
}
