#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The fixed byte substitution through which every text byte of a library file is stored.
// Decoding yields code page 1250 bytes; it never yields NUL, and maps 0xFA and 0xFF to
// themselves only. Writers use the inverse; the program itself only decodes.
namespace TextSubstitution {

const std::array<unsigned char, 256>& decodeTable();
unsigned char decode(unsigned char stored);
void decodeInPlace(char* data, std::size_t size);
std::string decode(std::string_view stored);

// The stored byte for a decoded character (the lowest one where two decode alike), or nothing
// for the one value no stored byte yields (NUL).
std::optional<unsigned char> encode(unsigned char decoded);

} // namespace TextSubstitution
