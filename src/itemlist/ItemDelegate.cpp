#include "itemlist/ItemDelegate.h"

#include "appearance/ColourScheme.h"
#include "itemlist/ItemListModel.h"

#include <QPainter>

ItemDelegate::ItemDelegate(const ColourScheme& scheme, QObject* parent)
    : QStyledItemDelegate(parent), m_scheme(scheme) {}

QSize ItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), EntryHeight};
}

void ItemDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QRect r = option.rect;
    p->save();
    p->fillRect(r, selected ? option.palette.highlight().color()
                            : m_scheme.colour(ColourScheme::F1lbpozadi));
    QFont font = option.font;
    QColor colour = selected ? option.palette.highlightedText().color()
                             : m_scheme.colour(ColourScheme::F1polo1);
    switch (index.data(ItemListModel::FlagRole).toChar().toUpper().unicode()) {
    case u'*':
        colour = m_scheme.colour(ColourScheme::F1polo2);
        break;
    case u'+':
        colour = m_scheme.colour(ColourScheme::F1polo3);
        break;
    case u'!':
        colour = m_scheme.colour(ColourScheme::F1polo4);
        break;
    case u'T':
        colour = m_scheme.colour(ColourScheme::F1polo5);
        font.setBold(true);
        break;
    default:
        break;
    }
    p->setFont(font);
    p->setPen(colour);
    const QString name = index.data(Qt::DisplayRole).toString();
    p->drawText(r.left() + 2, r.top() + QFontMetrics(font).ascent(), name);
    p->restore();
}
