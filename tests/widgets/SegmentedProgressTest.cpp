/*
 * Checks a progress bar of 25 segments on a scale of 0 to 100, where values are held within the
 * scale and every full four points light one segment. The rectangles the bar reports serve as a
 * map for probing its rendering, so the reported count and the drawn colours are checked against
 * each other. Other tests cover the owner's colour query, the exact pixel layout, and painting
 * without an event loop.
 */
#include "widgets/SegmentedProgress.h"

#include "WidgetTesting.h"
#include "support/WindowScreenshot.h"

#include <QTest>
#include <gtest/gtest.h>
#include <set>

using widgettest::shot;

namespace {

QColor centreOf(const QImage& image, const QRectF& bar) {
    // The middle is rounded to a pixel: segment 0 spans (3, 2) with size 5 by 13, so (5.5, 8.5)
    // becomes (6, 9).
    return image.pixelColor(bar.center().toPoint());
}

TEST(SegmentedProgress, LightsTheShareOfBarsThatTheValueGives) {
    // Lit is value * 25 / 100 rounded down: 50 gives 12.5 and so 12, 99 gives 24.75 and so 24. 150
    // and -5 are first brought to 100 and 0.
    const struct {
        int value, lit, kept;
    } cases[] = {{0, 0, 0},    {3, 0, 3},      {4, 1, 4},      {40, 10, 40}, {50, 12, 50},
                 {99, 24, 99}, {100, 25, 100}, {150, 25, 100}, {-5, 0, 0}};
    SegmentedProgress bar;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        bar.setValue(c.value);
        EXPECT_EQ(bar.value(), c.kept);
        EXPECT_EQ(bar.litBarCount(), c.lit);
        const QImage image = shot(bar);
        int litSeen = 0;
        for (int n = 0; n < 25; ++n)
            litSeen += centreOf(image, bar.barRect(n)) == QColor(Qt::red);
        EXPECT_EQ(litSeen, c.lit);
        // With none or all lit there is no segment on one side of the border, and the index would
        // be -1 or 25.
        if (c.lit > 0 && c.lit < 25) {
            EXPECT_EQ(centreOf(image, bar.barRect(c.lit - 1)), QColor(Qt::red));
            EXPECT_NE(centreOf(image, bar.barRect(c.lit)), QColor(Qt::red));
        }
    }
}

TEST(SegmentedProgress, StepsAddUpWithinTheScale) {
    SegmentedProgress bar;
    // The steps add up to exactly 100, so the next step of 20 tests the upper limit.
    for (int step : {10, 30, 10, 30, 20})
        bar.stepBy(step);
    EXPECT_EQ(bar.value(), 100);
    bar.stepBy(20);
    EXPECT_EQ(bar.value(), 100);
}

TEST(SegmentedProgress, PaintsEachLitBarInTheColourItsOwnerGives) {
    SegmentedProgress bar;
    // A set, because saving the screenshot may paint again and ask about the same segment twice.
    std::set<int> asked;
    bar.setColourQuery([&](int n) -> std::optional<QColor> {
        asked.insert(n);
        if (n <= 10)
            return QColor(119, 0, 0);
        if (n <= 20)
            return QColor(153, 0, 0);
        if (n <= 22)
            return QColor(187, 0, 0);
        return std::nullopt; // the bar's own colour
    });
    bar.setValue(100);
    const QImage image = shot(bar);
    saveScreenshot(&bar, "segmented-progress");
    EXPECT_EQ(asked.size(), 25u);
    EXPECT_EQ(*asked.begin(), 0);
    EXPECT_EQ(*asked.rbegin(), 24);
    const struct {
        int n;
        QColor colour;
    } cases[] = {{0, {119, 0, 0}},  {10, {119, 0, 0}}, {11, {153, 0, 0}}, {20, {153, 0, 0}},
                 {22, {187, 0, 0}}, {23, Qt::red},     {24, Qt::red}};
    for (const auto& c : cases)
        EXPECT_EQ(centreOf(image, bar.barRect(c.n)), c.colour) << c.n;

    // At 40 only segments 0 to 9 are lit; the query must not be called for the unlit ones.
    asked.clear();
    bar.setValue(40);
    shot(bar);
    EXPECT_EQ(asked, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(SegmentedProgress, FitsItsBarsAndGapsIntoTheLoweredBevel) {
    SegmentedProgress bar; // 179 × 17
    bar.setValue(100);
    EXPECT_EQ(bar.barRect(0), QRectF(3, 2, 5, 13));
    // Segments are 5 wide with gaps of 2, so the last starts at 3 + 24 * 7 = 171 and ends at
    // column 175.
    EXPECT_EQ(bar.barRect(24), QRectF(171, 2, 5, 13));
    const QImage image = shot(bar);
    EXPECT_EQ(image.pixelColor(3, 2), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(7, 14), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(8, 8), QColor(Qt::black)); // the gap between bars
    EXPECT_EQ(image.pixelColor(3, 1), QColor(Qt::black)); // above the bars
    EXPECT_EQ(image.pixelColor(176, 8), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(178, 16), QColor(Qt::white));
}

TEST(SegmentedProgress, PaintsAtOnceWhenMovedDuringBlockingWork) {
    QWidget window;
    auto* bar = new SegmentedProgress(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Uses up the paints caused by showing, so the counts below start from a quiet widget.
    QCoreApplication::processEvents();
    widgettest::PaintCounter paints(bar);
    bar->setValue(10); // no event loop runs between these
    // Exactly one paint must have happened before setValue returned; a merely queued update would
    // leave the count at 0.
    EXPECT_EQ(paints.count, 1);
    bar->stepBy(30);
    EXPECT_EQ(paints.count, 2);
    bar->repaintNow();
    EXPECT_EQ(paints.count, 3);
}

} // namespace
