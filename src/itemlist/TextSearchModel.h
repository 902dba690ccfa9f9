#pragma once

// The results of a full-text search as list rows: the item's name and flag from the item list,
// its number of hits, and a snippet around its first hit, made only for rows that are drawn.

#include "textsearch/ListMatches.h"
#include "textsearch/TextHits.h"
#include "textsearch/TextQuery.h"

#include <QAbstractListModel>
#include <memory>
#include <unordered_map>

class ItemIndex;
class ItemPlainText;
class LibraryText;

class TextSearchModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { FlagRole = Qt::UserRole + 1, HitsRole, SnippetRole, ListRowRole };

    TextSearchModel(const ItemIndex& list, const LibraryText& body, QObject* parent = nullptr);
    ~TextSearchModel() override;

    void setResults(const TextQuery& query, std::vector<ListMatch> results);
    void clear() { setResults({}, {}); }
    const TextQuery& query() const { return m_query; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The snippet of a result row (made and kept on first use).
    const TextHits::Snippet& snippet(int row) const;

private:
    const ItemIndex& m_list;
    const LibraryText& m_body;
    TextQuery m_query;
    std::vector<ListMatch> m_results;
    std::unique_ptr<ItemPlainText> m_plain;
    mutable std::unordered_map<int, TextHits::Snippet> m_snippets;
};
