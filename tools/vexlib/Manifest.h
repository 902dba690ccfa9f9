#pragma once

// library.toml, the manifest of a library's source form (see README.md), as written: UTF-8
// texts, each with the byte offset of its value in the manifest for messages.

#include "Failure.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ManifestValue {
    std::string text;
    std::int64_t offset = -1;
};

enum class LibraryKind { Library, Help };
// "raw" stores its file's text after "]" as it is: what unpack writes for a text that is
// neither an RTF nor a plain item of the usual layout, so that any library round-trips.
// "markdown" becomes an RTF item, "text" a plain item that shows the text as it stands; unpack
// gives them back as "rtf" and "plain".
enum class TextKind { Rtf, Plain, Raw, Markdown, Text };

// Whether texts of this kind are plain items, with a heading and an information bar.
inline bool isPlainLayout(TextKind kind) {
    return kind == TextKind::Plain || kind == TextKind::Text;
}

struct ManifestEntry {
    ManifestValue name, code;
    std::optional<ManifestValue> flag;
};

struct ManifestText {
    std::int64_t offset = -1;
    bool separator = false;
    ManifestValue code;
    TextKind kind = TextKind::Rtf;
    ManifestValue file;
    std::optional<ManifestValue> heading, maker, note, type, tip;
};

struct Manifest {
    LibraryKind kind = LibraryKind::Library;
    ManifestValue version, date, name, picture;
    std::optional<ManifestValue> count;
    std::vector<ManifestEntry> entries;
    std::vector<ManifestText> texts;
};

Outcome<Manifest> readManifest(const std::string& path);
