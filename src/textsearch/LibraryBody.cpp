/*
 * Reads the library's head for where its body begins, dropping each list entry, and hands the open
 * file on to LibraryText.
 */
#include "textsearch/LibraryBody.h"

namespace LibraryBody {

LibraryText open(const QString& path, ReadBlock& block) {
    auto head = readLibraryHead(path, block, [](const IndexEntryView&) {});
    if (!head)
        return {};
    LibraryHead& h = head.value();
    const std::uint64_t begin = h.layout.bodyBegin;
    const std::uint64_t end = h.fileSize;
    return LibraryText::fromOpenFile(h.releaseFile(), begin, end);
}

} // namespace LibraryBody
