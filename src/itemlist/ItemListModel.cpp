/*
 * Serves the item list straight from the ItemIndex, converting its Cp1250 text at each request;
 * the only data of its own is the set of favourite codes. It does not notice when the index
 * changes, so indexReplaced must be called after each rebuild.
 */
#include "itemlist/ItemListModel.h"

#include "library/Cp1250.h"
#include "library/ItemIndex.h"

ItemListModel::ItemListModel(const ItemIndex& index, QObject* parent)
    : QAbstractListModel(parent), m_index(index) {}

QModelIndex ItemListModel::index(int row, int column, const QModelIndex& parent) const {
    // The list view asks for every row while it lays a new list out: a plain bounds check
    // spares it the base class's two virtual calls per row.
    if (parent.isValid() || column != 0 || row < 0 || row >= m_index.count())
        return {};
    return createIndex(row, column);
}

int ItemListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_index.count();
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
    // An index made before a rebuild may point past the end of a shorter list, so the row is
    // checked again here.
    if (!index.isValid() || index.row() >= m_index.count())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return Cp1250::toQString(m_index.name(index.row()));
    case FlagRole:
        // A plain char may be signed; without the cast a byte above 127 would arrive as a negative
        // number.
        return QChar(Cp1250::toUnicode(static_cast<unsigned char>(m_index.flag(index.row()))));
    case FavouriteRole:
        // Testing for an empty set first spares building a string for each row when there are no
        // favourites.
        return !m_favourites.empty() &&
               m_favourites.count(std::string(m_index.code(index.row()))) > 0;
    // For a new favourite this gives the name followed by ", nové, oblíbená".
    case Qt::AccessibleTextRole: {
        QString text = Cp1250::toQString(m_index.name(index.row()));
        const QString word = flagWord(m_index.flag(index.row()));
        if (!word.isEmpty())
            text += QStringLiteral(", ") + word;
        if (data(index, FavouriteRole).toBool())
            text += QStringLiteral(", oblíbená");
        return text;
    }
    default:
        return {};
    }
}

QString ItemListModel::flagWord(char flag) {
    // Compared without regard to case, as the list's drawing does.
    switch (flag) {
    case '*':
        return QStringLiteral("nové");
    case '+':
        return QStringLiteral("doplněné");
    case '!':
        return QStringLiteral("skok");
    case 'T':
    case 't':
        return QStringLiteral("top");
    default:
        return {};
    }
}

void ItemListModel::setFavourites(std::set<std::string> codes) {
    if (codes == m_favourites)
        return;
    m_favourites = std::move(codes);
    // With no rows, index(rowCount() - 1) would be invalid and the signal would carry no proper
    // range.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {FavouriteRole});
}

void ItemListModel::indexReplaced() {
    // Nothing stands between the two calls because the index has already been replaced; the reset
    // makes views drop their old rows and selection and ask again.
    beginResetModel();
    endResetModel();
}
