/*
 * Holds the results of one query as rows, brings them in line with each answer that arrives and
 * serves their texts to the view. show() resets the model for another query or other libraries;
 * otherwise it works out the rows wanted and moveTo() gets there by removing and inserting. Hits
 * and snippets are kept in m_seen by library and item, not by row, so they stay right when rows
 * shift. show() fills it from the answer, and seen() adds what is still lacking when a row is
 * asked for.
 */
#include "itemlist/TextSearchModel.h"

#include "library/Cp1250.h"

#include <algorithm>
#include <set>

TextSearchModel::TextSearchModel(QObject* parent) : QAbstractListModel(parent) {}

TextSearchModel::~TextSearchModel() = default;

void TextSearchModel::show(const ForgivingSearch::Answer& answer,
                           const std::vector<ResultTexts::Seen>& seen) {
    // Results name their library by its place in this list, so with a different list the old rows
    // and keys would point to the wrong libraries, even for the same words.
    const bool sameLibraries = std::equal(
        answer.libraries.begin(), answer.libraries.end(), m_libraries.begin(), m_libraries.end(),
        [](const auto& a, const auto& b) { return a.path == b.path && a.name == b.name; });
    if (!(answer.query == m_query) || !sameLibraries) {
        beginResetModel();
        m_query = answer.query;
        m_libraries = answer.libraries;
        m_texts.setLibraries(m_libraries);
        m_results = answer.results;
        m_seen.clear();
        endResetModel();
    } else if (answer.finished) {
        moveTo(answer.results);
    } else {
        // A part: what was shown of an earlier answer to the same words stays meanwhile.
        std::vector<CatalogueSearch::Result> both;
        std::set<Key> added;
        for (const CatalogueSearch::Result& r : answer.results)
            added.insert(keyOf(r));
        // Results that are also in the new part are left out here, so that no item ends up in two
        // rows. The merge below needs both lists to be in the order of CatalogueSearch::before.
        std::vector<CatalogueSearch::Result> kept;
        for (const CatalogueSearch::Result& r : m_results) {
            if (!added.count(keyOf(r)))
                kept.push_back(r);
        }
        std::merge(answer.results.begin(), answer.results.end(), kept.begin(), kept.end(),
                   std::back_inserter(both), CatalogueSearch::before);
        moveTo(std::move(both));
    }
    // seen[i] belongs to results[i] and may cover only the first of them. An entry already made
    // for the same item is kept.
    for (std::size_t i = 0; i < seen.size() && i < answer.results.size(); ++i)
        m_seen.try_emplace(keyOf(answer.results[i]), seen[i]);
}

// From the rows shown to `target`, in which those that stay keep their order: the others are
// taken out and the new ones put in, in runs, so that the view keeps its current row.
void TextSearchModel::moveTo(std::vector<CatalogueSearch::Result> target) {
    std::set<Key> wanted;
    for (const CatalogueSearch::Result& r : target)
        wanted.insert(keyOf(r));
    std::size_t at = 0, next = 0;
    // On each pass the rows before `at` are finished and match the target before `next`. From A B
    // C to A X C: A matches, B is removed, X is inserted before C, and C matches.
    while (at < m_results.size() || next < target.size()) {
        if (at < m_results.size() && !wanted.count(keyOf(m_results[at]))) {
            std::size_t end = at;
            while (end < m_results.size() && !wanted.count(keyOf(m_results[end])))
                ++end;
            // Qt takes the last row as included, hence the minus one: with `at` 2 and `end` 5,
            // rows 2 to 4 go.
            beginRemoveRows({}, int(at), int(end) - 1);
            m_results.erase(m_results.begin() + std::ptrdiff_t(at),
                            m_results.begin() + std::ptrdiff_t(end));
            endRemoveRows();
            continue;
        }
        if (at < m_results.size() && keyOf(m_results[at]) == keyOf(target[next])) {
            m_results[at++] = std::move(target[next++]);
            continue;
        }
        std::size_t end = next;
        while (end < target.size() &&
               (at == m_results.size() || keyOf(target[end]) != keyOf(m_results[at])))
            ++end;
        beginInsertRows({}, int(at), int(at + end - next) - 1);
        m_results.insert(m_results.begin() + std::ptrdiff_t(at),
                         std::make_move_iterator(target.begin() + std::ptrdiff_t(next)),
                         std::make_move_iterator(target.begin() + std::ptrdiff_t(end)));
        endInsertRows();
        at += end - next;
        next = end;
    }
}

void TextSearchModel::clear() {
    beginResetModel();
    m_query = {};
    m_results.clear();
    m_seen.clear();
    endResetModel();
}

void TextSearchModel::release() {
    // The rows go first, because a row still shown could make seen() ask m_texts for its text
    // again after the release.
    clear();
    m_texts.release();
}

int TextSearchModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_results.size());
}

const ResultTexts::Seen& TextSearchModel::seen(int row) const {
    const CatalogueSearch::Result& r = m_results[std::size_t(row)];
    auto it = m_seen.find(keyOf(r));
    if (it != m_seen.end())
        return it->second;
    // The index keeps no text: the words as written are read again from the library, for the
    // rows someone looks at.
    return m_seen.emplace(keyOf(r), m_texts.seen(r, m_query)).first->second;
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
    // Hits and snippet both go through seen(), so the first request for either may read the
    // library; the second is then answered from m_seen.
    case HitsRole:
        return seen(index.row()).hits;
    case SnippetRole:
        return seen(index.row()).snippet.text;
    case CategoryRole:
        return r.library >= 0 && r.library < int(m_libraries.size())
                   ? m_libraries[std::size_t(r.library)].name
                   : QString();
    default:
        return {};
    }
}
