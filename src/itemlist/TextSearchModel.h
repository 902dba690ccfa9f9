#pragma once

// The results of a full-text search as list rows: the item's name, flag and category, its
// number of hits and a snippet around its first hit. Hits and snippets are made only for rows
// that are drawn, from the item's text read again from its library.

#include "library/LibraryFile.h"
#include "library/LibraryText.h"
#include "textsearch/CatalogueSearch.h"
#include "textsearch/TextHits.h"

#include <QAbstractListModel>
#include <map>
#include <memory>
#include <unordered_map>

class ItemPlainText;

class TextSearchModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { FlagRole = Qt::UserRole + 1, HitsRole, SnippetRole, CategoryRole };

    explicit TextSearchModel(CatalogueSearch& search, QObject* parent = nullptr);
    ~TextSearchModel() override;

    void setResults(const SearchQuery& query, std::vector<CatalogueSearch::Result> results);
    void clear() { setResults({}, {}); }
    // Lets go of the library files held open for the snippets.
    void release();
    const SearchQuery& query() const { return m_query; }
    const CatalogueSearch::Result& result(int row) const { return m_results[std::size_t(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    struct Seen {
        int hits = 0;
        TextHits::Snippet snippet;
    };
    // A result row's hits and snippet (made and kept on first use).
    const Seen& seen(int row) const;

private:
    const LibraryText& bodyOf(int library) const;

    CatalogueSearch& m_search;
    SearchQuery m_query;
    std::vector<CatalogueSearch::Result> m_results;
    std::unique_ptr<ItemPlainText> m_plain;
    mutable ReadBlock m_block;
    mutable std::map<int, LibraryText> m_bodies;
    mutable std::unordered_map<int, Seen> m_seen;
};
