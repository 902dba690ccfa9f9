/*
 * Opens a path for reading, accepts it only if the open descriptor proves to be a regular file,
 * and reads such a file whole under a size limit. The type is checked on the descriptor, not the
 * path, so the file checked is the file read. RegularFile owns the descriptor until release()
 * hands it over.
 */
#include "library/RegularFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Result<RegularFile> RegularFile::open(const QString& path, bool* notRegular) {
    if (notRegular)
        *notRegular = false;
    // Non-blocking, so that opening a pipe does not wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FormatError{-1, std::string("cannot open: ") + std::strerror(errno)};
    struct stat st {};
    // A read-only open of a directory succeeds, so its usual error text is made here; *notRegular
    // stays false.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return FormatError{-1, std::string("cannot open: ") + std::strerror(EISDIR)};
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (notRegular)
            *notRegular = true;
        return FormatError{-1, "not a regular file"};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return RegularFile(fd, std::int64_t(st.st_size));
}

// release() leaves -1 in `other`, so only one of the two closes the descriptor.
RegularFile::RegularFile(RegularFile&& other) noexcept
    : m_fd(other.release()), m_size(other.m_size) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    // Without this test, assigning an object to itself would close the descriptor it goes on
    // holding.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_size = other.m_size;
        m_fd = other.release();
    }
    return *this;
}

RegularFile::~RegularFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

std::int64_t RegularFile::read(char* data, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(m_fd, data, size);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

int RegularFile::release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

Result<QByteArray> readRegularFile(const QString& path, std::int64_t limit, bool* notRegular) {
    auto file = RegularFile::open(path, notRegular);
    if (!file)
        return file.error();
    if (file.value().size() > limit)
        return FormatError{limit, "file larger than " + std::to_string(limit) + " bytes"};
    // The size is only a hint: the file may change while it is read.
    const std::int64_t expected = std::min(file.value().size(), limit) + 1;
    // The extra byte lets an unchanged file reach its end without growing the buffer, and keeps
    // the size above zero, so that doubling works for an empty file too.
    QByteArray bytes(qsizetype(expected), Qt::Uninitialized);
    qsizetype have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have > limit)
                break;
            // With a limit of 1000, a buffer of 101 bytes that fills up grows to 202, 404, 808 and
            // then 1001, where one byte past the limit proves the file too large.
            bytes.resize(qsizetype(std::min<std::int64_t>(limit + 1, 2 * std::int64_t(have))));
        }
        const std::int64_t got =
            file.value().read(bytes.data() + have, std::size_t(bytes.size() - have));
        if (got < 0)
            return FormatError{have, std::string("cannot read: ") + std::strerror(errno)};
        if (got == 0)
            break;
        have += qsizetype(got);
    }
    if (have > limit)
        return FormatError{limit, "file larger than " + std::to_string(limit) + " bytes"};
    bytes.truncate(have);
    return bytes;
}
