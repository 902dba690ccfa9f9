#pragma once

// A library file read whole into one buffer, with its body decoded as it comes in. Reading
// first and decoding afterwards walks a hundred-megabyte body through memory twice; decoding
// each block right after it is read, while it is still in the cache, makes a load cost little
// more than reading the bytes. The file is read in large blocks into one buffer sized from the
// file, never a byte at a time and never waiting for more.

#include "library/BulkAllocator.h"
#include "library/DecodedText.h"
#include "library/FormatError.h"
#include "library/LibraryFormat.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

struct LibraryFile {
    QByteArray bytes; // header and index as stored, the body [layout.bodyBegin, end) decoded
    LibraryLayout layout;

    std::string_view view() const { return {bytes.constData(), std::size_t(bytes.size())}; }
    // The decoded body, taking over the buffer.
    DecodedText takeBody() { return DecodedText::fromDecoded(std::move(bytes), layout.bodyBegin); }
};

// What findLibraryLayout says of the stored file, or a read error (offset -1).
Result<LibraryFile> readLibraryFile(const QString& path);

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
