#pragma once

// What tells one state of a library file from another, for the kept search index: the file's
// absolute path, device, inode, size, modification and change times, and a hash of its header.
// An applied update (a new file renamed over the old), a file replaced by another of the same
// size, or one rewritten in place with its size and modification time put back (the change
// time cannot be put back) changes it, so an index is never answered from a file that is no
// longer there.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

struct LibraryIdentity {
    QString path; // absolute
    std::int64_t size = -1;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    std::uint64_t inode = 0;
    std::uint64_t device = 0;
    QByteArray headerHash; // hex

    // The identity of the regular file at `path`, or nothing when there is none to read.
    static std::optional<LibraryIdentity> of(const QString& path);

    // Whether the file at `path` still has this identity, by its status alone: nothing is read,
    // so it is cheap enough to ask before every answer from the index.
    bool stillOnDisk() const;

    bool operator==(const LibraryIdentity&) const = default;
};
