#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

// The one conversion between code page 1250 bytes (what libraries, settings and skins hold) and
// Unicode. The five bytes the code page leaves undefined map to the C1 controls of the same
// number, so every byte survives a round trip.
namespace Cp1250 {

char16_t toUnicode(unsigned char byte);
QString toQString(std::string_view bytes);
std::string toUtf8(std::string_view bytes);

// The byte for a character, or nothing when the code page has no such character.
std::optional<unsigned char> fromUnicode(char32_t ch);
// The bytes for a text; nothing when any character has no byte.
std::optional<std::string> fromQString(QStringView text);
std::optional<std::string> fromUtf8(std::string_view utf8);

// Offset into the text (in characters) of the first character with no byte, or -1.
qsizetype firstUnencodable(QStringView text);

} // namespace Cp1250
