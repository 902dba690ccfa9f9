#pragma once

// The search window's list while nothing is typed: the favourites, then the items opened last,
// each under its heading, with its category's name; an item whose library or code is gone is
// shown, but cannot be opened.

#include "keptitems/KeptItem.h"

#include <QAbstractListModel>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CatalogueSearch;
class KeptItems;

class KeptItemsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { HeadingRole = Qt::UserRole + 1, CategoryRole, AvailableRole };

    struct Row {
        bool heading = false;
        bool favourite = false; // else from the history
        QString text;           // a heading's, or the item's name
        KeptItem item;
        int library = -1; // the search's number of its library, or -1 when it is gone
        QString category;
        bool available = true;
    };

    explicit KeptItemsModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    void setRows(std::vector<Row> rows);
    // The favourites and the items opened last as they are kept, under their headings, each
    // with its library as the search names it; each one whose library is there may be opened
    // until markHeld() says otherwise.
    void show(const KeptItems& kept, const CatalogueSearch& search);
    // The codes the rows name, by the search's number of their library.
    std::map<int, std::set<std::string>> codesByLibrary() const;
    // Which of them their libraries still hold (nothing where one cannot tell): the others
    // cannot be opened.
    void markHeld(const std::map<int, std::optional<std::set<std::string>>>& held);
    const Row& row(int r) const { return m_rows[std::size_t(r)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static QString unavailableNote();

private:
    std::vector<Row> m_rows;
};
