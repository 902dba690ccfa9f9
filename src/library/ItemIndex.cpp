#include "library/ItemIndex.h"

#include <algorithm>
#include <iterator>

void ItemIndex::insert(int position, std::vector<IndexItem>&& items) {
    m_items.insert(m_items.begin() + position, std::make_move_iterator(items.begin()),
                   std::make_move_iterator(items.end()));
}

bool startsWithFolded(std::string_view name, std::string_view prefix) {
    if (prefix.size() > name.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (foldAsciiLower(name[i]) != foldAsciiLower(prefix[i]))
            return false;
    }
    return true;
}

std::string foldedAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), foldAsciiLower);
    return out;
}

bool containsFolded(std::string_view name, std::string_view foldedNeedle) {
    if (foldedNeedle.empty())
        return true;
    if (foldedNeedle.size() > name.size())
        return false;
    const auto eq = [](char a, char b) { return foldAsciiLower(a) == b; };
    return std::search(name.begin(), name.end(), foldedNeedle.begin(), foldedNeedle.end(), eq) !=
           name.end();
}
