/*
 * Splits a skin's picture container into numbered records, checks and decodes their PNG files, and
 * writes such a container. read() copies no picture: its records are views, so the input bytes
 * must stay in place until decode() is done with them. decode() first takes every size through
 * pngSize, then passes each PNG through neededChunks and hands only that reduced file to Qt's
 * reader. checkPng and neededChunks share one checked walk over PngChunks. Failures come back as
 * errors with an offset, which decode() moves from the single PNG to the whole input.
 */
#include "appearance/PictureContainer.h"

#include "appearance/PngChunks.h"

#include <QBuffer>
#include <QImageReader>
#include <string>

namespace PictureContainer {
namespace {

constexpr std::size_t HeaderBytes = Signature.size() + 1 + 2;
constexpr std::size_t RecordHeadBytes = 2 + 4;
constexpr std::string_view PngSignature = "\x89PNG\r\n\x1a\n";

// Takes the bytes from the last to the first, so the most significant comes first: 02 01 with
// width 2 gives 0x01, then 0x0102 = 258. The index is not checked here; callers make sure the
// bytes exist. The cast keeps bytes from 0x80 up from being sign-extended.
std::uint32_t little(std::string_view bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return value;
}

std::uint32_t big32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The reverse of little(): 258 with width 2 is appended as 02 01. Bits above the given width are
// dropped, so the value has to fit it.
void putLittle(QByteArray& out, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

FormatError error(std::int64_t offset, std::string message) {
    return {offset, std::move(message)};
}

std::string number(std::int64_t n) {
    return std::to_string(n);
}

} // namespace

Result<Contents> read(std::string_view bytes) {
    if (bytes.size() < HeaderBytes || bytes.substr(0, Signature.size()) != Signature)
        return error(0, "not a Brindlemar picture container (no BRMSKPIC signature)");
    if (static_cast<unsigned char>(bytes[Signature.size()]) != Version)
        return error(std::int64_t(Signature.size()), "unknown container version");
    const std::uint32_t count = little(bytes, Signature.size() + 1, 2);
    if (count > std::uint32_t(MaxPictures))
        return error(std::int64_t(Signature.size()) + 1,
                     "too many pictures: " + number(count) + " (at most 256)");
    // Each record takes at least its head and one byte: a count the input cannot hold is
    // refused before anything is reserved for it.
    if (count * (RecordHeadBytes + 1) > bytes.size() - HeaderBytes)
        return error(std::int64_t(Signature.size()) + 1,
                     "picture count " + number(count) + " does not fit in the file");
    Contents contents;
    contents.records.reserve(count);
    std::size_t at = HeaderBytes;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The position only moves forward by amounts already checked against the end, so it never
        // passes bytes.size() and this unsigned subtraction cannot wrap.
        if (bytes.size() - at < RecordHeadBytes)
            return error(std::int64_t(at), "picture record cut off");
        const int n = int(little(bytes, at, 2));
        const std::uint32_t length = little(bytes, at + 2, 4);
        if (n >= MaxPictures)
            return error(std::int64_t(at), "picture number " + number(n) + " over 255");
        // Strictly increasing numbers also rule out duplicates, with only the last record to
        // compare against.
        if (!contents.records.empty() && n <= contents.records.back().number)
            return error(std::int64_t(at), "picture number " + number(n) + " out of order");
        if (length == 0 || length > MaxPngBytes)
            return error(std::int64_t(at) + 2,
                         "picture length " + number(length) + " outside 1 to 8 MiB");
        // From here the position is that of the PNG itself, which is what the record keeps as its
        // offset.
        at += RecordHeadBytes;
        if (bytes.size() - at < length)
            return error(std::int64_t(at), "picture " + number(n) + " runs past the end");
        contents.records.push_back({n, bytes.substr(at, length), std::int64_t(at)});
        at += length;
    }
    contents.end = std::int64_t(at);
    return contents;
}

// The first 24 bytes are enough: the width is at 16 and the height at 20. Both are compared while
// still unsigned, as a value from 0x80000000 up would turn negative in the int of a QSize.
Result<QSize> pngSize(std::string_view png) {
    // Signature, then the IHDR chunk: length 13, type, width and height, big-endian.
    if (png.size() < 24 || png.substr(0, 8) != PngSignature || png.substr(12, 4) != "IHDR")
        return error(0, "not a PNG file");
    const std::uint32_t width = big32(png, 16);
    const std::uint32_t height = big32(png, 20);
    if (width == 0 || height == 0 || width > std::uint32_t(MaxSide) ||
        height > std::uint32_t(MaxSide))
        return error(16, "picture size " + number(width) + " x " + number(height) +
                             " outside 1 to 2048 pixels a side");
    return QSize(int(width), int(height));
}

namespace {

// The picture's chunks walked and its image data inflated as far as its rows reach.
Result<PngChunks::Walk> checkedWalk(std::string_view png) {
    if (const auto size = pngSize(png); !size)
        return size.error();
    auto walk = PngChunks::walk(png, MaxSide);
    if (!walk)
        return walk;
    // Has to follow a successful walk: the check uses the size, depth and image data chunks the
    // walk collected.
    if (auto problem = PngChunks::checkImageData(walk.value(), png))
        return *problem;
    return walk;
}

} // namespace

Result<QSize> checkPng(std::string_view png) {
    const auto walk = checkedWalk(png);
    if (!walk)
        return walk.error();
    return walk.value().size;
}

// The result is a copy and does not depend on the input afterwards. The skipped list is written
// only on success; on an error the caller's vector is left as it was.
Result<QByteArray> neededChunks(std::string_view png, std::vector<std::string>* skipped) {
    const auto walk = checkedWalk(png);
    if (!walk)
        return walk.error();
    if (skipped)
        *skipped = walk.value().skipped;
    return PngChunks::rebuilt(walk.value());
}

Result<std::vector<Picture>> decode(const std::vector<Record>& records) {
    // Sizes first, so that pictures too large together are refused before any is inflated.
    std::int64_t pixels = 0;
    for (const Record& r : records) {
        // An offset within the PNG is added to the record's own. The first record's PNG starts at
        // 11 + 6 = 17, so a bad size at 16 in it is reported at 33.
        const auto size = pngSize(r.png);
        if (!size)
            return error(r.offset + size.error().offset,
                         "picture " + number(r.number) + ": " + size.error().message);
        // One picture can have at most 2048 x 2048 = 4 Mi pixels, so four of the largest just
        // reach the limit and pass, and any further picture is refused.
        pixels += std::int64_t(size.value().width()) * size.value().height();
        if (pixels > MaxTotalPixels)
            return error(r.offset, "pictures too large together (over 16 Mi pixels)");
    }
    std::vector<Picture> pictures;
    pictures.reserve(records.size());
    for (const Record& r : records) {
        auto needed = neededChunks(r.png);
        if (!needed)
            return error(r.offset + needed.error().offset,
                         "picture " + number(r.number) + ": " + needed.error().message);
        QByteArray bytes = needed.take();
        // The buffer reads from the byte array and the reader from the buffer, without owning
        // them, so they are declared in this order and outlive the reader.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "png");
        QImage image;
        // The header was checked above; a reader that sees another size is reading another file.
        if (reader.size() != pngSize(r.png).value() || !reader.read(&image) || image.isNull())
            return error(r.offset, "picture " + number(r.number) + ": damaged PNG data");
        pictures.push_back({r.number, std::move(image)});
    }
    return pictures;
}

// Keeps the same limits as read(), so that what is written can be split again. There is no input
// to point into, so errors carry the offset -1. Any bad record gives up the whole container; no
// partial one is returned.
Result<QByteArray> write(const std::vector<Record>& records) {
    if (records.size() > std::size_t(MaxPictures))
        return error(-1, "too many pictures (at most 256)");
    QByteArray out(Signature.data(), qsizetype(Signature.size()));
    out.append(char(Version));
    putLittle(out, std::uint32_t(records.size()), 2);
    // One below the lowest picture number, so that a first picture numbered 0 passes the order
    // test.
    int previous = -1;
    for (const Record& r : records) {
        if (r.number < 0 || r.number >= MaxPictures || r.number <= previous)
            return error(-1, "picture number " + number(r.number) +
                                 " not in increasing order from 0 to 255");
        if (r.png.empty() || r.png.size() > MaxPngBytes)
            return error(-1, "picture " + number(r.number) + " is empty or over 8 MiB");
        if (const auto size = pngSize(r.png); !size)
            return error(-1, "picture " + number(r.number) + ": " + size.error().message);
        previous = r.number;
        putLittle(out, std::uint32_t(r.number), 2);
        putLittle(out, std::uint32_t(r.png.size()), 4);
        out.append(r.png.data(), qsizetype(r.png.size()));
    }
    return out;
}

} // namespace PictureContainer
