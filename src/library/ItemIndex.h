#pragma once

// The item list of a loaded library: names, codes and flags, kept parallel by holding one
// record per position. Texts are code page 1250.

#include <array>
#include <string>
#include <string_view>
#include <vector>

struct IndexItem {
    std::string name;
    std::array<char, 4> code{};
    char flag = ' ';

    std::string_view codeView() const { return {code.data(), code.size()}; }
};

class ItemIndex {
public:
    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    const IndexItem& at(int i) const { return m_items[std::size_t(i)]; }
    const std::string& name(int i) const { return at(i).name; }
    std::string_view code(int i) const { return at(i).codeView(); }
    char flag(int i) const { return at(i).flag; }

    void clear() { m_items.clear(); }
    void append(IndexItem item) { m_items.push_back(std::move(item)); }
    void insert(int position, std::vector<IndexItem>&& items);
    void reserve(int n) { m_items.reserve(std::size_t(n)); }
    const std::vector<IndexItem>& items() const { return m_items; }
    void assign(std::vector<IndexItem> items) { m_items = std::move(items); }

private:
    std::vector<IndexItem> m_items;
};

// A–Z fold only: accented letters keep their case, as in every name search of the program.
inline char foldAsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Whether `name` begins with `prefix`, folding A–Z only.
bool startsWithFolded(std::string_view name, std::string_view prefix);
// Whether `name` contains `needle` (already folded), folding A–Z of the name only.
bool containsFolded(std::string_view name, std::string_view foldedNeedle);
std::string foldedAscii(std::string_view text);
