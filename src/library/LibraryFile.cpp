#include "library/LibraryFile.h"

#include "library/Markers.h"
#include "library/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <unistd.h>
#include <utility>

LibraryHead::LibraryHead(LibraryHead&& other) noexcept
    : layout(other.layout), end(other.end), fd(other.releaseFile()), fileSize(other.fileSize) {}

LibraryHead& LibraryHead::operator=(LibraryHead&& other) noexcept {
    if (this != &other) {
        if (fd >= 0)
            ::close(fd);
        layout = other.layout;
        end = other.end;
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

constexpr std::size_t kReadBlock = std::size_t(2) << 20;

// Gives an empty block its size, and a smaller one than a record's tail room for one: a record
// cut by the block's end must fit at its start. False when the memory cannot be had.
bool sizeBlock(ReadBlock& block) {
    try {
        if (block.empty())
            block.resize(kReadBlock);
        else if (block.size() < std::size_t(Limits::RecordTail))
            block.resize(std::size_t(Limits::RecordTail));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Reads into block[have, size()) until it is full or the file ends; the new fill level.
Result<std::size_t> fill(int fd, ReadBlock& block, std::size_t have) {
    while (have < block.size()) {
        const ssize_t n = ::read(fd, block.data() + have, block.size() - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FormatError{-1, std::string("cannot read: ") + std::strerror(errno)};
        if (n == 0)
            break;
        have += std::size_t(n);
    }
    return have;
}

const char* find(const ReadBlock& block, std::size_t from, std::size_t to, unsigned char byte) {
    return static_cast<const char*>(std::memchr(block.data() + from, byte, to - from));
}

// The header's end in the first block, checked as findLibraryLayout checks a whole file.
Result<std::size_t> headerEnd(const ReadBlock& block, std::size_t have, bool wholeFile,
                              std::uint64_t fileSize) {
    const char* end = find(block, 0, have, Marker::HeaderEnd);
    if (!end && wholeFile)
        return FormatError{std::int64_t(fileSize),
                           "file ends inside the header (no 0x04 header end marker)"};
    if (!end)
        return FormatError{std::int64_t(have),
                           "the header runs on past " + std::to_string(have) + " bytes"};
    const std::size_t at = std::size_t(end - block.data());
    if (const char* fe = find(block, 0, at, Marker::IndexEnd))
        return FormatError{std::int64_t(fe - block.data()),
                           "the index end marker 0xFE stands inside the header"};
    return at;
}

} // namespace

bool prepareReadBlock(ReadBlock& block) {
    if (!sizeBlock(block))
        return false;
    for (std::size_t i = 0; i < block.size(); i += 4096)
        block[i] = 0;
    return true;
}

Result<LibraryHead> readLibraryHead(const QString& path, ReadBlock& block,
                                    const std::function<void(const IndexEntryView&)>& onEntry) {
    LibraryHead head;
    auto opened = RegularFile::open(path);
    if (!opened)
        return opened.error();
    head.fileSize = std::uint64_t(opened.value().size());
    head.fd = opened.value().release();
    if (!sizeBlock(block))
        return FormatError{-1, "not enough memory to read the file", true};
    auto have = fill(head.fd, block, 0);
    if (!have)
        return have.error();
    auto header = headerEnd(block, have.value(), have.value() < block.size(), head.fileSize);
    if (!header)
        return header.error();
    head.layout.indexBegin = header.value() + 1;

    IndexScanner scanner;
    std::uint64_t blockAt = 0; // file offset of block[0]
    std::size_t pos = head.layout.indexBegin, filled = have.value();
    for (;;) {
        const char* fe = find(block, pos, filled, Marker::IndexEnd);
        const std::size_t pieceEnd = fe ? std::size_t(fe - block.data()) : filled;
        const std::size_t used = scanner.feed({block.data() + pos, pieceEnd - pos},
                                              std::size_t(blockAt + pos), fe != nullptr, onEntry);
        if (fe) {
            head.layout.indexEnd = std::size_t(blockAt + pieceEnd);
            head.layout.bodyBegin = head.layout.indexEnd + 1;
            head.end = scanner.end();
            return head;
        }
        if (filled < block.size())
            return FormatError{std::int64_t(head.fileSize),
                               "file ends inside the item index (no 0xFE index end marker)"};
        // A record cut by the block's end comes again at the start of the next block; after
        // a stop the index is only searched for its end.
        const std::size_t keep = scanner.stopped() ? 0 : pieceEnd - (pos + used);
        std::memmove(block.data(), block.data() + pieceEnd - keep, keep);
        blockAt += pieceEnd - keep;
        auto more = fill(head.fd, block, keep);
        if (!more)
            return more.error();
        pos = 0;
        filled = more.value();
    }
}
