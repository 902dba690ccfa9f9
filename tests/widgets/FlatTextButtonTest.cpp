/*
 * Shows a flat button beside a line edit in one window and checks its colours, its hover state and
 * the ways to click it. Colours are checked by counting exact pixels in a screenshot, which works
 * because the face, text and hover colours all differ. The line edit holds the focus at first, so
 * a test can tell whether a click takes it away.
 */
#include "widgets/FlatTextButton.h"

#include "WidgetTesting.h"
#include "support/WindowScreenshot.h"

#include <QEnterEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using widgettest::countColour;
using widgettest::shot;

namespace {

const QColor face(0, 0, 40), silver(192, 192, 192), yellow(Qt::yellow);

class FlatTextButtonTest : public ::testing::Test {
protected:
    // Both children belong to the window, which deletes them. The edit is made before the button,
    // so Tab leads from the one to the other.
    FlatTextButtonTest() {
        window.resize(200, 100);
        edit = new QLineEdit(&window);
        edit->setGeometry(0, 0, 80, 20);
        button = new FlatTextButton("Konec", &window);
        button->setGeometry(100, 60, 73, 25);
        button->setFont(widgettest::crispFont(14, true));
        button->setFaceColour(face);
        button->setTextColour(silver);
        button->setHoverTextColour(yellow);
        button->setHint("Ukončení programu");
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    int inkOf(QColor colour) { return countColour(shot(*button), colour); }
    // The button sits at (100, 60), so its own point (5, 5) is (105, 65) in the window.
    void enter() {
        QEnterEvent event(QPointF(5, 5), QPointF(105, 65), QPointF(105, 65));
        QCoreApplication::sendEvent(button, &event);
    }

    QWidget window;
    QLineEdit* edit;
    FlatTextButton* button;
};

TEST_F(FlatTextButtonTest, DrawsItsCaptionOnItsFaceInTheTextColour) {
    const QImage image = shot(*button);
    EXPECT_EQ(image.pixelColor(0, 0), face);
    EXPECT_EQ(image.pixelColor(72, 24), face);
    EXPECT_GT(countColour(image, silver), 30);
    EXPECT_EQ(countColour(image, yellow), 0);
    // The two counts add up to the full 73 x 25 = 1825 pixels, so the text may have no blended
    // edges; the crisp font is there for this.
    EXPECT_EQ(countColour(image, face) + countColour(image, silver), 73 * 25);
    saveScreenshot(button, "flat-text-button");
}

TEST_F(FlatTextButtonTest, TheTextTakesTheHoverColourUnderThePointer) {
    enter();
    EXPECT_GT(inkOf(yellow), 30);
    EXPECT_EQ(inkOf(silver), 0);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_EQ(inkOf(yellow), 0);

    QTest::mouseMove(&window, QPoint(130, 70));
    EXPECT_GT(inkOf(yellow), 30);
    QTest::mouseMove(&window, QPoint(10, 90));
    EXPECT_EQ(inkOf(yellow), 0);

    // No leave event is sent by hand here: hiding the button has to end the hover by itself.
    enter();
    window.hide();
    window.show();
    EXPECT_EQ(inkOf(yellow), 0);
}

TEST_F(FlatTextButtonTest, ClicksByMouseAndByKeyboardWithoutTakingTheFocus) {
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    edit->setFocus();
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(edit->hasFocus());

    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_TRUE(button->hasFocus());
    const struct {
        Qt::Key key;
        int clicks;
    } keys[] = {{Qt::Key_Space, 1}, {Qt::Key_Return, 1}, {Qt::Key_Enter, 1}, {Qt::Key_Escape, 0}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        // Cleared for each key, so the expected numbers are per key and not a running total.
        clicks.clear();
        QTest::keyClick(button, k.key);
        EXPECT_EQ(clicks.count(), k.clicks);
    }
}

} // namespace
