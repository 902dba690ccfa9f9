/*
 * Checks a panel that fills itself with a flat colour and draws one numbered picture of an image
 * list over it, unscaled from the top left corner. The panel follows the list it is given: a
 * changed picture makes it paint again, and a destroyed list is forgotten. Most checks compare
 * single pixels just inside and just outside a picture. The repaint and pointer tests show the
 * panel and wait for exposure first, since a hidden widget gets no paint events.
 */
#include "widgets/PicturePanel.h"

#include "WidgetTesting.h"
#include "appearance/ImageList.h"
#include "support/WindowScreenshot.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using widgettest::pixel;
using widgettest::solid;

namespace {

class PicturePanelTest : public ::testing::Test {
protected:
    // Slot 0 stays empty on purpose. Picture 2 is exactly the panel's default size, so it alone
    // reaches the far corner.
    PicturePanelTest() : list(4) {
        list.setImage(1, solid({100, 50}, Qt::red));
        list.setImage(2, solid({640, 480}, Qt::blue));
        // Green under zero alpha: if the alpha were ignored, the panel would turn green instead of
        // keeping its own colour.
        list.setImage(3, solid({20, 20}, QColor(0, 255, 0, 0))); // fully transparent
    }
    ImageList list;
};

TEST_F(PicturePanelTest, DrawsThePictureUnscaledAtTheTopLeftOnItsColour) {
    PicturePanel panel(&list, 1);
    EXPECT_EQ(panel.size(), QSize(640, 480));
    const QImage image = widgettest::shot(panel);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(99, 49), QColor(Qt::red));
    // Column 100 and row 50 are the first ones past the 100 by 50 picture.
    EXPECT_EQ(image.pixelColor(100, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(0, 50), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(639, 479), QColor(Qt::black));
    saveScreenshot(&panel, "picture-panel");
}

TEST_F(PicturePanelTest, ShowsThePictureOfItsCurrentNumber) {
    struct Case {
        int index;
        QColor atOrigin, farCorner;
    };
    // One panel goes through all rows in turn, so going from 2 back to 1 also proves that the
    // larger blue picture leaves nothing behind in the far corner.
    const Case cases[] = {
        {1, Qt::red, Qt::black},   {2, Qt::blue, Qt::blue},
        {1, Qt::red, Qt::black},   {0, Qt::black, Qt::black}, // a slot never filled
        {3, Qt::black, Qt::black}, // a transparent picture lets the colour through
        {4, Qt::black, Qt::black}, {-1, Qt::black, Qt::black}, // outside the list
    };
    PicturePanel panel(&list, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        panel.setPictureIndex(c.index);
        // The number is kept as given even when it names no picture: 4 and -1 read back unchanged
        // while only the colour is drawn.
        EXPECT_EQ(panel.pictureIndex(), c.index);
        EXPECT_EQ(pixel(panel, {0, 0}), c.atOrigin);
        EXPECT_EQ(pixel(panel, {639, 479}), c.farCorner);
    }
}

TEST_F(PicturePanelTest, TakesItsColourAndListFromTheCaller) {
    PicturePanel panel;
    panel.setBackgroundColour(QColor(10, 20, 30));
    EXPECT_EQ(pixel(panel, {0, 0}), QColor(10, 20, 30));
    // Declared after the panel and so destroyed before it; the panel has to bear its list going
    // first.
    ImageList other(2);
    other.setImage(1, solid({5, 5}, Qt::yellow));
    panel.setImageList(&other);
    panel.setPictureIndex(1);
    EXPECT_EQ(pixel(panel, {4, 4}), QColor(Qt::yellow));
    // The picture covers 0 to 4, and beyond it the colour set earlier is still in force after the
    // change of list.
    EXPECT_EQ(pixel(panel, {5, 5}), QColor(10, 20, 30));
}

TEST_F(PicturePanelTest, RepaintsWhenTheListChanges) {
    PicturePanel panel(&list, 1);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // Paints still pending from the showing are used up here, so that the counter sees only those
    // the list causes.
    QCoreApplication::processEvents();

    widgettest::PaintCounter paints(&panel);
    list.setImage(1, solid({100, 50}, Qt::cyan));
    QCoreApplication::processEvents();
    EXPECT_GT(paints.count, 0);
    EXPECT_EQ(pixel(panel, {0, 0}), QColor(Qt::cyan));

    paints.count = 0;
    // The whole content is swapped; number 1 now means the magenta picture, and the panel keeps
    // its number.
    list.replaceAll({QImage(), solid({10, 10}, Qt::magenta)});
    QCoreApplication::processEvents();
    EXPECT_GT(paints.count, 0);
    EXPECT_EQ(pixel(panel, {0, 0}), QColor(Qt::magenta));

    // A list the panel no longer shows does not make it paint.
    ImageList other(2);
    panel.setImageList(&other);
    // Taking the new list may itself cause a paint, so that is let through before the count is set
    // back to 0.
    QCoreApplication::processEvents();
    paints.count = 0;
    list.setImage(1, solid({10, 10}, Qt::red));
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.count, 0);
}

TEST_F(PicturePanelTest, SurvivesItsListGoingAway) {
    auto doomed = std::make_unique<ImageList>(2);
    doomed->setImage(1, solid({10, 10}, Qt::red));
    PicturePanel panel(doomed.get(), 1);
    // The panel was given a bare pointer; it must drop it when the list is deleted, or the next
    // two lines would read freed memory.
    doomed.reset();
    EXPECT_EQ(panel.imageList(), nullptr);
    EXPECT_EQ(pixel(panel, {0, 0}), QColor(Qt::black));
}

TEST_F(PicturePanelTest, ReportsMousePressesAndMovesWithTheirButtons) {
    PicturePanel panel(&list, 1);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QSignalSpy presses(&panel, &PicturePanel::mousePressed);
    QSignalSpy moves(&panel, &PicturePanel::mouseMoved);

    QTest::mousePress(&panel, Qt::RightButton, {}, QPoint(10, 20));
    QTest::mouseRelease(&panel, Qt::RightButton, {}, QPoint(10, 20));
    QTest::mousePress(&panel, Qt::LeftButton, {}, QPoint(300, 400));
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(300, 400));
    // Two releases were sent as well, and they must not be reported as presses.
    ASSERT_EQ(presses.count(), 2);
    EXPECT_EQ(presses[0][0].toPoint(), QPoint(10, 20));
    EXPECT_EQ(presses[0][1].value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(presses[0][2].value<Qt::MouseButtons>(), Qt::MouseButtons(Qt::RightButton));
    EXPECT_EQ(presses[1][1].value<Qt::MouseButton>(), Qt::LeftButton);

    // Earlier clicks may have left moves behind, and these must not satisfy the check below.
    moves.clear();
    QTest::mouseMove(&panel, QPoint(50, 60));
    ASSERT_FALSE(moves.isEmpty());
    EXPECT_EQ(moves.last()[0].toPoint(), QPoint(50, 60));
}

} // namespace
