#include "textsearch/WordSlips.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// A key of up to eight letters packed first letter highest, the rest zeros: packed keys sort
// as their letters do, and are compared and sorted without making strings.
using Packed = std::uint64_t;
static_assert(WordSlips::KeyLetters <= sizeof(Packed));
constexpr std::size_t kLetters = WordSlips::KeyLetters;
// The beginning itself, with one letter left out, and with two.
using Keys = std::array<Packed, 1 + kLetters + kLetters*(kLetters - 1) / 2>;

Packed pack(const char* letters, std::size_t n, std::size_t skipA, std::size_t skipB) {
    Packed key = 0;
    int shift = 56;
    for (std::size_t i = 0; i < n; ++i) {
        if (i != skipA && i != skipB) {
            key |= Packed(static_cast<unsigned char>(letters[i])) << shift;
            shift -= 8;
        }
    }
    return key;
}

// The beginning of `word` with up to `leftOut` (0 to 2) of its letters left out, each once,
// in order.
std::size_t keysOf(std::string_view word, int leftOut, Keys& keys) {
    const std::size_t n = std::min(word.size(), WordSlips::KeyLetters);
    constexpr std::size_t kNone = WordSlips::KeyLetters;
    std::size_t count = 0;
    keys[count++] = pack(word.data(), n, kNone, kNone);
    for (std::size_t a = 0; leftOut >= 1 && a < n; ++a) {
        keys[count++] = pack(word.data(), n, a, kNone);
        for (std::size_t b = a + 1; leftOut >= 2 && b < n; ++b)
            keys[count++] = pack(word.data(), n, a, b);
    }
    std::sort(keys.begin(), keys.begin() + std::ptrdiff_t(count));
    return std::size_t(std::unique(keys.begin(), keys.begin() + std::ptrdiff_t(count)) -
                       keys.begin());
}

void appendKey(Packed key, std::string& out) {
    for (int shift = 56; shift >= 0 && (key >> shift & 0xFF) != 0; shift -= 8)
        out.push_back(char(key >> shift & 0xFF));
}

std::vector<std::string> keyList(std::string_view word, int leftOut) {
    Keys keys{};
    std::vector<std::string> out(keysOf(word, leftOut, keys));
    for (std::size_t i = 0; i < out.size(); ++i)
        appendKey(keys[i], out[i]);
    return out;
}

int vocabularyLeftOut(std::size_t letters) {
    return letters <= 3 ? 0 : letters < 8 ? 1 : 2;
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
    const std::size_t n = a.size(), m = b.size();
    if ((n > m ? n - m : m - n) > std::size_t(most))
        return most + 1;
    // Three rows of the table: the last but one (for swaps), the last, and the one being
    // filled; on the stack for the words a user types.
    constexpr std::size_t kOnStack = LongestCorrected + 2;
    std::array<int, 3 * (kOnStack + 1)> small{};
    std::vector<int> large(m > kOnStack ? 3 * (m + 1) : 0);
    int* before = m > kOnStack ? large.data() : small.data();
    int* last = before + m + 1;
    int* row = last + m + 1;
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
        std::swap(before, last);
        std::swap(last, row);
    }
    return std::min(last[m], most + 1);
}

std::vector<std::string> typedKeys(std::string_view word) {
    return keyList(word, allowedFor(word.size()));
}

std::vector<std::string> vocabularyKeys(std::string_view word) {
    return keyList(word, vocabularyLeftOut(word.size()));
}

void appendVocabularyKeys(std::string_view word, std::string& text) {
    Keys keys{};
    const std::size_t count = keysOf(word, vocabularyLeftOut(word.size()), keys);
    for (std::size_t i = 0; i < count; ++i) {
        appendKey(keys[i], text);
        text.push_back(' ');
    }
}

} // namespace WordSlips
