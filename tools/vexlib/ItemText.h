#pragma once

// An item text's file and what it becomes in the body, for each kind of text. pack and unpack
// both go through here, so what unpack writes packs back to the same bytes.

#include "Manifest.h"
#include "library/FormatError.h"

#include <string>
#include <string_view>

// The stored content after "]" (for a plain text: its fragment) from the file's bytes: UTF-8,
// or for an RTF document the bytes of its own code page; a Markdown text as the RTF document
// it becomes, a plain text as the fragment that shows it as it stands.
Result<std::string> contentFromFile(TextKind kind, std::string_view utf8);

// The file's UTF-8 for a stored content; the inverse of contentFromFile for RTF, plain and raw
// texts (Markdown and plain text come back as the RTF and plain texts they became).
std::string fileFromContent(TextKind kind, std::string_view cp1250);
