#include "itemlist/ItemDelegate.h"

#include "appearance/ColourScheme.h"
#include "itemlist/ItemListModel.h"

#include <QPainter>

ItemDelegate::ItemDelegate(const ColourScheme& scheme, QObject* parent)
    : QStyledItemDelegate(parent), m_scheme(scheme) {}

QSize ItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), EntryHeight};
}

QColor ItemDelegate::nameColour(QChar flag, const ColourScheme& scheme, const QColor& plain) {
    switch (flag.toUpper().unicode()) {
    case u'*':
        return scheme.colour(ColourScheme::F1polo2);
    case u'+':
        return scheme.colour(ColourScheme::F1polo3);
    case u'!':
        return scheme.colour(ColourScheme::F1polo4);
    case u'T':
        return scheme.colour(ColourScheme::F1polo5);
    default:
        return plain;
    }
}

void ItemDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QRect r = option.rect;
    p->save();
    p->fillRect(r, selected ? option.palette.highlight().color()
                            : m_scheme.colour(ColourScheme::F1lbpozadi));
    QFont font = option.font;
    const QChar flag = index.data(ItemListModel::FlagRole).toChar();
    if (flag.toUpper() == u'T')
        font.setBold(true);
    p->setFont(font);
    p->setPen(nameColour(flag, m_scheme,
                         selected ? option.palette.highlightedText().color()
                                  : m_scheme.colour(ColourScheme::F1polo1)));
    const QString name = index.data(Qt::DisplayRole).toString();
    p->drawText(r.left() + 2, r.top() + QFontMetrics(font).ascent(), name);
    p->restore();
}
