/*
 * Writes skin files into the application's working folder, starts the real application there and
 * checks that what a skin holds reaches the windows: colours, picture transparency, pictures,
 * background names and saved settings. SkinWorld supplies the files and finds controls by object
 * name. A test then applies a skin either by calling ApplySkin or by clicking in the chooser,
 * whose list shows a new file only after a refresh. Results are read both from the application's
 * own state and from pixels of grabbed widgets. Anything that opens a modal window needs its
 * watcher set up beforehand, because the call does not return until that window closes.
 */
#include "app/Unit4.h"
#include "appearance/Unit5.h"
#include "itemlist/ItemListModel.h"
#include "itemlist/Unit13.h"
#include "itemlist/Unit19.h"
#include "itemlist/Unit21.h"
#include "itemlist/mordle1.h"
#include "support/AppWorld.h"
#include "support/FakeDisplay.h"
#include "support/ModalWatcher.h"
#include "support/SkinFixture.h"
#include "support/WindowScreenshot.h"
#include "update/Unit22.h"
#include "viewer/Unit16.h"
#include "viewer/mordle2.h"
#include "widgets/FlatTextButton.h"
#include "widgets/LinkLabel.h"
#include "widgets/PictureButton.h"
#include "widgets/PictureImage.h"
#include "widgets/PicturePanel.h"
#include "widgets/ShadowLabel.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using fixture::cp;

namespace {

// Skin colours keep red in the lowest byte and blue in the third, the reverse of Qt's usual
// 0xRRGGBB. So 0x0000FF is red, and 0x402000 is red 0, green 0x20, blue 0x40.
QColor bgr(std::uint32_t value) {
    return ColourScheme::toColor(value);
}

// Whether any pixel of the widget (within `area`, the whole widget when empty) is within a
// small distance of `colour`: text is antialiased, but the stems of letters are solid.
bool showsColour(QWidget* widget, const QColor& colour, QRect area = {}) {
    const QImage image = widget->grab().toImage();
    // On a high-density display the grabbed image has more pixels than the widget has units, so
    // widget coordinates are scaled before they index the image. At a scale of 2, x = 10 reads
    // column 20.
    const qreal scale = qreal(image.width()) / widget->width();
    if (area.isNull())
        area = widget->rect();
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <= in
    // both loops.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(int(x * scale), int(y * scale));
            // The three channel differences are added, not tested one by one. Against pure red,
            // (250, 4, 2) gives 5 + 4 + 2 = 11 and matches, while (245, 2, 1) gives 10 + 2 + 1 =
            // 13 and does not.
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <=
                12)
                return true;
        }
    }
    return false;
}

// The colour of one point given in the widget's own coordinates, scaled to the grabbed image as in
// showsColour. The match callers make with it is exact, so the point must lie clear of antialiased
// text.
QColor pixel(QWidget* widget, QPoint at) {
    const QImage image = widget->grab().toImage();
    const qreal scale = qreal(image.width()) / widget->width();
    return image.pixelColor(int(at.x() * scale), int(at.y() * scale));
}

// A test world with helpers for skins and for the chooser. Files a run reads while starting, such
// as a skin named in the settings, must be written before start().
struct SkinWorld : AppWorld {
    // Writes a skin file into the working directory.
    void addSkin(const QString& name, const fixture::Skin& skin) {
        fixture::Library::writeFile(path(name), skin.bytes());
    }
    void addDemoSkin(const char* name) {
        const QString file = QString::fromLatin1(name) + QStringLiteral(".vsk");
        // ASSERT_TRUE leaves only this helper, not the test that called it. QFile::copy does not
        // overwrite, so a file of that name already in the working folder also fails here.
        ASSERT_TRUE(QFile::copy(QStringLiteral(BRINDLEMAR_SOURCE_DIR "/demo/") + file, path(file)))
            << "the build packs the demo skins";
    }
    // Searches the children of the window at any depth by type and object name. ASSERT_NE cannot
    // be used in a function that returns a value, so a missing control is reported with its name
    // and null is returned.
    template <class T> T* find(QWidget* window, const char* name) {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    TForm5* chooser() { return app->form5(); }
    QStringList rows(QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // Clicks the entry of the chooser's list as a user does.
    void click(QListWidget* list, const QString& entry) {
        // The entry must occur exactly once, so a missing or a doubled row stops the click instead
        // of hitting some other row.
        const auto found = list->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry.toStdString();
        // Item rectangles are in viewport coordinates, and the viewport is the widget that
        // receives the mouse, so the click goes there and not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found.first()).center());
    }
    // Writes the pair of library files for tests that open the item list: the caller's entries in
    // one, and a single help entry with its text in the other.
    void addLibraries(const fixture::Library& lib) {
        fixture::Library help;
        help.entry("- Nápověda", "R001").text("R001", "help");
        help.writeTo(path(QStringLiteral("texty.vex")));
        lib.writeTo(path(QStringLiteral("cheaty.vex")));
    }
};

fixture::Skin skinWithSettings(const char* utf8) {
    fixture::Skin s;
    s.settings = cp(utf8);
    // The two plain colours serve as fingerprints: a test that later reads 0xFF123456 from picture
    // 25 knows that the picture came from this skin.
    s.picture(24, {284, 400}, 0xFF00FF00).picture(25, {640, 480}, 0xFF123456);
    return s;
}

TEST(ApplySkin, TheKeysOfTheSettingsTextReachTheirControls) {
    SkinWorld w;
    // The values mix hexadecimal and decimal on purpose: F1lbpozadi=255 has to give the same red
    // as LBinfo=0x0000FF. LBtext and F1polo2 are left out to show what a missing key becomes.
    w.addSkin(QStringLiteral("a.vsk"),
              skinWithSettings("[VK]\nLBpozadi=0x402000\nIM1=0\nBT6=0\nLBinfo=0x0000FF\n"
                               "F1lbpozadi=255\nTLpozadi=0x00FF00\nP2jmeno=Druhé"));
    Brindlemar& app = w.start();
    app.ApplySkin(QStringLiteral("a.vsk"));

    // No LBtext: the lists are white on their LBpozadi background, and so are the category
    // names of the main menu.
    for (QListWidget* list : {w.chooser()->skinList(), w.chooser()->backgroundList()}) {
        EXPECT_EQ(list->palette().color(QPalette::Text), QColor(Qt::white));
        EXPECT_EQ(list->palette().color(QPalette::Base), bgr(0x402000));
    }
    EXPECT_EQ(app.scheme().colour(ColourScheme::LBtext), QColor(Qt::white));
    // A key absent from the skin turns white instead of keeping its value from before. F1polo2
    // starts as 0x00FFFF, which is yellow, so white here proves that it was reset.
    EXPECT_EQ(app.scheme().colour(ColourScheme::F1polo2), QColor(Qt::white)) << "not its start-up";

    // IM1=0: only the main menu picture is opaque; BT6=0: both back buttons.
    EXPECT_FALSE(w.find<PictureImage>(app.form4(), "F4Image")->isTransparent());
    EXPECT_TRUE(w.find<PictureImage>(app.form1(), "LMDLImage4")->isTransparent());
    // The number in a key is not the number in a control's name: BT6 governs LMDMMButton5 in one
    // window and LMDMMButton1 in another, while the LMDMMButton6 checked below stays transparent.
    EXPECT_FALSE(w.find<PictureButton>(app.form1(), "LMDMMButton5")->isTransparent());
    EXPECT_FALSE(w.find<PictureButton>(app.form2(), "LMDMMButton1")->isTransparent());
    for (const char* name :
         {"LMDMMButton1", "LMDMMButton2", "LMDMMButton3", "LMDMMButton4", "LMDMMButton6"})
        EXPECT_TRUE(w.find<PictureButton>(app.form1(), name)->isTransparent()) << name;
    EXPECT_TRUE(w.find<PictureButton>(app.form2(), "LMDMMButton2")->isTransparent());

    // 0x0000FF is red, as 255 is.
    EXPECT_TRUE(showsColour(w.find<QLabel>(app.form4(), "Label1"), Qt::red));
    EXPECT_EQ(app.scheme().colour(ColourScheme::F1lbpozadi), QColor(Qt::red));
    EXPECT_EQ(app.form1()->itemList()->palette().color(QPalette::Base), QColor(Qt::red));
    // One-time uses in windows made long before the skin.
    EXPECT_EQ(w.find<FlatTextButton>(app.form11(), "LMDSpeedButton1")->faceColour(),
              QColor(Qt::green));
    EXPECT_EQ(w.find<FlatTextButton>(app.form4(), "LMDSpeedButton1")->faceColour(),
              QColor(Qt::green));
    // The update chooser: its list on LBpozadi, its buttons' text only.
    EXPECT_TRUE(showsColour(app.form22()->fileList()->viewport(), bgr(0x402000)));
    EXPECT_EQ(app.form22()->okButton()->textColour(), QColor(Qt::white));
    EXPECT_EQ(app.form22()->okButton()->faceColour(), QColor(Qt::black));
    // Only P2jmeno is given, so the other four rows show numbered default names. The built-in
    // names are gone as soon as a skin has been applied, even where the skin names nothing.
    EXPECT_EQ(w.rows(w.chooser()->backgroundList()),
              (QStringList{QStringLiteral("1. pozadí"), QStringLiteral("Druhé"),
                           QStringLiteral("3. pozadí"), QStringLiteral("4. pozadí"),
                           QStringLiteral("5. pozadí")}));
}

TEST(ApplySkin, AnOpaquePictureHidesWhatLiesBeneathIt) {
    SkinWorld w;
    // One skin object is written twice with only IM1 changed, so any difference between the two
    // results comes from that key and not from the pictures.
    fixture::Skin skin;
    skin.settings = "[VK]\nIM1=0";
    skin.picture(24, {284, 400}, 0x00000000).picture(25, {640, 480}, 0xFFFF0000); // see-through
    w.addSkin(QStringLiteral("a.vsk"), skin);
    skin.settings = "[VK]\nIM1=1";
    w.addSkin(QStringLiteral("b.vsk"), skin);
    Brindlemar& app = w.start();
    auto* frame = w.find<PictureImage>(app.form4(), "F4Image");
    app.ApplySkin(QStringLiteral("b.vsk"));
    // The 4 is the code of the main menu window, not a background number. Background 4 would be
    // picture 28, which this skin does not hold, whereas the red that is expected is picture 25.
    app.applyBackground(4);
    EXPECT_EQ(pixel(app.form4(), {5, 200}), QColor(Qt::red)) << "the background shows through";
    app.ApplySkin(QStringLiteral("a.vsk"));
    EXPECT_FALSE(frame->isTransparent());
    // The frame picture's pixels are all 0x00000000. Drawn opaque, their alpha is ignored and
    // their colour part, black, covers the red background.
    EXPECT_EQ(pixel(app.form4(), {5, 200}), QColor(Qt::black));
}

// Before any skin the statistics window's colour samples show its own colours, which for the
// jump entries are not the list's start-up silver; the skin's keys replace them.
TEST(ApplySkin, TheStatisticsSamplesKeepTheirOwnColoursUntilASkin) {
    SkinWorld w;
    fixture::Skin skin;
    skin.settings = "[VK]\nF1polo2=1\nF1polo3=2\nF1polo4=3\n";
    w.addSkin(QStringLiteral("s.vsk"), skin);
    Brindlemar& app = w.start();
    // The keys hold 1, 2 and 3, which sit in the lowest byte and so arrive as red 1, 2 and 3. Such
    // small distinct values show up any sample wired to its neighbour's key.
    const struct {
        const char* label;
        QColor before, after;
    } samples[] = {{"LMDSimpleLabel15", QColor(255, 255, 0), QColor(1, 0, 0)},
                   {"LMDSimpleLabel14", QColor(0, 255, 0), QColor(2, 0, 0)},
                   {"LMDSimpleLabel13", QColor(128, 128, 128), QColor(3, 0, 0)}};
    for (const auto& sample : samples)
        EXPECT_EQ(w.find<ShadowLabel>(app.form19(), sample.label)->colour(), sample.before)
            << sample.label;
    // Shows that the grey sample is the window's own colour: the scheme holds something else for
    // the same entry before a skin is applied.
    EXPECT_NE(app.scheme().colour(ColourScheme::F1polo4), QColor(128, 128, 128));
    app.ApplySkin(QStringLiteral("s.vsk"));
    for (const auto& sample : samples)
        EXPECT_EQ(w.find<ShadowLabel>(app.form19(), sample.label)->colour(), sample.after)
            << sample.label;
}

TEST(ApplySkin, OneSkinAfterAnotherLeavesNoTraceOfTheFirst) {
    SkinWorld w;
    std::string all = "[VK]\n";
    // Each key gets its own grey, 0x010101 times its position counted from 1, so a key that lands
    // in the wrong place is noticed. F2infdata, checked below, is the 25th and gets 0x191919.
    for (int k = 0; k < ColourScheme::KeyCount; ++k)
        all += std::string(ColourScheme::keyName(ColourScheme::Key(k))) + "=" +
               std::to_string(0x010101 * (k + 1)) + "\n";
    all += "IM1=0\nIM6=0\nBT1=0\nBT11=0\nP1jmeno=Jedna\nP5jmeno=Pět\n";
    fixture::Skin first;
    first.settings = cp(all.c_str());
    first.picture(1, {640, 480}, 0xFF111111)
        .picture(24, {284, 400}, 0xFF222222)
        .picture(25, {640, 480}, 0xFF333333);
    fixture::Skin second;
    second.settings = "[VK]\nLBtext=0x00FF00\n";
    second.picture(30, {289, 376}, 0xFF444444);
    w.addSkin(QStringLiteral("first.vsk"), first);
    w.addSkin(QStringLiteral("second.vsk"), second);
    Brindlemar& app = w.start();
    app.ApplySkin(QStringLiteral("first.vsk"));
    EXPECT_EQ(app.scheme().value(ColourScheme::F2infdata), 0x010101u * 25);
    EXPECT_EQ(app.pictures().image(25).pixel(0, 0), 0xFF333333u);
    EXPECT_EQ(w.chooser()->backgroundList()->item(4)->text(), QStringLiteral("Pět"));

    app.ApplySkin(QStringLiteral("second.vsk"));
    // After the second skin the one key it names is green and the rest are white. A grey left over
    // here would be a value carried across from the first skin.
    for (int k = 0; k < ColourScheme::KeyCount; ++k) {
        const auto key = ColourScheme::Key(k);
        EXPECT_EQ(app.scheme().value(key), key == ColourScheme::LBtext ? 0x00FF00u : 0xFFFFFFu)
            << ColourScheme::keyName(key);
    }
    EXPECT_TRUE(w.find<PictureImage>(app.form4(), "F4Image")->isTransparent());
    EXPECT_TRUE(w.find<PictureImage>(app.form2(), "LMDLImage1")->isTransparent());
    EXPECT_TRUE(w.find<PictureButton>(app.form1(), "LMDMMButton1")->isTransparent());
    EXPECT_TRUE(w.find<PictureButton>(app.form2(), "LMDMMButton6")->isTransparent());
    EXPECT_EQ(w.chooser()->backgroundList()->item(0)->text(), QStringLiteral("1. pozadí"));
    EXPECT_EQ(w.chooser()->backgroundList()->item(4)->text(), QStringLiteral("5. pozadí"));
    // The second skin holds only picture 30. The pictures of the first must become null, not stay
    // in use as a fallback.
    for (int n : {1, 24, 25})
        EXPECT_TRUE(app.pictures().image(n).isNull()) << n;
    EXPECT_EQ(app.pictures().image(30).pixel(0, 0), 0xFF444444u);
    // The count is of places, not of loaded pictures: it is 37 although pictures 1, 24 and 25 were
    // just found null.
    EXPECT_EQ(app.pictures().count(), 37);
    // Windows that take their colours once, made long before either skin.
    EXPECT_EQ(w.find<ShadowLabel>(app.form19(), "LMDSimpleLabel5")->colour(), QColor(Qt::green));
    EXPECT_EQ(w.find<ShadowLabel>(app.form19(), "LMDSimpleLabel15")->colour(), QColor(Qt::white));
    EXPECT_EQ(w.find<FlatTextButton>(app.form16(), "LMDSpeedButton1")->textColour(),
              QColor(Qt::white));
    EXPECT_EQ(w.find<FlatTextButton>(app.form21(), "LMDSpeedButton1")->faceColour(),
              QColor(Qt::white));
}

TEST(ApplySkin, DamagedPicturesKeepThePreviousOnesAndSaySoNamingTheFile) {
    SkinWorld w;
    // What stands in the place of the pictures cannot be read as pictures, but the settings text
    // after the 0xFF byte is intact. The two parts must succeed or fail separately: the error is
    // shown, LBtext still turns red and picture 25 stays as it was.
    fixture::Library::writeFile(w.path(QStringLiteral("bad.vsk")),
                                QByteArray("\x08LMDBML30 pictures") + '\xFF' +
                                    QByteArray("[VK]\nLBtext=0x0000FF"));
    Brindlemar& app = w.start();
    const QImage before = app.pictures().image(25);
    // The watcher has to be armed first, since the error message is modal and ApplySkin does not
    // return until it is closed.
    auto seen = closeNextModal();
    app.ApplySkin(QStringLiteral("bad.vsk"));
    ASSERT_TRUE(seen->seen);
    EXPECT_TRUE(seen->closedByEsc);
    EXPECT_NE(seen->text.indexOf(QStringLiteral("bad.vsk")), -1) << seen->text.toStdString();
    EXPECT_EQ(seen->title, QStringLiteral("Chyba"));
    EXPECT_EQ(app.scheme().colour(ColourScheme::LBtext), QColor(Qt::red)) << "the settings stay";
    EXPECT_EQ(app.pictures().image(25), before);
}

TEST(ApplySkin, AFileThatCannotBeOpenedChangesNothingAndLeavesNoFileBehind) {
    SkinWorld w;
    // A folder with a skin's name exists but cannot be opened as a file, which is a different
    // failure from a name that is not there at all. Both are tried below.
    QDir().mkpath(w.path(QStringLiteral("folder.vsk")));
    w.addSkin(QStringLiteral("ok.vsk"), skinWithSettings("[VK]\nLBtext=1"));
    // As the program runs: in its working folder, where a file of a relative name would land.
    // The temporary folder is one of our own, where no other process's files come and go.
    QTemporaryDir temp;
    // qgetenv returns a null array for an unset variable and an empty one for a variable set to
    // nothing. The isNull test in the guard relies on this to unset TMPDIR again instead of
    // leaving it empty.
    const QByteArray oldTemp = qgetenv("TMPDIR");
    const QString oldCurrent = QDir::currentPath();
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    QDir::setCurrent(w.dir.path());
    // The guard runs on every way out of the test, a failed ASSERT included. It is declared after
    // the temporary folder and so is destroyed before it, which means TMPDIR never names a removed
    // folder in later tests.
    const auto restore = qScopeGuard([&] {
        QDir::setCurrent(oldCurrent);
        if (oldTemp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTemp);
    });
    // Stops the test where the platform does not take its temporary folder from TMPDIR, as the
    // listings below would then watch a folder shared with other processes.
    ASSERT_EQ(QDir::tempPath(), QDir(temp.path()).canonicalPath());
    Brindlemar& app = w.start();
    const auto listing = [](const QString& folder) {
        return QDir(folder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System)
            .join(u'|')
            .toStdString();
    };
    // Both listings are taken after the start, so files that starting creates are part of the
    // baseline and only what ApplySkin leaves behind counts as a difference.
    const std::string files = listing(w.dir.path());
    const std::string temporary = listing(QDir::tempPath());
    for (const char* name : {"missing.vsk", "folder.vsk"}) {
        ModalCounter messages;
        app.ApplySkin(QString::fromLatin1(name));
        // Lets the event loop run for a moment, so that a message posted for later would also be
        // counted and not missed.
        QTest::qWait(30);
        EXPECT_EQ(messages.count(), 0) << name;
        EXPECT_EQ(app.scheme().value(ColourScheme::F1polo2), 0x00FFFFu) << "start-up colours";
    }
    // A skin that does load must leave no stray file either, and its success shows that the two
    // failures did not spoil later loading.
    app.ApplySkin(QStringLiteral("ok.vsk"));
    EXPECT_EQ(app.scheme().value(ColourScheme::LBtext), 1u);
    EXPECT_EQ(listing(w.dir.path()), files);
    EXPECT_EQ(listing(QDir::tempPath()), temporary);
}

TEST(SkinChooser, EveryControlAtItsPlaceWithItsTextsAndTheDesignedNames) {
    SkinWorld w;
    Brindlemar& app = w.start();
    TForm5* c = w.chooser();
    EXPECT_EQ(c->windowTitle(), QStringLiteral("Výběr vzhledu:"));
    EXPECT_EQ(c->size(), QSize(297, 152));
    // A tool window's thin title bar, without buttons.
    EXPECT_EQ(c->windowType(), Qt::Tool);
    EXPECT_FALSE(c->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                                     Qt::WindowMinMaxButtonsHint));
    EXPECT_EQ(w.find<ShadowLabel>(c, "LMDSimpleLabel1")->text(),
              QStringLiteral("Seznam dostupných skinů:"));
    EXPECT_EQ(w.find<ShadowLabel>(c, "LMDSimpleLabel2")->pos(), QPoint(160, 8));
    EXPECT_EQ(c->skinList()->geometry(), QRect(8, 24, 137, 73));
    EXPECT_EQ(c->backgroundList()->geometry(), QRect(160, 24, 129, 73));
    // These are the built-in names, shown as long as no skin has been applied.
    EXPECT_EQ(w.rows(c->backgroundList()),
              (QStringList{QStringLiteral("Out from Hell"), QStringLiteral("Dark Blue Dream"),
                           QStringLiteral("Mordle 2000"), QStringLiteral("Fire Rain"),
                           QStringLiteral("Purple Space")}));
    EXPECT_EQ(c->fullScreenBox()->text(), QStringLiteral("Fullscreen (celoobrazovkový mód)"));
    EXPECT_EQ(c->fullScreenBox()->pos(), QPoint(8, 104));
    EXPECT_FALSE(c->fullScreenBox()->isChecked());
    auto* reset = w.find<FlatTextButton>(c, "LMDSpeedButton2");
    EXPECT_EQ(reset->text(), QStringLiteral("Restartovat nastavení"));
    EXPECT_EQ(reset->geometry(), QRect(8, 128, 185, 17));
    EXPECT_EQ(reset->toolTip(), QStringLiteral("Restartování nastavení vzhledu - po "
                                               "znovuspuštění zapne defaultní vzhled"));
    auto* ok = w.find<FlatTextButton>(c, "LMDSpeedButton1");
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_EQ(ok->geometry(), QRect(216, 120, 73, 25));
    EXPECT_EQ(ok->toolTip(), QStringLiteral("Potvrdí nastavení"));
    EXPECT_EQ(c->backPanel()->size(), QSize(321, 209));
    EXPECT_EQ(c->backPanel()->pictureIndex(), 25) << "window code 5 at the first paint";
    (void)app;
}

TEST(SkinChooser, TheBoxIsTickedInAFullScreenRunWithoutItsMessage) {
    SkinWorld w;
    // The settings are bytes in a one-byte encoding, not UTF-8. The \xED escape ends by itself at
    // the bracket, which is not a hexadecimal digit; a letter from a to f in that place would be
    // swallowed by it.
    w.writeSettings("[Nastaven\xED]\nFullscreen=1\n");
    auto record = std::make_shared<DisplayRecord>();
    // The fake display must be in place before start(), because this run is full screen from its
    // beginning.
    w.display = std::make_unique<FakeDisplay>(record);
    ModalCounter messages;
    Brindlemar& app = w.start();
    // The message belongs to a tick made by the user. Waiting gives one that was wrongly queued
    // while the box was being set time to appear.
    QTest::qWait(30);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(w.chooser()->fullScreenBox()->isChecked());
    EXPECT_EQ(app.settings().fullScreenNextStart, 1);
}

TEST(SkinChooser, TheItemListButtonRereadsTheSkinFilesEachTime) {
    SkinWorld w;
    fixture::Library lib;
    lib.entry("Alfa", "A001").text("A001", "text");
    w.addLibraries(lib);
    w.addSkin(QStringLiteral("b.vsk"), skinWithSettings(""));
    // A file with another extension, which must not turn up among the skins.
    fixture::Library::writeFile(w.path(QStringLiteral("notes.txt")), "x");
    Brindlemar& app = w.start();
    app.form4()->ListBox1DblClick();
    ASSERT_TRUE(app.form1()->isVisible());
    auto* button = w.find<PictureButton>(app.form1(), "LMDMMButton2");
    // In name order without regard to letter case.
    for (const QStringList& expected :
         {QStringList{QStringLiteral("b.vsk")},
          QStringList{QStringLiteral("A.VSK"), QStringLiteral("b.vsk"), QStringLiteral("C.vsk")}}) {
        QStringList shown;
        // Set up before the click because the chooser is modal: mouseClick returns only once
        // Escape has closed it, and by then the rows have been copied into shown.
        whenModal([&](QWidget* modal) {
            shown = w.rows(w.chooser()->skinList());
            saveScreenshot(modal, QStringLiteral("skin-chooser"));
            pressKeyOn(modal, Qt::Key_Escape);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(shown, expected);
        // Written at the end of the first round so that the second opening finds three files.
        // Plain byte order would list A.VSK, C.vsk, b.vsk; the expected order also shows that an
        // upper-case extension counts.
        w.addSkin(QStringLiteral("A.VSK"), skinWithSettings(""));
        w.addSkin(QStringLiteral("C.vsk"), skinWithSettings(""));
    }
}

TEST(SkinChooser, PickingASkinAppliesItAndReturnsToTheFirstBackground) {
    SkinWorld w;
    w.addSkin(QStringLiteral("a.vsk"), skinWithSettings("[VK]\nP1jmeno=Modrá\nP2jmeno=Zelená"));
    Brindlemar& app = w.start();
    TForm5* c = w.chooser();
    // Reads the folder into the skin list. The chooser has not been opened through its button
    // here, so without this call there might be no row to click.
    c->FileListBox1Update();
    w.click(c->backgroundList(), QStringLiteral("Mordle 2000"));
    EXPECT_EQ(app.settings().backgroundIndex, 3);
    // Background n is drawn from picture 24 + n: background 3 uses 27, and background 1, to which
    // picking a skin returns, uses 25.
    EXPECT_EQ(app.form2()->backPanel()->pictureIndex(), 27);

    w.click(c->skinList(), QStringLiteral("a.vsk"));
    EXPECT_EQ(app.settings().skinFile, QStringLiteral("a.vsk"));
    EXPECT_EQ(app.settings().backgroundIndex, 1);
    // The window codes with a back panel. Each one must follow the new skin, whether or not its
    // window has been shown.
    for (int code : {1, 2, 4, 5, 11, 16, 19, 20, 21, 22})
        EXPECT_EQ(app.backPanelFor(code)->pictureIndex(), 25) << code;
    EXPECT_EQ(app.pictures().image(25).pixel(0, 0), 0xFF123456u) << "picture 25 of the new skin";
    EXPECT_EQ(w.rows(c->backgroundList()).mid(0, 2),
              (QStringList{QStringLiteral("Modrá"), QStringLiteral("Zelená")}));
    // The background index is 1 again, yet no row is marked as selected.
    EXPECT_TRUE(c->backgroundList()->selectedItems().isEmpty());
}

// Skins are made with image editors: pictures saved by ImageMagick, stored as they are with
// their gamma, chromaticity, background, time, text and colour profile, are chosen and drawn.
TEST(SkinChooser, ASkinOfImageMagickPicturesIsChosenAndShown) {
    const auto data = [](const char* name) {
        QFile f(QStringLiteral(BRINDLEMAR_SOURCE_DIR "/tests/appearance/data/") +
                QString::fromLatin1(name));
        // An unreadable file gives an empty array instead of stopping here, so the gradient is
        // checked before it is used and the button picture is judged later by its size.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray gradient = data("imagemagick-gradient-640x480.png");
    const QByteArray button = data("imagemagick-icc-profile-52x50.png");
    ASSERT_FALSE(gradient.isEmpty());
    fixture::Skin skin;
    skin.settings = "[VK]\n";
    // The files' bytes go into the skin unchanged. The picture() helper would draw a fresh plain
    // image and lose the extra data that this test is about.
    for (int n : {1, 25})
        skin.pictures[n] = gradient;
    skin.pictures[14] = button;
    SkinWorld w;
    w.addSkin(QStringLiteral("magick.vsk"), skin);
    ModalCounter messages;
    Brindlemar& app = w.start();
    w.chooser()->FileListBox1Update();
    w.click(w.chooser()->skinList(), QStringLiteral("magick.vsk"));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    const QImage expected = QImage::fromData(gradient).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(app.pictures().image(25).isNull());
    // Both sides are converted to the same format first, so that the comparison is of colours and
    // not of how each image happens to be stored.
    EXPECT_EQ(app.pictures().image(25).convertToFormat(QImage::Format_ARGB32).pixel(320, 5),
              expected.pixel(320, 5));
    EXPECT_EQ(app.pictures().image(14).size(), QSize(52, 50));
    // Navy at the top of the gradient, sky blue at its foot: the item list's background.
    TForm1* list = app.form1();
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    PicturePanel* panel = w.find<PicturePanel>(list, "LMDBackPanel1");
    for (const QPoint at : {QPoint(300, 40), QPoint(300, 400)}) {
        // The picture starts at the panel's top left corner, while the pixel is read from the
        // whole window. The same point is therefore used as it is for the expected image and
        // mapped through the panel for the window.
        const QPoint inWindow = panel->mapTo(list, at);
        ASSERT_TRUE(list->rect().contains(inWindow));
        EXPECT_EQ(pixel(list, inWindow), expected.pixelColor(at)) << at.y();
    }
    // Guards the test itself: were the two points of one colour, a flat fill could pass both
    // comparisons.
    EXPECT_NE(expected.pixelColor(300, 40), expected.pixelColor(300, 400));
}

TEST(SkinChooser, PickingTheCurrentBackgroundChangesNothing) {
    SkinWorld w;
    Brindlemar& app = w.start();
    TForm5* c = w.chooser();
    w.click(c->backgroundList(), QStringLiteral("Fire Rain"));
    EXPECT_EQ(app.settings().backgroundIndex, 4);
    for (int code : {1, 2, 4, 5, 11, 16, 19, 20, 21, 22})
        EXPECT_EQ(app.backPanelFor(code)->pictureIndex(), 28) << code;
    // Were the background applied again, the panel would leave the picture set here.
    app.form1()->backPanel()->setPictureIndex(7);
    w.click(c->backgroundList(), QStringLiteral("Fire Rain"));
    EXPECT_EQ(app.form1()->backPanel()->pictureIndex(), 7);
    EXPECT_EQ(app.settings().backgroundIndex, 4);
}

TEST(SkinChooser, TickingAndUntickingSaysSoTwiceAndChangesNothingForTheNextStart) {
    SkinWorld w;
    Brindlemar& app = w.start();
    QCheckBox* box = w.chooser()->fullScreenBox();
    // The first click ticks the box and the second clears it. Each shows the restart message and
    // changes only the value for the next start, so after both clicks that value equals the
    // running one again.
    for (int expected : {1, 0}) {
        auto seen = closeNextModal();
        // Aims 6 pixels from the left edge, on the tick mark itself, since the middle of the
        // widget could lie beyond its text.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        ASSERT_TRUE(seen->seen);
        EXPECT_EQ(seen->text, TForm5::RestartMessage);
        EXPECT_EQ(app.settings().fullScreenNextStart, expected);
        EXPECT_EQ(app.settings().fullScreen, 0) << "this run stays as it started";
    }
    EXPECT_EQ(app.settings().fullScreenNextStart, app.settings().fullScreen);
}

TEST(SkinChooser, RestartingTheSettingsThenPickingASkinSavesThatSkin) {
    SkinWorld w;
    w.writeSettings("[Nastaven\xED]\nSkin=a.vsk\n");
    w.addSkin(QStringLiteral("a.vsk"), skinWithSettings("[VK]\nLBtext=0x0000FF"));
    Brindlemar& app = w.start();
    EXPECT_EQ(app.scheme().colour(ColourScheme::LBtext), QColor(Qt::red)) << "saved skin applied";
    auto seen = closeNextModal();
    QTest::mouseClick(w.find<FlatTextButton>(w.chooser(), "LMDSpeedButton2"), Qt::LeftButton);
    EXPECT_EQ(seen->text, TForm5::RestartMessage);
    // The reset empties the saved name at once but leaves the running colours alone, so the red
    // checked next is still that of a.vsk.
    EXPECT_TRUE(app.settings().skinFile.isEmpty());
    EXPECT_EQ(app.scheme().colour(ColourScheme::LBtext), QColor(Qt::red))
        << "in force until the end";
    w.chooser()->FileListBox1Update();
    // The skin picked is the one whose colours are already in force. It must be recorded all the
    // same, because the reset has emptied the saved name.
    w.click(w.chooser()->skinList(), QStringLiteral("a.vsk"));
    // Closing the main menu is what writes the settings file, so its bytes are read only
    // afterwards.
    app.form4()->close();
    EXPECT_NE(w.settingsBytes().indexOf("Skin=a.vsk"), -1) << w.settingsBytes().toStdString();
}

TEST(SkinChooser, ArrowKeysPickAsClicksDoAndOkCloses) {
    SkinWorld w;
    w.addSkin(QStringLiteral("a.vsk"), skinWithSettings("[VK]\nLBtext=1"));
    w.addSkin(QStringLiteral("b.vsk"), skinWithSettings("[VK]\nLBtext=2"));
    Brindlemar& app = w.start();
    TForm5* c = w.chooser();
    c->FileListBox1Update();
    bool closedByOk = false;
    whenModal([&](QWidget* modal) {
        QListWidget* skins = w.chooser()->skinList();
        skins->setFocus();
        w.click(skins, QStringLiteral("a.vsk"));
        // The click has applied a.vsk with LBtext 1. Down moves to b.vsk, and the value 2 at the
        // end proves that moving the selection applies a skin without a click.
        QTest::keyClick(skins, Qt::Key_Down);
        QTest::mouseClick(w.find<FlatTextButton>(modal, "LMDSpeedButton1"), Qt::LeftButton);
        // Read while still inside the callback: once exec() has returned, the window is hidden
        // whatever closed it, and the check would prove nothing.
        closedByOk = !modal->isVisible();
    });
    c->exec();
    EXPECT_TRUE(closedByOk);
    EXPECT_EQ(app.settings().skinFile, QStringLiteral("b.vsk"));
    EXPECT_EQ(app.scheme().value(ColourScheme::LBtext), 2u);
}

// A demo skin on the real windows: what the user sees takes the skin's colours, from the first
// showing of the main menu when the settings name the skin.
TEST(DemoSkin, TheSavedSkinIsOnTheFirstPaintAndTheWindowsDrawInItsColours) {
    SkinWorld w;
    w.addDemoSkin("ember");
    w.writeSettings("[Nastaven\xED]\nSkin=ember.vsk\n");
    fixture::Library lib;
    // The marks decide the text colour in the item list: '*' is drawn with F1polo2, '+' with
    // F1polo3 and an entry without a mark with F1polo1.
    lib.entry("Nová hra", "A001", '*').entry("Doplněná", "A002", '+').entry("Obyčejná", "A003");
    lib.text("A001", "a").text("A002", "b").text("A003", "c");
    w.addLibraries(lib);
    Brindlemar& app = w.start();
    TForm4* menu = app.form4();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    saveScreenshot(menu, QStringLiteral("demo-skin-main-menu"));

    const ColourScheme& s = app.scheme();
    EXPECT_EQ(s.value(ColourScheme::LBpozadi), 0x040A1Au) << "the skin's, not the start-up black";
    QListWidget* categories = menu->categoryList();
    const QRect second = categories->visualItemRect(categories->item(1));
    // A point near the right end of the row and close to its top, away from the letters, so that
    // the background can be compared exactly.
    EXPECT_EQ(pixel(categories->viewport(), {second.right() - 3, second.top() + 2}),
              s.colour(ColourScheme::LBpozadi));
    EXPECT_TRUE(showsColour(categories->viewport(), s.colour(ColourScheme::LBtext), second));
    // The frame of the skin, not the built-in one.
    auto* frame = w.find<PictureImage>(menu, "F4Image");
    const QImage skinFrame = app.pictures().image(24);
    EXPECT_EQ(pixel(frame, {2, 200}), QColor(skinFrame.pixel(2, 200)));
    // Makes sure that the skin's frame differs from the built-in one at this point; otherwise the
    // comparison above would also pass with the built-in frame.
    EXPECT_NE(QColor(skinFrame.pixel(2, 200)).rgb(),
              QColor(QImage(QStringLiteral(":/pictures/list1-24.png")).pixel(2, 200)).rgb());

    menu->ListBox1DblClick();
    TForm1* list = app.form1();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    saveScreenshot(list, QStringLiteral("demo-skin-item-list"));
    QListView* items = list->itemList();
    const int last = list->model()->rowCount() - 1;
    const QRect row = items->visualRect(list->model()->index(last));
    EXPECT_EQ(pixel(items->viewport(), {row.right() - 3, row.top() + 1}),
              s.colour(ColourScheme::F1lbpozadi));
    // Rows are looked up by their text, so the test does not depend on the order in which the
    // model lists the entries.
    const auto rowOf = [&](const char* name) {
        for (int i = 0; i <= last; ++i) {
            if (list->model()->index(i).data().toString() == QString::fromUtf8(name))
                return items->visualRect(list->model()->index(i));
        }
        return QRect();
    };
    EXPECT_TRUE(showsColour(items->viewport(), s.colour(ColourScheme::F1polo2), rowOf("Nová hra")));
    EXPECT_TRUE(showsColour(items->viewport(), s.colour(ColourScheme::F1polo3), rowOf("Doplněná")));
    EXPECT_TRUE(showsColour(items->viewport(), s.colour(ColourScheme::F1polo1), rowOf("Obyčejná")));
    // Start-up F1polo2 is 0x00FFFF in skin order, which is 0xFFFF00 in Qt's. Finding it in the row
    // would mean that the list still drew with the old colour.
    EXPECT_FALSE(showsColour(items->viewport(), QColor(0xFF, 0xFF, 0x00), rowOf("Nová hra")))
        << "no start-up yellow left";
    EXPECT_TRUE(showsColour(w.find<QLabel>(list, "Label7"), s.colour(ColourScheme::F1statistext)));
}

} // namespace
