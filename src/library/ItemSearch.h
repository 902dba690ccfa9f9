#pragma once

// Name searches of the item list. Both fold the letters A–Z only, on code page 1250 bytes.

#include <string_view>

class ItemIndex;

namespace ItemSearch {

// The first entry from the second one on whose name begins with `prefix`; -1 when none does.
// The first entry is skipped on purpose: it is the list's own heading entry.
int quickSearch(const ItemIndex& index, std::string_view prefix);

// The first entry from `from` on whose name contains `text`; -1 when none does.
int findFrom(const ItemIndex& index, std::string_view text, int from);

} // namespace ItemSearch
