#include "widgets/ScrollingLines.h"

#include "WidgetTesting.h"
#include "support/WindowScreenshot.h"

#include <QTest>
#include <gtest/gtest.h>

using widgettest::shot;
using LineRun = ScrollingLines::Run;

namespace {

const QColor ground(0, 0, 120);

// The lines over a plain coloured parent, as they lie over a picture in a window.
struct Credits {
    // Must stay ahead of lines, whose initialiser takes its address; as parent it also deletes the
    // lines.
    QWidget back;
    ScrollingLines* lines = new ScrollingLines(&back);

    Credits() {
        back.resize(200, 100);
        back.setAutoFillBackground(true);
        QPalette p = back.palette();
        p.setColor(QPalette::Window, ground);
        back.setPalette(p);
        lines->setGeometry(0, 0, 200, 100);
        lines->setFont(widgettest::crispFont(11));
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            lines->step();
    }
    // Rows above the bevel that hold the colour.
    QList<int> rowsWith(QColor colour) {
        const QImage image = shot(back);
        QList<int> rows;
        // The last two rows are left out because they hold the sunken line, whose light half could
        // pass for white text.
        for (int y = 0; y < image.height() - 2; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) == colour) {
                    rows << y;
                    // A row is listed once however many pixels match, and in rising order, so
                    // first and last are the top and bottom of the text.
                    break;
                }
            }
        }
        return rows;
    }
};

} // namespace

TEST(ScrollingLines, BoldMarksCutALineIntoRuns) {
    // The rules in short: a mark left open runs to the end of the line, a closing mark with
    // nothing open stays as text, capitals are not marks, empty runs are dropped, and bold runs
    // that touch are not joined.
    const struct {
        const char* line;
        std::vector<LineRun> runs;
    } cases[] = {
        {"", {}},
        {"plain", {{"plain", false}}},
        {"<b>Vantrel's Brindlemar v1.30</b>", {{"Vantrel's Brindlemar v1.30", true}}},
        {"a <b>b</b> c", {{"a ", false}, {"b", true}, {" c", false}}},
        {"<b>open to the end", {{"open to the end", true}}},
        {"<b></b>", {}},
        {"stray </b> stays", {{"stray </b> stays", false}}},
        {"<B>upper</B>", {{"<B>upper</B>", false}}},
        {"<b>x</b><b>y</b>", {{"x", true}, {"y", true}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScrollingLines::runs(QString::fromUtf8(c.line)), c.runs) << c.line;
}

TEST(ScrollingLines, ComesUpFromBelowAPixelAStepAndStartsAgainAfterItsSteps) {
    Credits c;
    c.lines->setLines({"first", "second"});
    c.lines->setSteps(150);
    const int h = c.lines->lineHeight();
    EXPECT_EQ(c.lines->lineTop(0), 100);
    EXPECT_TRUE(c.rowsWith(Qt::white).isEmpty()) << "nothing shows before the first step";

    c.steps(40);
    EXPECT_EQ(c.lines->lineTop(0), 60);
    EXPECT_EQ(c.lines->lineTop(1), 60 + h);
    const QList<int> rows = c.rowsWith(Qt::white);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_GE(rows.first(), 60);
    EXPECT_LT(rows.last(), 60 + 2 * h);
    saveScreenshot(&c.back, QStringLiteral("scrolling-lines"));

    // 40 + 109 = 149, the last position of a 150 step pass; one more step wraps to 0 rather than
    // reaching 150.
    c.steps(109);
    EXPECT_EQ(c.lines->stepInPass(), 149);
    c.steps(1);
    EXPECT_EQ(c.lines->stepInPass(), 0);
    EXPECT_EQ(c.lines->lineTop(0), 100) << "a new pass starts below the bottom edge";

    // Moves away from 0 first so that restart has something to undo; restart also sets the timer
    // going.
    c.steps(30);
    c.lines->restart();
    EXPECT_EQ(c.lines->stepInPass(), 0);
    EXPECT_TRUE(c.lines->isRunning());
    c.lines->stop();
    EXPECT_FALSE(c.lines->isRunning());
}

TEST(ScrollingLines, ShadowLiesItsDepthBelowAndToTheRight) {
    Credits c;
    c.lines->setLines({"I"});
    c.lines->setShadowDepth(2);
    c.steps(50);
    const QImage image = shot(c.back);
    int shadowed = 0, lit = 0;
    // The limits keep the probe two pixels down and right inside the picture and above the bevel:
    // at most x 199 and y 97.
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 198; ++x) {
            if (image.pixelColor(x, y) != Qt::white)
                continue;
            ++lit;
            const QColor below = image.pixelColor(x + 2, y + 2);
            // White counts as well, because a letter's own stroke may lie over the place where its
            // shadow would show.
            shadowed += below == Qt::black || below == Qt::white;
        }
    }
    EXPECT_GT(lit, 5);
    EXPECT_EQ(shadowed, lit);
    EXPECT_GT(widgettest::countColour(image, Qt::black), 0);
}

TEST(ScrollingLines, BoldPartsAreWiderAndTheBottomHasASunkenLine) {
    Credits plain, bold;
    plain.lines->setLines({"MMMM"});
    bold.lines->setLines({"<b>MMMM</b>"});
    plain.steps(50);
    bold.steps(50);
    auto inkWidth = [](QWidget& w) {
        const QImage image = shot(w);
        // The extent starts inside out, 200 and -1, so that the first white pixel sets both ends.
        int left = image.width(), right = -1;
        for (int y = 0; y < image.height() - 2; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == Qt::white) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return right - left;
    };
    EXPECT_GT(inkWidth(bold.back), inkWidth(plain.back));
    const QImage image = shot(plain.back);
    const QPalette pal = plain.lines->palette();
    // Dark above light makes the line look sunken; both colours come from the control's own
    // palette.
    EXPECT_EQ(image.pixel(100, 98), pal.color(QPalette::Dark).rgb());
    EXPECT_EQ(image.pixel(100, 99), pal.color(QPalette::Light).rgb());
    EXPECT_EQ(image.pixelColor(100, 20), ground) << "transparent between the lines";
}

TEST(ScrollingLines, ItsTimerMovesTheLines) {
    Credits c;
    c.lines->setLines({"x"});
    c.lines->setInterval(5);
    c.lines->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.lines->stepInPass() >= 3; }));
    c.lines->stop();
    const int stopped = c.lines->stepInPass();
    // However slow the machine: while a running copy takes three steps, it takes none.
    Credits running;
    running.lines->setLines({"x"});
    running.lines->setInterval(5);
    running.lines->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return running.lines->stepInPass() >= 3; }));
    EXPECT_EQ(c.lines->stepInPass(), stopped);
    c.lines->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.lines->stepInPass() > stopped; }))
        << "start goes on from where it stopped";
}
