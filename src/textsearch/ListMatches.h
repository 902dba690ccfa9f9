#pragma once

// Search results as rows of the item list. Each text shows once: under the first entry of its
// code that is not a jump entry, or, when only jump entries carry the code, under the first of
// them. Rows come in list order, so top items lead as they do in the list.

#include "textsearch/TextIndex.h"

#include <vector>

class ItemIndex;

struct ListMatch {
    int row = -1;
    TextMatch match;
    bool operator==(const ListMatch&) const = default;
};

class ListMatches {
public:
    ListMatches() = default;
    // Valid while neither the list nor the index changes.
    ListMatches(const ItemIndex& list, const TextIndex& index);

    std::vector<ListMatch> inListOrder(const std::vector<TextMatch>& matches) const;

private:
    std::vector<std::pair<int, int>> m_rows; // (row, text) for the row showing each text
    int m_textCount = 0;
};
