#pragma once

#include <QStyledItemDelegate>

class ColourScheme;

// One entry of the item list in the colour of its flag: new, supplemented, jump and top items
// each have their scheme colour (top items also bold), kept while the entry is selected. A
// favourite has a star before its name, in the same colour.
class ItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int EntryHeight = 15;
    static constexpr int StarWidth = 11; // before a favourite's name

    explicit ItemDelegate(const ColourScheme& scheme, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The colour an item's name is drawn in for its flag; `plain` for an item without one.
    static QColor nameColour(QChar flag, const ColourScheme& scheme, const QColor& plain);
    // A row's background: the selection's colour, or the list's own. Every list of items
    // paints its rows on it.
    static void paintRowBackground(QPainter* painter, const QStyleOptionViewItem& option,
                                   const ColourScheme& scheme);
    // A favourite's star, filling the box's height.
    static void paintStar(QPainter* painter, const QRectF& box, const QColor& colour);

private:
    const ColourScheme& m_scheme;
};
