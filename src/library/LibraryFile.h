#pragma once

// A library file as loading reads it: in large blocks, never a byte at a time and never
// waiting for more.

#include "library/BulkAllocator.h"
#include "library/FormatError.h"
#include "library/LibraryFormat.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// A library's header and index read block by block, each index entry handed on as it comes,
// with the file kept open for its body: what loading needs, whatever the size of the texts, and
// without holding the stored index in memory.
struct LibraryHead {
    LibraryLayout layout;
    IndexScanEnd end;           // how the index scan ended
    int fd = -1;                // the open file, handed on to the body's LibraryText
    std::uint64_t fileSize = 0; // when it was opened

    LibraryHead() = default;
    LibraryHead(LibraryHead&& other) noexcept;
    LibraryHead& operator=(LibraryHead&& other) noexcept;
    LibraryHead(const LibraryHead&) = delete;
    LibraryHead& operator=(const LibraryHead&) = delete;
    ~LibraryHead();

    // Hands the open file over; the head no longer closes it.
    int releaseFile();
};

// The block a library is read through: reused from one load to the next.
using ReadBlock = std::vector<char, BulkAllocator<char>>;

// Reads the header and the index through `block` (2 MiB unless it is given a size; a smaller
// one than a record's 11-byte tail grows to that), calling onEntry for each entry as scanIndex
// would. A file that ends before its index end, or whose header is longer than one block, is
// refused with what findLibraryLayout says of it (entries may have been handed on by then); a
// read error has offset -1, outOfMemory when the block cannot be had.
Result<LibraryHead> readLibraryHead(const QString& path, ReadBlock& block,
                                    const std::function<void(const IndexEntryView&)>& onEntry);

// Gives an empty block the size readLibraryHead would give it and touches its pages now, so
// the first load does not wait for them. False when the memory cannot be had (the load itself
// then says so).
bool prepareReadBlock(ReadBlock& block);
