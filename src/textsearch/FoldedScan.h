#pragma once

// Finding a folded word in folded text at memory speed: sixteen candidate positions at a time
// are tested on the word's first and last byte together, and only positions passing both are
// compared in full. Matches do not overlap: after one, the search goes on behind it.

#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace FoldedScan {

namespace detail {

inline bool sameMiddle(const char* at, std::string_view word) {
    return word.size() <= 2 || std::memcmp(at + 1, word.data() + 1, word.size() - 2) == 0;
}

} // namespace detail

// Calls found(position) for each match of `word` in text[0, size), in order.
template <class Found>
void forEachMatch(const char* text, std::size_t size, std::string_view word, Found&& found) {
    const std::size_t k = word.size();
    if (k == 0 || size < k)
        return;
    const std::size_t lastStart = size - k;
    std::size_t next = 0; // the first start a new match may have
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(word.front());
    const __m128i last = _mm_set1_epi8(word.back());
    for (; i + 15 <= lastStart; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + k - 1));
        auto mask = unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        while (mask) {
            const std::size_t at = i + std::size_t(__builtin_ctz(mask));
            mask &= mask - 1;
            if (at >= next && detail::sameMiddle(text + at, word)) {
                found(at);
                next = at + k;
            }
        }
    }
#endif
    for (i = next > i ? next : i; i <= lastStart; ++i) {
        if (text[i] == word.front() && text[i + k - 1] == word.back() &&
            detail::sameMiddle(text + i, word)) {
            found(i);
            i += k - 1;
        }
    }
}

} // namespace FoldedScan
