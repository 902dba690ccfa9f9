#pragma once

// The chunks of one PNG file, walked without decoding it:
//
//   8 signature, then chunks: 4 length L (big-endian), 4 type, L data, 4 CRC
//
// A picture needs IHDR, PLTE, tRNS, IDAT and IEND; everything else image editors write (gamma,
// chromaticity, profiles, text, times, background, Exif) changes nothing we draw and is skipped
// unread, so compressed text or profiles are never inflated. The image data is inflated once,
// with zlib, only as far as the picture's own rows reach: a stream that goes on past them is
// refused after one byte too many, so checking takes time in proportion to the picture's size.

#include "library/FormatError.h"

#include <QByteArray>
#include <QSize>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace PngChunks {

// All chunks of one picture, image data included (encoders write 8 to 64 KiB of it a chunk).
inline constexpr int MaxChunks = 8192;
// Chunks skipped: editors write a handful; hundreds of them are not a picture's.
inline constexpr int MaxSkippedChunks = 256;

struct Walk {
    QSize size;
    int depth = 0;
    int colourType = 0;
    bool interlaced = false;
    std::vector<std::string_view> kept;      // whole chunks the picture needs, in file order
    std::vector<std::string_view> imageData; // the data of each IDAT chunk, in order
    std::vector<std::string> skipped;        // the types of the chunks left out, in order
};

// The header checked (size within maxSide, a known colour type and depth) and every chunk
// within the file, ending with IEND, in the order a decoder expects; the first unknown
// critical chunk, repeated singleton or limit passed is refused with its offset.
Result<Walk> walk(std::string_view png, int maxSide);

// What the image data must inflate to: every row with its filter byte, in every interlace pass.
std::uint64_t inflatedSize(const Walk& walk);

// Inflates the image data as far as the rows reach. Refused: data that inflates past them,
// data that ends before them, and data zlib cannot read. The offset is the first IDAT's.
std::optional<FormatError> checkImageData(const Walk& walk, std::string_view png);

// The PNG with only the chunks the picture needs, each as it stood.
QByteArray rebuilt(const Walk& walk);

// "cHRM, bKGD, tEXt (2)" for messages: each type once, in order, with its count when repeated.
std::string describeSkipped(const std::vector<std::string>& types);

} // namespace PngChunks
