#pragma once

// The picture part of a skin file: numbered PNG pictures in one container of our own.
//
//   offset  size  content
//   0       8     signature "BRMSKPIC"
//   8       1     container version, 1
//   9       2     picture count N, little-endian, at most 256
//   11            N records, in strictly increasing picture number:
//                   2  picture number, little-endian, 0 to 255
//                   4  length L of the PNG file, little-endian, 1 to 8 MiB
//                   L  the PNG file, stored as it is
//
// Nothing in the container is found by scanning, so its pictures may hold any byte, 0xFF too.
// Reading checks every count and length against the end of the input before taking anything,
// and each picture's size, chunks and image data (checkPng) before decoding it.

#include "library/FormatError.h"

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace PictureContainer {

inline constexpr std::string_view Signature = "BRMSKPIC";
inline constexpr unsigned char Version = 1;
inline constexpr int MaxPictures = 256;
inline constexpr std::uint32_t MaxPngBytes = 8u << 20;
inline constexpr int MaxSide = 2048;
// Decoded pixels of all pictures together: 16 Mi pixels, 64 MiB as 32-bit images.
inline constexpr std::int64_t MaxTotalPixels = std::int64_t(16) << 20;

struct Record {
    int number = 0;
    std::string_view png;    // into the input
    std::int64_t offset = 0; // of the PNG bytes in the input
};

struct Contents {
    std::vector<Record> records;
    std::int64_t end = 0; // offset just past the last record
};

struct Picture {
    int number = 0;
    QImage image;
};

// The records of the container at the start of `bytes`; what follows it is not looked at.
Result<Contents> read(std::string_view bytes);

// Width and height from a PNG file's header, without decoding it.
Result<QSize> pngSize(std::string_view png);

// pngSize, and the file's chunks walked and its image data inflated as far as its rows reach
// (PngChunks): refused are an unknown critical chunk, too many chunks, damaged data and image
// data that goes on past the rows. Chunks a picture does not need are skipped unread.
Result<QSize> checkPng(std::string_view png);

// The PNG, checked as by checkPng, with only the chunks a picture needs; the types of the
// others go to *skipped.
Result<QByteArray> neededChunks(std::string_view png, std::vector<std::string>* skipped = nullptr);

// Every picture decoded from its needed chunks, or the first that cannot be (too large, a
// chunk no decoder may skip, image data past its rows, or not a whole PNG file).
Result<std::vector<Picture>> decode(const std::vector<Record>& records);

// The container of `records` (numbers strictly increasing, each PNG within the limits).
Result<QByteArray> write(const std::vector<Record>& records);

} // namespace PictureContainer
