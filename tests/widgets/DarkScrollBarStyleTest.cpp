// The program's scroll bars: dark, without arrow buttons, a handle in proportion to the page,
// and still driven by the mouse as any scroll bar is.

#include "widgets/DarkScrollBarStyle.h"

#include <QImage>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The style is declared before the bar so that it is destroyed after it: setStyle does not take
// ownership, and the bar must not outlive its style.
struct Bar {
    DarkScrollBarStyle style;
    QScrollBar bar{Qt::Vertical};
    Bar() {
        bar.setStyle(&style);
        bar.setRange(0, 300);
        bar.setPageStep(100);
        bar.resize(bar.sizeHint().width(), 200);
        bar.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }
    // Fills the style option from the bar's present state, so a rectangle asked for after setValue
    // or setRange reflects the change.
    QRect part(QStyle::SubControl sub) {
        QStyleOptionSlider o;
        o.initFrom(&bar);
        o.orientation = bar.orientation();
        o.minimum = bar.minimum();
        o.maximum = bar.maximum();
        o.sliderPosition = bar.sliderPosition();
        o.sliderValue = bar.value();
        o.pageStep = bar.pageStep();
        o.singleStep = bar.singleStep();
        return style.subControlRect(QStyle::CC_ScrollBar, &o, sub, &bar);
    }
};

TEST(DarkScrollBarStyle, HasNoArrowsAndAHandleInProportionToThePage) {
    Bar b;
    EXPECT_EQ(b.bar.width(), 12);
    EXPECT_TRUE(b.part(QStyle::SC_ScrollBarAddLine).isEmpty());
    EXPECT_TRUE(b.part(QStyle::SC_ScrollBarSubLine).isEmpty());
    // The handle's share is page / (range + page): 100 / 400 of the 200-pixel groove is 50.
    EXPECT_EQ(b.part(QStyle::SC_ScrollBarSlider), QRect(0, 0, 12, 50)) << "a page of four";
    b.bar.setValue(300);
    // At the maximum the handle rests on the end of the groove, 200 - 50 = 150, and the page-up
    // area fills all that lies above.
    EXPECT_EQ(b.part(QStyle::SC_ScrollBarSlider), QRect(0, 150, 12, 50));
    EXPECT_EQ(b.part(QStyle::SC_ScrollBarSubPage), QRect(0, 0, 12, 150));
    // In proportion the handle would be under one pixel high, 200 * 100 / 100100, so the minimum
    // applies.
    b.bar.setRange(0, 100000);
    EXPECT_EQ(b.part(QStyle::SC_ScrollBarSlider).height(), 20) << "never smaller than a grip";
}

TEST(DarkScrollBarStyle, IsDrawnDarkWithASlateHandle) {
    Bar b;
    const QImage shot = b.bar.grab().toImage();
    EXPECT_EQ(shot.pixelColor(6, 190), QColor(0x10, 0x10, 0x18)) << "the groove";
    const QColor handle = shot.pixelColor(6, 25);
    EXPECT_TRUE(handle == QColor(0x4a, 0x56, 0x70) || handle == QColor(0x5d, 0x6c, 0x8c))
        << "the handle, lit when the pointer is over it: " << handle.name().toStdString();
}

TEST(DarkScrollBarStyle, ClicksAndDragsStillScroll) {
    Bar b;
    QTest::mouseClick(&b.bar, Qt::LeftButton, {}, QPoint(6, 150));
    EXPECT_EQ(b.bar.value(), 100) << "a click below the handle moves a page";
    // At value 100 the handle has moved a third of its 150 pixels of travel and covers rows 50 to
    // 99, so the grip is asked for afresh after the click.
    const QPoint grip = b.part(QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(&b.bar, Qt::LeftButton, {}, grip);
    // The event names the left button as held, which makes the move a drag. Its 400 pixels exceed
    // the bar's whole length, so the value stops at the maximum.
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(0, 400)), QPointF(), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&b.bar, &move);
    QTest::mouseRelease(&b.bar, Qt::LeftButton, {}, grip + QPoint(0, 400));
    EXPECT_EQ(b.bar.value(), 300) << "dragging the handle to the end";
}

} // namespace
