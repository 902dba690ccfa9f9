#include "itemlist/TextSearchModel.h"

#include "library/Cp1250.h"
#include "library/ItemIndex.h"
#include "library/LibraryText.h"
#include "textsearch/ItemPlainText.h"

TextSearchModel::TextSearchModel(const ItemIndex& list, const LibraryText& body, QObject* parent)
    : QAbstractListModel(parent), m_list(list), m_body(body),
      m_plain(std::make_unique<ItemPlainText>()) {}

TextSearchModel::~TextSearchModel() = default;

void TextSearchModel::setResults(const TextQuery& query, std::vector<ListMatch> results) {
    beginResetModel();
    m_query = query;
    m_results = std::move(results);
    m_snippets.clear();
    endResetModel();
}

int TextSearchModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_results.size());
}

const TextHits::Snippet& TextSearchModel::snippet(int row) const {
    auto it = m_snippets.find(row);
    if (it != m_snippets.end())
        return it->second;
    // The index keeps folded text only: the words as written are read again from the library,
    // for the rows someone looks at.
    const int listRow = m_results[std::size_t(row)].row;
    const std::string code(m_list.code(listRow));
    const std::optional<std::string> record = m_body.record(code);
    const QString text = record ? m_plain->of(*record, code) : QString();
    return m_snippets.emplace(row, TextHits::snippet(text, TextHits::in(text, m_query)))
        .first->second;
}

QVariant TextSearchModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ListMatch& m = m_results[std::size_t(index.row())];
    if (m.row >= m_list.count())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return Cp1250::toQString(m_list.name(m.row));
    case FlagRole:
        return QChar(Cp1250::toUnicode(static_cast<unsigned char>(m_list.flag(m.row))));
    case HitsRole:
        return m.match.hits;
    case SnippetRole:
        return snippet(index.row()).text;
    case ListRowRole:
        return m.row;
    default:
        return {};
    }
}
