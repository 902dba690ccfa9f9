#include "widgets/ScrollingText.h"

#include "WidgetTesting.h"
#include "support/WindowScreenshot.h"

#include <QTest>
#include <gtest/gtest.h>

using widgettest::shot;

namespace {

const QColor ink(255, 255, 0), ground(0, 0, 60);

class ScrollingTextTest : public ::testing::Test {
protected:
    ScrollingTextTest() {
        line.resize(200, 20);
        line.setFont(widgettest::crispFont(13));
        line.setText("Vítejte v programu Brindlemar");
        line.setTextColour(ink);
        line.setBackgroundColour(ground);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            line.step();
    }
    // Leftmost column holding text, or -1 when none shows.
    int leftmostInk() {
        const QImage image = shot(line);
        // Columns are the outer loop, so the first hit is the leftmost and the search can end
        // there.
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                if (image.pixelColor(x, y) == ink)
                    return x;
            }
        }
        return -1;
    }

    ScrollingText line;
};

TEST_F(ScrollingTextTest, ComesInFromTheRightAndMovesLeftAStepAtATime) {
    EXPECT_EQ(line.textPosition(), 200);
    EXPECT_EQ(leftmostInk(), -1);
    EXPECT_EQ(shot(line).pixelColor(100, 10), ground);

    steps(100);
    EXPECT_EQ(line.textPosition(), 100);
    const int first = leftmostInk();
    // A glyph may begin slightly right of its drawing position, hence the few pixels allowed;
    // later checks compare with this measured column.
    EXPECT_GE(first, 100);
    EXPECT_LE(first, 103);
    saveScreenshot(&line, "scrolling-text");

    steps(10);
    EXPECT_EQ(leftmostInk(), first - 10);

    line.setStepSize(3);
    steps(2);
    // 110 single steps led to 90, and two steps of 3 give 84.
    EXPECT_EQ(line.textPosition(), 84);
}

TEST_F(ScrollingTextTest, StartsAgainFromTheRightOnceTheTextHasLeft) {
    const int width = line.textWidth();
    ASSERT_GT(width, 100);
    // Starting from 200 this leaves the position at 20 - width, so the last 20 pixels of the
    // text's extent are still inside.
    steps(200 + width - 20);
    EXPECT_EQ(line.textPosition(), 20 - width);
    EXPECT_NE(leftmostInk(), -1); // the end of the text still shows
    steps(19);
    EXPECT_EQ(line.textPosition(), 1 - width);
    // This step would give -width, with the text wholly gone, so it goes straight back to 200.
    line.step();
    EXPECT_EQ(line.textPosition(), 200);
    EXPECT_EQ(leftmostInk(), -1);
    line.step();
    EXPECT_EQ(line.textPosition(), 199);

    line.setText("Nový text");
    EXPECT_EQ(line.textPosition(), 200);
}

TEST_F(ScrollingTextTest, ItsTimerMovesItUntilStoppedAndStartingTwiceChangesNothing) {
    EXPECT_FALSE(line.isRunning());
    EXPECT_EQ(line.interval(), 50);
    line.setInterval(5);
    line.start();
    EXPECT_TRUE(line.isRunning());
    EXPECT_TRUE(QTest::qWaitFor([&] { return line.textPosition() <= 190; }, 10000));

    line.stop();
    EXPECT_FALSE(line.isRunning());
    const int stoppedAt = line.textPosition();
    // However slow the machine: while a running copy moves three times, it stays.
    ScrollingText running;
    running.resize(200, 20);
    running.setText("Vítejte v programu Brindlemar");
    running.setInterval(5);
    const int from = running.textPosition();
    running.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return running.textPosition() <= from - 3; }, 10000));
    EXPECT_EQ(line.textPosition(), stoppedAt);

    line.start();
    line.start(); // as a window does on every paint
    EXPECT_EQ(line.textPosition(), stoppedAt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return line.textPosition() < stoppedAt; }, 10000));
    line.stop();
}

} // namespace
