#include "widgets/Animation.h"

#include "WidgetTesting.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using widgettest::pixel;

namespace {

// GIF stores 16-bit numbers low byte first: 300 goes out as 0x2C, 0x01.
void put16(QByteArray& out, int value) {
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

// A looping GIF with a two-colour palette, one solid frame per entry of frames (palette
// indexes). Qt reads GIF but cannot write it, so the bytes are laid out here; the pixel codes
// are sent with a clear code before every pair, which keeps the code width at 3 bits.
QByteArray solidFramesGif(QSize size, QColor first, QColor second, const QList<int>& frames) {
    QByteArray out("GIF89a");
    put16(out, size.width());
    put16(out, size.height());
    out += char(0x80); // a global palette of 2 entries
    out += char(0);
    out += char(0);
    for (QColor c : {first, second}) {
        out += char(c.red());
        out += char(c.green());
        out += char(c.blue());
    }
    // The length is given because the literal holds zero bytes; without it QByteArray would stop
    // at the first one.
    out += QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    const int pixels = size.width() * size.height();
    for (int index : frames) {
        out += QByteArray("\x21\xF9\x04\x04", 4);
        put16(out, 2); // hundredths of a second
        out += QByteArray("\x00\x00", 2);
        out += char(0x2C);
        put16(out, 0);
        put16(out, 0);
        put16(out, size.width());
        put16(out, size.height());
        out += char(0);
        out += char(2); // minimum code size

        QList<int> codes;
        for (int p = 0; p < pixels; ++p) {
            if (p % 2 == 0)
                codes << 4; // clear
            codes << index;
        }
        codes << 5; // end
        QByteArray data;
        unsigned bits = 0, count = 0;
        for (int code : codes) {
            // Codes are packed from the lowest bit up. For index 1 the first three codes, 4, 1 and
            // 1, make 4 + 8 + 64 = 0x4C, which leaves as one byte with a single bit carried over.
            bits |= unsigned(code) << count;
            count += 3;
            while (count >= 8) {
                data += char(bits & 0xFF);
                bits >>= 8;
                count -= 8;
            }
        }
        // A 4x4 frame has 8 clears, 16 pixels and an end code: 25 codes or 75 bits, so nine full
        // bytes and 3 bits that need a tenth.
        if (count > 0)
            data += char(bits & 0xFF);
        // A block's length must fit in one byte, hence the steps of 255; the zero byte after the
        // loop ends the frame's data.
        for (qsizetype at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            out += char(block.size());
            out += block;
        }
        out += char(0);
    }
    out += char(0x3B);
    return out;
}

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("animace.gif");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(solidFramesGif({4, 4}, Qt::red, Qt::blue, {0, 1}));
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(AnimationTest, ShowsItsFirstFrameCentredUntilStarted) {
    Animation animation;
    // The 4x4 picture leaves 16 spare columns and 17 spare rows, so it starts at 8 both ways, the
    // odd half rounding down, and covers 8 to 11.
    animation.resize(20, 21);
    animation.setFileName(path);
    ASSERT_TRUE(animation.isValid());
    EXPECT_EQ(animation.frameCount(), 2);
    EXPECT_EQ(animation.sizeHint(), QSize(4, 4));
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_EQ(pixel(animation, {8, 8}), QColor(Qt::red));
    EXPECT_EQ(pixel(animation, {11, 11}), QColor(Qt::red));
    EXPECT_NE(pixel(animation, {7, 8}), QColor(Qt::red));
    EXPECT_NE(pixel(animation, {12, 11}), QColor(Qt::red));
    EXPECT_NE(pixel(animation, {8, 12}), QColor(Qt::red));
}

TEST_F(AnimationTest, PlaysItsFramesInALoopAndHoldsTheFrameItStopsOn) {
    Animation animation;
    animation.resize(4, 4);
    animation.setFileName(path);
    QSignalSpy frames(&animation, &Animation::frameChanged);
    animation.start();
    EXPECT_TRUE(animation.isPlaying());
    ASSERT_TRUE(QTest::qWaitFor([&] { return animation.currentFrame() == 1; }, 10000));
    EXPECT_EQ(pixel(animation, {1, 1}), QColor(Qt::blue));
    ASSERT_TRUE(QTest::qWaitFor([&] { return animation.currentFrame() == 0; }, 10000));
    EXPECT_EQ(pixel(animation, {1, 1}), QColor(Qt::red));
    EXPECT_GE(frames.count(), 2);

    animation.stop();
    EXPECT_FALSE(animation.isPlaying());
    const int held = animation.currentFrame();
    const QColor shown = pixel(animation, {1, 1});
    // However slow the machine: while a playing copy moves on twice, it stays.
    Animation playing;
    playing.resize(4, 4);
    playing.setFileName(path);
    QSignalSpy moved(&playing, &Animation::frameChanged);
    playing.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return moved.count() >= 2; }, 10000));
    EXPECT_EQ(animation.currentFrame(), held);
    EXPECT_EQ(pixel(animation, {1, 1}), shown);

    animation.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return animation.currentFrame() != held; }, 10000));
}

TEST_F(AnimationTest, AMissingFileShowsNothing) {
    Animation animation;
    animation.resize(10, 10);
    animation.setFileName(dir.filePath("none.gif"));
    EXPECT_FALSE(animation.isValid());
    animation.start();
    EXPECT_NE(pixel(animation, {5, 5}), QColor(Qt::red));
}

} // namespace
