/*
 * Walks a PNG file's chunks without decoding the picture, measures what its image data inflates
 * to, and puts together a smaller file from the chunks worth keeping. walk() comes first: it reads
 * the header, follows the chunks up to IEND under the rules of ChunkOrder and fills a Walk.
 * checkImageData and rebuilt then work from that Walk, the former comparing the real output with
 * inflatedSize. The Walk's image data points into the PNG's bytes, so these must stay in place,
 * and checkImageData must get the same view that was walked.
 */
#include "appearance/PngChunks.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <zlib.h>

namespace PngChunks {
namespace {

constexpr std::string_view Signature = "\x89PNG\r\n\x1a\n";
// Four bytes each. The data lies between type and CRC, so it starts 8 bytes into a chunk.
constexpr std::size_t ChunkOverhead = 12; // length, type, CRC

std::uint32_t big32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::string number(std::uint64_t n) {
    return std::to_string(n);
}

FormatError error(std::size_t offset, std::string message) {
    return {std::int64_t(offset), std::move(message)};
}

// Compares plain ASCII ranges, so the locale plays no part and a byte from 0x80 up is simply not a
// letter.
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Samples stored per pixel. A palette picture (3) stores a single index, hence 1; the 0 for an
// unknown type is not met after readHeader, which refuses such types through validDepth.
int channelsOf(int colourType) {
    switch (colourType) {
    case 0:
    case 3:
        return 1;
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 0;
    }
}

bool validDepth(int colourType, int depth) {
    switch (colourType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

// Fills the Walk only once the size is accepted. The positions are those of a file that opens with
// IHDR: signature to 7, length at 8, type at 12, then the 13 data bytes from 16 to 28 and the CRC
// up to 32.
std::optional<FormatError> readHeader(std::string_view png, int maxSide, Walk& w) {
    if (png.size() < 24 || png.substr(0, 8) != Signature || png.substr(12, 4) != "IHDR")
        return error(0, "not a PNG file");
    const std::uint32_t width = big32(png, 16);
    const std::uint32_t height = big32(png, 20);
    if (width == 0 || height == 0 || width > std::uint32_t(maxSide) ||
        height > std::uint32_t(maxSide))
        return error(16, "picture size " + number(width) + " x " + number(height) +
                             " outside 1 to " + number(std::uint64_t(maxSide)) + " pixels a side");
    if (png.size() < 8 + 25)
        return error(24, "PNG header cut off before its bit depth and colour type");
    if (big32(png, 8) != 13)
        return error(8, "PNG header of the wrong length");
    w.size = QSize(int(width), int(height));
    w.depth = static_cast<unsigned char>(png[24]);
    w.colourType = static_cast<unsigned char>(png[25]);
    if (!validDepth(w.colourType, w.depth))
        return error(24, "unknown colour type or bit depth");
    // Without the cast, a byte such as 0xFF could be negative where char is signed and would pass
    // as not greater than 1.
    if (png[26] != 0 || png[27] != 0 || static_cast<unsigned char>(png[28]) > 1)
        return error(26, "unknown compression, filter or interlace method");
    w.interlaced = png[28] == 1;
    return std::nullopt;
}

// The most compressed image data a picture can need: its rows stored without compression,
// plus what deflate adds to data that does not compress. More can only inflate to nothing
// the picture uses, so it is refused before anything is inflated.
std::uint64_t compressedLimit(const Walk& w) {
    // For 640 x 480 in 8-bit RGB the rows take 480 x (1 + 1920) = 922080 bytes, so the limit is
    // 922080 + 900 + 1024 = 924004.
    const std::uint64_t rows = inflatedSize(w);
    return rows + rows / 1024 + 1024;
}

// The order rules a decoder relies on, for the chunks a picture keeps; told of every chunk
// after the header.
class ChunkOrder {
public:
    explicit ChunkOrder(const Walk& w) : m_walk(w) {}

    // Gives the reason a chunk is out of place, or nothing when it may stay, and remembers what it
    // has seen. It must be told of each chunk in file order, skipped ones included, because these
    // too can split the image data.
    std::optional<std::string> check(std::string_view type) {
        if (type == "IHDR")
            return "a second IHDR chunk";
        if (type == "PLTE") {
            if (m_palette)
                return "a second PLTE chunk";
            if (m_imageData)
                return "a PLTE chunk after the image data";
            m_palette = true;
        } else if (type == "IDAT") {
            if (m_imageDataEnded)
                return "image data split by other chunks";
            if (m_walk.colourType == 3 && !m_palette)
                return "a palette picture without a PLTE chunk";
            m_imageData = true;
        } else if (type == "IEND") {
            if (!m_imageData)
                return "no image data";
        }
        // Several IDAT chunks in a row form one stream; the first other chunk after them closes
        // it, and an IDAT after that is refused above.
        if (m_imageData && type != "IDAT")
            m_imageDataEnded = true;
        return std::nullopt;
    }

    // tRNS is kept once, before the image data; a misplaced or repeated one is skipped.
    bool keepsTransparency() {
        if (m_transparency || m_imageData)
            return false;
        m_transparency = true;
        return true;
    }

private:
    const Walk& m_walk;
    bool m_palette = false;
    bool m_transparency = false;
    bool m_imageData = false;
    bool m_imageDataEnded = false;
};

bool isKnownCritical(std::string_view type) {
    return type == "IHDR" || type == "PLTE" || type == "IDAT" || type == "IEND";
}

} // namespace

// The exact number of bytes the rows inflate to. Each row is one filter byte plus its pixels
// rounded up to whole bytes: 10 x 3 pixels at 1 bit take 3 x (1 + 2) = 9. An interlaced picture is
// the sum of its seven passes, each with rows of its own.
std::uint64_t inflatedSize(const Walk& w) {
    struct Pass {
        int x, y, dx, dy;
    };
    static constexpr Pass whole[] = {{0, 0, 1, 1}};
    static constexpr Pass adam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                     {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    const std::uint64_t bitsPerPixel = std::uint64_t(channelsOf(w.colourType)) * w.depth;
    std::uint64_t total = 0;
    const auto add = [&](const Pass& p) {
        // Counts the columns from p.x on in steps of p.dx, rounded up. As p.x is below p.dx the
        // subtraction cannot wrap. A picture 1 pixel wide gets (1 + 7 - 4) / 8 = 0 columns in the
        // second pass, which then adds nothing, not even filter bytes.
        const std::uint64_t width = (std::uint64_t(w.size.width()) + p.dx - 1 - p.x) / p.dx;
        const std::uint64_t height = (std::uint64_t(w.size.height()) + p.dy - 1 - p.y) / p.dy;
        if (width > 0 && height > 0)
            total += height * (1 + (width * bitsPerPixel + 7) / 8);
    };
    if (w.interlaced)
        std::for_each(std::begin(adam7), std::end(adam7), add);
    else
        add(whole[0]);
    return total;
}

Result<Walk> walk(std::string_view png, int maxSide) {
    Walk w;
    if (auto e = readHeader(png, maxSide, w))
        return *e;
    // Both this and the limit below rely on the colour type, size and depth that readHeader has
    // just stored.
    ChunkOrder order(w);
    const std::uint64_t limit = compressedLimit(w);
    std::uint64_t imageBytes = 0;
    int chunks = 0;
    // Starts at IHDR again, although it has been read, so that it is kept like the other needed
    // chunks.
    std::size_t at = Signature.size();
    for (;;) {
        if (png.size() - at < ChunkOverhead)
            return error(at, "PNG chunk cut off, or no IEND chunk");
        const std::uint32_t length = big32(png, at);
        const std::string_view type = png.substr(at + 4, 4);
        // The length is compared with what is left rather than added to the position, so even one
        // near 4 GiB cannot overflow. It also makes sure the next position is within the input.
        if (length > png.size() - at - ChunkOverhead)
            return error(at, "PNG chunk runs past the end of the picture");
        if (!std::all_of(type.begin(), type.end(), isLetter))
            return error(at + 4, "PNG chunk of unknown type: the picture is damaged");
        if (++chunks > MaxChunks)
            return error(at, "more than " + number(MaxChunks) + " PNG chunks");
        // In PNG the case of the first letter tells whether a decoder may ignore the chunk: upper
        // case means it may not.
        const bool critical = type[0] >= 'A' && type[0] <= 'Z';
        if (critical && !isKnownCritical(type))
            return error(at + 4, "PNG chunk " + std::string(type) +
                                     " is one a decoder must understand, and this program "
                                     "does not");
        // The first chunk is the IHDR already read; passing it on would report it as a second one.
        if (auto wrong = at > Signature.size() ? order.check(type) : std::nullopt)
            return error(at, *wrong);
        const std::string_view chunk = png.substr(at, ChunkOverhead + length);
        if (type == "IDAT") {
            if ((imageBytes += length) > limit)
                return error(at, "more image data than a picture of its size needs");
            w.imageData.push_back(chunk.substr(8, length));
        }
        // tRNS may be ignored by a decoder but changes how the picture looks, so it is kept. The
        // type is tested first because keepsTransparency() notes that one was taken.
        if (critical || (type == "tRNS" && order.keepsTransparency())) {
            w.kept.push_back(chunk);
        } else {
            w.skipped.emplace_back(type);
            if (int(w.skipped.size()) > MaxSkippedChunks)
                return error(at, "more than " + number(MaxSkippedChunks) +
                                     " PNG chunks that a picture does not need");
        }
        at += chunk.size();
        // The only successful way out. Bytes after IEND are not looked at and so do not reach the
        // rebuilt file.
        if (type == "IEND")
            return w;
    }
}

// Inflates the IDAT chunks as one continuous zlib stream into a buffer that is overwritten each
// time: only the number of bytes matters, so memory stays the same for any picture size.
std::optional<FormatError> checkImageData(const Walk& w, std::string_view png) {
    const std::uint64_t expected = inflatedSize(w);
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return FormatError{0, "cannot inflate the image data", true};
    std::array<unsigned char, 64 * 1024> out{};
    std::uint64_t produced = 0;
    int status = Z_OK;
    std::optional<FormatError> problem;
    for (const std::string_view data : w.imageData) {
        const std::size_t chunkAt = std::size_t(data.data() - png.data()) - 8;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        z.avail_in = uInt(data.size());
        while (z.avail_in > 0 && status != Z_STREAM_END) {
            // One byte past the rows is enough to know the stream goes on.
            const auto room = uInt(std::min<std::uint64_t>(out.size(), expected + 1 - produced));
            // The room is never 0, since going past the expected size ends the loop. With 100000
            // bytes expected, the first call may give 65536 and the next at most 34465, one more
            // than the rows need.
            z.next_out = out.data();
            z.avail_out = room;
            status = inflate(&z, Z_NO_FLUSH);
            produced += room - z.avail_out;
            if (produced > expected) {
                problem = error(chunkAt, "image data inflates past the picture's " +
                                             number(expected) + " bytes of rows");
                break;
            }
            // Z_BUF_ERROR only says that this call could make no progress, which is not damage.
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
                problem = error(chunkAt, std::string("damaged image data (") +
                                             (z.msg ? z.msg : "zlib error") + ")");
                break;
            }
        }
        if (problem || status == Z_STREAM_END)
            break;
    }
    // The loops are left by break and not by return, so that zlib's memory is released on success
    // and failure alike.
    inflateEnd(&z);
    // walk() refuses a file without an IDAT chunk, so front() exists here.
    if (!problem && produced < expected)
        problem = error(std::size_t(w.imageData.front().data() - png.data()) - 8,
                        "image data ends before the picture's last row");
    return problem;
}

// Chunks are copied whole, with their lengths and CRCs, so nothing has to be computed again. The
// signature is written separately because it is not a chunk.
QByteArray rebuilt(const Walk& w) {
    QByteArray out(Signature.data(), qsizetype(Signature.size()));
    for (const std::string_view chunk : w.kept)
        out.append(chunk.data(), qsizetype(chunk.size()));
    return out;
}

// Names each type once, in the order first met, with a count when it is repeated: tEXt, gAMA, tEXt
// becomes "tEXt (2), gAMA". The separate list keeps that order, as the map sorts by name. No types
// give an empty text.
std::string describeSkipped(const std::vector<std::string>& types) {
    std::vector<std::string> order;
    std::map<std::string, int> counts;
    for (const std::string& t : types) {
        if (counts[t]++ == 0)
            order.push_back(t);
    }
    std::string text;
    for (const std::string& t : order) {
        if (!text.empty())
            text += ", ";
        text += t;
        if (counts[t] > 1)
            text += " (" + std::to_string(counts[t]) + ")";
    }
    return text;
}

} // namespace PngChunks
