#pragma once

#include <QStyledItemDelegate>

class ColourScheme;

// One result of the full-text search on two lines: the item's name in its flag's colour (as the
// item list draws it) with its category and the number of hits at the right, and below it the
// snippet with the words found marked.
class TextSearchDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int RowHeight = 34;

    explicit TextSearchDelegate(const ColourScheme& scheme, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintSnippet(QPainter* p, const QRect& line, const QModelIndex& index) const;

    const ColourScheme& m_scheme;
};
