#pragma once

// Building the text index of a loaded library: every item of the list that the search covers,
// each code once, read in one pass over the library's body. The help texts (codes beginning
// with "R", which the viewer takes from the help library) are not covered, nor entries the
// list does not hold (hidden "N" items).

#include "textsearch/TextIndex.h"

#include <atomic>
#include <optional>
#include <vector>

class ItemIndex;
class LibraryText;

namespace TextIndexBuilder {

// The codes of the list whose texts the search covers, each once, in list order.
std::vector<ItemCode> searchedCodes(const ItemIndex& list);
// The same in two halves: the list's codes that can be searched, repeats and all (a quick pass
// over the list, for the thread that owns it), then each of them once (for the build's thread).
std::vector<ItemCode> listedCodes(const ItemIndex& list);
std::vector<ItemCode> withoutRepeats(std::vector<ItemCode> codes);

struct Control {
    const std::atomic<bool>* cancel = nullptr; // set from anywhere to stop the build
    std::atomic<int>* permille = nullptr;      // how much of the body has been read
    const std::atomic<bool>* hold = nullptr;   // while set, the build waits before it reads
};

// The index, or nothing when the build was cancelled. A body cut short gives the texts read.
std::optional<TextIndex> build(const LibraryText& body, const std::vector<ItemCode>& codes,
                               const Control& control = {});

} // namespace TextIndexBuilder
