/*
 * Paints an item row from back to front: background, then a favourite's star, then the name, with
 * the flag deciding the pen colour and the weight. All row data comes from the model's roles, and
 * the scheme is read at each paint. The helpers are static so that KeptItemsDelegate and
 * TextSearchDelegate can paint the same background, and the latter the same name colours.
 */
#include "itemlist/ItemDelegate.h"

#include "appearance/ColourScheme.h"
#include "itemlist/ItemListModel.h"

#include <QPainter>
#include <cmath>

ItemDelegate::ItemDelegate(const ColourScheme& scheme, QObject* parent)
    : QStyledItemDelegate(parent), m_scheme(scheme) {}

QSize ItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), EntryHeight};
}

void ItemDelegate::paintStar(QPainter* p, const QRectF& box, const QColor& colour) {
    // Five points on a circle, every second one joined, with the inner corners between them.
    const double side = std::min(box.width(), box.height());
    const QPointF centre = box.center();
    QPolygonF star;
    // Even k gives an outer tip, odd k an inner corner at 0.38 of the radius. The angle starts at
    // -90 degrees, which is up because y grows downwards, and moves by 36. A box 9 by 11 gives
    // radii of 4.5 and 1.71.
    for (int k = 0; k < 10; ++k) {
        const double radius = (k % 2 ? 0.38 : 1.0) * side / 2;
        const double angle = -M_PI / 2 + k * M_PI / 5;
        star << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    // The caller draws the name with its own pen after the star, so the NoPen set here must not
    // outlast this method.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(Qt::NoPen);
    p->setBrush(colour);
    p->drawPolygon(star);
    p->restore();
}

QColor ItemDelegate::nameColour(QChar flag, const ColourScheme& scheme, const QColor& plain) {
    // Upper-casing makes 't' count as 'T'. A null character, as from an index without a flag,
    // falls to the plain colour.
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

void ItemDelegate::paintRowBackground(QPainter* p, const QStyleOptionViewItem& option,
                                      const ColourScheme& scheme) {
    p->fillRect(option.rect, option.state & QStyle::State_Selected
                                 ? option.palette.highlight().color()
                                 : scheme.colour(ColourScheme::F1lbpozadi));
}

void ItemDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QRect r = option.rect;
    p->save();
    ItemDelegate::paintRowBackground(p, option, m_scheme);
    QFont font = option.font;
    const QChar flag = index.data(ItemListModel::FlagRole).toChar();
    if (flag.toUpper() == u'T')
        font.setBold(true);
    p->setFont(font);
    p->setPen(nameColour(flag, m_scheme,
                         selected ? option.palette.highlightedText().color()
                                  : m_scheme.colour(ColourScheme::F1polo1)));
    const QString name = index.data(Qt::DisplayRole).toString();
    int x = r.left() + 2;
    if (index.data(ItemListModel::FavouriteRole).toBool()) {
        // The star takes its colour from the pen, so it has to follow setPen. In a row 15 high its
        // box is 9 by 11, and the name then moves right by 11.
        paintStar(p, QRectF(x, r.top() + 2, StarWidth - 2, r.height() - 4), p->pen().color());
        x += StarWidth;
    }
    // This drawText overload takes the baseline, not the top, hence the ascent of the font in use,
    // bold or not.
    p->drawText(x, r.top() + QFontMetrics(font).ascent(), name);
    p->restore();
}
