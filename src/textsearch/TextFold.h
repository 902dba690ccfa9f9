#pragma once

// Folding for full-text search: one byte per UTF-16 unit, so a position in folded text is the
// same position in the text it came from. Letters lose case and diacritics ("Ž" and "ž" both
// fold to "z"), every kind of white space folds to a space, and what cannot be folded to a
// letter keeps a byte of its own.

#include <QStringView>
#include <string>

namespace TextFold {

// Between two texts of an index; no character folds to it, so no match runs across texts.
inline constexpr unsigned char Separator = 0x00;
// A character of a text with no folded form (outside code page 1250, not a Latin letter).
inline constexpr unsigned char Unknown = 0x1A;
// The same character in a query: it matches nothing, not even itself.
inline constexpr unsigned char Unmatchable = 0x1B;

unsigned char textByte(char16_t ch);
unsigned char queryByte(char16_t ch);

// Folds `text` into out[0, text.size()).
void foldText(QStringView text, char* out);
std::string foldText(QStringView text);
std::string foldQuery(QStringView text);

} // namespace TextFold
