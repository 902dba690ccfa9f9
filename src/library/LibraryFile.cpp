#include "library/LibraryFile.h"

#include "library/FileBytes.h"
#include "library/Markers.h"
#include "library/TextSubstitution.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr qint64 kBlock = qint64(1) << 20; // about the size of a core's second-level cache

std::size_t find(const char* data, std::size_t size, unsigned char byte) {
    const void* at = std::memchr(data, byte, size);
    return at ? std::size_t(static_cast<const char*>(at) - data) : std::string_view::npos;
}

// Reads `size` bytes of `file` into `out`, decoding everything after the first FE.
Result<std::size_t> readDecoding(QFile& file, char* out, std::size_t size) {
    std::size_t indexEnd = std::string_view::npos;
    for (std::size_t done = 0; done < size;) {
        const qint64 want = std::min<qint64>(kBlock, qint64(size - done));
        const qint64 got = file.read(out + done, want);
        if (got != want)
            return FormatError{-1, "cannot read: " + file.errorString().toStdString()};
        std::size_t decodeFrom = done;
        if (indexEnd == std::string_view::npos) {
            const std::size_t fe = find(out + done, std::size_t(got), Marker::IndexEnd);
            decodeFrom = fe == std::string_view::npos ? size : done + fe + 1;
            if (fe != std::string_view::npos)
                indexEnd = done + fe;
        }
        done += std::size_t(got);
        if (decodeFrom < done)
            TextSubstitution::decodeInPlace(out + decodeFrom, done - decodeFrom);
    }
    return indexEnd;
}

} // namespace

Result<LibraryFile> readLibraryFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return FormatError{-1, "cannot open: " + file.errorString().toStdString()};
    const qint64 size = file.size();
    if (size < 0 || size > qint64(std::numeric_limits<qsizetype>::max() / 2))
        return FormatError{-1, "file too large to read"};
    LibraryFile lib;
    try {
        lib.bytes = QByteArray(qsizetype(size), Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        return FormatError{-1, "not enough memory for a file of " + std::to_string(size) + " bytes",
                           true};
    }
    auto indexEnd = readDecoding(file, lib.bytes.data(), std::size_t(size));
    if (!indexEnd)
        return indexEnd.error();
    // Everything up to the first FE is as stored, so the layout found there is the file's.
    const std::size_t storedPart =
        indexEnd.value() == std::string_view::npos ? std::size_t(size) : indexEnd.value() + 1;
    auto layout = findLibraryLayout(lib.view().substr(0, storedPart));
    if (!layout) {
        // A malformed file: its own bytes name the fault, as findLibraryLayout reads them.
        auto stored = readWholeFile(path);
        if (!stored)
            return stored.error();
        return findLibraryLayout({stored.value().constData(), std::size_t(stored.value().size())})
            .error();
    }
    lib.layout = layout.value();
    return lib;
}

LibraryHead::LibraryHead(LibraryHead&& other) noexcept
    : bytes(std::move(other.bytes)), layout(other.layout), fd(other.releaseFile()),
      fileSize(other.fileSize) {}

LibraryHead& LibraryHead::operator=(LibraryHead&& other) noexcept {
    if (this != &other) {
        if (fd >= 0)
            ::close(fd);
        bytes = std::move(other.bytes);
        layout = other.layout;
        fd = other.releaseFile();
        fileSize = other.fileSize;
    }
    return *this;
}

LibraryHead::~LibraryHead() {
    if (fd >= 0)
        ::close(fd);
}

int LibraryHead::releaseFile() {
    return std::exchange(fd, -1);
}

namespace {

// Reads on until a FE has come in or the file ends, growing the buffer as the index turns out
// longer, so a small index costs a small read.
Result<bool> readThroughIndexEnd(int fd, std::vector<char, BulkAllocator<char>>& bytes) {
    std::size_t searched = 0;
    for (std::size_t want = 64 * 1024;; want *= 2) {
        const std::size_t from = bytes.size();
        bytes.resize(from + want);
        std::size_t got = 0;
        while (got < want) {
            const ssize_t n = ::read(fd, bytes.data() + from + got, want - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return FormatError{-1, std::string("cannot read: ") + std::strerror(errno)};
            if (n == 0)
                break;
            got += std::size_t(n);
        }
        bytes.resize(from + got);
        const void* fe =
            std::memchr(bytes.data() + searched, Marker::IndexEnd, bytes.size() - searched);
        if (fe) {
            bytes.resize(std::size_t(static_cast<const char*>(fe) - bytes.data()) + 1);
            return true;
        }
        searched = bytes.size();
        if (got < want)
            return false; // the file ended first
    }
}

} // namespace

Result<LibraryHead> readLibraryHead(const QString& path) {
    LibraryHead head;
    head.fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (head.fd < 0)
        return FormatError{-1, std::string("cannot open: ") + std::strerror(errno)};
    struct stat st {};
    if (::fstat(head.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return FormatError{-1, "cannot open: not a regular file"};
    head.fileSize = std::uint64_t(st.st_size);
    try {
        auto found = readThroughIndexEnd(head.fd, head.bytes);
        if (!found)
            return found.error();
    } catch (const std::bad_alloc&) {
        return FormatError{-1, "not enough memory for the index", true};
    }
    auto layout = findLibraryLayout(head.view());
    if (!layout)
        return layout.error();
    head.layout = layout.value();
    return head;
}
