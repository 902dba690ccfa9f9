/*
 * Reads a file into a QByteArray, either whole or block by block up to a stop byte, and returns a
 * FormatError when that fails.
 */
#include "library/FileBytes.h"

#include "library/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <limits>

Result<QByteArray> readWholeFile(const QString& path) {
    return readRegularFile(path, std::numeric_limits<qsizetype>::max() / 2);
}

Result<QByteArray> readFileThrough(const QString& path, char stop, qsizetype cap) {
    auto file = RegularFile::open(path);
    if (!file)
        return file.error();
    constexpr qsizetype kBlock = 4096;
    QByteArray bytes;
    while (bytes.size() < cap) {
        const qsizetype from = bytes.size();
        // Grows by a block but not past cap: with a cap of 5000, the second full read asks for 904
        // bytes.
        bytes.resize(qMin(cap, from + kBlock));
        const std::int64_t got =
            file.value().read(bytes.data() + from, std::size_t(bytes.size() - from));
        if (got < 0)
            return FormatError{from, std::string("cannot read: ") + std::strerror(errno)};
        // A read may bring less than was asked for; cutting back keeps the unfilled tail out of
        // the search and lets the next block start right after the real data.
        bytes.resize(from + qsizetype(got));
        const qsizetype at = bytes.indexOf(stop, from);
        if (at >= 0) {
            bytes.truncate(at + 1);
            return bytes;
        }
        if (got == 0)
            return FormatError{from, "file ends before the marker"};
    }
    return FormatError{cap, "marker not found within the first " + std::to_string(cap) + " bytes"};
}
