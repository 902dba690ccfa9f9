/*
 * Keeps the finished rows handed to setRows and gives them out by role. Headings are ordinary rows
 * in the same list; only HeadingRole and flags() set them apart.
 */
#include "itemlist/KeptItemsModel.h"

void KeptItemsModel::setRows(std::vector<Row> rows) {
    // The swap has to happen between the two reset calls, so that views drop their old indexes
    // along with the old rows.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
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
    // The bounds tests come first, so m_rows is read only for a row that exists. Without flags a
    // heading can be neither selected nor made current by the user.
    if (!index.isValid() || index.row() >= rowCount() || m_rows[std::size_t(index.row())].heading)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
