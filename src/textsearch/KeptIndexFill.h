#pragma once

// Fills a kept index from a library file, read as the program reads a chosen library: its list
// gives the searchable items (each code once, under its first own entry, or its first jump
// entry when it has no other; help codes and hidden entries left out, as the list leaves
// them), and one pass over its body gives their texts, made plain as the viewer shows them.

#include "textsearch/KeptIndex.h"

#include <QString>
#include <atomic>
#include <functional>

namespace KeptIndexFill {

enum class Outcome {
    Built,
    Busy, // another connection or process is writing this index
    Cancelled,
    Changed,    // the library file changed while it was read: nothing kept
    Unreadable, // no library to read there
    Failed,     // the index could not be written
};

struct Control {
    // Once set, the build stops at its next batch of items, its statements too, and keeps
    // nothing.
    const std::atomic<bool>* cancel = nullptr;
    std::atomic<int>* permille = nullptr; // how much of the body has been read
    std::function<void()> batchWritten;   // after each batch given to the engine (tests)
};

Outcome fill(KeptIndex& index, const QString& libraryPath, const Control& control = {});

} // namespace KeptIndexFill
