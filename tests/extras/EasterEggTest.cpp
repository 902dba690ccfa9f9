/*
 * Checks the two hidden windows: a full-screen one with animated pictures and a memory text that
 * follows the pointer, and a small translucent one that fades in. EggWorld starts the application
 * and hands out both windows. Layout is read directly from the windows, while behaviour is tried
 * through closedFromInside, which runs a window modally, lets the test act on it, and tells
 * whether those actions closed it. A window that stays open is closed by the helper, so the same
 * window can be opened again for the next case.
 */
#include "app/Unit4.h"
#include "appearance/BuiltInPictures.h"
#include "extras/MachineMemory.h"
#include "extras/Unit14.h"
#include "extras/Unit15.h"
#include "support/AppWorld.h"
#include "support/ClickAt.h"
#include "support/ModalWatcher.h"
#include "support/WindowScreenshot.h"
#include "widgets/Animation.h"
#include "widgets/PictureImage.h"

#include <QImageReader>
#include <QLabel>
#include <QPropertyAnimation>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Starts the application as it is constructed, so a test can use both windows at once. They belong
// to the application and are valid only as long as this object lives.
struct EggWorld : AppWorld {
    EggWorld() {
        start();
        // The offscreen platform hands a pointer move to the first window under it, whatever
        // lies on top: nothing else may be shown where the pointer goes.
        app->form4()->hide();
    }
    TForm14* fire() { return app->form14(); }
    TForm15* ghost() { return app->form15(); }
};

// Opens a window modally, runs `inside` on it, and says whether it was closed from inside.
bool closedFromInside(QDialog* window, const std::function<void()>& inside) {
    bool closed = false;
    // Set up before exec(), which blocks until the window closes; the callback runs inside that
    // modal loop.
    whenModal([&](QWidget* modal) {
        EXPECT_EQ(modal, window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        inside();
        // Read before the fallback below, so that done(-1) is never mistaken for the window
        // closing by itself.
        closed = !window->isVisible();
        if (!closed)
            window->done(-1);
    });
    window->exec();
    return closed;
}

// The shadows stand a pixel or two beyond their yellow texts: a click on such a strip, where
// only a shadow lies, is a click on the shadow, which does nothing.
TEST(GhostWindow, AClickWhereOnlyAShadowStandsLeavesItOpen) {
    EggWorld w;
    TForm15* g = w.ghost();
    // The window has not been shown yet, so its style is applied by force before the label
    // geometry is read.
    g->ensurePolished();
    const QRect over = g->label(1)->geometry();  // 1 px above the title
    const QRect under = g->label(4)->geometry(); // 1 px below the second text
    // Confirms that a strip of one pixel with only shadow exists at the top of the title and at
    // the bottom of the second text; without it the clicks below would prove nothing.
    ASSERT_EQ(over.top() + 1, g->label(5)->geometry().top());
    ASSERT_EQ(under.bottom() - 1, g->label(6)->geometry().bottom());
    const struct {
        QPoint shadowOnly;
        // Two pixels are enough to leave the strip: the title's shadow starts at y 24 and its
        // yellow text at 25, so 24 + 2 = 26 lies on the yellow label. The second text is entered
        // from below, hence -2.
        int inwards; // to the yellow text
    } strips[] = {{{over.left() + 10, over.top()}, 2}, {{under.left() + 10, under.bottom()}, -2}};
    for (const auto& strip : strips) {
        SCOPED_TRACE(strip.shadowOnly.y());
        // Each strip takes two openings: the first click must leave the window open, so the helper
        // closes it, and the second must close it.
        EXPECT_FALSE(closedFromInside(g, [&] { clickAt(g, strip.shadowOnly); }));
        EXPECT_TRUE(closedFromInside(g, [&] {
            clickAt(g, strip.shadowOnly + QPoint(0, strip.inwards));
        })) << "on the yellow text";
    }
}

} // namespace

TEST(FireWindow, PicturesArePlacedFromTheScreenSize) {
    EggWorld w;
    // The figures agree with centring plus an offset of 37 pixels. At 640 by 480 the first picture
    // has x (640 - 80) / 2 = 280 and y (480 - 80) / 2 - 37 = 163, the second y (480 - 50) / 2 + 37
    // = 252, and the third x 640 - 32 = 608. At width 801 the first x is 721 / 2 = 360.
    const struct {
        QSize screen;
        QPoint image1, image2, image3;
    } cases[] = {
        {{640, 480}, {280, 163}, {240, 252}, {608, 5}},
        {{1024, 768}, {472, 307}, {432, 396}, {992, 5}},
        {{801, 601}, {360, 223}, {320, 312}, {769, 5}}, // halves rounded toward zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.width());
        // Laying out an existing window again must replace the earlier sizes and places, as the
        // three cases run on the same window.
        w.fire()->FormCreate(c.screen, 65535);
        EXPECT_EQ(w.fire()->size(), c.screen);
        EXPECT_EQ(w.fire()->image(1)->geometry(), QRect(c.image1, QSize(80, 80)));
        EXPECT_EQ(w.fire()->image(2)->geometry(), QRect(c.image2, QSize(160, 50)));
        EXPECT_EQ(w.fire()->image(3)->geometry(), QRect(c.image3, QSize(25, 25)));
    }
    // 65535 kB is one short of 64 * 1024 = 65536, so cutting off the fraction would give 63; the
    // text must say 64.
    EXPECT_EQ(w.fire()->label(2)->text(), QStringLiteral("64 MB RAM"));
    EXPECT_EQ(w.fire()->label(1)->text(), QStringLiteral("64 MB RAM"));
    // The labels still hold the text of the last case, so this also shows that an unknown amount
    // clears an earlier one.
    w.fire()->FormCreate({640, 480}, std::nullopt);
    EXPECT_EQ(w.fire()->label(2)->text(), QString()) << "memory not known: no text";
}

// Made for one screen size, shown on a screen of another (the resolution changed meanwhile): the
// window fills the screen it is shown on, and its pictures stay where they were placed.
TEST(FireWindow, FillsTheScreenItIsShownOnAfterAChangeOfResolution) {
    EggWorld w;
    w.fire()->FormCreate({640, 480}, 65535);
    QSize shown;
    QPoint image3;
    // Size and position are taken while the window is up, because the resize happens on showing.
    // The returned flag is of no interest here.
    closedFromInside(w.fire(), [&] {
        shown = w.fire()->size();
        image3 = w.fire()->image(3)->pos();
        QTest::keyClick(w.fire(), Qt::Key_Escape);
    });
    EXPECT_EQ(shown, QGuiApplication::primaryScreen()->geometry().size());
    ASSERT_NE(shown, QSize(640, 480)) << "the test screen must differ from the one made for";
    // 608 is 640 - 32, the place for the size given to FormCreate; a layout redone for the real
    // screen would move the picture.
    EXPECT_EQ(image3, QPoint(608, 5));
}

TEST(FireWindow, CreatedAtStartUpWithThisMachinesMemoryAndScreen) {
    EggWorld w;
    // The test reads the memory itself and compares its own text with the one made at start-up, so
    // it holds on a machine of any size.
    const auto kb = MachineMemory::readTotalKilobytes();
    ASSERT_TRUE(kb.has_value()) << "this machine has /proc/meminfo";
    EXPECT_EQ(w.fire()->label(2)->text(), MachineMemory::ramText(*kb));
    EXPECT_EQ(w.fire()->size(), QGuiApplication::primaryScreen()->geometry().size());
    EXPECT_TRUE(w.fire()->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w.fire()->windowFlags() & Qt::WindowStaysOnTopHint);
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(w.fire()->image(n)->isValid()) << n;
    // Frame counts of pictures 1 to 3, in that order, hence the index n - 1 below.
    const int frames[] = {14, 9, 9};
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(w.fire()->image(n)->frameCount(), frames[n - 1]) << n;
}

TEST(FireWindow, AnimationsHaveTheirSizesFramesAndTimings) {
    // One round lasts frames times delay: 14 * 70 = 980 ms for the first, 9 * 70 = 630 ms for the
    // second and 9 * 60 = 540 ms for the third.
    const struct {
        const char* name;
        QSize size;
        int frames;
        int delay;
    } animations[] = {
        {"fire", {80, 80}, 14, 70}, {"fire-word", {160, 50}, 9, 70}, {"ember", {25, 25}, 9, 60}};
    for (const auto& a : animations) {
        SCOPED_TRACE(a.name);
        // Decodes the built-in resource directly, so the picture data is checked apart from the
        // widget that plays it.
        QImageReader reader(BuiltInPictures::animationResource(QString::fromLatin1(a.name)));
        ASSERT_TRUE(reader.canRead());
        EXPECT_EQ(reader.size(), a.size);
        EXPECT_EQ(reader.loopCount(), -1) << "loops forever";
        int frames = 0;
        QImage frame;
        // read() fails after the last frame, which ends the loop; the delay asked for after each
        // read belongs to the frame just read.
        while (reader.read(&frame)) {
            ++frames;
            EXPECT_EQ(frame.size(), a.size);
            EXPECT_EQ(reader.nextImageDelay(), a.delay) << "frame " << frames;
        }
        EXPECT_EQ(frames, a.frames);
    }
    EXPECT_EQ(BuiltInPictures::animationResource(u"orb.gif"), QString()) << "only our names";
}

TEST(FireWindow, ClosesOnItsKeysOnly) {
    EggWorld w;
    // A key may close the window by its code or by the character it types. Rows with Key_unknown
    // carry only a character, so they pass only if the typed text is looked at. The control rows
    // come in pairs: S is the 19th letter and Ctrl+S stands for character 19, likewise Ctrl+M for
    // 13 and Ctrl+[ for 27. The plain letters m and s show that the key code without Ctrl is not
    // enough.
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text; // nullptr: what the key types by itself
        bool closes;
    } cases[] = {
        {"Right arrow", Qt::Key_Right, {}, nullptr, true},
        {"Pause", Qt::Key_Pause, {}, nullptr, true},
        {"apostrophe", Qt::Key_Apostrophe, {}, "'", true},
        {"apostrophe from another key", Qt::Key_unknown, {}, "'", true},
        {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, nullptr, true},
        {"character 19", Qt::Key_unknown, {}, "\x13", true},
        {"Ctrl+M", Qt::Key_M, Qt::ControlModifier, nullptr, true},
        {"character 13", Qt::Key_unknown, {}, "\r", true},
        {"Ctrl+[", Qt::Key_BracketLeft, Qt::ControlModifier, nullptr, true},
        {"character 27", Qt::Key_unknown, {}, "\x1b", true},
        {"letter m", Qt::Key_M, {}, "m", false},
        {"Esc", Qt::Key_Escape, {}, nullptr, true},
        {"Enter", Qt::Key_Return, {}, nullptr, true},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, nullptr, true},
        {"Left arrow", Qt::Key_Left, {}, nullptr, false},
        {"Up arrow", Qt::Key_Up, {}, nullptr, false},
        {"Down arrow", Qt::Key_Down, {}, nullptr, false},
        {"letter s", Qt::Key_S, {}, "s", false},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, nullptr, false},
        {"Space", Qt::Key_Space, {}, " ", false},
        {"Tab", Qt::Key_Tab, {}, nullptr, false},
        {"F1", Qt::Key_F1, {}, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case opens the window afresh, since a closing key has ended the previous opening.
        const bool closed = closedFromInside(w.fire(), [&] {
            // Keys go to the focused child if there is one, as real typing would, so a child that
            // swallowed a key would be noticed.
            QWidget* target = w.fire()->focusWidget() ? w.fire()->focusWidget() : w.fire();
            // keyClick derives the character from the key; sendKeyEvent is needed where the row
            // sets the character itself.
            if (c.text)
                QTest::sendKeyEvent(QTest::Click, target, c.key, QString::fromLatin1(c.text),
                                    c.modifiers);
            else
                QTest::keyClick(target, c.key, c.modifiers);
        });
        EXPECT_EQ(closed, c.closes);
    }
}

TEST(FireWindow, MemoryTextFollowsThePointerAndTheSmallPictureCloses) {
    EggWorld w;
    // Laid out for the real screen, so that the points used below lie on the pictures shown, and
    // with a fixed amount of memory, so that the text is the same on every machine.
    w.fire()->FormCreate(QGuiApplication::primaryScreen()->geometry().size(), 65535);
    const bool closed = closedFromInside(w.fire(), [&] {
        QLabel* shadow = w.fire()->label(1);
        QLabel* silver = w.fire()->label(2);
        QTest::mouseMove(w.fire(), {100, 200});
        // The silver text stands 9 pixels right of and below the pointer, 100 + 9 = 109 and 200 +
        // 9 = 209, and its shadow 10. The move reaches the window through the platform, so the
        // test waits for it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return silver->pos() == QPoint(109, 209); }));
        EXPECT_EQ(shadow->pos(), QPoint(110, 210));
        // Two pixels inside the silver label, so the click lands on the text itself.
        clickAt(w.fire(), silver->pos() + QPoint(2, 2));
        EXPECT_TRUE(w.fire()->isVisible()) << "the memory text takes no clicks";
        Animation* fire = w.fire()->image(1);
        // Moves arrive through the window, as the pointer's do, at the picture under them.
        QTest::mouseMove(w.fire(), fire->pos() + QPoint(40, 40));
        // 40 is the middle of the 80 pixel picture, and 40 + 9 = 49.
        EXPECT_TRUE(QTest::qWaitFor([&] { return silver->pos() == fire->pos() + QPoint(49, 49); }));
        // Over the small picture it goes on following, and a click elsewhere closes nothing.
        Animation* ember = w.fire()->image(3);
        // 12 is the middle of the 25 pixel picture, so the silver text is expected at 12 + 9 = 21
        // and the shadow at 22.
        QTest::mouseMove(w.fire(), ember->pos() + QPoint(12, 12));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return silver->pos() == ember->pos() + QPoint(21, 21); }));
        EXPECT_EQ(shadow->pos(), ember->pos() + QPoint(22, 22));
        EXPECT_EQ(silver->text(), QStringLiteral("64 MB RAM"));
        EXPECT_TRUE(ember->isPlaying());
        saveScreenshot(w.fire(), QStringLiteral("fire-window"));
        // Three clicks that must not close: on the large picture, on the bare background, and on
        // the small picture with the wrong button. One visibility check covers them all.
        clickAt(w.fire(), fire->pos() + QPoint(40, 40));
        clickAt(w.fire(), {5, 300});
        clickAt(w.fire(), ember->pos() + QPoint(12, 12), Qt::RightButton);
        EXPECT_TRUE(w.fire()->isVisible());
        // Same point as the click before it, so only the left button makes the difference.
        clickAt(w.fire(), ember->pos() + QPoint(12, 12));
    });
    EXPECT_TRUE(closed);
    EXPECT_FALSE(w.fire()->image(1)->isPlaying()) << "the fire stops while nobody sees it";
}

TEST(GhostWindow, HasItsShadowedTextsAndPicture) {
    EggWorld w;
    TForm15* g = w.ghost();
    EXPECT_EQ(g->size(), QSize(438, 312));
    EXPECT_TRUE(g->windowFlags() & Qt::FramelessWindowHint) << "nothing to move it by";
    EXPECT_TRUE(g->windowFlags() & Qt::WindowStaysOnTopHint);
    // Each yellow text has one black copy above it and one below, both a pixel to the right: the
    // title is at y 25 between 24 and 27, the second text at 57 between 56 and 58.
    const struct {
        int n;
        QPoint at;
        const char* text;
        QColor colour;
    } texts[] = {{1, {56, 24}, "Duch Game-Mordleu", Qt::black},
                 {2, {56, 27}, "Duch Game-Mordleu", Qt::black},
                 {5, {55, 25}, "Duch Game-Mordleu", Qt::yellow},
                 {3, {184, 56}, ".... tu bude stále !!!!!", Qt::black},
                 {4, {184, 58}, ".... tu bude stále !!!!!", Qt::black},
                 {6, {183, 57}, ".... tu bude stále !!!!!", Qt::yellow}};
    for (const auto& t : texts) {
        SCOPED_TRACE(t.n);
        QLabel* l = g->label(t.n);
        // The window is never shown here, and font and palette come from the style, so it has to
        // be applied first.
        l->ensurePolished();
        EXPECT_EQ(l->pos(), t.at);
        EXPECT_EQ(l->text(), QString::fromUtf8(t.text));
        EXPECT_EQ(l->font().pixelSize(), 21);
        EXPECT_EQ(l->palette().color(QPalette::WindowText), t.colour);
    }
    // The yellow texts lie above their shadows.
    const QObjectList order = g->children();
    for (int shadow : {1, 2, 3, 4})
        EXPECT_LT(order.indexOf(g->label(shadow)), order.indexOf(g->label(shadow < 3 ? 5 : 6)));
    EXPECT_EQ(g->picture()->geometry(), QRect(32, 96, 360, 200));
    EXPECT_EQ(g->picture()->currentImage().size(), QSize(360, 200));
}

TEST(GhostWindow, FadesInFromNothingToItsTranslucencyEachTimeItOpens) {
    EggWorld w;
    const auto fades = w.ghost()->findChildren<QPropertyAnimation*>();
    // With a single animation in the window, first() is certain to be the fade.
    ASSERT_EQ(fades.size(), 1);
    QPropertyAnimation* fade = fades.first();
    EXPECT_EQ(fade->targetObject(), w.ghost());
    EXPECT_EQ(fade->propertyName(), QByteArray("windowOpacity"));
    // The opacities the window goes through, as the fade sets them.
    QList<double> steps;
    QObject::connect(fade, &QVariantAnimation::valueChanged, w.ghost(),
                     [&](const QVariant& v) { steps << v.toDouble(); });
    // The value it starts from, which is not announced when it has not changed since.
    QObject::connect(fade, &QAbstractAnimation::stateChanged, w.ghost(),
                     [&](QAbstractAnimation::State state) {
                         if (state == QAbstractAnimation::Running)
                             steps << fade->currentValue().toDouble();
                     });
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        // Each opening is judged by its own values. The second starts with the window already at
        // its final opacity, so it shows whether the fade really goes back to the beginning.
        steps.clear();
        const bool closed = closedFromInside(w.ghost(), [&] {
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return fade->state() == QAbstractAnimation::Stopped; }));
            EXPECT_DOUBLE_EQ(w.ghost()->windowOpacity(), 120 / 255.0);
            saveScreenshot(w.ghost(), QStringLiteral("ghost-window"));
            // Return and Right close the fire window, so this also shows that the two windows do
            // not share their keys.
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Right})
                QTest::keyClick(w.ghost(), key);
            EXPECT_TRUE(w.ghost()->isVisible()) << "keys other than Esc do nothing";
            // Esc stands for the frame's close icon, so no one without a mouse is shut in.
            QTest::keyClick(w.ghost(), Qt::Key_Escape);
        });
        EXPECT_TRUE(closed);
        // Asserted before first() and last(), which need a list that is not empty; a single value
        // would also pass the sorting check without proving anything.
        ASSERT_GE(steps.size(), 2);
        EXPECT_LT(steps.first(), 0.05) << "starts from nearly nothing";
        EXPECT_DOUBLE_EQ(steps.last(), 120 / 255.0);
        EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end())) << "only ever more opaque";
    }
}

// The fade's own clock, held and set by the test: the window is see-through at its start,
// on its way at 100 ms, not yet there at 190 ms, and at its translucency at 200 ms.
TEST(GhostWindow, TheFadeTakes200Milliseconds) {
    EggWorld w;
    auto* fade = w.ghost()->findChild<QPropertyAnimation*>();
    ASSERT_NE(fade, nullptr);
    const double end = 120 / 255.0;
    // Nothing in the callback closes the window; the helper does it afterwards, so the result is
    // not used.
    closedFromInside(w.ghost(), [&] {
        fade->start(); // the clock from 0 again, whether or not the fade ended meanwhile
        // Paused, the animation no longer advances by itself, and the opacity depends only on the
        // time set below.
        fade->pause();
        const auto opacityAt = [&](int ms) {
            fade->setCurrentTime(ms);
            return w.ghost()->windowOpacity();
        };
        EXPECT_LT(opacityAt(0), 0.05);
        const double half = opacityAt(100);
        // The end value is about 0.47, so the middle may lie between about 0.14 and 0.33; the
        // width leaves room for an easing curve that is not linear.
        EXPECT_GT(half, 0.3 * end);
        EXPECT_LT(half, 0.7 * end);
        EXPECT_LT(opacityAt(190), end);
        EXPECT_DOUBLE_EQ(opacityAt(200), end);
        // Setting the time to the full duration stops a Qt animation even when it is paused.
        EXPECT_EQ(fade->state(), QAbstractAnimation::Stopped) << "the fade ends there";
    });
}

TEST(GhostWindow, AClickAnywhereClosesIt) {
    EggWorld w;
    // Points on each kind of surface, since a click lands on the child under it and must still
    // close the window. {437, 311} is the last pixel of the 438 by 312 window.
    const struct {
        const char* what;
        QPoint at;
    } places[] = {{"the background", {5, 5}},
                  {"the picture", {200, 200}},
                  {"the yellow title", {70, 35}},
                  {"the second text", {200, 67}},
                  {"the bottom corner", {437, 311}}};
    for (const auto& p : places) {
        SCOPED_TRACE(p.what);
        EXPECT_TRUE(closedFromInside(w.ghost(), [&] { clickAt(w.ghost(), p.at); }));
    }
    // Same spot as the first place above, so that only the button differs.
    EXPECT_FALSE(closedFromInside(w.ghost(), [&] {
        clickAt(w.ghost(), {5, 5}, Qt::RightButton);
    })) << "the right button";
}
