/*
 * Lays a picture control over a red parent and reads pixels from the parent's rendering, so
 * whatever the control leaves uncovered or transparent shows as red. The control is 40 by 20 at
 * (10, 10) and its list pictures are 20 by 10, which tells an unscaled picture from a stretched
 * one. The last test shows the parent and sends pointer events to the control instead.
 */
#include "widgets/PictureImage.h"

#include "WidgetTesting.h"
#include "appearance/ImageList.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using widgettest::shot;
using widgettest::solid;

namespace {

// Left half opaque blue, right half fully transparent.
QImage halfTransparent(QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage of a given size holds uninitialised pixels, so the right half is clear only
    // because of this fill.
    image.fill(Qt::transparent);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width() / 2; ++x)
            image.setPixelColor(x, y, Qt::blue);
    }
    return image;
}

class PictureImageTest : public ::testing::Test {
protected:
    PictureImageTest() : list(3) {
        list.setImage(1, halfTransparent({20, 10}));
        list.setImage(2, solid({20, 10}, Qt::green));
        back.resize(100, 60);
        back.setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, Qt::red);
        back.setPalette(palette);
        picture = new PictureImage(&list, 1, &back);
        picture->setGeometry(10, 10, 40, 20);
    }
    // The point is in the parent's coordinates; take 10 from each to get the place in the control.
    QColor at(QPoint p) { return shot(back).pixelColor(p); }

    ImageList list;
    QWidget back;
    PictureImage* picture;
};

TEST_F(PictureImageTest, DrawsItsPictureOverWhatLiesBeneath) {
    EXPECT_EQ(at({10, 10}), QColor(Qt::blue));
    // This is (9, 9) in the control, the last blue pixel, and (20, 10) below is the first clear
    // column.
    EXPECT_EQ(at({19, 19}), QColor(Qt::blue));
    EXPECT_EQ(at({20, 10}), QColor(Qt::red)); // the transparent half
    EXPECT_EQ(at({35, 25}), QColor(Qt::red)); // beyond the unscaled picture
    EXPECT_EQ(picture->sizeHint(), QSize(20, 10));
}

TEST_F(PictureImageTest, AnImageOfItsOwnReplacesTheListPictureUntilCleared) {
    picture->setImage(solid({4, 4}, Qt::yellow));
    EXPECT_EQ(at({10, 10}), QColor(Qt::yellow));
    // The 4 by 4 image covers 10 to 13, so column 14 is bare although the list picture would have
    // reached it.
    EXPECT_EQ(at({14, 10}), QColor(Qt::red));
    list.setImage(1, solid({20, 10}, Qt::white)); // the list changing does not matter now
    EXPECT_EQ(at({10, 10}), QColor(Qt::yellow));

    picture->setImage(QImage());
    // A null image hands drawing back to the list, including the white picture set while the
    // control was ignoring it.
    EXPECT_EQ(at({14, 10}), QColor(Qt::white));
    picture->setPictureIndex(2);
    EXPECT_EQ(at({25, 15}), QColor(Qt::green));
    // The list has three slots, 0 to 2, so 7 gives a null image and nothing is drawn.
    picture->setPictureIndex(7);
    EXPECT_TRUE(picture->currentImage().isNull());
    EXPECT_EQ(at({10, 10}), QColor(Qt::red));
}

TEST_F(PictureImageTest, StretchesOnlyWhenAsked) {
    picture->setPictureIndex(2);
    // In the control this is (35, 15), beyond a 20 by 10 picture but inside the 40 by 20 control.
    EXPECT_EQ(at({45, 25}), QColor(Qt::red));
    picture->setStretch(true);
    EXPECT_EQ(at({45, 25}), QColor(Qt::green));
    EXPECT_EQ(at({50, 30}), QColor(Qt::red)); // outside the control
}

TEST_F(PictureImageTest, ReportsWhereItIsPressedAndWhichButtonsAreHeld) {
    back.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&back));
    QSignalSpy presses(picture, &PictureImage::mousePressed);
    QSignalSpy moves(picture, &PictureImage::mouseMoved);
    const struct {
        Qt::MouseButton button;
        // The second case, (39, 19), is the control's last pixel.
        QPoint at;
    } cases[] = {{Qt::LeftButton, {3, 4}}, {Qt::RightButton, {39, 19}}};
    for (const auto& c : cases) {
        presses.clear();
        QTest::mousePress(picture, c.button, {}, c.at);
        QTest::mouseRelease(picture, c.button, {}, c.at);
        ASSERT_EQ(presses.count(), 1);
        EXPECT_EQ(presses[0][0].toPoint(), c.at);
        EXPECT_EQ(presses[0][1].value<Qt::MouseButton>(), c.button);
        EXPECT_TRUE(presses[0][2].value<Qt::MouseButtons>().testFlag(c.button));
    }
    // Qt delivers moves with no button held only to a widget that has mouse tracking on.
    QTest::mouseMove(picture, QPoint(7, 8));
    ASSERT_FALSE(moves.isEmpty());
    EXPECT_EQ(moves.last()[0].toPoint(), QPoint(7, 8));
}

} // namespace
