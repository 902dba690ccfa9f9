#pragma once

#include <QAbstractListModel>
#include <set>
#include <string>

class ItemIndex;

// The visible item list as a view over the loaded index: rows are drawn from the index on
// demand, so a library of any size costs nothing per entry to show. Assistive tools read each
// entry's name with its flag in words.
class ItemListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { FlagRole = Qt::UserRole + 1, FavouriteRole };

    explicit ItemListModel(const ItemIndex& index, QObject* parent = nullptr);

    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The flag in words, as the entry's colour shows it to the eye; empty for a plain entry.
    static QString flagWord(char flag);

    // After the index has been rebuilt (a load or the filter).
    void indexReplaced();
    // The codes of the library's favourites, drawn with a star.
    void setFavourites(std::set<std::string> codes);

private:
    const ItemIndex& m_index;
    std::set<std::string> m_favourites;
};
