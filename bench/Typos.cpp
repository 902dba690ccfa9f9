/*
 * Makes a mistyped word by editing a copy of it once, with the place and any new letter drawn from
 * the caller's generator.
 */
#include "Typos.h"

#include <vector>

namespace {

char letterOtherThan(char c, std::mt19937& rng) {
    // Starting from c itself makes the loop draw at least once.
    char other = c;
    while (other == c)
        other = char('a' + rng() % 26);
    return other;
}

} // namespace

namespace Typos {

const char* nameOf(Slip slip) {
    switch (slip) {
    case Slip::LeftOut:
        return "a letter left out";
    case Slip::Added:
        return "a letter added";
    case Slip::Changed:
        return "a letter changed";
    case Slip::Swapped:
        return "two neighbours swapped";
    }
    return "";
}

std::string slipped(const std::string& word, Slip slip, std::mt19937& rng) {
    if (word.size() < 2)
        return {};
    std::string w = word;
    // Drawn for every kind, so the generator moves on even for Added and Swapped, which pick their
    // own place.
    const std::size_t at = rng() % w.size();
    switch (slip) {
    case Slip::LeftOut:
        w.erase(at, 1);
        break;
    case Slip::Added:
        // One place more than there are letters, so the new one can also go after the last.
        w.insert(rng() % (w.size() + 1), 1, char('a' + rng() % 26));
        break;
    case Slip::Changed:
        w[at] = letterOtherThan(w[at], rng);
        break;
    case Slip::Swapped: {
        // Keeps only unlike neighbours: "aab" gives just index 1, hence "aba", and "aaa" gives
        // none.
        std::vector<std::size_t> pairs;
        for (std::size_t i = 0; i + 1 < w.size(); ++i) {
            if (w[i] != w[i + 1])
                pairs.push_back(i);
        }
        if (pairs.empty())
            return {};
        const std::size_t i = pairs[rng() % pairs.size()];
        std::swap(w[i], w[i + 1]);
        break;
    }
    }
    return w == word ? std::string() : w;
}

} // namespace Typos
