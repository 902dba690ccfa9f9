#pragma once

// Slips of typing in folded words: a letter left out, one added, one changed, or two
// neighbours swapped. A word of 4 to 7 letters may carry one, a longer one two.
//
// Near words are found through a deletion neighbourhood: a word is listed under its keys, its
// first KeyLetters letters with some of them left out, and a typed word is looked up under its
// own. Two words a few slips apart always share a key (each slip costs at most one left-out
// letter on either side, also where the first letters end), so only words sharing a key are
// compared. A vocabulary word leaves out as many letters as the typed words it may be taken
// for need: none at 3 letters, one up to 7, two from 8.

#include <string>
#include <string_view>
#include <vector>

namespace WordSlips {

inline constexpr std::size_t KeyLetters = 8;
// Shorter words are never corrected; longer ones are not typed by hand.
inline constexpr std::size_t ShortestCorrected = 4;
inline constexpr std::size_t LongestCorrected = 32;

// Whether a folded word is letters only.
bool isLetters(std::string_view word);
// How many slips a typed word of this many letters may carry: 0 when it is not corrected.
int allowedFor(std::size_t letters);
// Whether a vocabulary word of this many letters can be the word meant by a corrected one.
bool canBeMeant(std::size_t letters);

// The optimal string alignment distance (the slips above, no letter changed twice), or
// `most` + 1 when it is larger.
int distance(std::string_view a, std::string_view b, int most);

// The keys of a typed word (as many letters left out as its slips allow) and of a vocabulary
// word, each once, in order; the words are letters a–z only.
std::vector<std::string> typedKeys(std::string_view word);
std::vector<std::string> vocabularyKeys(std::string_view word);
// The same as vocabularyKeys(), each followed by a space, for the engine to split.
void appendVocabularyKeys(std::string_view word, std::string& text);

} // namespace WordSlips
