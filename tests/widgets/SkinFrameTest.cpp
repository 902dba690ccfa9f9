/*
 * Checks how SkinFrame drives a real top-level QWidget: the window flags it sets, the size limits
 * while the window is shown, and the snapping to screen edges after a move. The fixture tests
 * share a 200 x 100 window with one frame attached; the last test builds a fresh pair for each
 * case. Snapping is tested by showing the window, waiting until it is exposed, moving it from code
 * through dropAt() and reading back where it ends up. Expected positions are worked out from the
 * screen's available geometry, so they hold for different screen sizes.
 */
#include "widgets/SkinFrame.h"

#include <QScreen>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

class SkinFrameTest : public ::testing::Test {
protected:
    // The window stays hidden here, so a test can check flags without showing anything. Tests that
    // need it on screen call showWindow().
    SkinFrameTest() {
        window.resize(200, 100);
        frame = new SkinFrame(&window);
        frame->setSnapDistance(20);
        area = window.screen()->availableGeometry();
    }
    // Subtracting half of 200 x 100 centres the window, so it starts well away from the edges. A
    // failed ASSERT returns from this helper alone; the calling test carries on.
    void showWindow() {
        window.move(area.center() - QPoint(100, 50));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    SkinFrame* frame;
    QRect area;
};

// A programmatic move stands in for the user's drag. Pending events are processed before the
// position is read, so a correction made in answer to the move is included in the result.
QPoint dropAt(QWidget& window, QPoint to) {
    window.move(to);
    QCoreApplication::processEvents();
    return window.pos();
}

TEST_F(SkinFrameTest, GivesTheWindowItsBorderButtons) {
    using F = SkinFrame;
    // One frame runs through the rows in order, so each row also tests the change from the row
    // before. An inactive frame loses its three buttons but keeps its border, while borderless
    // wins over the requested icons.
    const struct {
        bool active, borderless;
        F::BorderIcons icons;
        bool close, menu, minimise, frameless;
    } cases[] = {
        {true, false, F::Close | F::SystemMenu | F::Minimise, true, true, true, false},
        {true, false, F::SystemMenu | F::Minimise, false, true, true, false},
        {false, false, F::Close | F::SystemMenu | F::Minimise, false, false, false, false},
        {true, true, F::Close | F::SystemMenu | F::Minimise, false, false, false, true},
    };
    for (const auto& c : cases) {
        frame->setBorderless(c.borderless);
        frame->setActive(c.active);
        frame->setBorderIcons(c.icons);
        const Qt::WindowFlags flags = window.windowFlags();
        // Prints the flags as a number beside a failed check, since the rows have no names.
        SCOPED_TRACE(flags.toInt());
        EXPECT_TRUE(window.isWindow());
        EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), c.close);
        EXPECT_EQ(flags.testFlag(Qt::WindowSystemMenuHint), c.menu);
        EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), c.minimise);
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(flags.testFlag(Qt::FramelessWindowHint), c.frameless);
    }
}

// Changing the frame's hints must leave the window type and unrelated flags as the dialog's
// creator chose them.
TEST_F(SkinFrameTest, KeepsADialogADialogAndAWindowOnTopOnTop) {
    QWidget dialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
    SkinFrame dialogFrame(&dialog);
    dialogFrame.setActive(false);
    EXPECT_EQ(dialog.windowType(), Qt::Dialog);
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// Qt hides a visible widget when its window flags are set, so a frame that changes them has to
// show the window again. Repeating the current state must leave the flags as they are.
TEST_F(SkinFrameTest, SwitchingTheFrameKeepsAShownWindowShown) {
    showWindow();
    const Qt::WindowFlags before = window.windowFlags();
    frame->setActive(true); // as a window does on every paint
    EXPECT_EQ(window.windowFlags(), before);
    frame->setActive(false);
    EXPECT_TRUE(window.isVisible());
    frame->setBorderless(true);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
}

// Equal minimum and maximum sizes pin the shown window. They have to be lifted on hiding, or Qt
// would clamp the resize to 200 x 100, and set again from the new size on showing.
TEST_F(SkinFrameTest, TheUserCannotResizeAShownWindowButTheProgramCanWhileItIsHidden) {
    showWindow();
    EXPECT_EQ(window.minimumSize(), QSize(200, 100));
    EXPECT_EQ(window.maximumSize(), QSize(200, 100));
    window.hide();
    window.resize(640, 480);
    window.show();
    EXPECT_EQ(window.size(), QSize(640, 480));
    EXPECT_EQ(window.maximumSize(), QSize(640, 480));
}

TEST_F(SkinFrameTest, AWindowDroppedNearAScreenEdgeSnapsOntoIt) {
    showWindow();
    // Measured after showing, because the outer size includes the window system's decoration,
    // which is known only then.
    const QSize outer = window.frameGeometry().size();
    const int midX = area.center().x() - 100, midY = area.center().y() - 50;
    // QRect::right() is the last column inside the area, hence the + 1. With an area from 0 to
    // 1919 and an outer width of 200, the flush position is 1920 - 200 = 1720.
    const int right = area.right() + 1 - outer.width();
    const int bottom = area.bottom() + 1 - outer.height();
    // The distance is inclusive: 20 snaps and 21 does not. Most rows keep the other axis in the
    // middle so that one edge is tested alone; the corner row expects both axes to snap in the
    // same drop.
    const struct {
        const char* what;
        QPoint dropped, expected;
    } cases[] = {
        {"15 from the left", {area.left() + 15, midY}, {area.left(), midY}},
        {"25 from the left", {area.left() + 25, midY}, {area.left() + 25, midY}},
        {"20 from the left", {area.left() + 20, midY}, {area.left(), midY}},
        {"21 from the left", {area.left() + 21, midY}, {area.left() + 21, midY}},
        {"10 beyond the left", {area.left() - 10, midY}, {area.left(), midY}},
        {"15 from the top", {midX, area.top() + 15}, {midX, area.top()}},
        {"25 from the top", {midX, area.top() + 25}, {midX, area.top() + 25}},
        {"15 from the right", {right - 15, midY}, {right, midY}},
        {"25 from the right", {right - 25, midY}, {right - 25, midY}},
        {"15 from the bottom", {midX, bottom - 15}, {midX, bottom}},
        {"near a corner", {area.left() + 5, bottom - 12}, {area.left(), bottom}},
        {"in the middle", {midX, midY}, {midX, midY}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dropAt(window, c.dropped), c.expected);
    }
}

TEST(SkinFrame, DoesNotSnapWhenOffOrBorderlessAndReachesOnlyItsDistance) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Positions are offsets from the area's top left corner. The drops at 15 and 12 lie within the
    // distance of 20, so they would snap if the frame were active and had its border.
    const struct {
        const char* what;
        std::function<void(SkinFrame&)> setUp;
        QPoint dropped, expected;
    } cases[] = {
        {"a frame as made", [](SkinFrame&) {}, {3, 300}, {3, 300}},
        {"frame off",
         [](SkinFrame& f) {
             f.setSnapDistance(20);
             f.setActive(false);
         },
         {15, 300},
         {15, 300}},
        {"borderless",
         [](SkinFrame& f) {
             f.setSnapDistance(20);
             f.setBorderless(true);
         },
         {12, 300},
         {12, 300}},
        {"distance 5, at 6", [](SkinFrame& f) { f.setSnapDistance(5); }, {6, 300}, {6, 300}},
        {"distance 5, at 4", [](SkinFrame& f) { f.setSnapDistance(5); }, {4, 300}, {0, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(200, 100);
        SkinFrame frame(&window);
        c.setUp(frame);
        // Starts 200 pixels in from both edges, so that the later drop is a real move towards the
        // edge.
        window.move(area.topLeft() + QPoint(200, 200));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(dropAt(window, area.topLeft() + c.dropped), area.topLeft() + c.expected);
    }
}

} // namespace
