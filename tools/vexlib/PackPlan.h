#pragma once

// A library's source form turned into what the writer takes, with every refusal made here,
// where the manifest offset or the text file is still known.

#include "Failure.h"
#include "Manifest.h"
#include "PlainRecord.h"
#include "library/LibraryWriter.h"

#include <optional>
#include <string>
#include <vector>

struct PlannedText {
    std::int64_t manifestOffset = -1;
    TextKind kind = TextKind::Rtf;
    std::string code;
    std::string content;              // after "]"
    std::optional<PlainRecord> plain; // the parts of a plain text
};

struct PackPlan {
    LibrarySource source;
    std::vector<PlannedText> texts; // the body's texts in order, separators left out
    std::vector<Failure> warnings;  // not fatal: an entry whose code has no text
};

Outcome<PackPlan> planPack(const Manifest& manifest, const std::string& manifestPath,
                           const std::string& sourceDir);
