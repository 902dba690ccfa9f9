/*
 * Turns the kept favourites and history into one flat list of rows under headings and answers the
 * view's questions about them. show() builds the rows and takes an item as available if the search
 * knows its library. codesByLibrary() then lists the codes to look for, and markHeld() corrects
 * the rows from the outcome. Library numbers tie these steps together, so the map given to
 * markHeld() must use the numbers of the search that show() was given.
 */
#include "itemlist/KeptItemsModel.h"

#include "keptitems/KeptItems.h"
#include "library/Cp1250.h"
#include "textsearch/CatalogueSearch.h"

#include <QFileInfo>

void KeptItemsModel::setRows(std::vector<Row> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void KeptItemsModel::show(const KeptItems& kept, const CatalogueSearch& search) {
    std::vector<Row> rows;
    const auto add = [&](const QString& heading, const std::vector<KeptItem>& items,
                         bool favourite) {
        // An empty group gets no heading either, so with nothing kept the model has no rows.
        if (items.empty())
            return;
        Row head;
        head.heading = true;
        head.text = heading;
        rows.push_back(head);
        for (const KeptItem& k : items) {
            Row row;
            row.favourite = favourite;
            row.item = k;
            row.text = Cp1250::toQString(k.name);
            row.library = search.indexOf(k.library);
            // A library unknown to the search has no name there, so its file name is shown
            // instead.
            row.category = row.library >= 0 ? search.library(row.library).name
                                            : QFileInfo(k.library).fileName();
            row.available = row.library >= 0;
            rows.push_back(std::move(row));
        }
    };
    add(QStringLiteral("Oblíbené"), kept.favourites(), true);
    add(QStringLiteral("Naposledy otevřené"), kept.history(), false);
    setRows(std::move(rows));
}

std::map<int, std::set<std::string>> KeptItemsModel::codesByLibrary() const {
    std::map<int, std::set<std::string>> codes;
    for (const Row& r : m_rows) {
        // Collecting into sets means that an item which is both a favourite and in the history is
        // named once.
        if (!r.heading && r.library >= 0)
            codes[r.library].insert(r.item.code);
    }
    return codes;
}

void KeptItemsModel::markHeld(const std::map<int, std::optional<std::set<std::string>>>& held) {
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        Row& r = m_rows[i];
        const auto codes = held.find(r.library);
        // A library that is absent from the map, or present without a set, tells nothing about its
        // items, so their rows keep the state they have.
        if (r.heading || codes == held.end() || !codes->second)
            continue;
        const bool available = codes->second->count(r.item.code) > 0;
        if (available == r.available)
            continue;
        r.available = available;
        const QModelIndex at = index(int(i));
        Q_EMIT dataChanged(at, at);
    }
}

int KeptItemsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QString KeptItemsModel::unavailableNote() {
    return QStringLiteral("(není k dispozici)");
}

QVariant KeptItemsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& r = m_rows[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return r.text;
    case HeadingRole:
        return r.heading;
    case CategoryRole:
        return r.category;
    case AvailableRole:
        return r.available;
    case Qt::AccessibleTextRole: {
        if (r.heading)
            return r.text;
        QString text = r.text + QStringLiteral(", ") + r.category;
        if (!r.available)
            text += QStringLiteral(" ") + unavailableNote();
        return text;
    }
    default:
        return {};
    }
}

Qt::ItemFlags KeptItemsModel::flags(const QModelIndex& index) const {
    // Headings get no flags at all, which is why ListNavigation::moveTo() passes over them. An
    // unavailable item remains selectable.
    if (!index.isValid() || index.row() >= rowCount() || m_rows[std::size_t(index.row())].heading)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
