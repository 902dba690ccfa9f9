// libFuzzer target: a skin file's picture container and settings text on arbitrary bytes.
// Besides the sanitizers, it checks what ApplySkin relies on: records lie inside the input in
// increasing number, decoded pictures have the size their header gave and stay within the
// limits, decoding takes no longer than pictures of their size need, and a container that
// reads back is exactly what the writer makes of its records.

#include "appearance/SkinFile.h"
#include "appearance/SkinSettings.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

void checkRecords(std::string_view file, const PictureContainer::Contents& c) {
    require(c.end <= std::int64_t(file.size()));
    int previous = -1;
    for (const PictureContainer::Record& r : c.records) {
        require(r.number > previous && r.number < PictureContainer::MaxPictures);
        previous = r.number;
        require(r.offset >= 0 && r.offset + std::int64_t(r.png.size()) <= c.end);
        require(r.png.data() == file.data() + r.offset);
        require(!r.png.empty() && r.png.size() <= PictureContainer::MaxPngBytes);
    }
    const auto written = PictureContainer::write(c.records);
    bool headersValid = true;
    for (const PictureContainer::Record& r : c.records)
        headersValid = headersValid && PictureContainer::pngSize(r.png).ok();
    require(written.ok() == headersValid);
    if (written)
        require(
            std::string_view(written.value().constData(), std::size_t(written.value().size())) ==
            file.substr(0, std::size_t(c.end)));
}

// What decoding pictures of `pixels` pixels may take. The slowest legal pictures (16-bit RGBA,
// interlaced) decode here in under 0.1 us a pixel, sanitizers and all: 2048 x 2048 in about a
// quarter of a second. Half a microsecond a pixel, and 300 ms for a busy machine, is far more
// than any legal picture needs, so a slower decode works on data no picture of its size can
// use: a decompression bomb.
std::chrono::microseconds decodeAllowance(std::int64_t pixels) {
    return std::chrono::milliseconds(300) + std::chrono::microseconds(pixels / 2);
}

std::int64_t checkedPixels(const PictureContainer::Contents& c) {
    std::int64_t pixels = 0;
    for (const PictureContainer::Record& r : c.records) {
        const auto size = PictureContainer::checkPng(r.png);
        if (!size)
            return 0;
        pixels += std::int64_t(size.value().width()) * size.value().height();
    }
    // Pictures too large together are refused before any is decoded.
    return pixels <= PictureContainer::MaxTotalPixels ? pixels : 0;
}

void checkPictures(const PictureContainer::Contents& c) {
    const auto start = std::chrono::steady_clock::now();
    const auto pictures = PictureContainer::decode(c.records);
    const auto took = std::chrono::steady_clock::now() - start;
    require(took <= decodeAllowance(checkedPixels(c)));
    if (!pictures)
        return;
    require(pictures.value().size() == c.records.size());
    std::int64_t pixels = 0;
    for (std::size_t i = 0; i < c.records.size(); ++i) {
        const QImage& image = pictures.value()[i].image;
        require(image.size() == PictureContainer::pngSize(c.records[i].png).value());
        pixels += std::int64_t(image.width()) * image.height();
    }
    require(pixels <= PictureContainer::MaxTotalPixels);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const std::string_view text = SkinFile::settingsText(file);
    require(text.size() < size || size == 0);
    require(text.find('\xFF') == std::string_view::npos);
    const SkinSettings settings = SkinSettings::read(text);
    for (const std::string& name : settings.backgroundNames)
        require(name.size() <= text.size() || name.size() <= 9);

    const auto contents = SkinFile::pictureRecords(file);
    if (!contents) {
        require(contents.error().offset >= 0 && contents.error().offset <= std::int64_t(size));
        return 0;
    }
    checkRecords(file, contents.value());
    checkPictures(contents.value());
    return 0;
}
