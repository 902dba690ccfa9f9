/*
 * Builds and cuts the entry list over its name buffer, and compares names with A–Z folded. Entries
 * find their names by offset, so the buffer is changed through ownNames(), which first copies it
 * if another list uses it too.
 */
#include "library/ItemIndex.h"

#include <algorithm>

void ItemIndex::clear() {
    m_entries.clear();
    // A new buffer, not an emptied one: a filtered list may still point into the old.
    m_names = std::make_shared<Names>();
}

ItemIndex::Names& ItemIndex::ownNames() {
    // Another list (the filter's copy) may share the names: appending must not change them.
    if (m_names.use_count() > 1)
        m_names = std::make_shared<Names>(*m_names);
    return *m_names;
}

void ItemIndex::truncate(int count) {
    if (count < 0 || count >= this->count())
        return;
    // Relies on entries standing in the order they were appended. With names of 5 and 3 bytes the
    // offsets are 0 and 5, so truncate(1) keeps 5 bytes.
    const std::size_t namesEnd = m_entries[std::size_t(count)].offset;
    m_entries.resize(std::size_t(count));
    ownNames().resize(namesEnd);
}

void ItemIndex::reserve(int entries, std::size_t nameBytes) {
    m_entries.reserve(std::size_t(entries));
    ownNames().reserve(nameBytes);
}

void ItemIndex::append(std::string_view name, const std::array<char, 4>& code, char flag) {
    Names& names = ownNames();
    Entry e;
    e.offset = std::uint32_t(names.size());
    // The length is stored in one byte, so a name of 300 bytes keeps its first 255, and only those
    // go into the buffer.
    e.length = std::uint8_t(std::min<std::size_t>(name.size(), 255));
    e.code = code;
    e.flag = flag;
    names.insert(names.end(), name.begin(), name.begin() + e.length);
    m_entries.push_back(e);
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
    // Only the name's side is folded, so a needle that still has a capital A–Z finds nothing;
    // foldedAscii() prepares it.
    const auto eq = [](char a, char b) { return foldAsciiLower(a) == b; };
    return std::search(name.begin(), name.end(), foldedNeedle.begin(), foldedNeedle.end(), eq) !=
           name.end();
}
