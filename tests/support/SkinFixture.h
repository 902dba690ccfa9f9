#pragma once

// Skin files for tests: PNG pictures and settings texts made in code, packed by the real writer,
// plus the raw container bytes for the variants the writer refuses to make.

#include "appearance/PictureContainer.h"
#include "appearance/SkinFile.h"

#include <QBuffer>
#include <QImage>
#include <map>
#include <stdexcept>
#include <string>
#include <zlib.h>

namespace fixture {

// A PNG of one colour (alpha included) and the given size, with only the chunks a skin
// picture keeps (no pixel size).
inline QByteArray png(QSize size, QRgb colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return PictureContainer::neededChunks({bytes.constData(), std::size_t(bytes.size())}).value();
}

inline QByteArray bigEndian(std::uint32_t v) {
    QByteArray b;
    for (int shift = 24; shift >= 0; shift -= 8)
        b.append(char((v >> shift) & 0xFF));
    return b;
}

// One PNG chunk: length, type, data and CRC.
inline QByteArray chunk(const char* type, const QByteArray& data) {
    const QByteArray typed = QByteArray(type, 4) + data;
    const auto crc = std::uint32_t(
        crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size())));
    return bigEndian(std::uint32_t(data.size())) + typed + bigEndian(crc);
}

// The PNG with one more chunk, of this type and data, before its first IDAT (or its IEND).
inline QByteArray withChunk(const QByteArray& png, const char* type, const QByteArray& data,
                            const char* before = "IDAT") {
    const qsizetype at = png.indexOf(before) - 4; // the chunk's length comes first
    return png.left(at) + chunk(type, data) + png.mid(at);
}

// A PNG made by hand: its header, then `imageData` (a zlib stream) as one IDAT chunk.
inline QByteArray rawPng(QSize size, int depth, int colourType, bool interlaced,
                         const QByteArray& imageData) {
    const QByteArray header = bigEndian(std::uint32_t(size.width())) +
                              bigEndian(std::uint32_t(size.height())) + char(depth) +
                              char(colourType) + char(0) + char(0) + char(interlaced ? 1 : 0);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", imageData) +
           chunk("IEND", {});
}

// Zlib data of `rows` (the filtered rows of a picture) followed by `extraMiB` MiB of zeros,
// as a decompression bomb carries them. Each MiB of zeros is the same deflate block, written
// once and repeated, so making gigabytes takes no time; the checksum covers them all.
inline QByteArray rowsThenZeros(const QByteArray& rows, int extraMiB) {
    z_stream z{};
    deflateInit(&z, 9);
    QByteArray out;
    const auto flush = [&](const QByteArray& in) {
        QByteArray buffer(int(deflateBound(&z, uLong(in.size())) + 64), '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        z.avail_in = uInt(in.size());
        z.next_out = reinterpret_cast<Bytef*>(buffer.data());
        z.avail_out = uInt(buffer.size());
        deflate(&z, Z_FULL_FLUSH); // byte-aligned, and nothing carried into the next block
        buffer.truncate(buffer.size() - qsizetype(z.avail_out));
        return buffer;
    };
    out += flush(rows);
    const QByteArray mib(1 << 20, '\0');
    if (extraMiB > 0) {
        const QByteArray block = flush(mib);
        for (int i = 0; i < extraMiB; ++i)
            out += block;
    }
    deflateEnd(&z);
    uLong adler = adler32(0, reinterpret_cast<const Bytef*>(rows.constData()), uInt(rows.size()));
    const uLong zerosAdler =
        adler32(0, reinterpret_cast<const Bytef*>(mib.constData()), uInt(mib.size()));
    for (int i = 0; i < extraMiB; ++i)
        adler = adler32_combine(adler, zerosAdler, z_off_t(mib.size()));
    // A last, empty block of fixed codes, then the checksum.
    return out + QByteArray("\x03\x00", 2) + bigEndian(std::uint32_t(adler));
}

// A 16-bit RGBA picture of this size whose one image data stream holds its rows and then
// `extraMiB` MiB more of zeros: the rows decode, and the rest would take minutes to inflate.
inline QByteArray bombPng(QSize size, int extraMiB) {
    const QByteArray rows(size.height() * (1 + size.width() * 8), '\0');
    return rawPng(size, 16, 6, false, rowsThenZeros(rows, extraMiB));
}

struct Skin {
    std::map<int, QByteArray> pictures; // by number
    std::string settings;               // code page 1250

    Skin& picture(int number, QSize size, QRgb colour) {
        pictures[number] = png(size, colour);
        return *this;
    }
    std::vector<PictureContainer::Record> records() const {
        std::vector<PictureContainer::Record> out;
        for (const auto& [n, bytes] : pictures)
            out.push_back({n, {bytes.constData(), std::size_t(bytes.size())}, 0});
        return out;
    }
    QByteArray bytes() const {
        auto r = SkinFile::write(records(), settings);
        if (!r)
            throw std::runtime_error(r.error().message);
        return r.value();
    }
};

// Container bytes written by hand: header, then (number, length, data) records as given.
struct RawRecord {
    int number;
    std::uint32_t length;
    QByteArray data;
};

inline QByteArray rawContainer(std::uint32_t count, const std::vector<RawRecord>& records,
                               const char* signature = "BRMSKPIC", char version = 1) {
    QByteArray out(signature);
    out.append(version);
    out.append(char(count & 0xFF)).append(char(count >> 8));
    for (const RawRecord& r : records) {
        out.append(char(r.number & 0xFF)).append(char(r.number >> 8));
        for (int i = 0; i < 4; ++i)
            out.append(char((r.length >> (8 * i)) & 0xFF));
        out.append(r.data);
    }
    return out;
}

} // namespace fixture
