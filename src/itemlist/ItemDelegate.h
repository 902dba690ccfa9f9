#pragma once

#include <QStyledItemDelegate>

class ColourScheme;

// One entry of the item list in the colour of its flag: new, supplemented, jump and top items
// each have their scheme colour (top items also bold), kept while the entry is selected.
class ItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int EntryHeight = 15;

    explicit ItemDelegate(const ColourScheme& scheme, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The colour an item's name is drawn in for its flag; `plain` for an item without one.
    static QColor nameColour(QChar flag, const ColourScheme& scheme, const QColor& plain);

private:
    const ColourScheme& m_scheme;
};
