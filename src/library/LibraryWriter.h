#pragma once

// Writing a library file from decoded (code page 1250) parts, byte-exact with the layout that
// LibraryFormat.h describes. Only authoring tools and test fixtures write libraries; the
// program itself never does. Everything the format cannot hold is refused, never cut.

#include "library/FormatError.h"

#include <QByteArray>
#include <string>
#include <vector>

struct LibrarySource {
    std::string libraryVersion; // at most 4 characters
    std::string releaseDate;    // at most 7
    std::string libraryName;    // at most 19
    std::string itemCountText;  // at most 5
    std::string pictureField;   // normally one digit; any number of bytes is valid

    struct Entry {
        std::string name; // at most 60 characters, no CR or LF
        std::string code; // exactly 4 characters
        char flag = ' ';
    };
    std::vector<Entry> entries;

    // One piece of the body: an item text ("[" code "]" + content + FA) or the FF that an
    // update leaves between its texts and the older ones.
    struct Text {
        bool separator = false;
        std::string code;
        std::string content; // everything between "]" and the FA
    };
    std::vector<Text> body;
    char filler = ' ';
};

Result<QByteArray> writeLibrary(const LibrarySource& source);

// Which structural bytes a section may not contain once its text is stored.
enum class LibrarySection { Header, IndexName, IndexTail, Body };

// The stored form of a decoded text for one section, or an error naming the first character
// that cannot stand there (message in UTF-8).
Result<std::string> encodeForSection(const std::string& decoded, LibrarySection section);

// Whether a decoded character can be stored in a section at all.
bool storableIn(unsigned char decoded, LibrarySection section);
