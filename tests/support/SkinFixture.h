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
