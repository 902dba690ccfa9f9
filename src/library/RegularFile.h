#pragma once

// Opening a file that must be a plain regular file, for reading. Opening never waits: a named
// pipe, a device or a directory under the name is refused at once, so a special file where a
// library, a skin or the settings belong can neither hang the program nor feed it endlessly.

#include "library/FormatError.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class RegularFile {
public:
    // The open file, or why not: "cannot open: <reason>" (a directory too, as a file system
    // would say), or "not a regular file" with *notRegular set for a pipe, socket or device.
    static Result<RegularFile> open(const QString& path, bool* notRegular = nullptr);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    int fd() const { return m_fd; }
    std::int64_t size() const { return m_size; }
    // Up to `size` bytes: how many were read (0 at the end), or -1 with errno set.
    std::int64_t read(char* data, std::size_t size);
    // The descriptor, now the caller's to close.
    int release();

private:
    RegularFile(int fd, std::int64_t size) : m_fd(fd), m_size(size) {}
    int m_fd = -1;
    std::int64_t m_size = 0;
};

// The whole of a regular file when it holds at most `limit` bytes. Never more than `limit` + 1
// bytes are read, whatever the file claims or grows to; a larger file is an error whose
// offset is `limit`.
// *notRegular as for RegularFile::open.
Result<QByteArray> readRegularFile(const QString& path, std::int64_t limit,
                                   bool* notRegular = nullptr);
