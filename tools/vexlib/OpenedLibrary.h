#pragma once

// A library file read for inspection: header, every index entry (hidden ones too) and the
// decoded body. Unlike the program's loader it refuses an index the loader would cut short,
// since an author wants to hear about it.

#include "Failure.h"
#include "library/DecodedText.h"
#include "library/LibraryFormat.h"

#include <QByteArray>
#include <string>
#include <vector>

struct OpenedEntry {
    std::string name; // code page 1250
    std::string code;
    char flag = ' ';
};

struct OpenedLibrary {
    LibraryHeader header;
    std::vector<OpenedEntry> entries;
    DecodedText body;           // filler first, then the texts
    std::size_t bodyOffset = 0; // file offset of the body's first byte
};

Outcome<OpenedLibrary> openLibrary(const std::string& path);
// The same for bytes already read; `path` names them in failures.
Outcome<OpenedLibrary> openLibraryBytes(const std::string& path, QByteArray bytes);
