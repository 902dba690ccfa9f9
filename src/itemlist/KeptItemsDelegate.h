#pragma once

#include <QStyledItemDelegate>

class ColourScheme;

// A row of the favourites and the items opened last: a heading in the status colour, or an
// item's name with its category at the right; an item that cannot be opened is greyed and
// says so.
class KeptItemsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int RowHeight = 20;

    explicit KeptItemsDelegate(const ColourScheme& scheme, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const ColourScheme& m_scheme;
};
