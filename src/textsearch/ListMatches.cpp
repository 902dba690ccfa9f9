/*
 * Joins the index's texts to the rows of the list. The constructor picks one row for each text and
 * sorts the pairs by row; inListOrder walks those pairs, so the matches come out in list order
 * without being sorted.
 */
#include "textsearch/ListMatches.h"

#include "library/ItemIndex.h"

#include <algorithm>

ListMatches::ListMatches(const ItemIndex& list, const TextIndex& index)
    : m_textCount(index.textCount()) {
    std::vector<int> ownRow(std::size_t(m_textCount), -1);
    std::vector<int> jumpRow(std::size_t(m_textCount), -1);
    for (int row = 0; row < list.count(); ++row) {
        const std::string_view code = list.code(row);
        ItemCode c;
        std::copy(code.begin(), code.end(), c.begin());
        const int text = index.textOf(c);
        if (text < 0 || code.front() == 'R')
            continue;
        std::vector<int>& rows = list.flag(row) == '!' ? jumpRow : ownRow;
        if (rows[std::size_t(text)] < 0)
            rows[std::size_t(text)] = row;
    }
    // With own row 7 and jump row 2 a text shows at 7, with own row -1 at 2; with neither it gets
    // no pair and its matches are left out.
    for (int text = 0; text < m_textCount; ++text) {
        const int own = ownRow[std::size_t(text)];
        const int row = own >= 0 ? own : jumpRow[std::size_t(text)];
        if (row >= 0)
            m_rows.emplace_back(row, text);
    }
    std::sort(m_rows.begin(), m_rows.end());
}

std::vector<ListMatch> ListMatches::inListOrder(const std::vector<TextMatch>& matches) const {
    // Maps each text to its match's position; of two matches for one text the later stays.
    std::vector<int> matchOf(std::size_t(m_textCount), -1);
    for (std::size_t m = 0; m < matches.size(); ++m) {
        if (matches[m].text >= 0 && matches[m].text < m_textCount)
            matchOf[std::size_t(matches[m].text)] = int(m);
    }
    std::vector<ListMatch> out;
    out.reserve(matches.size());
    for (const auto& [row, text] : m_rows) {
        const int m = matchOf[std::size_t(text)];
        if (m >= 0)
            out.push_back({row, matches[std::size_t(m)]});
    }
    return out;
}
