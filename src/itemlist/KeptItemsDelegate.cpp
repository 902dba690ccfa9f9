/*
 * Paints a row of KeptItemsModel in one of two ways after the shared background. A heading is bold
 * with a rule beneath and ends the method early; an item gets its category at the right and its
 * name in the space left over.
 */
#include "itemlist/KeptItemsDelegate.h"

#include "appearance/ColourScheme.h"
#include "itemlist/ItemDelegate.h"
#include "itemlist/KeptItemsModel.h"

#include <QPainter>

KeptItemsDelegate::KeptItemsDelegate(const ColourScheme& scheme, QObject* parent)
    : QStyledItemDelegate(parent), m_scheme(scheme) {}

QSize KeptItemsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), RowHeight};
}

void KeptItemsDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QRect r = option.rect;
    p->save();
    ItemDelegate::paintRowBackground(p, option, m_scheme);
    QFont font = option.font;
    const QString text = index.data(Qt::DisplayRole).toString();
    if (index.data(KeptItemsModel::HeadingRole).toBool()) {
        font.setBold(true);
        p->setFont(font);
        p->setPen(m_scheme.colour(ColourScheme::F1statisudaje));
        p->drawText(r.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        // QRect::bottom() is the last row inside the rectangle, so in a row 20 high the rule
        // covers its lowest pixel line, 19.
        p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1),
                    m_scheme.colour(ColourScheme::F1statisudaje));
        // The early return needs its own restore to match the save above.
        p->restore();
        return;
    }
    p->setFont(font);
    const QFontMetrics fm(font);
    const bool available = index.data(KeptItemsModel::AvailableRole).toBool();
    const QString category = index.data(KeptItemsModel::CategoryRole).toString();
    // The category is measured first, as it limits the name. In a row 300 wide the line has 300 -
    // 12 - 3 = 285 pixels; a category of 60 leaves 285 - 60 - 8 = 217.
    const int categoryWidth = fm.horizontalAdvance(category);
    const QRect line = r.adjusted(12, 0, -3, 0);
    p->setPen(m_scheme.colour(ColourScheme::F1statistext));
    p->drawText(line, Qt::AlignRight | Qt::AlignVCenter, category);
    const QColor face = selected ? option.palette.highlightedText().color()
                                 : m_scheme.colour(ColourScheme::F1polo1);
    // Grey wins over the selection's text colour, so an unavailable item looks so even while
    // selected.
    p->setPen(available ? face : QColor(Qt::gray));
    const QString name =
        available ? text : text + QStringLiteral(" ") + KeptItemsModel::unavailableNote();
    // Cutting in the middle keeps the end of the text, where the unavailable note stands.
    p->drawText(line.adjusted(0, 0, -categoryWidth - 8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                fm.elidedText(name, Qt::ElideMiddle, line.width() - categoryWidth - 8));
    p->restore();
}
