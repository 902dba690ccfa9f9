/*
 * Sends mouse presses and releases to a child widget and counts the clicks that ClickWatch signals
 * for it. The count runs on through the test, so each expectation builds on the steps before.
 */
#include "widgets/ClickWatch.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

TEST(ClickWatch, ALeftPressAndReleaseOverTheWidgetIsAClick) {
    QWidget parent;
    parent.resize(200, 100);
    auto* watched = new QWidget(&parent);
    watched->setGeometry(0, 0, 100, 100);
    auto* watch = new ClickWatch(watched);
    QSignalSpy clicks(watch, &ClickWatch::clicked);

    QTest::mouseClick(watched, Qt::LeftButton, {}, {50, 50});
    EXPECT_EQ(clicks.size(), 1);
    QTest::mouseClick(watched, Qt::RightButton, {}, {50, 50});
    EXPECT_EQ(clicks.size(), 1) << "the right button";
    QTest::mousePress(watched, Qt::LeftButton, {}, {50, 50});
    // x = 150 is past the 100-wide widget, though still inside its parent.
    QTest::mouseRelease(watched, Qt::LeftButton, {}, {150, 50});
    EXPECT_EQ(clicks.size(), 1) << "released away from the widget";
    QTest::mouseRelease(watched, Qt::LeftButton, {}, {50, 50});
    EXPECT_EQ(clicks.size(), 1) << "a release without its press";
    QTest::mouseClick(watched, Qt::LeftButton, Qt::ShiftModifier, {1, 1});
    EXPECT_EQ(clicks.size(), 2);
}
