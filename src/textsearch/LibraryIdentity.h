#pragma once

// What tells one state of a library file from another, for the kept search index: the file's
// absolute path, size, modification time, inode, and a hash of its header. An applied update
// (a new file renamed over the old) or a file replaced by another of the same size changes it,
// so an index is never answered from a file that is no longer there.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

struct LibraryIdentity {
    QString path; // absolute
    std::int64_t size = -1;
    std::int64_t modifiedNs = 0;
    std::uint64_t inode = 0;
    QByteArray headerHash; // hex

    // The identity of the regular file at `path`, or nothing when there is none to read.
    static std::optional<LibraryIdentity> of(const QString& path);

    bool operator==(const LibraryIdentity&) const = default;
};
