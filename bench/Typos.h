#pragma once

// Mistyped words made from words of a library, as the measures of corrections need them: one
// slip of a chosen kind, at a place drawn at random, always another word than the one meant.

#include <random>
#include <string>

namespace Typos {

enum class Slip { LeftOut, Added, Changed, Swapped };
inline constexpr Slip AllSlips[] = {Slip::LeftOut, Slip::Added, Slip::Changed, Slip::Swapped};
const char* nameOf(Slip slip);

// `word` (folded letters a–z) with one slip of this kind; empty when the word has no such
// slip (two letters alike cannot be swapped into another word).
std::string slipped(const std::string& word, Slip slip, std::mt19937& rng);

} // namespace Typos
