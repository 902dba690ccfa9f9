/*
 * Swaps a library's list for a filtered one and back. The two calls must alternate: a second
 * apply() would park the filtered list over the full one.
 */
#include "library/ItemFilter.h"

#include "library/LibraryLoader.h"

namespace ItemFilter {

bool keeps(char flag) {
    return flag == 'T' || flag == 't' || flag == '+' || flag == '*';
}

void apply(LoadedLibrary& library) {
    library.filterCopy = std::move(library.index);
    library.index = library.filterCopy.filtered(keeps);
}

void remove(LoadedLibrary& library) {
    library.index = std::move(library.filterCopy);
    // The move left the copy without a name buffer; a new ItemIndex has one.
    library.filterCopy = ItemIndex();
}

} // namespace ItemFilter
