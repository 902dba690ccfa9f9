#pragma once

// The results of a full-text search as list rows: the item's name, flag and category, its
// number of hits and a snippet around its first hit. Hits and snippets are made only for rows
// that are drawn, from the item's text read again from its library.

#include "textsearch/CatalogueSearch.h"
#include "textsearch/ResultTexts.h"
#include "textsearch/TextHits.h"

#include <QAbstractListModel>
#include <unordered_map>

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
    CatalogueSearch& m_search;
    SearchQuery m_query;
    std::vector<CatalogueSearch::Result> m_results;
    mutable ResultTexts m_texts;
    mutable std::unordered_map<int, Seen> m_seen;
};
