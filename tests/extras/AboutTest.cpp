/*
 * Checks the about window from its credit text to its scrolling, timer and closing. The first test
 * reads the static credit lines alone; the others start a whole application in an AppWorld and
 * take the window and its scrolling text from it. Scrolling is driven mostly by calling step()
 * directly, so positions are exact and independent of the clock. The last test opens the window as
 * a user does, through the main list and the button on the window that follows, and looks at it
 * from a callback while it is modal.
 */
#include "app/Unit4.h"
#include "extras/Unit10.h"
#include "itemlist/mordle1.h"
#include "support/AppWorld.h"
#include "support/ClickAt.h"
#include "support/ModalWatcher.h"
#include "support/WindowScreenshot.h"
#include "widgets/PictureButton.h"
#include "widgets/PictureImage.h"
#include "widgets/ScrollingLines.h"

#include <QAbstractEventDispatcher>
#include <QListWidget>
#include <QTest>
#include <QTimerEvent>
#include <gtest/gtest.h>

namespace {

// True only when the whole line forms a single run and that run is bold; a line with no runs, or
// one bold only in part, gives false.
bool isBold(const QString& line) {
    const auto runs = ScrollingLines::runs(line);
    return runs.size() == 1 && runs.front().bold;
}

} // namespace

TEST(AboutWindow, CreditLinesKeepTheirPlacesAndBoldMarking) {
    const QStringList lines = TForm10::creditLines();
    ASSERT_EQ(lines.size(), 35);
    // Numbers the credits from 1, so line(1) is lines.at(0) and line(35) is the last.
    auto line = [&](int n) { return lines.at(n - 1); };
    EXPECT_EQ(line(1), QStringLiteral("<b>Vantrel's Brindlemar v1.30</b>"));
    EXPECT_EQ(line(2), QStringLiteral("(09 / 2002)"));
    EXPECT_EQ(line(5), QStringLiteral("a"));
    EXPECT_EQ(line(9), QStringLiteral("Oficiální stránky na Internetu:"));
    EXPECT_EQ(line(10), QStringLiteral("<b>") + TForm4::MakersAddress + QStringLiteral("</b>"));
    EXPECT_EQ(line(14), QStringLiteral("Programování, grafika, databáze,"));
    EXPECT_EQ(line(15), QStringLiteral("e-mailová korespondence, web:"));
    EXPECT_EQ(line(20), QStringLiteral("Pomocné programování, databáze,"));
    EXPECT_EQ(line(21), QStringLiteral("šéf cheatové a návodové části,"));
    EXPECT_EQ(line(22), QStringLiteral("hlavní beta tester:"));
    EXPECT_EQ(line(28), QStringLiteral("Speciální díky pro:"));
    EXPECT_EQ(line(34), QStringLiteral("a další..."));
    for (int n : {12, 26})
        EXPECT_EQ(line(n), QString(70, u'-')) << n;
    for (int n : {3, 7, 8, 11, 13, 16, 18, 19, 23, 25, 27, 29, 35})
        EXPECT_TRUE(line(n).isEmpty()) << n;
    // The authors, in bold, each named twice; the second with an academic title.
    for (int n : {1, 4, 6, 10, 17, 24})
        EXPECT_TRUE(isBold(line(n))) << n;
    EXPECT_EQ(line(17), line(4));
    EXPECT_EQ(line(24), line(6));
    EXPECT_TRUE(line(6).contains(QStringLiteral("Ing. ")));
    for (int n = 30; n <= 33; ++n) {
        EXPECT_TRUE(line(n).endsWith(u',')) << n;
        EXPECT_FALSE(isBold(line(n))) << n;
    }
    EXPECT_EQ(line(30).count(u'"'), 2) << "the first thanked person's nickname";
    int boldLines = 0;
    for (const QString& l : lines)
        boldLines += l.contains(QStringLiteral("<b>"));
    EXPECT_EQ(boldLines, 6);
}

TEST(AboutWindow, ScrollsItsCreditsOverThePicture) {
    AppWorld w;
    Brindlemar& app = w.start();
    TForm10* about = app.form10();
    ScrollingLines* text = about->scrollText();
    EXPECT_EQ(about->windowTitle(), QStringLiteral("O programu..."));
    EXPECT_EQ(about->size(), QSize(201, 152));
    EXPECT_TRUE(about->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(about->windowFlags() & Qt::FramelessWindowHint) << "it can be moved by its title";
    EXPECT_EQ(text->geometry(), QRect(0, 0, 201, 153));
    EXPECT_EQ(about->picture()->geometry(), QRect(0, 0, 201, 151));
    EXPECT_EQ(about->picture()->currentImage().size(), QSize(201, 151));
    EXPECT_EQ(text->shadowDepth(), 2);
    EXPECT_EQ(text->textColour(), QColor(Qt::white));
    EXPECT_EQ(text->font().pixelSize(), 11);
    EXPECT_EQ(text->lines(), TForm10::creditLines());
    // Puts the text on the last step of its pass: step 666 is the one that wraps round.
    for (int i = 0; i < 665; ++i)
        text->step();
    EXPECT_LE(text->lineTop(34) + text->lineHeight(), 0)
        << "the last line has gone off the top before a pass ends";
    text->step();
    // 153 is the height of the text widget, so the first line starts again just below its bottom
    // edge.
    EXPECT_EQ(text->lineTop(0), 153);
}

// The credits move a pixel at each tick of a 50 ms timer: the timer the text registers with
// the event loop, whose every tick moves the lines one step up.
TEST(AboutWindow, TheCreditsMoveAPixelEvery50Milliseconds) {
    AppWorld w;
    Brindlemar& app = w.start();
    ScrollingLines* text = app.form10()->scrollText();
    // The window is not shown in this test, so the credits are started by hand.
    app.form10()->restartCredits();
    ASSERT_TRUE(text->isRunning());
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(text);
    // Exactly one timer must belong to the text, or first() below could name another one.
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers.first().interval, 50);
    const int top = text->lineTop(0);
    for (int tick = 1; tick <= 3; ++tick) {
        // Delivers the tick synchronously with the real timer's id. The event loop does not run
        // between the checks, so no genuine tick can slip in and each pass of the loop moves the
        // lines by one pixel.
        QTimerEvent event(timers.first().timerId);
        QApplication::sendEvent(text, &event);
        EXPECT_EQ(text->lineTop(0), top - tick);
    }
    app.form10()->scrollText()->stop();
    EXPECT_TRUE(QAbstractEventDispatcher::instance()->registeredTimers(text).isEmpty());
}

TEST(AboutWindow, TheAboutButtonStartsTheCreditsAgainAndAClickCloses) {
    AppWorld w;
    // Both library files are written before start(), so that they are in place when the
    // application comes up.
    fixture::Library help;
    help.entry("- Nápověda", "R001").text("R001", "help");
    help.writeTo(w.path(QStringLiteral("texty.vex")));
    fixture::Library lib;
    lib.entry("Alfa", "A001");
    lib.writeTo(w.path(QStringLiteral("cheaty.vex")));
    Brindlemar& app = w.start();
    // Opening the first row of the main list brings up the window that holds the about button.
    app.form4()->categoryList()->setCurrentRow(0);
    app.form4()->ListBox1DblClick();
    ASSERT_TRUE(app.form1()->isVisible());
    ScrollingLines* text = app.form10()->scrollText();
    // Moves far into the pass; credits that merely went on from here would fail the check for
    // fewer than 5 steps below.
    for (int i = 0; i < 300; ++i)
        text->step();

    // The corner {200, 151} is the last pixel of the 201 by 152 window, one row below the 151
    // pixel high picture.
    const struct {
        const char* what;
        QPoint at;
    } places[] = {{"the title", {100, 10}}, {"the middle", {100, 76}}, {"the corner", {200, 151}}};
    for (const auto& p : places) {
        SCOPED_TRACE(p.what);
        bool restarted = false, closed = false;
        // Has to be set up before the click, which returns only after the modal window has closed;
        // the callback runs in between and leaves its findings in the two flags.
        whenModal([&](QWidget* modal) {
            ASSERT_EQ(modal, app.form10());
            // Fewer than 5 rather than 0, because the timer may tick a few times before the
            // callback runs.
            restarted = text->stepInPass() < 5 && text->isRunning();
            EXPECT_TRUE(QTest::qWaitFor([&] { return text->stepInPass() >= 2; }));
            for (int i = 0; i < 60; ++i)
                text->step();
            saveScreenshot(modal, QStringLiteral("about-window"));
            clickAt(modal, p.at);
            closed = !modal->isVisible();
            // Ends the modal loop when the click did not, so that a failure is reported and the
            // test does not hang.
            if (!closed)
                app.form10()->done(-1);
        });
        QTest::mouseClick(app.form1()->findChild<PictureButton*>(QStringLiteral("LMDMMButton1")),
                          Qt::LeftButton);
        EXPECT_TRUE(restarted) << "opening starts the credits from below again";
        EXPECT_TRUE(closed);
        EXPECT_FALSE(text->isRunning()) << "closed, the credits rest";
    }
}
