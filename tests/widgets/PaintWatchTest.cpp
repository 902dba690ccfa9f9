// Work held until a widget is on the screen runs once, after its paint, not before.

#include "widgets/PaintWatch.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(PaintWatch, CallsBackOnceAfterThePaint) {
    QWidget widget;
    widget.resize(40, 30);
    int calls = 0;
    // The lambda captures calls by reference; the widget has not been shown, so draining the queue
    // below must leave the count at 0.
    PaintWatch::afterNextPaint(&widget, [&] { ++calls; });
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0) << "nothing painted yet";
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls == 1; }));
    // One queued and one immediate paint would push the count past 1 if the watch outlived its
    // first paint.
    widget.update();
    widget.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1) << "once only";
    EXPECT_TRUE(widget.findChildren<PaintWatch*>().isEmpty() ||
                QTest::qWaitFor([&] { return widget.findChildren<PaintWatch*>().isEmpty(); }));
}

TEST(PaintWatch, AWidgetGoneBeforeItsPaintTakesTheCallWithIt) {
    int calls = 0;
    {
        // The inner scope destroys the widget before events run, while calls lives on to record a
        // stray call.
        QWidget widget;
        PaintWatch::afterNextPaint(&widget, [&] { ++calls; });
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

} // namespace
