/*
 * Checks the full-screen run from the display calls up to the look of the windows. The program
 * tests start the whole application over a fake display, which records each call and can be told
 * to fail at one of them; they then look at the windows, the messages and the settings file. The
 * QtDisplayBackend tests drive the real backend directly, which needs its calls in a fixed order:
 * create, level, mode, surface, attached surface. The scaling tests check the factor by itself and
 * then in a separate process, since a scale has to be set before the application object exists.
 */
#include "app/Unit4.h"
#include "appearance/FullScreenDisplay.h"
#include "appearance/FullScreenScale.h"
#include "appearance/QtDisplayBackend.h"
#include "inifile/IniDocument.h"
#include "itemlist/mordle1.h"
#include "support/AppWorld.h"
#include "support/FakeDisplay.h"
#include "support/ModalWatcher.h"
#include "support/WindowScreenshot.h"
#include "viewer/mordle2.h"
#include "widgets/PicturePanel.h"

#include <QApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <map>

namespace {

// A program world whose settings ask for full screen, or that has no settings file written here
// when a windowed run is wanted. Both the settings and the fake display must be in place before
// start(). The record is shared with the fake, so a test can still read the calls after
// w.app.reset() has ended the program.
struct FullScreenWorld : AppWorld {
    std::shared_ptr<DisplayRecord> record = std::make_shared<DisplayRecord>();

    explicit FullScreenWorld(bool fullScreen = true) {
        if (fullScreen)
            writeSettings("[Nastaven\xED]\nFullscreen=1\n");
        display = std::make_unique<FakeDisplay>(record);
    }
};

// The calls of a complete set-up in order. A set-up that fails at step n must have recorded
// exactly the first n of them.
const std::vector<std::string> AllSteps = {"create", "level 17", "mode 640x480x16", "surface 536/1",
                                           "attached 4"};

} // namespace

TEST(FullScreen, ASuccessfulSetUpMakesEveryCallInOrderAndTheEndReleasesThem) {
    FullScreenWorld w;
    ModalCounter messages;
    Brindlemar& app = w.start();
    // Events run for a moment, so that a message opened just after the start would be counted too.
    QTest::qWait(30);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(w.record->calls, AllSteps);
    TForm4* menu = app.form4();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->height(), 480);
    EXPECT_TRUE(menu->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(menu->backPanel()->pos(), QPoint(0, 0));
    ASSERT_NE(menu->fullScreenDisplay(), nullptr);
    EXPECT_TRUE(menu->fullScreenDisplay()->hasBackBuffer());
    // Cleared so that the comparison below sees only the calls made at the end. The surface has to
    // go before the display it was created from.
    w.record->calls.clear();
    w.app.reset();
    EXPECT_EQ(w.record->calls, (std::vector<std::string>{"release surface", "release display"}));
}

// The main menu's background goes to the window's corner, and its frame, list, texts and button
// stay wholly inside the narrow window, where they stand in a windowed run.
TEST(FullScreen, TheMainMenuShowsItsFrameAndControlsWhole) {
    // Filled by the first pass and compared in the second, so the windowed run has to come first
    // in the loop.
    std::map<QString, QRect> windowed;
    for (bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen);
        FullScreenWorld w(fullScreen);
        Brindlemar& app = w.start();
        TForm4* menu = app.form4();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::qWait(30);
        const QList<QWidget*> controls =
            menu->backPanel()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_GE(controls.size(), 5);
        for (QWidget* c : controls) {
            if (c->isHidden())
                continue;
            // Measured in the window and not in the panel: the panel itself moves to the corner in
            // a full-screen run, so places within it may differ while the place in the window must
            // not.
            const QRect inWindow(c->mapTo(menu, QPoint()), c->size());
            if (!fullScreen) {
                windowed[c->objectName()] = inWindow;
                continue;
            }
            EXPECT_TRUE(menu->rect().contains(inWindow)) << c->objectName().toStdString();
            EXPECT_EQ(inWindow, windowed[c->objectName()]) << c->objectName().toStdString();
        }
        if (fullScreen) {
            EXPECT_EQ(menu->backPanel()->pos(), QPoint(0, 0));
            saveScreenshot(menu, QStringLiteral("main-menu-full-screen"));
        }
    }
}

// Each row fails one step later than the row before, and made counts the steps tried, the failing
// one included. For "mode" it is 3: create, level and mode are recorded, and only the display is
// there to release at the end. A failed create leaves nothing to release, and only a failure after
// the surface was made releases both.
TEST(FullScreen, EachFailingStepIsReportedWithItsCodeAndTheRunGoesOn) {
    const struct {
        const char* call;
        std::uint32_t code;
        std::vector<std::string> released;
    } cases[] = {
        {"create", 0x88760001, {}},
        {"level", 0x8876000A, {"release display"}},
        {"mode", 0x80004001, {"release display"}},
        {"surface", 0x8876023E, {"release display"}},
        {"attached", 0xFFFFFFFF, {"release surface", "release display"}},
    };
    std::size_t made = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        FullScreenWorld w;
        w.record->failing = c.call;
        w.record->code = c.code;
        // Set up before the start, because the message opens and has to be closed while start() is
        // still running.
        auto seen = closeNextModal();
        Brindlemar& app = w.start();
        ASSERT_TRUE(seen->seen);
        EXPECT_TRUE(seen->closedByEsc);
        EXPECT_EQ(seen->title, QStringLiteral("ERROR"));
        // The code is shown as eight lower-case hexadecimal digits, padded with zeros: 0x8876000A
        // reads 8876000a.
        EXPECT_EQ(seen->text, QStringLiteral("Direct Draw Init Failed (%1)\n")
                                  .arg(qulonglong(c.code), 8, 16, QLatin1Char('0')));
        EXPECT_EQ(w.record->calls,
                  std::vector<std::string>(AllSteps.begin(), AllSteps.begin() + long(made)));
        // The close asked for only hid the window, after its close handler wrote the settings.
        // The test wrote only Fullscreen; the background and skin keys are the handler's.
        EXPECT_TRUE(w.settingsBytes().contains("\nPozad\xED=1\n")) << w.settingsBytes().data();
        EXPECT_TRUE(w.settingsBytes().contains("\nSkin=\n")) << w.settingsBytes().data();
        EXPECT_TRUE(app.form4()->isVisible()) << "shown again when the run starts";
        EXPECT_TRUE(app.form4()->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(app.form4()->height(), 480);
        // From here on only the releases at the end of the run are recorded, for the comparison
        // with the row's list.
        w.record->calls.clear();
        w.app.reset();
        EXPECT_EQ(w.record->calls, c.released);
        ++made;
    }
}

// The failed set-up closes the main menu before the start-up picture window exists; when the
// settings cannot be read back at that moment either, the run says so and goes on.
TEST(FullScreen, AFailedSetUpWithTheSettingsFileUnreadableThenStartsAll) {
    FullScreenWorld w;
    w.record->failing = "mode";
    w.record->code = 0x88760091;
    const QString settings = w.settingsPath();
    // Runs at the moment the step fails. The file must still be readable earlier, since its
    // Fullscreen=1 is what leads to the display calls at all; one byte over the limit then makes
    // the next load refuse it.
    w.record->whenFailing = [settings] {
        QFile f(settings);
        ASSERT_TRUE(f.resize(IniDocument::MaxFileBytes + 1)) << "sparse: nothing is written";
    };
    ModalCounter messages;
    Brindlemar& app = w.start();
    // Waits for both messages, as the second need not have come by the time start() returns. Their
    // order matters below: the display failure first, then the unreadable settings.
    QTRY_COMPARE(messages.count(), 2);
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("Direct Draw Init Failed")));
    EXPECT_TRUE(messages.texts()[1].contains(QStringLiteral("nelze přečíst")))
        << messages.texts()[1].toStdString();
    // The same size shows that no settings were written over the file that could not be read.
    EXPECT_EQ(QFileInfo(settings).size(), IniDocument::MaxFileBytes + 1) << "left as it was";
    EXPECT_TRUE(app.form4()->isVisible());
    ASSERT_NE(app.form23(), nullptr);
}

// Every window shown over the program is transient for the window it opens over, which the
// window manager keeps it above; in a full-screen run it is also kept on top, since the
// backdrop is.
TEST(FullScreen, EveryDialogStandsOverTheWindowItOpensFromAndOnTopInAFullScreenRun) {
    for (const bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen ? "full screen" : "windowed");
        FullScreenWorld w(fullScreen);
        Brindlemar& app = w.start();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.form4()));
        // Made without a parent, so the transient parent checked below cannot come from the
        // constructor.
        QMessageBox message(QMessageBox::NoIcon, QStringLiteral("Chyba"), QStringLiteral("x"));
        QList<QWidget*> dialogs = {&message};
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // The seventeen windows that open over another one; with the message box they make the
            // 18 expected below. TForm4, TForm23, TForm1 and TForm2 are left out. A new window of
            // this kind needs its name here and the count raised.
            static const QStringList names = {"TForm6",  "TForm8",  "TForm9",  "TForm10", "TForm12",
                                              "TForm11", "TForm14", "TForm15", "TForm16", "TForm18",
                                              "TForm19", "TForm20", "TForm21", "TForm5",  "TForm22",
                                              "TForm24", "TForm3"};
            if (names.contains(window->objectName()))
                dialogs << window;
        }
        ASSERT_EQ(dialogs.size(), 18);
        for (QWidget* dialog : dialogs) {
            SCOPED_TRACE(dialog->objectName().toStdString());
            dialog->show();
            ASSERT_NE(dialog->windowHandle(), nullptr);
            EXPECT_EQ(dialog->windowHandle()->transientParent(), app.form4()->windowHandle());
            // In a windowed run a dialog may still ask to be on top by its own flags, so the hint
            // is expected exactly when the run is full screen or the dialog has it itself.
            EXPECT_EQ(bool(dialog->windowHandle()->flags() & Qt::WindowStaysOnTopHint),
                      fullScreen || dialog->windowFlags() & Qt::WindowStaysOnTopHint);
            // One opened from it opens over it.
            QMessageBox nested(QMessageBox::NoIcon, QStringLiteral("Chyba"), QStringLiteral("y"));
            if (auto* modal = qobject_cast<QDialog*>(dialog)) {
                // Qt applies a change of modality only when a window is shown, so the dialog,
                // visible by now, is hidden and shown again before the nested box opens.
                modal->setModal(true);
                modal->hide();
                modal->show();
                nested.show();
                EXPECT_EQ(nested.windowHandle()->transientParent(), dialog->windowHandle());
                nested.hide();
            }
            dialog->hide();
        }
        EXPECT_EQ(app.form4()->windowHandle()->transientParent(), nullptr)
            << "the main windows stand on their own";
    }
}

// The counterpart of the full set-up: no call is made at the start or at the end, and the menu
// keeps its height of 401 instead of 480.
TEST(FullScreen, AWindowedRunTouchesNoDisplay) {
    FullScreenWorld w(false);
    Brindlemar& app = w.start();
    EXPECT_TRUE(w.record->calls.empty());
    EXPECT_EQ(app.form4()->fullScreenDisplay(), nullptr);
    EXPECT_EQ(app.form4()->height(), 401);
    w.app.reset();
    EXPECT_TRUE(w.record->calls.empty());
}

TEST(FullScreen, TheItemListAndViewerBecomeFramelessAt640x480WithTheirPanelsAtTheCorner) {
    FullScreenWorld w;
    // The libraries have to be in the folder before the start, so that the menu has an entry for
    // the double click to open.
    fixture::Library help;
    help.entry("- Nápověda", "R001").text("R001", "help");
    help.writeTo(w.path(QStringLiteral("texty.vex")));
    fixture::Library lib;
    lib.entry("Alfa", "A001").text("A001", "text");
    lib.writeTo(w.path(QStringLiteral("cheaty.vex")));
    Brindlemar& app = w.start();
    app.form4()->ListBox1DblClick();
    for (QWidget* window :
         {static_cast<QWidget*>(app.form1()), static_cast<QWidget*>(app.form2())}) {
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_EQ(window->size(), QSize(640, 480));
        EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint) << "above the backdrop";
    }
    EXPECT_EQ(app.form1()->backPanel()->pos(), QPoint(0, 0));
    EXPECT_EQ(app.form2()->backPanel()->pos(), QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.form1()));
    // Centres may differ by one because QRect rounds them: on a screen 1281 wide, a window of 640
    // placed at 320 has its centre at 639, the screen at 640.
    const QRect screen = app.form1()->screen()->availableGeometry();
    EXPECT_LE(std::abs(app.form1()->geometry().center().x() - screen.center().x()), 1);
}

// Runs the real backend through enter() and release(), with a plain widget as the program's
// window. Both the backdrop and that window carry the on-top hint, so neither loses the top layer
// to ordinary windows.
TEST(QtDisplayBackend, ABlackBackdropCoversTheScreenUntilTheDisplayIsReleased) {
    QWidget window;
    QtDisplayBackend backend;
    FullScreenDisplay display(backend);
    ASSERT_EQ(display.enter(&window), 0u);
    const QWidget* backdrop = backend.backdrop();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_TRUE(backdrop->isVisible());
    EXPECT_EQ(backdrop->geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_TRUE(backdrop->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(const_cast<QWidget*>(backdrop)->grab().toImage().pixelColor(10, 10),
              QColor(Qt::black));
    // Becomes null when the widget is destroyed. No events run between the release and the check,
    // so the backdrop must be deleted during release() itself, not left for later deletion.
    QPointer<const QWidget> gone(backdrop);
    display.release();
    EXPECT_TRUE(gone.isNull());
    EXPECT_FALSE(display.hasDisplay());
}

// Walks the one valid order and tries a wrong call before most steps. A refused call must not use
// up its step: the right call is accepted straight after it.
TEST(QtDisplayBackend, CallsOutOfOrderOrWithOtherValuesFailWithTheirCodes) {
    QWidget window;
    QtDisplayBackend backend;
    EXPECT_EQ(backend.setCooperativeLevel(&window, 0x11), QtDisplayBackend::OutOfOrder);
    ASSERT_EQ(backend.create(), 0u);
    EXPECT_EQ(backend.setDisplayMode(640, 480, 16), QtDisplayBackend::OutOfOrder);
    EXPECT_EQ(backend.setCooperativeLevel(&window, 0x8), QtDisplayBackend::InvalidParameters);
    ASSERT_EQ(backend.setCooperativeLevel(&window, 0x11), 0u);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // One pixel wider than the screen is enough to be refused, whatever screen the test runs on.
    EXPECT_EQ(backend.setDisplayMode(screen.width() + 1, 480, 16),
              QtDisplayBackend::ScreenTooSmall);
    // The refused mode does not count as set, so a surface is still too early here.
    EXPECT_EQ(backend.createSurface({}), QtDisplayBackend::OutOfOrder);
    ASSERT_EQ(backend.setDisplayMode(640, 480, 16), 0u);
    // A default description is accepted further down; only the number of back buffers differs
    // here, so that alone causes the refusal.
    DisplayBackend::SurfaceDescription twoBuffers;
    twoBuffers.backBufferCount = 2;
    EXPECT_EQ(backend.createSurface(twoBuffers), QtDisplayBackend::InvalidParameters);
    ASSERT_EQ(backend.createSurface({}), 0u);
    EXPECT_EQ(backend.getAttachedSurface(0x8), QtDisplayBackend::InvalidParameters);
    EXPECT_EQ(backend.getAttachedSurface(0x4), 0u);
    backend.releaseSurface();
    backend.releaseDisplay();
    EXPECT_EQ(backend.backdrop(), nullptr);
}

// The smaller of the two whole quotients by 640 and 480, and at least 1. For 2560 x 1440 the width
// allows 4 and the height 3, giving 3; 1280 x 959 misses 2 by one row; 600 x 400 would give 0 and
// is raised to 1.
TEST(FullScreenScale, TheLargestWholeFactorThatFitsBothWays) {
    const struct {
        int w, h, factor;
    } cases[] = {{640, 480, 1},   {800, 600, 1},   {1279, 960, 1},  {1280, 959, 1}, {1280, 960, 2},
                 {1920, 1080, 2}, {2560, 1440, 3}, {3840, 2160, 4}, {600, 400, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(FullScreenScale::wholeFactor(c.w, c.h), c.factor) << c.w << "x" << c.h;
}

// A full-screen run on a screen twice 640 x 480 draws at twice the scale, but a program it
// starts (a browser for a link) gets no factor of ours, and the application keeps Qt's own
// arguments, which the look at the screen must not take away.
TEST(FullScreenScale, TheProgramIsScaledButNotWhatItStarts) {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    // The offscreen platform takes its screens from this file. At 1280 x 960 both directions give
    // exactly 2, so a scaled run differs clearly from an unscaled one.
    fixture::Library::writeFile(
        config, R"({"screens": [{"name": "big", "x": 0, "y": 0, "width": 1280, "height": 960,
                                  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    const QString settings = dir.filePath(QStringLiteral("brindlemar.ini"));
    for (const char* fullScreen : {"1", "0"}) {
        SCOPED_TRACE(fullScreen);
        fixture::Library::writeFile(settings,
                                    QByteArray("[Nastaven\xED]\nFullscreen=") + fullScreen + '\n');
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both are removed so that nothing inherited decides the result: the platform must come
        // from the probe's arguments, and a factor already set here would reach the probe's child
        // as well.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("QT_SCALE_FACTOR"));
        probe.setProcessEnvironment(env);
        // The settings path is the probe's own first argument, which it leaves out of its list. Qt
        // takes -platform and its value away, so "extra" alone must remain; losing it, or keeping
        // the platform pair, would show that the early look at the screen disturbed the arguments.
        probe.start(QStringLiteral(SCALE_PROBE_PROGRAM),
                    {settings, QStringLiteral("-platform"),
                     QStringLiteral("offscreen:configfile=") + config, QStringLiteral("extra")});
        ASSERT_TRUE(probe.waitForFinished(30000));
        const QString out = QString::fromLocal8Bit(probe.readAllStandardOutput());
        EXPECT_TRUE(out.contains(QStringLiteral("platform: offscreen"))) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("arguments left: extra\n"))) << out.toStdString();
        // Fullscreen=1 must draw at 2 and Fullscreen=0 at 1 on the same screen, so the difference
        // comes from the setting alone.
        EXPECT_TRUE(out.contains(QStringLiteral("scale: ") +
                                 QString::fromLatin1(fullScreen[0] == '1' ? "2" : "1")))
            << out.toStdString();
        // The probe's child prints QT_SCALE_FACTOR between brackets; empty brackets mean that the
        // factor stayed out of its environment, in the scaled run too.
        EXPECT_TRUE(out.contains(QStringLiteral("child: []"))) << out.toStdString();
    }
}
