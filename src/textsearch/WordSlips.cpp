#include "textsearch/WordSlips.h"

#include <algorithm>
#include <array>

namespace {

// The beginning of `word` with up to `leftOut` of its letters left out.
std::vector<std::string> keysOf(std::string_view word, int leftOut) {
    std::vector<std::string> keys{std::string(word.substr(0, WordSlips::KeyLetters))};
    std::size_t from = 0;
    for (int round = 0; round < leftOut; ++round) {
        const std::size_t to = keys.size();
        for (std::size_t k = from; k < to; ++k) {
            for (std::size_t i = 0; i < keys[k].size(); ++i) {
                std::string shorter = keys[k];
                shorter.erase(i, 1);
                keys.push_back(std::move(shorter));
            }
        }
        from = to;
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

} // namespace

namespace WordSlips {

bool isLetters(std::string_view word) {
    return std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

int allowedFor(std::size_t letters) {
    if (letters < ShortestCorrected || letters > LongestCorrected)
        return 0;
    return letters < 8 ? 1 : 2;
}

bool canBeMeant(std::size_t letters) {
    return letters + 1 >= ShortestCorrected && letters <= LongestCorrected + 2;
}

int distance(std::string_view a, std::string_view b, int most) {
    constexpr std::size_t kLongest = LongestCorrected + 2;
    const std::size_t n = a.size(), m = b.size();
    if ((n > m ? n - m : m - n) > std::size_t(most) || n > kLongest || m > kLongest)
        return most + 1;
    // Three rows of the table: the one being filled, the last, and the one before for swaps.
    std::array<int, kLongest + 1> before{}, last{}, row{};
    for (std::size_t j = 0; j <= m; ++j)
        last[j] = int(j);
    for (std::size_t i = 1; i <= n; ++i) {
        row[0] = int(i);
        int least = row[0];
        for (std::size_t j = 1; j <= m; ++j) {
            const int changed = last[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            int d = std::min({last[j] + 1, row[j - 1] + 1, changed});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d = std::min(d, before[j - 2] + 1);
            row[j] = d;
            least = std::min(least, d);
        }
        // No later row comes below the least of this one.
        if (least > most)
            return most + 1;
        before = last;
        last = row;
    }
    return std::min(last[m], most + 1);
}

std::vector<std::string> typedKeys(std::string_view word) {
    return keysOf(word, allowedFor(word.size()));
}

std::vector<std::string> vocabularyKeys(std::string_view word) {
    const int leftOut = word.size() <= 3 ? 0 : word.size() < 8 ? 1 : 2;
    return keysOf(word, leftOut);
}

} // namespace WordSlips
