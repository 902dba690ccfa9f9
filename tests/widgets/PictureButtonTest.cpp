/*
 * Drives a picture button inside a shown window and judges it by the colour of its middle pixel:
 * red for the normal face, blue for the hover face, green for one from a second list. The fixture
 * builds the lists, window, line edit and button anew for each test and waits until the window is
 * exposed before events are sent. Hover is driven both by events sent straight to the button and
 * by simulated pointer moves over the window.
 */
#include "widgets/PictureButton.h"

#include "WidgetTesting.h"
#include "appearance/ImageList.h"
#include "support/WindowScreenshot.h"

#include <QEnterEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using widgettest::pixel;
using widgettest::shot;
using widgettest::solid;

namespace {

class PictureButtonTest : public ::testing::Test {
protected:
    PictureButtonTest() : list(3), second(1) {
        list.setImage(1, solid({52, 50}, Qt::red));
        list.setImage(2, solid({52, 50}, Qt::blue));
        second.setImage(0, solid({52, 50}, Qt::green));
        window.resize(200, 100);
        edit = new QLineEdit(&window);
        edit->setGeometry(0, 0, 80, 20);
        button = new PictureButton(&window);
        button->setFaces(&list, 1, 2);
        button->setHint("Zpět do menu");
        button->setGeometry(100, 30, 52, 50);
        window.show();
        // An ASSERT_ macro returns from its function and so cannot be used in a constructor; a
        // failed wait is recorded here and the test still runs.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void enter() {
        // The three points are local, window and global positions. With the button at (100, 30),
        // local (5, 5) is (105, 35) in the window.
        QEnterEvent event(QPointF(5, 5), QPointF(105, 35), QPointF(105, 35));
        QCoreApplication::sendEvent(button, &event);
    }
    void leave() {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(button, &event);
    }
    QColor face() { return pixel(*button, {26, 25}); }

    // Declared before the window, so the lists are destroyed after it and outlive the button that
    // points at them.
    ImageList list, second;
    QWidget window;
    QLineEdit* edit;
    PictureButton* button;
};

TEST_F(PictureButtonTest, ShowsTheHoverFaceWhileThePointerIsOverIt) {
    EXPECT_EQ(face(), QColor(Qt::red));
    enter();
    EXPECT_TRUE(button->isHovered());
    EXPECT_EQ(face(), QColor(Qt::blue));
    leave();
    EXPECT_EQ(face(), QColor(Qt::red));

    // The same through real pointer moves.
    QTest::mouseMove(&window, QPoint(120, 50));
    EXPECT_EQ(face(), QColor(Qt::blue));
    // The button covers x 100 to 151 and y 30 to 79, so (120, 50) was over it and (10, 90) is
    // clear of it.
    QTest::mouseMove(&window, QPoint(10, 90));
    EXPECT_EQ(face(), QColor(Qt::red));
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(button->toolTip(), QString("Zpět do menu"));
}

TEST_F(PictureButtonTest, TakesEachFaceFromItsOwnList) {
    button->setFace(PictureButton::Face::Hover, &second, 0);
    enter();
    EXPECT_EQ(face(), QColor(Qt::green));
    leave();
    EXPECT_EQ(face(), QColor(Qt::red));

    // Without a hover face the normal one stays under the pointer.
    button->setFace(PictureButton::Face::Hover, nullptr, -1);
    enter();
    EXPECT_EQ(face(), QColor(Qt::red));

    // A skin replacing the pictures shows at once.
    list.setImage(1, solid({52, 50}, Qt::yellow));
    // No leave has been sent since the last enter, so this also shows the fallback to the normal
    // face following its list.
    EXPECT_EQ(face(), QColor(Qt::yellow));
}

TEST_F(PictureButtonTest, ComesBackUnlitAfterBeingHiddenUnderThePointer) {
    enter();
    // The test sends no leave event of its own; hiding and showing has to be enough to end the
    // hover.
    window.hide();
    window.show();
    EXPECT_FALSE(button->isHovered());
    EXPECT_EQ(face(), QColor(Qt::red));
}

TEST_F(PictureButtonTest, KeepsTheTransparencyOfItsFace) {
    QImage ring = solid({52, 50}, Qt::transparent);
    // One white pixel in a clear picture: at (26, 25) in the button it lands at (126, 55) in the
    // window. The other probe, (110, 40), is (10, 10) in the button and must show the window's
    // colour.
    ring.setPixelColor(26, 25, Qt::white);
    list.setImage(1, ring);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::darkCyan);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    const QImage image = shot(window);
    EXPECT_EQ(image.pixelColor(126, 55), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(110, 40), QColor(Qt::darkCyan));
}

TEST_F(PictureButtonTest, ClicksByMouseAndByKeyboard) {
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicks.count(), 1);
    QTest::mouseClick(button, Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicks.count(), 1);

    button->setFocus();
    const struct {
        Qt::Key key;
        int clicks;
    } keys[] = {{Qt::Key_Space, 1}, {Qt::Key_Return, 1}, {Qt::Key_Enter, 1}, {Qt::Key_A, 0}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        // Cleared for each key, so a row gives the clicks of that key alone and not a running
        // total.
        clicks.clear();
        QTest::keyClick(button, k.key);
        EXPECT_EQ(clicks.count(), k.clicks);
    }
}

TEST_F(PictureButtonTest, IsReachedByTabButDoesNotTakeTheFocusWhenClicked) {
    // The focus starts in the edit so that the click has something to take away.
    edit->setFocus();
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(edit->hasFocus());
    // Tab order follows the order of creation, and the edit was made just before the button.
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(button->hasFocus());
}

TEST_F(PictureButtonTest, MarksTheFocusFaintlyAndOnlyWhenFocused) {
    const QImage plain = shot(*button);
    // Comparing two QImages also compares their formats, so the plain red is converted before the
    // whole picture is matched.
    const QImage faceOnly = solid({52, 50}, Qt::red).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(plain, faceOnly);

    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    const QImage focused = shot(*button);
    saveScreenshot(button, "picture-button-focused");
    int changed = 0;
    int strongest = 0;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            const QColor a = plain.pixelColor(x, y), b = focused.pixelColor(x, y);
            // The largest of the three channel differences: (255, 0, 0) against (200, 40, 40)
            // gives 55.
            const int diff = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                       std::abs(a.blue() - b.blue())});
            changed += diff > 0;
            strongest = std::max(strongest, diff);
        }
    }
    EXPECT_GT(changed, 40);          // seen all round the edge
    // The limit is 650 pixels. A one-pixel ring round a 52 by 50 button has 200, well inside the
    // band of 41 to 649.
    EXPECT_LT(changed, 52 * 50 / 4); // yet the face stays the face
    EXPECT_LT(strongest, 160);       // and never glaring
    EXPECT_EQ(focused.pixelColor(26, 25), QColor(Qt::red));
}

} // namespace
