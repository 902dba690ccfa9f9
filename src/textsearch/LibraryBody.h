#pragma once

// The body of a library file, opened to read the records of a few items (the search results
// someone looks at) without loading its list.

#include "library/LibraryFile.h"
#include "library/LibraryText.h"

#include <QString>

namespace LibraryBody {

// Empty when the file cannot be read as a library.
LibraryText open(const QString& path, ReadBlock& block);

} // namespace LibraryBody
