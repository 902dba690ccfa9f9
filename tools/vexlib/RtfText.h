#pragma once

// Text written into RTF the way the body of a library can hold it: code page 1250 bytes for
// the letters the code page has (0xFA and 0xFF, which end a record, as \'fa and \'ff), \uN?
// for every other character, and RTF's own characters escaped.

#include "library/FormatError.h"

#include <QStringView>
#include <string>
#include <string_view>

// Appends text as RTF characters; line ends, tabs and other control characters are the
// caller's (they are dropped here).
void appendRtfText(std::string& rtf, QStringView text);

// A plain UTF-8 text as an RTF fragment that shows it exactly as it stands: braces and
// backslashes kept, each line end a paragraph end, tabs as tabs. A leading byte order mark is
// dropped; errors carry the byte offset of what is not UTF-8 or not text.
Result<std::string> plainTextToRtf(std::string_view utf8);
