#pragma once

// The item list of a loaded library: names, codes and flags, kept parallel by holding one small
// record per position. The names of a whole library live in one shared buffer, so a list of a
// hundred thousand entries costs no allocation per entry, and the filter's copy of the list
// shares the names instead of copying them. Texts are code page 1250.

#include "library/BulkAllocator.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One entry as a value, for building lists by hand.
struct IndexItem {
    std::string name;
    std::array<char, 4> code{};
    char flag = ' ';
};

class ItemIndex {
public:
    int count() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    std::string_view name(int i) const {
        const Entry& e = m_entries[std::size_t(i)];
        return std::string_view(m_names->data() + e.offset, e.length);
    }
    std::string_view code(int i) const {
        const Entry& e = m_entries[std::size_t(i)];
        return {e.code.data(), e.code.size()};
    }
    char flag(int i) const { return m_entries[std::size_t(i)].flag; }
    // What the list holds allocated, its names included.
    std::size_t memoryBytes() const {
        return m_names->capacity() + m_entries.capacity() * sizeof(Entry);
    }

    void clear();
    void reserve(int entries, std::size_t nameBytes);
    // Back to the first `count` entries, as if the rest had never been appended.
    void truncate(int count);
    void append(std::string_view name, const std::array<char, 4>& code, char flag);
    void append(const IndexItem& item) { append(item.name, item.code, item.flag); }
    // Moves the entries from `first` on whose flag passes `pred` to `first`, keeping the order
    // of both groups: how top entries come to stand above the rest.
    template <class Pred> int raise(int first, Pred pred);
    // The entries whose flag passes `pred`, in order, sharing this list's names.
    template <class Pred> ItemIndex filtered(Pred pred) const;

private:
    struct Entry {
        std::uint32_t offset = 0;
        std::uint8_t length = 0;
        std::array<char, 4> code{};
        char flag = ' ';
    };
    using Names = std::vector<char, BulkAllocator<char>>;
    using Entries = std::vector<Entry, BulkAllocator<Entry>>;
    Names& ownNames();

    std::shared_ptr<Names> m_names = std::make_shared<Names>();
    Entries m_entries;
};

template <class Pred> int ItemIndex::raise(int first, Pred pred) {
    // Top entries are few, the rest may be a hundred thousand: the tops are set aside, the rest
    // slide towards the end in place, and the tops go in front. No copy of the list is made,
    // and a list without tops is only read.
    const auto begin = m_entries.begin() + first;
    std::vector<Entry> tops;
    for (auto it = begin; it != m_entries.end(); ++it) {
        if (pred(it->flag))
            tops.push_back(*it);
    }
    if (tops.empty())
        return 0;
    auto out = m_entries.end();
    for (auto it = m_entries.end(); it != begin;) {
        --it;
        if (!pred(it->flag))
            *--out = *it;
    }
    std::copy(tops.begin(), tops.end(), begin);
    return int(tops.size());
}

template <class Pred> ItemIndex ItemIndex::filtered(Pred pred) const {
    ItemIndex out;
    out.m_names = m_names;
    for (const Entry& e : m_entries) {
        if (pred(e.flag))
            out.m_entries.push_back(e);
    }
    return out;
}

// A–Z fold only: accented letters keep their case, as in every name search of the program.
inline char foldAsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Whether `name` begins with `prefix`, folding A–Z only.
bool startsWithFolded(std::string_view name, std::string_view prefix);
// Whether `name` contains `needle` (already folded), folding A–Z of the name only.
bool containsFolded(std::string_view name, std::string_view foldedNeedle);
std::string foldedAscii(std::string_view text);
