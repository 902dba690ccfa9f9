#include "GifWriter.h"
#include "PictureMeasures.h"
#include "PictureSet.h"
#include "Random.h"
#include "Skins.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMovie>
#include <gtest/gtest.h>

namespace {

std::vector<QImage> decodeGif(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    std::vector<QImage> frames;
    QImage frame;
    while (reader.read(&frame))
        frames.push_back(frame.convertToFormat(QImage::Format_ARGB32));
    return frames;
}

// Frames whose colours come from a palette of the given size, scattered by a seed.
std::vector<QImage> noiseFrames(QSize size, int frames, int colours, std::uint64_t seed) {
    Random rnd(seed);
    std::vector<QRgb> palette;
    for (int i = 0; i < colours; ++i)
        palette.push_back(qRgb(rnd.below(256), rnd.below(256), rnd.below(256)));
    std::vector<QImage> all;
    for (int f = 0; f < frames; ++f) {
        QImage image(size, QImage::Format_ARGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, palette[std::size_t(rnd.below(colours))]);
        all.push_back(image);
    }
    return all;
}

std::vector<QImage> decodeFrames(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    std::vector<QImage> frames;
    QImage frame;
    while (reader.read(&frame))
        frames.push_back(frame);
    return frames;
}

// Empty when the committed file shows what the generator draws now, give or take the levels
// by which processors render differently; otherwise what differs.
std::string unlikeCommitted(const QByteArray& committed, const QByteArray& generated) {
    const std::vector<QImage> a = decodeFrames(committed);
    const std::vector<QImage> b = decodeFrames(generated);
    if (a.empty() || a.size() != b.size())
        return "frames: " + std::to_string(a.size()) + " committed, " + std::to_string(b.size()) +
               " generated";
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (PictureMeasures::renderedAlike(a[i], b[i]))
            continue;
        const PictureMeasures::Closeness c = PictureMeasures::closeness(a[i], b[i]);
        return "frame " + std::to_string(i) + ": " + std::to_string(c.differingPixels) +
               " pixels off, by up to " + std::to_string(c.largestStep) + " levels";
    }
    return {};
}

int differingPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

} // namespace

TEST(GifWriter, FramesWithFewColoursComeBackExactly) {
    struct Case {
        const char* what;
        QSize size;
        int frames;
        int colours;
    };
    // Noise fills the code table many times over, so it is cleared and restarted mid-frame;
    // one colour makes long runs whose codes grow to the widest size.
    const Case cases[] = {
        {"noise of 255 colours", {120, 90}, 3, 255},
        {"noise of 2 colours", {64, 64}, 2, 2},
        {"one colour", {400, 300}, 2, 1},
        {"a single pixel", {1, 1}, 1, 1},
        {"an odd size", {37, 5}, 4, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<QImage> in = noiseFrames(c.size, c.frames, c.colours, 7);
        const std::vector<QImage> out = decodeGif(GifWriter::encode(in, 5, Qt::black));
        ASSERT_EQ(out.size(), in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_EQ(out[i].size(), c.size);
            EXPECT_EQ(differingPixels(in[i], out[i]), 0) << "frame " << i;
        }
    }
}

TEST(GifWriter, ManyColoursAreReducedToANearPalette) {
    QImage gradient(256, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x)
            gradient.setPixel(x, y, qRgb(x, y * 4, 255 - x));
    const std::vector<QImage> out = decodeGif(GifWriter::encode({gradient}, 5, Qt::black));
    ASSERT_EQ(out.size(), 1u);
    // 16384 colours in 255 leave a few levels per channel; a wrong mapping leaves far more.
    EXPECT_LT(PictureMeasures::meanDifference(gradient, out[0]), 6.0);
}

TEST(GifWriter, TransparencyAndMatte) {
    // Clear pixels stay clear; half-covered ones are laid over the matte, not over black.
    QImage image(4, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));
    image.setPixel(1, 0, qRgba(255, 255, 255, 255));
    image.setPixel(2, 0, qRgba(255, 0, 0, 200));
    image.setPixel(3, 0, qRgba(0, 255, 0, 100));
    const std::vector<QImage> out = decodeGif(GifWriter::encode({image}, 5, QColor(0, 0, 255)));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(qAlpha(out[0].pixel(0, 0)), 0);
    EXPECT_EQ(out[0].pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(out[0].pixel(2, 0), qRgb(200, 0, 55));
    EXPECT_EQ(qAlpha(out[0].pixel(3, 0)), 0);
}

TEST(GifWriter, AnimationLoopsForeverWithItsDelay) {
    QByteArray bytes = GifWriter::encode(noiseFrames({8, 8}, 3, 4, 1), 7, Qt::black);
    QBuffer buffer(&bytes);
    QMovie movie(&buffer, "gif");
    ASSERT_TRUE(movie.isValid());
    EXPECT_EQ(movie.loopCount(), -1);
    // The reader, not the movie: a movie counts down the delay as time passes.
    QBuffer again(&bytes);
    QImageReader reader(&again, "gif");
    ASSERT_TRUE(reader.canRead());
    reader.read();
    EXPECT_EQ(reader.nextImageDelay(), 70);
}

TEST(PictureSet, CommittedFilesAreWhatTheGeneratorMakes) {
    // A change to the generator must be followed by running it: picturegen <repository root>.
    const std::vector<PictureSet::File> files = PictureSet::render();
    // The two lists, the named pictures, the animation, the window icon and the desktop's icon
    // sizes, each demo skin's list and the fire window's animations.
    EXPECT_EQ(files.size(), std::size_t(PictureSet::list1Count + PictureSet::list2Count) +
                                std::size_t(PictureSet::names().size()) + 2 +
                                std::size(PictureSet::iconSizes) +
                                std::size_t(Skins::names().size() * PictureSet::list1Count) +
                                std::size_t(PictureSet::fireWindowAnimationCount));
    for (const PictureSet::File& file : files) {
        SCOPED_TRACE(file.path.toStdString());
        QFile committed(QStringLiteral(BRINDLEMAR_SOURCE_DIR "/") + file.path);
        ASSERT_TRUE(committed.open(QIODevice::ReadOnly));
        EXPECT_EQ(unlikeCommitted(committed.readAll(), file.bytes), "");
    }
}

TEST(PictureSet, ComparisonToleratesProcessorLevelsButNotARedrawing) {
    const QImage drawn = PictureSet::list1(13);
    QImage levels = drawn.convertToFormat(QImage::Format_ARGB32);
    for (int i = 0; i < 3; ++i) { // a few pixels a level or two off, as another processor draws
        const QPoint p(i * 7, i * 5);
        const QRgb c = levels.pixel(p);
        levels.setPixel(p, qRgba(qRed(c) ^ 1, qGreen(c), qBlue(c) ^ 2, qAlpha(c)));
    }
    // A level off in every third pixel, as a processor without AVX-512 draws the small
    // antialiased pictures; two levels off there is a drawing that changed.
    const auto offInEveryThirdPixel = [&](int step) {
        QImage off = drawn.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < off.height(); ++y)
            for (int x = (y % 3); x < off.width(); x += 3) {
                const QRgb c = off.pixel(x, y);
                const int green = qGreen(c) + step <= 255 ? qGreen(c) + step : qGreen(c) - step;
                off.setPixel(x, y, qRgba(qRed(c), green, qBlue(c), qAlpha(c)));
            }
        return off;
    };
    QImage moved = drawn.convertToFormat(QImage::Format_ARGB32);
    moved.fill(Qt::transparent); // a drawing that changed: nothing where something was
    QImage recoloured = drawn.convertToFormat(QImage::Format_ARGB32);
    recoloured.setPixel(0, 0, recoloured.pixel(0, 0) ^ 0x00404040u); // one pixel, clearly off
    QImage resized = drawn.scaled(drawn.size() + QSize(1, 0));

    const QByteArray original = PictureSet::png(drawn);
    EXPECT_EQ(unlikeCommitted(original, PictureSet::png(levels)), "");
    EXPECT_EQ(unlikeCommitted(original, PictureSet::png(offInEveryThirdPixel(1))), "");
    EXPECT_NE(unlikeCommitted(original, PictureSet::png(offInEveryThirdPixel(2))), "");
    EXPECT_NE(unlikeCommitted(original, PictureSet::png(moved)), "");
    EXPECT_NE(unlikeCommitted(original, PictureSet::png(recoloured)), "");
    EXPECT_NE(unlikeCommitted(original, PictureSet::png(resized)), "");
    EXPECT_NE(unlikeCommitted(original, QByteArray("not a picture")), "");
}
