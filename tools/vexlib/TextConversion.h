#pragma once

// Between the UTF-8 of source files and the code page 1250 bytes of a library.

#include "library/FormatError.h"
#include "library/LibraryWriter.h"

#include <optional>
#include <string>
#include <string_view>

// How an item text's file becomes body bytes. The body can't hold the bytes 0xFA and 0xFF, so
// RTF texts carry "ú" and "˙" as the escapes \'fa and \'ff; and they may not hold the bytes
// 0x16-0x18, which the viewer would take for an information block. None keeps a text as it is.
enum class TextEscapes { None, Rtf };

// A UTF-8 text file's content as code page 1250 body bytes; errors carry the byte offset into
// the UTF-8 text. A leading byte order mark is dropped.
Result<std::string> textFileToCp1250(std::string_view utf8, TextEscapes escapes);

// Whether the bytes are UTF-8 throughout (a leading byte order mark included), and if not,
// the offset of the first that is not.
bool isUtf8(std::string_view bytes);
std::optional<std::size_t> firstNonUtf8(std::string_view bytes);

// An RTF document that is not UTF-8, taken as the bytes it is, so that its \ansicpg and font
// charsets say what they mean: the bytes 0xFA and 0xFF, which end a record, become the escapes
// \'fa and \'ff; NUL and 0x16-0x18 are refused with their offset, and so are 0xFA and 0xFF in
// \bin data, which an escape would lengthen.
Result<std::string> rtfBytesToBody(std::string_view bytes);

// The inverse for unpack: body bytes as UTF-8, with the escapes turned back into letters.
std::string textFileFromCp1250(std::string_view cp1250, TextEscapes escapes);

// A short field of the manifest as code page 1250 that can stand in `section`; errors carry
// the character's byte offset in the UTF-8 text.
Result<std::string> fieldToCp1250(std::string_view utf8, LibrarySection section);

// "'x' (U+0078)" for messages.
std::string describeCharacter(char32_t ch);
