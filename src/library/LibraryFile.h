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

// The header and index of a library, read through the index end, with the file kept open for
// its body: what loading needs, whatever the size of the texts.
struct LibraryHead {
    std::vector<char, BulkAllocator<char>> bytes; // the stored file through its first FE
    LibraryLayout layout;
    int fd = -1;                // the open file, handed on to the body's LibraryText
    std::uint64_t fileSize = 0; // when it was opened

    LibraryHead() = default;
    LibraryHead(LibraryHead&& other) noexcept;
    LibraryHead& operator=(LibraryHead&& other) noexcept;
    LibraryHead(const LibraryHead&) = delete;
    LibraryHead& operator=(const LibraryHead&) = delete;
    ~LibraryHead();

    std::string_view view() const { return {bytes.data(), bytes.size()}; }
    // Hands the open file over; the head no longer closes it.
    int releaseFile();
};

// What findLibraryLayout says of the file's start, or a read error (offset -1; outOfMemory
// when the index cannot be held).
Result<LibraryHead> readLibraryHead(const QString& path);
