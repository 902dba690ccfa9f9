/*
 * Both searches walk the list upwards and return the first hit's position, so passing findFrom
 * that position plus one continues the search.
 */
#include "library/ItemSearch.h"

#include "library/ItemIndex.h"

namespace ItemSearch {

int quickSearch(const ItemIndex& index, std::string_view prefix) {
    if (prefix.empty())
        return -1;
    for (int i = 1; i < index.count(); ++i) {
        if (startsWithFolded(index.name(i), prefix))
            return i;
    }
    return -1;
}

int findFrom(const ItemIndex& index, std::string_view text, int from) {
    // Folded once before the loop, not per name.
    const std::string needle = foldedAscii(text);
    for (int i = from < 0 ? 0 : from; i < index.count(); ++i) {
        if (containsFolded(index.name(i), needle))
            return i;
    }
    return -1;
}

} // namespace ItemSearch
