/*
 * Splits a library file at its marker bytes: readLibraryHeader decodes the header fields, while
 * findLibraryLayout only gives the offsets of index and body. Both seek markers in the stored
 * bytes, before decoding, so a decoded byte equal to a marker cannot cut a field. locateItem
 * instead expects text already decoded.
 */
#include "library/LibraryFormat.h"

#include "library/Markers.h"
#include "library/TextSubstitution.h"

#include <cstring>

namespace {

const char* const kFieldNames[] = {"magic", "library version", "release date", "library name",
                                   "item count"};

// `at` is where the unfinished field begins, not where the file ends.
FormatError missingMarker(std::size_t at, const char* what, const char* marker) {
    return {std::int64_t(at),
            std::string("file ends inside the ") + what + " (no " + marker + " marker follows it)"};
}

} // namespace

Result<LibraryHeader> readLibraryHeader(std::string_view file) {
    LibraryHeader h;
    // The null slot is the magic: its 03 is required, but its content is neither decoded nor
    // compared.
    std::string* fields[] = {nullptr, &h.libraryVersion, &h.releaseDate, &h.libraryName,
                             &h.itemCountText};
    std::size_t pos = 0;
    for (int f = 0; f < 5; ++f) {
        const std::size_t start = pos;
        const std::size_t end = file.find(char(Marker::HeaderField), pos);
        if (end == std::string_view::npos)
            return missingMarker(start, kFieldNames[f], "0x03");
        if (fields[f])
            *fields[f] = TextSubstitution::decode(file.substr(start, end - start));
        pos = end + 1;
    }
    const std::size_t end = file.find(char(Marker::HeaderEnd), pos);
    if (end == std::string_view::npos)
        return missingMarker(pos, "picture number", "0x04");
    h.pictureField = TextSubstitution::decode(file.substr(pos, end - pos));
    // Any last byte is taken: '7' gives 7, a space gives 32 - 48 = -16.
    if (!h.pictureField.empty())
        h.pictureNumber = std::int8_t(static_cast<unsigned char>(h.pictureField.back()) - '0');
    h.end = end + 1;
    return h;
}

Result<LibraryLayout> findLibraryLayout(std::string_view file) {
    LibraryLayout layout;
    const std::size_t headerEnd = file.find(char(Marker::HeaderEnd));
    const std::size_t indexEnd = file.find(char(Marker::IndexEnd));
    if (headerEnd == std::string_view::npos)
        return FormatError{std::int64_t(file.size()),
                           "file ends inside the header (no 0x04 header end marker)"};
    if (indexEnd == std::string_view::npos)
        return FormatError{std::int64_t(file.size()),
                           "file ends inside the item index (no 0xFE index end marker)"};
    // An FE at 20 before an 04 at 50 is refused; afterwards indexBegin <= indexEnd holds, which
    // scanIndex's subtraction needs.
    if (indexEnd < headerEnd)
        return FormatError{std::int64_t(indexEnd),
                           "the index end marker 0xFE stands inside the header"};
    layout.indexBegin = headerEnd + 1;
    layout.indexEnd = indexEnd;
    layout.bodyBegin = indexEnd + 1;
    return layout;
}

bool locateItem(std::string_view text, std::string_view code, ItemRecord& record) {
    char key[16];
    // The brackets take two of the 16 bytes, so a code longer than 14 counts as not found.
    if (code.size() + 2 > sizeof key)
        return false;
    key[0] = '[';
    std::memcpy(key + 1, code.data(), code.size());
    key[code.size() + 1] = ']';
    const std::size_t begin = text.find(std::string_view(key, code.size() + 2));
    if (begin == std::string_view::npos)
        return false;
    // Searching from the bracket passes over the FA of earlier records; `end` excludes the FA
    // itself.
    const void* fa = std::memchr(text.data() + begin, Marker::ItemEnd, text.size() - begin);
    record.begin = begin;
    record.end = fa ? std::size_t(static_cast<const char*>(fa) - text.data()) : text.size();
    return true;
}
