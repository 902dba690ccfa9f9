#pragma once

// The floor an index build is measured against: our RTF reader's plain-text path over the
// viewer's document of every searched item, the documents made beforehand.

#include <string>
#include <vector>

class LoadedLibrary;

namespace PlainTextFloor {

// The viewer's document of every item the search covers, in the body's order.
std::vector<std::string> documents(const LoadedLibrary& library);

// Reads every document and makes its plain text; the characters made.
std::size_t extract(const std::vector<std::string>& documents);

} // namespace PlainTextFloor
