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

namespace fixture {

// A PNG of one colour (alpha included) and the given size.
inline QByteArray png(QSize size, QRgb colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The PNG with one more chunk, of this type and data, before its first IDAT (or its IEND).
inline QByteArray withChunk(const QByteArray& png, const char* type, const QByteArray& data,
                            const char* before = "IDAT") {
    const auto crc32 = [](const QByteArray& bytes) {
        std::uint32_t crc = 0xFFFFFFFFu;
        for (const char c : bytes) {
            crc ^= static_cast<unsigned char>(c);
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return crc ^ 0xFFFFFFFFu;
    };
    const auto big = [](std::uint32_t v) {
        QByteArray b;
        for (int shift = 24; shift >= 0; shift -= 8)
            b.append(char((v >> shift) & 0xFF));
        return b;
    };
    const QByteArray typed = QByteArray(type, 4) + data;
    const QByteArray chunk = big(std::uint32_t(data.size())) + typed + big(crc32(typed));
    const qsizetype at = png.indexOf(before) - 4; // the chunk's length comes first
    return png.left(at) + chunk + png.mid(at);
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
