#pragma once

// An item text's file and what it becomes in the body, for each kind of text. pack and unpack
// both go through here, so what unpack writes packs back to the same bytes.

#include "Manifest.h"
#include "library/FormatError.h"

#include <string>
#include <string_view>

// The stored content after "]" (for a plain text: its fragment) from the file's UTF-8.
Result<std::string> contentFromFile(TextKind kind, std::string_view utf8);

// The file's UTF-8 for a stored content; the inverse of contentFromFile.
std::string fileFromContent(TextKind kind, std::string_view cp1250);
