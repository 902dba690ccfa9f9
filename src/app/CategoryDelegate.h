#pragma once

#include <QImage>
#include <QStyledItemDelegate>
#include <array>

class Brindlemar;
struct CatalogueEntry;

// Draws one category of the main menu: its picture, "name vversion", and either the item count
// and release date or the red notice that the library is missing.
class CategoryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CategoryDelegate(Brindlemar& app, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr int EntryHeight = 56;
    // What the entry shows, as one line for assistive tools.
    static QString spokenText(const CatalogueEntry& slot);
    // The picture resource name for a slot's picture number.
    static QString pictureName(int pictureNumber);

private:
    const QImage& picture(int pictureNumber) const;

    Brindlemar& m_app;
    // Each category picture is decoded once, when a row first needs it.
    mutable std::array<QImage, 10> m_pictures;
};
