/*
 * Feeds a list view with search results and puts off the costly part, reading an item's text and
 * finding its hits, until the hits or snippet role of a row is asked for. data passes those two
 * roles to seen, which works a row out once and keeps it in m_seen until setResults replaces the
 * query and results.
 */
#include "itemlist/TextSearchModel.h"

#include "library/Cp1250.h"

TextSearchModel::TextSearchModel(CatalogueSearch& search, QObject* parent)
    : QAbstractListModel(parent), m_search(search), m_texts(search) {}

TextSearchModel::~TextSearchModel() = default;

void TextSearchModel::setResults(const SearchQuery& query,
                                 std::vector<CatalogueSearch::Result> results) {
    beginResetModel();
    m_query = query;
    m_results = std::move(results);
    // Entries are keyed by row number alone, so one left from the last query would turn up under a
    // different item.
    m_seen.clear();
    endResetModel();
}

void TextSearchModel::release() {
    clear();
    m_texts.release();
}

int TextSearchModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_results.size());
}

const TextSearchModel::Seen& TextSearchModel::seen(int row) const {
    auto it = m_seen.find(row);
    if (it != m_seen.end())
        return it->second;
    // The index keeps no text: the words as written are read again from the library, for the
    // rows someone looks at.
    const QString text = m_texts.of(m_results[std::size_t(row)]);
    const std::vector<TextHit> hits = TextHits::in(text, m_query);
    // Later insertions do not move an entry of an unordered_map, so the returned reference holds
    // until setResults clears the map.
    return m_seen.emplace(row, Seen{int(hits.size()), TextHits::snippet(text, hits)}).first->second;
}

QVariant TextSearchModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const CatalogueSearch::Result& r = m_results[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return Cp1250::toQString(r.found.name);
    case FlagRole:
        return QChar(Cp1250::toUnicode(static_cast<unsigned char>(r.found.flag)));
    case HitsRole:
        return seen(index.row()).hits;
    case SnippetRole:
        return seen(index.row()).snippet.text;
    case CategoryRole:
        // A number at or past the present library count gives an empty category instead of a
        // lookup.
        return r.library < m_search.libraryCount() ? m_search.library(r.library).name : QString();
    default:
        return {};
    }
}
