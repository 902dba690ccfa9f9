/*
 * Packs numbered PNG pictures into a byte container and unpacks them again, with failures returned
 * as an offset and a message. Reading goes in two stages: read() splits the input into records
 * that are views into it, then decode() passes each record through checkPng() and turns it into an
 * image. The input bytes must therefore outlive the records. write() goes the other way and
 * applies the same rules for count, number order and length, so the limits on the two sides have
 * to change together.
 */
#include "appearance/PictureContainer.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <optional>
#include <string>

namespace PictureContainer {
namespace {

// Signature, version byte and two-byte count: 8 + 1 + 2 = 11, the offset of the first record.
constexpr std::size_t HeaderBytes = Signature.size() + 1 + 2;
// Picture number and PNG length, 6 bytes in front of each picture.
constexpr std::size_t RecordHeadBytes = 2 + 4;
constexpr std::string_view PngSignature = "\x89PNG\r\n\x1a\n";

// Starts at the highest byte and shifts down to the lowest, so the bytes 02 01 give 0x0102 = 258.
// Each byte goes through unsigned char, since a plain char of 0x80 or more may be negative and
// would spread its sign over the upper bits. The caller has to make sure that `width` bytes exist
// at `at`.
std::uint32_t little(std::string_view bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return value;
}

// PNG stores its numbers with the highest byte first, unlike the container around it: 00 00 02 80
// is 640. The caller checks that four bytes are there.
std::uint32_t big32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The inverse of little(): 300 (0x012C) in two bytes is written as 2C 01. Bits above `width` bytes
// are dropped, so callers check the range first.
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
    // An offset in an error points at the field at fault, here the version byte at offset 8.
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
        // `at` does not pass the end of the input, so this unsigned subtraction cannot wrap round.
        if (bytes.size() - at < RecordHeadBytes)
            return error(std::int64_t(at), "picture record cut off");
        const int n = int(little(bytes, at, 2));
        const std::uint32_t length = little(bytes, at + 2, 4);
        if (n >= MaxPictures)
            return error(std::int64_t(at), "picture number " + number(n) + " over 255");
        // Refuses duplicates as well as numbers that go backwards; gaps such as 3 followed by 7
        // are fine.
        if (!contents.records.empty() && n <= contents.records.back().number)
            return error(std::int64_t(at), "picture number " + number(n) + " out of order");
        if (length == 0 || length > MaxPngBytes)
            return error(std::int64_t(at) + 2,
                         "picture length " + number(length) + " outside 1 to 8 MiB");
        at += RecordHeadBytes;
        // The length is compared with what remains rather than added to `at`, so a huge value
        // cannot overflow the sum.
        if (bytes.size() - at < length)
            return error(std::int64_t(at), "picture " + number(n) + " runs past the end");
        contents.records.push_back({n, bytes.substr(at, length), std::int64_t(at)});
        at += length;
    }
    // With a count of 0 this is 11, and an empty container is a valid result.
    contents.end = std::int64_t(at);
    return contents;
}

Result<QSize> pngSize(std::string_view png) {
    // Signature, then the IHDR chunk: length 13, type, width and height, big-endian.
    if (png.size() < 24 || png.substr(0, 8) != PngSignature || png.substr(12, 4) != "IHDR")
        return error(0, "not a PNG file");
    // Both sides are compared while still unsigned: a value of 0x80000000 or more would turn
    // negative as an int and slip under the upper limit.
    const std::uint32_t width = big32(png, 16);
    const std::uint32_t height = big32(png, 20);
    if (width == 0 || height == 0 || width > std::uint32_t(MaxSide) ||
        height > std::uint32_t(MaxSide))
        return error(16, "picture size " + number(width) + " x " + number(height) +
                             " outside 1 to 2048 pixels a side");
    return QSize(int(width), int(height));
}

namespace {

constexpr std::string_view AllowedChunks[] = {"IHDR", "PLTE", "tRNS", "IDAT",
                                              "IEND", "gAMA", "sRGB", "pHYs"};

bool allowedChunk(std::string_view type) {
    return std::find(std::begin(AllowedChunks), std::end(AllowedChunks), type) !=
           std::end(AllowedChunks);
}

// A chunk type is four arbitrary bytes from the input, so it is quoted in the message only when it
// consists of ASCII letters.
std::string chunkName(std::string_view type) {
    const bool letters = std::all_of(type.begin(), type.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    return letters ? std::string(type) : std::string("of unknown type");
}

// The most compressed image data a picture of this header can need: its filtered rows (with
// the filter bytes of all seven interlace passes), plus what deflate adds to data that does not
// compress. More can only inflate to nothing the picture uses.
std::optional<std::uint64_t> imageDataLimit(std::string_view png, QSize size) {
    // Bit depth and colour type are the two bytes after width and height, so the caller must have
    // checked for at least 26 bytes.
    const unsigned depth = static_cast<unsigned char>(png[24]);
    const unsigned colourType = static_cast<unsigned char>(png[25]);
    static constexpr int channelsOf[] = {1, 0, 3, 1, 2, 0, 4}; // by colour type
    // The range test comes first because the colour type is the index into the seven-entry table.
    // A 0 in the table marks types 1 and 5, which PNG does not define.
    if (colourType > 6 || channelsOf[colourType] == 0 || depth == 0 || depth > 16)
        return std::nullopt;
    // Bits are rounded up to whole bytes: a row 10 pixels wide at 1 bit takes (10 + 7) / 8 = 2
    // bytes.
    const std::uint64_t rowBytes =
        (std::uint64_t(size.width()) * std::uint64_t(channelsOf[colourType]) * depth + 7) / 8;
    const std::uint64_t filtered = std::uint64_t(size.height()) * (rowBytes + 16);
    // For 640 x 480 RGB at 8 bits: rows of 1920 bytes, 480 * 1936 = 929280 filtered, plus 907 and
    // 1024, gives a limit of 931211 bytes.
    return filtered + filtered / 1024 + 1024;
}

} // namespace

Result<QSize> checkPng(std::string_view png) {
    const auto size = pngSize(png);
    if (!size)
        return size;
    if (png.size() < 26)
        return error(24, "PNG header cut off before its bit depth and colour type");
    const auto idatLimit = imageDataLimit(png, size.value());
    if (!idatLimit)
        return error(24, "unknown colour type or bit depth");
    std::uint64_t idat = 0;
    std::size_t at = PngSignature.size();
    for (;;) {
        // The smallest chunk is 12 bytes: length, type and checksum of four bytes each, with no
        // data. Each pass moves on by at least that much, so the loop ends at IEND or with an
        // error.
        if (png.size() - at < 12)
            return error(std::int64_t(at), "PNG chunk cut off, or no IEND chunk");
        const std::uint32_t length = big32(png, at);
        const std::string_view type = png.substr(at + 4, 4);
        if (length > png.size() - at - 12)
            return error(std::int64_t(at), "PNG chunk runs past the end of the picture");
        if (!allowedChunk(type))
            return error(std::int64_t(at) + 4,
                         "PNG chunk " + chunkName(type) +
                             " is not allowed: a skin picture holds only IHDR, PLTE, tRNS, IDAT, "
                             "IEND, gAMA, sRGB and pHYs (save it without text, colour profile "
                             "or time)");
        // Image data may be split over several IDAT chunks, so their lengths are added up inside
        // the condition and the sum is tested. The 64-bit sum cannot wrap, since each length was
        // first checked against the picture's size.
        if (type == "IDAT" && (idat += length) > *idatLimit)
            return error(std::int64_t(at), "more image data than a picture of its size needs");
        at += 12 + std::size_t(length);
        if (type == "IEND")
            return size;
    }
}

// Runs over the records twice: the first pass checks each one and adds up the pixels, the second
// decodes. A picture refused late in the list thus costs no decoding of those before it.
Result<std::vector<Picture>> decode(const std::vector<Record>& records) {
    std::int64_t pixels = 0;
    for (const Record& r : records) {
        const auto size = checkPng(r.png);
        // The offset from checkPng() counts from the start of the PNG; adding the record's own
        // offset makes it a position in the whole input.
        if (!size)
            return error(r.offset + size.error().offset,
                         "picture " + number(r.number) + ": " + size.error().message);
        pixels += std::int64_t(size.value().width()) * size.value().height();
        // Reaching the limit exactly is allowed: four pictures of 2048 x 2048 make 16 Mi pixels
        // and pass, and one more pixel is refused.
        if (pixels > MaxTotalPixels)
            return error(r.offset, "pictures too large together (over 16 Mi pixels)");
    }
    std::vector<Picture> pictures;
    pictures.reserve(records.size());
    for (const Record& r : records) {
        // fromRawData() does not copy, so the buffer reads straight from the input, which must
        // stay in place during decoding.
        QByteArray bytes = QByteArray::fromRawData(r.png.data(), qsizetype(r.png.size()));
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

// Errors carry the offset -1 because there is no input to point into. Nothing is sorted here: the
// caller supplies the records in order.
Result<QByteArray> write(const std::vector<Record>& records) {
    if (records.size() > std::size_t(MaxPictures))
        return error(-1, "too many pictures (at most 256)");
    QByteArray out(Signature.data(), qsizetype(Signature.size()));
    out.append(char(Version));
    putLittle(out, std::uint32_t(records.size()), 2);
    // Starts below 0 so that picture number 0 is accepted as the first.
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
