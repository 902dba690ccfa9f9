#pragma once

// A Markdown text (CommonMark with GitHub's tables, strikethrough, task lists and autolinks,
// read by md4c) as a complete RTF document for an item: Arial for text, the plain layout's
// Courier New for code, bold headings in four sizes, lists and block quotes indented, links as
// the HYPERLINK fields the viewer follows, tables with borders. Colours are left to the viewer,
// apart from links (cyan) and block quotes (dark cyan) from the plain layout's colour table.

#include "library/FormatError.h"

#include <string>
#include <string_view>

// The document in code page 1250, as the body of a library holds it; errors carry the byte
// offset of what is not UTF-8.
Result<std::string> markdownToRtf(std::string_view utf8);
