#pragma once

// The folded plain text of every searchable item of a library, for full-text search. Texts lie
// back to back in large blocks, each followed by a separator byte, so one scan covers thousands
// of them and a match never runs from one text into the next. A text is known by its item code.
//
// Folding keeps positions (one byte per UTF-16 unit of the plain text), so a hit's offset in a
// folded text is its offset in that item's plain text: the map back to the original is the
// identity, and the original is read again from the library for the few items a user looks at
// rather than kept here beside its folded copy.

#include <QStringView>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class TextQuery;

using ItemCode = std::array<char, 4>;

// One text holding every word of a query.
struct TextMatch {
    int text = -1;
    int hits = 0;               // matches of all the words together
    std::uint32_t firstHit = 0; // offset of the earliest match
    std::uint32_t firstLength = 0;
    bool operator==(const TextMatch&) const = default;
};

class TextIndex {
public:
    TextIndex();
    ~TextIndex();
    TextIndex(TextIndex&&) noexcept;
    TextIndex& operator=(TextIndex&&) noexcept;

    // Adds the plain text of the item with this code (each code once).
    void add(const ItemCode& code, QStringView plainText);
    // After the last add: the lookup by code.
    void finish();

    int textCount() const { return int(m_texts.size()); }
    ItemCode code(int text) const { return m_texts[std::size_t(text)].code; }
    std::string_view folded(int text) const;
    // The text of the item with this code, or -1.
    int textOf(const ItemCode& code) const;

    // Every text holding all the words of the query, in the order the texts were added.
    std::vector<TextMatch> search(const TextQuery& query) const;

    std::size_t foldedBytes() const; // folded characters held, separators included
    std::size_t memoryBytes() const; // everything the index holds

private:
    struct Block;
    struct Text {
        ItemCode code{};
        std::uint32_t block = 0;
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    void scanFirstWord(std::string_view word, std::vector<TextMatch>& out) const;
    static bool narrow(std::string_view folded, std::string_view word, TextMatch& match);

    std::vector<Block> m_blocks;
    std::vector<Text> m_texts;
    std::vector<std::pair<std::uint32_t, int>> m_byCode; // sorted
};
