#pragma once

// A library file read whole into one buffer, with its body decoded as it comes in. Reading
// first and decoding afterwards walks a hundred-megabyte body through memory twice; decoding
// each block right after it is read, while it is still in the cache, makes a load cost little
// more than reading the bytes. The file is read in large blocks into one buffer sized from the
// file, never a byte at a time and never waiting for more.

#include "library/DecodedText.h"
#include "library/FormatError.h"
#include "library/LibraryFormat.h"

#include <QByteArray>
#include <QString>
#include <string_view>

struct LibraryFile {
    QByteArray bytes; // header and index as stored, the body [layout.bodyBegin, end) decoded
    LibraryLayout layout;

    std::string_view view() const { return {bytes.constData(), std::size_t(bytes.size())}; }
    // The decoded body, taking over the buffer.
    DecodedText takeBody() { return DecodedText::fromDecoded(std::move(bytes), layout.bodyBegin); }
};

// What findLibraryLayout says of the stored file, or a read error (offset -1).
Result<LibraryFile> readLibraryFile(const QString& path);
