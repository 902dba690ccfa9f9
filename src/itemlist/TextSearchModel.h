#pragma once

// The results of a full-text search as list rows: the item's name, flag and category, its
// number of hits and a snippet around its first hit. The search worker hands the hits and
// snippets of the first results along; those of further rows are made when they are drawn,
// from the item's text read again from its library. A query's answer comes in parts: the rows
// shown keep their order, and those that come are put in between.

#include "textsearch/CatalogueSearch.h"
#include "textsearch/ForgivingSearch.h"
#include "textsearch/ResultTexts.h"

#include <QAbstractListModel>
#include <map>
#include <utility>

class TextSearchModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { FlagRole = Qt::UserRole + 1, HitsRole, SnippetRole, CategoryRole };

    explicit TextSearchModel(QObject* parent = nullptr);
    ~TextSearchModel() override;

    // What an answer holds, with the hits and snippets of its first results. The rows of the
    // same query stay where they are among those that come; those of a part answered before
    // stay until the whole answer comes. Another query's take their place.
    void show(const ForgivingSearch::Answer& answer, const std::vector<ResultTexts::Seen>& seen);
    void clear();
    // Lets go of the library files held open for the snippets.
    void release();
    const SearchQuery& query() const { return m_query; }
    const CatalogueSearch::Result& result(int row) const { return m_results[std::size_t(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // A result row's hits and snippet (made and kept on first use).
    const ResultTexts::Seen& seen(int row) const;

private:
    using Key = std::pair<int, std::int64_t>; // library, item
    static Key keyOf(const CatalogueSearch::Result& r) { return {r.library, r.found.id}; }
    void moveTo(std::vector<CatalogueSearch::Result> target);

    SearchQuery m_query;
    std::vector<CatalogueSearch::Library> m_libraries;
    std::vector<CatalogueSearch::Result> m_results;
    mutable ResultTexts m_texts;
    mutable std::map<Key, ResultTexts::Seen> m_seen;
};
