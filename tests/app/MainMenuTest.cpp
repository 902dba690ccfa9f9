/*
 * Drives the program through its main menu: starting, reading and saving settings, choosing a
 * category, the error windows, updates and the way back from the item list. A test puts library,
 * help or settings files into an AppWorld, starts the program there, then acts on the category
 * list or the window and checks windows, settings bytes and program state. Files normally have to
 * be in place before start; where a test adds one later, that order is part of what it checks.
 * Modal windows are met by a watcher set up before the action that opens them.
 */
#include "app/Unit4.h"
#include "appearance/Unit5.h"
#include "extras/Unit20.h"
#include "itemlist/Unit13.h"
#include "itemlist/mordle1.h"
#include "support/AppWorld.h"
#include "support/ModalWatcher.h"
#include "support/UrlCatcher.h"
#include "support/WindowScreenshot.h"
#include "support/WithoutFileOverride.h"
#include "viewer/mordle2.h"
#include "widgets/FlatTextButton.h"
#include "widgets/PaintWatch.h"
#include "widgets/PicturePanel.h"
#include "widgets/SkinFrame.h"

#include <QBackingStore>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

using fixture::cp;
using fixture::Library;

namespace {

// Writes a library with a single entry, whatever the count says: the count is only text stored in
// the file, so "3" or "120" need not match the contents. The file name is read as Latin-1 and must
// therefore stay plain, while the library name goes through cp and may carry accents.
void addLibrary(AppWorld& w, const char* file, const char* name, const char* count = "3") {
    Library lib;
    lib.src.libraryName = cp(name);
    lib.src.itemCountText = count;
    lib.entry("Položka", "A001").text("A001", "text");
    lib.writeTo(w.path(QString::fromLatin1(file)));
}

// Choosing a present library opens the item list only when texty.vex is there; otherwise TForm18
// appears. Tests that want to get past the menu therefore call this first.
void addHelp(AppWorld& w) {
    Library help;
    help.entry("- Nápověda", "R001").text("R001", "help");
    help.writeTo(w.path(QStringLiteral("texty.vex")));
}

// Red pixels in the row of category i: only a missing library's notice is drawn in red.
bool rowHasRed(QListWidget* list, int i) {
    // The grabbed image can have more pixels than the viewport has units on a scaled screen, so
    // positions are converted below. With a viewport 200 wide and an image 400 wide, x = 50 reads
    // pixel 100.
    const QImage image = list->viewport()->grab().toImage();
    const QRect row = list->visualItemRect(list->item(i));
    for (int y = row.top(); y <= row.bottom(); ++y) {
        for (int x = row.left(); x <= row.right(); ++x) {
            const QColor c = image.pixelColor(x * image.width() / list->viewport()->width(),
                                              y * image.height() / list->viewport()->height());
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                return true;
        }
    }
    return false;
}

// With no files at all the four fixed categories are still listed, each with its red notice, and
// row 0 is current.
TEST(MainMenu, StartsWithoutSettingsOrLibraries) {
    AppWorld w;
    Brindlemar& app = w.start();
    TForm4* menu = app.form4();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    saveScreenshot(menu, QStringLiteral("main-menu-empty"));
    EXPECT_EQ(menu->windowTitle(), QStringLiteral("Vantrel's Brindlemar 1.30"));
    EXPECT_EQ(app.programVersion(), QStringLiteral("1.30"));
    EXPECT_EQ(app.catalogue().slotCount(), 4);
    EXPECT_EQ(menu->categoryList()->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(rowHasRed(menu->categoryList(), i)) << i;
    EXPECT_EQ(app.scheme().value(ColourScheme::F1polo2), 0x00FFFFu);
    EXPECT_TRUE(app.settings().skinFile.isEmpty());
    EXPECT_TRUE(app.hintsShown());
    EXPECT_EQ(app.form2()->windowTitle(), QStringLiteral("Vantrels Brindlemar"));
    EXPECT_EQ(app.form20()->windowTitle(), QStringLiteral("Vantrel's Brindlemar"));
    EXPECT_EQ(app.form1()->windowTitle(), QStringLiteral("Vantrels Brindlemar"));
    EXPECT_EQ(menu->categoryList()->currentRow(), 0);
}

TEST(MainMenu, KonecWritesTheDefaultSettingsAndEndsTheRun) {
    AppWorld w;
    Brindlemar& app = w.start();
    // A spy counts only signals sent after it is made, so it has to exist before the click that
    // ends the run.
    QSignalSpy finished(&app, &Brindlemar::finished);
    auto* konec = app.form4()->findChild<FlatTextButton*>(QStringLiteral("LMDSpeedButton1"));
    ASSERT_NE(konec, nullptr);
    QTest::mouseClick(konec, Qt::LeftButton);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(app.form4()->isVisible());
    // No settings file existed before, so this is the full set of defaults as first written, with
    // plain \n line ends. A file that already exists keeps its own line ends, as
    // SettingsAsTheUserWroteThem shows.
    EXPECT_EQ(w.settingsBytes(), QByteArray::fromStdString(cp(
                                     "[Nastavení]\nPozadí=1\nNápověda=1\nFullscreen=0\nSkin=\n")));
}

TEST(MainMenu, EscapeInTheListOrOnTheWindowEndsTheRun) {
    for (bool inList : {true, false}) {
        // A new world for each round, because the first Escape already ends the run of its
        // program.
        AppWorld w;
        Brindlemar& app = w.start();
        QSignalSpy finished(&app, &Brindlemar::finished);
        QWidget* target = inList ? static_cast<QWidget*>(app.form4()->categoryList())
                                 : static_cast<QWidget*>(app.form4());
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_EQ(finished.count(), 1) << inList;
    }
}

TEST(MainMenu, ASettingsFileThatCannotBeWrittenIsReportedAndTheRunEnds) {
    AppWorld w;
    // The program starts before the directory is made, so it begins with ordinary defaults and
    // only the save on closing meets the obstacle.
    Brindlemar& app = w.start();
    // A directory where the settings file should be: nothing can replace it.
    ASSERT_TRUE(QDir().mkpath(w.settingsPath()));
    QSignalSpy finished(&app, &Brindlemar::finished);
    auto seen = closeNextModal();
    app.form4()->close();
    EXPECT_TRUE(seen->seen);
    EXPECT_NE(seen->text.indexOf(QStringLiteral("Nastavení se nepodařilo uložit")), -1);
    EXPECT_EQ(finished.count(), 1);
}

TEST(MainMenu, ASettingsFileThatCannotBeReadIsLeftAsItIs) {
    AppWorld w;
    const QByteArray mine("[Nastaveni]\r\nPozadi=3\r\n; my notes\r\n[Jine]\r\nklic=1\r\n");
    w.writeSettings(mine);
    // The file can be written but not read. A save that went ahead would replace the user's lines
    // and notes with defaults, since the program never saw them; the test therefore expects a
    // message and untouched bytes.
    ASSERT_TRUE(QFile::setPermissions(w.settingsPath(), QFileDevice::WriteOwner));
    WithoutFileOverride asAUser;
    {
        // Some processes, such as those of root, can read a file whatever its permission bits say.
        // The probe finds out whether that still holds here, since the test would then prove
        // nothing.
        QFile probe(w.settingsPath());
        if (probe.open(QIODevice::ReadOnly))
            GTEST_SKIP() << "this process reads files whatever their permissions";
    }
    Brindlemar& app = w.start();
    EXPECT_EQ(app.settings().backgroundIndex, 1) << "defaults when the file cannot be read";
    QSignalSpy finished(&app, &Brindlemar::finished);
    auto seen = closeNextModal();
    app.form4()->close();
    EXPECT_TRUE(seen->closedByEsc);
    EXPECT_NE(seen->text.indexOf(QStringLiteral("nelze přečíst")), -1);
    EXPECT_EQ(finished.count(), 1);
    // Read permission has to come back before settingsBytes can compare the contents.
    QFile::setPermissions(w.settingsPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(w.settingsBytes(), mine) << "not a byte changed";
}

TEST(MainMenu, SettingsAsTheUserWroteThem) {
    AppWorld w;
    w.writeSettings(QByteArray::fromStdString(
        cp("[Nastavení]\r\nNápověda=2\r\nFullscreen=0x0\r\nScrolling=hodně\r\nPozadí=7\r\n")));
    Brindlemar& app = w.start();
    EXPECT_FALSE(app.hintsShown()) << "2 switches tooltips off";
    EXPECT_EQ(app.settings().autoScroll, 0);
    EXPECT_EQ(app.settings().backgroundIndex, 7);
    // A background choice out of range gives every window picture 0.
    for (int code : {1, 2, 4, 5, 11, 16, 19, 21, 22})
        EXPECT_EQ(app.backPanelFor(code)->pictureIndex(), 0) << code;
    app.form4()->close();
    // Saving keeps the order, the \r\n line ends and the unreadable value "hodně", which counted
    // as 0 while running. Only "0x0" is rewritten as 0, and the absent Skin key is added at the
    // end.
    EXPECT_EQ(w.settingsBytes(),
              QByteArray::fromStdString(
                  cp("[Nastavení]\r\nNápověda=2\r\nFullscreen=0\r\nScrolling=hodně\r\n"
                     "Pozadí=7\r\nSkin=\r\n")));
}

TEST(MainMenu, ApplyBackgroundByWindowCode) {
    AppWorld w;
    Brindlemar& app = w.start();
    // The picture index is the setting plus 24: the default 1 gives 25, and below 3 gives 27 and 5
    // gives 29. A setting of 7 is out of range and gives 0 instead, as the test above checks.
    EXPECT_EQ(app.form4()->backPanel()->pictureIndex(), 25) << "applied at the first paint";
    app.settings().backgroundIndex = 3;
    app.applyBackground(11);
    EXPECT_EQ(app.form11()->backPanel()->pictureIndex(), 27);
    app.settings().backgroundIndex = 5;
    app.applyBackground(13);
    EXPECT_EQ(app.form11()->backPanel()->pictureIndex(), 29) << "13 names the find dialog too";
    EXPECT_EQ(app.backPanelFor(3), nullptr);
    app.applyBackground(3); // names no window: nothing to change, nothing to crash
    // The setting is 5 by now, but applyBackground changes just the window its code names, so this
    // one still has the picture for setting 1.
    EXPECT_EQ(app.form5()->backPanel()->pictureIndex(), 25);
}

TEST(MainMenu, ChoosingAMissingLibraryOrWithoutHelpShowsItsError) {
    AppWorld w;
    addLibrary(w, "cheaty.vex", "Cheaty");
    Brindlemar& app = w.start();
    QListWidget* list = app.form4()->categoryList();

    // No texty.vex: a present library meets TForm18, a missing one still TForm6 first.
    list->setCurrentRow(1);
    auto seen = closeNextModal();
    app.form4()->ListBox1DblClick();
    EXPECT_EQ(seen->objectName, QStringLiteral("TForm6"));
    EXPECT_EQ(seen->title, QStringLiteral("Chyba !"));

    list->setCurrentRow(0);
    seen = closeNextModal();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(seen->objectName, QStringLiteral("TForm18"));
    EXPECT_TRUE(app.form4()->isVisible());
    EXPECT_FALSE(app.form1()->isVisible());
    EXPECT_EQ(app.form2()->windowTitle(), app.windowTitle()) << "captions copied even so";
    // The item list keeps its own caption after a refused choice; it takes over the main title
    // only when the choice passes, as APassingChoiceHandsOverToTheItemList checks.
    EXPECT_EQ(app.form1()->windowTitle(), QStringLiteral("Vantrels Brindlemar"));
}

// A pipe where the help library belongs: the choice does not wait on it but says the help is
// missing.
TEST(MainMenu, APipeForTheHelpLibraryIsAMissingOne) {
    AppWorld w;
    addLibrary(w, "cheaty.vex", "Cheaty");
    // Opening a pipe for reading normally blocks until another process opens it for writing.
    // Nobody does so here, so a plain open would leave the program hanging.
    ASSERT_EQ(::mkfifo(QFile::encodeName(w.path(QStringLiteral("texty.vex"))).constData(), 0600),
              0);
    Brindlemar& app = w.start();
    app.form4()->categoryList()->setCurrentRow(0);
    auto seen = closeNextModal();
    QTest::keyClick(app.form4()->categoryList(), Qt::Key_Return);
    EXPECT_EQ(seen->objectName, QStringLiteral("TForm18"));
    EXPECT_TRUE(app.form4()->isVisible());
}

// Of all the windows with a frame, only the main menu clings to the screen's edges.
TEST(MainMenu, OnlyTheMainMenuSnapsToTheScreensEdges) {
    AppWorld w;
    Brindlemar& app = w.start();
    // Entries have the form "TForm4:20", so one comparison checks both the distance and that no
    // other window snaps, and a failure names the window concerned.
    QStringList snapping;
    int frames = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        for (const SkinFrame* frame : window->findChildren<SkinFrame*>()) {
            ++frames;
            if (frame->snapDistance() > 0)
                snapping << window->objectName() + u':' + QString::number(frame->snapDistance());
        }
    }
    EXPECT_GE(frames, 6) << "the main menu, item list, viewer, help, about and ghost windows";
    EXPECT_EQ(snapping, QStringList{QStringLiteral("TForm4:20")});
    (void)app;
}

TEST(MainMenu, EnterAndEscInTheErrorWindowsPressOkAndOpenNoLink) {
    // Only cheaty.vex is written, so row 1 always leads to TForm6, even with help present, and row
    // 0 without help leads to TForm18.
    struct Case {
        bool helpPresent;
        int row;
        Qt::Key key;
        const char* window;
    };
    const Case cases[] = {{true, 1, Qt::Key_Return, "TForm6"},
                          {true, 1, Qt::Key_Escape, "TForm6"},
                          {false, 0, Qt::Key_Return, "TForm18"},
                          {false, 0, Qt::Key_Enter, "TForm18"},
                          {false, 0, Qt::Key_Escape, "TForm18"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window << " key " << c.key);
        AppWorld w;
        addLibrary(w, "cheaty.vex", "Cheaty");
        if (c.helpPresent)
            addHelp(w);
        Brindlemar& app = w.start();
        UrlCatcher browser;
        QString seen;
        bool closed = false;
        whenModal([&](QWidget* dialog) {
            seen = dialog->objectName();
            // The key may close the dialog and also delete it. The guarded pointer turns null in
            // that case, so the dialog is not touched after its deletion and counts as closed.
            QPointer<QWidget> guard(dialog);
            pressKeyOn(dialog, c.key);
            closed = !guard || !guard->isVisible();
            // If the key had no effect, the dialog is closed here so that the test can go on and
            // report the failure instead of waiting in it.
            if (!closed)
                dialog->close();
        });
        app.form4()->categoryList()->setCurrentRow(c.row);
        QTest::keyClick(app.form4()->categoryList(), Qt::Key_Return);
        EXPECT_EQ(seen, QString::fromLatin1(c.window));
        EXPECT_TRUE(closed);
        EXPECT_TRUE(browser.urls.isEmpty()) << browser.urls.value(0).toString().toStdString();
        EXPECT_TRUE(app.form4()->isVisible());
    }
}

TEST(MainMenu, ALibraryTooLargeForMemoryIsReportedAndTheMenuStays) {
    AppWorld w;
    addHelp(w);
    Library lib;
    lib.src.libraryName = cp("Obří");
    lib.entry("Položka", "A001").text("A001", "text");
    fixture::writeWithManyEntries(lib, w.path(QStringLiteral("cheaty.vex")), 200000);
    Brindlemar& app = w.start();
    // The limit is 1,048,576, little more than 5 for each of the 200,000 entries, so loading must
    // run out without using up the machine's real memory. It is set after start and before the
    // choice, which is when the library is loaded.
    app.library().setListMemoryLimit(std::size_t(1) << 20);
    app.form4()->categoryList()->setCurrentRow(0);
    auto seen = closeNextModal();
    QTest::keyClick(app.form4()->categoryList(), Qt::Key_Return);
    EXPECT_TRUE(seen->seen);
    EXPECT_EQ(seen->text, TForm4::NoMemoryMessage);
    EXPECT_TRUE(seen->closedByEsc);
    EXPECT_TRUE(app.form4()->isVisible());
    EXPECT_FALSE(app.form1()->isVisible());
    EXPECT_TRUE(app.library().libraryText.isEmpty());
}

TEST(MainMenu, APassingChoiceHandsOverToTheItemList) {
    AppWorld w;
    addHelp(w);
    for (const char* f : {"cheaty.vex", "navody.vex", "eggy.vex", "vtipy.vex"})
        addLibrary(w, f, f);
    Brindlemar& app = w.start();
    QListWidget* list = app.form4()->categoryList();
    // Row 3 comes first so that the stepping buttons are seen to appear and then to go away again
    // for row 0; the other order would not show that they are hidden once visible.
    for (int i : {3, 0}) {
        list->setCurrentRow(i);
        app.form4()->ListBox1DblClick();
        EXPECT_TRUE(app.form1()->isVisible());
        EXPECT_FALSE(app.form4()->isVisible());
        EXPECT_EQ(app.form2()->steppingButtonsVisible(), i == 3);
        EXPECT_EQ(app.choice().currentLibraryFile,
                  std::string(LibraryCatalogue::fileNames()[std::size_t(i)]));
        EXPECT_EQ(app.form1()->windowTitle(), app.windowTitle());
        // Leaving the item list brings the menu back, which the next round needs for its own
        // choice.
        app.form1()->leaveItemList();
        EXPECT_TRUE(app.form4()->isVisible());
    }
}

TEST(MainMenu, WindowsNotYetOpenedAreStyledAndMeasuredWhenFirstShown) {
    AppWorld w;
    addHelp(w);
    addLibrary(w, "cheaty.vex", "Cheaty");
    Brindlemar& app = w.start();
    // What had been done when the main menu first came on the screen.
    bool seen = false, itemListReady = true, questionnaireReady = true;
    PaintWatch::afterNextPaint(app.form4()->categoryList()->viewport(), [&] {
        seen = true;
        // Qt sets the polished attribute once a widget has been styled, normally when it is first
        // shown, so it tells whether that work was done without the window being visible.
        itemListReady = app.form1()->testAttribute(Qt::WA_WState_Polished);
        questionnaireReady = app.form20()->testAttribute(Qt::WA_WState_Polished);
    });
    // The first paint and the work after it wait for a free core: a minute at most.
    constexpr int kWait = 60000;
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen; }, kWait));
    EXPECT_FALSE(itemListReady);
    EXPECT_FALSE(questionnaireReady);
    // Then, while the menu waits for a choice, the windows it opens get ready; the others wait.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return app.form1()->testAttribute(Qt::WA_WState_Polished); }, kWait));
    EXPECT_TRUE(app.form2()->testAttribute(Qt::WA_WState_Polished));
    EXPECT_FALSE(app.form20()->testAttribute(Qt::WA_WState_Polished));
    EXPECT_FALSE(app.form1()->isVisible());
    // Their native windows and drawing surfaces are made too, without showing them.
    for (QWidget* next : {static_cast<QWidget*>(app.form1()), static_cast<QWidget*>(app.form2())}) {
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return next->testAttribute(Qt::WA_WState_Created); }, kWait));
        // A window's backing store is the buffer it is painted into. Having it at the window's
        // full size means that it need not be allocated when the window opens.
        ASSERT_TRUE(next->backingStore());
        EXPECT_EQ(next->backingStore()->size(), next->size());
        EXPECT_FALSE(next->isVisible());
    }
    EXPECT_FALSE(app.form20()->testAttribute(Qt::WA_WState_Created));
    // A control added later to a window already made ready is polished as usual.
    auto* added = new QLabel(QStringLiteral("nový"), app.form1());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return added->testAttribute(Qt::WA_WState_Polished); }, kWait));
    delete added;

    app.form4()->categoryList()->setCurrentRow(0);
    app.form4()->ListBox1DblClick();
    ASSERT_TRUE(app.form1()->isVisible());
    int measured = 0;
    // A label smaller than its size hint would cut off its text. Empty and hidden labels are
    // skipped, and the count afterwards makes sure that the loop really measured some.
    for (QLabel* label : app.form1()->findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->isVisible())
            continue;
        EXPECT_GE(label->width(), label->sizeHint().width()) << qPrintable(label->objectName());
        EXPECT_GE(label->height(), label->sizeHint().height()) << qPrintable(label->objectName());
        ++measured;
    }
    EXPECT_GE(measured, 5);
    app.form1()->leaveItemList();
}

TEST(MainMenu, AfterAnUpdateAnyKeySelectsTheFirstCategory) {
    // Keys that give a character; the first matches no category's name.
    const Qt::Key keys[] = {Qt::Key_Q, Qt::Key_Space, Qt::Key_7, Qt::Key_Return};
    for (const Qt::Key key : keys) {
        SCOPED_TRACE(int(key));
        AppWorld w;
        addHelp(w);
        addLibrary(w, "cheaty.vex", "Cheaty");
        Brindlemar& app = w.start();
        // Added while the program is running, so the list still has its four rows until AfterUpd
        // brings in the fifth. That also leaves nothing selected, which is the state the keys are
        // tried in.
        addLibrary(w, "lib03.vex", "Nová");
        app.form4()->AfterUpd();
        QListWidget* list = app.form4()->categoryList();
        ASSERT_EQ(list->count(), 5);
        ASSERT_TRUE(list->selectedItems().isEmpty());
        QTest::keyClick(list, key);
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_EQ(list->selectedItems(), QList<QListWidgetItem*>{list->item(0)});
        // Return selects the first category and opens it with the same key press; the other keys
        // only select it, and no library is chosen yet.
        const bool opens = key == Qt::Key_Return;
        EXPECT_EQ(app.form1()->isVisible(), opens);
        EXPECT_EQ(app.choice().currentLibraryFile, opens ? "cheaty.vex" : "");
    }
}

TEST(MainMenu, ScreenshotWithLibraries) {
    AppWorld w;
    addHelp(w);
    addLibrary(w, "cheaty.vex", "Cheaty", "120");
    addLibrary(w, "lib02.vex", "Hádanky");
    Brindlemar& app = w.start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.form4()));
    EXPECT_FALSE(rowHasRed(app.form4()->categoryList(), 0));
    // Row 1 belongs to one of the four fixed libraries, which is absent here. The added lib02.vex
    // does not take its place.
    EXPECT_TRUE(rowHasRed(app.form4()->categoryList(), 1));
    saveScreenshot(app.form4(), QStringLiteral("main-menu-libraries"));
}

TEST(MainMenu, TheDemoLibrariesAreAllThere) {
    AppWorld w;
    for (const char* name : {"cheaty.vex", "navody.vex", "eggy.vex", "vtipy.vex", "lib01.vex",
                             "lib04.vex", "texty.vex"}) {
        const QString from = QStringLiteral(BRINDLEMAR_SOURCE_DIR "/demo/") + QLatin1String(name);
        ASSERT_TRUE(QFile::copy(from, w.path(QLatin1String(name)))) << name;
    }
    Brindlemar& app = w.start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.form4()));
    // The four fixed libraries plus lib01 and lib04 make six. The unused numbers between them take
    // no slot, and neither does the help library texty.vex.
    EXPECT_EQ(app.catalogue().slotCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(app.catalogue().slot(i).present()) << i;
    saveScreenshot(app.form4(), QStringLiteral("main-menu-demo"));
    app.form4()->categoryList()->setCurrentRow(3);
    app.form4()->ListBox1DblClick();
    EXPECT_GT(app.library().index.count(), 20);
    saveScreenshot(app.form1(), QStringLiteral("item-list-demo-jokes"));
}

} // namespace
