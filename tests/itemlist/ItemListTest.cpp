/*
 * Drives the list window inside a running application, with keys, clicks and pointer moves sent to
 * its real widgets. Apart from one check of a static colour function, a test fills the two
 * libraries of a ListWorld and calls open(), which writes them out, starts the application and
 * loads a category. Entries added to the libraries after open() would not reach the files. A modal
 * dialog holds up the call that opens it, so what to do in it is registered with whenModal() or
 * closeNextModal() before the click or key. Results are read from the model, the selection, the
 * labels and the windows' visibility.
 */
#include "app/Unit4.h"
#include "appearance/ColourScheme.h"
#include "itemlist/ItemListModel.h"
#include "itemlist/Unit13.h"
#include "itemlist/Unit19.h"
#include "itemlist/Unit21.h"
#include "itemlist/mordle1.h"
#include "library/Unit3.h"
#include "support/ActiveWindow.h"
#include "support/AppWorld.h"
#include "support/ModalWatcher.h"
#include "support/WindowScreenshot.h"
#include "viewer/mordle2.h"
#include "widgets/FlatTextButton.h"
#include "widgets/PictureButton.h"
#include "widgets/PictureImage.h"
#include "widgets/SegmentedProgress.h"
#include "widgets/ShadowLabel.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using fixture::cp;
using fixture::Library;

namespace {

// Holds the data for one run of the application. A test may change help and lib freely until it
// calls open(); replacing help with an empty Library drops the default entry and so shifts the row
// numbers.
struct ListWorld : AppWorld {
    Library help;
    Library lib;

    // With this entry in place, row 0 is the help entry and a test's own entries start at row 1.
    ListWorld() { help.entry("- Nápověda", "R001").text("R001", "help"); }

    // Settings and files are written before start(), because the help text is read once, when the
    // list is created. The category picks both the file name and the row of the category list, so
    // the file written is the one that row loads.
    Brindlemar& open(int category = 0, const QByteArray& settings = {}) {
        if (!settings.isEmpty())
            writeSettings(settings);
        help.writeTo(path(QStringLiteral("texty.vex")));
        lib.writeTo(
            path(QString::fromStdString(LibraryCatalogue::fileNames()[std::size_t(category)])));
        Brindlemar& a = start();
        // The handler takes no argument, so the row has to be current before it is called.
        a.form4()->categoryList()->setCurrentRow(category);
        a.form4()->ListBox1DblClick();
        return a;
    }
    TForm1* list() { return app->form1(); }
    // Reads the rows the view would show, so a filter takes effect here even though the loaded
    // library holds more.
    QStringList names() {
        QStringList out;
        ItemListModel* m = list()->model();
        for (int i = 0; i < m->rowCount(); ++i)
            out << m->index(i).data().toString();
        return out;
    }
    // The name has to be that of a QLabel in the list window, since the lookup result is used at
    // once.
    QString label(const char* name) {
        return list()->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    // Each event carries its character as text with no particular key code, so accented letters
    // such as Á arrive as they would from a keyboard. The text is added to what the box already
    // holds.
    void type(const QString& text) {
        QLineEdit* edit = list()->quickSearch();
        edit->setFocus();
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    // The key goes straight to the quick-search box, whichever control has the focus.
    void key(Qt::Key k) { QTest::keyClick(list()->quickSearch(), k); }
};

// The help entry comes first, then the entry marked 'T' moves ahead of Alfa although it was added
// later. Alfa and Skok keep their order.
TEST(ItemList, ShowsTheLoadedLibraryWithItsLabels) {
    ListWorld w;
    w.lib.src.libraryName = cp("Návody");
    w.lib.src.libraryVersion = "2.5";
    w.lib.entry("Alfa", "A001", '*').entry("Top", "T001", 'T').entry("Skok", "A001", '!');
    Brindlemar& app = w.open(1);
    EXPECT_TRUE(app.form1()->isVisible());
    EXPECT_EQ(w.names(), (QStringList{QStringLiteral("- Nápověda"), QStringLiteral("Top"),
                                      QStringLiteral("Alfa"), QStringLiteral("Skok")}));
    EXPECT_EQ(w.label("Label9"), QStringLiteral("Návody v2.5"));
    // Four rows are listed but the label says 2, so it is not a plain row count.
    EXPECT_EQ(w.label("Label10"), QStringLiteral("2"));
    EXPECT_EQ(w.list()->selectedIndex(), -1);
    // Loading leaves the bar full and its window hidden again. The window is shown by hand further
    // down only to be photographed half full.
    EXPECT_EQ(app.form3()->progress()->value(), 100);
    EXPECT_FALSE(app.form3()->isVisible());
    saveScreenshot(app.form1(), QStringLiteral("item-list"));
    app.form3()->show();
    app.form3()->progress()->setValue(50);
    saveScreenshot(app.form3(), QStringLiteral("loading-window"));
    app.form3()->close();
}

// The loading window's raised 2-pixel border: lighter along the top and left, darker along the
// bottom and right, than its silver face.
TEST(ItemList, TheLoadingWindowHasItsBorder) {
    ListWorld w;
    w.lib.entry("Alfa", "A001");
    Brindlemar& app = w.open();
    TForm3* loading = app.form3();
    loading->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(loading));
    const QImage shot = loading->grab().toImage();
    // A grab is measured in device pixels while the points below are logical ones. At a scale of
    // 2, the point (3, 3) is read from pixel (6, 6).
    const qreal scale = qreal(shot.width()) / loading->width();
    const auto at = [&](int x, int y) { return shot.pixelColor(int(x * scale), int(y * scale)); };
    const int right = loading->width() - 1, bottom = loading->height() - 1;
    const QColor silver(0xC0, 0xC0, 0xC0);
    // The border takes up pixels 0 and 1 on this side, so (3, 3) already lies on the face.
    EXPECT_EQ(at(3, 3), silver) << "the face";
    // Both pixels of an edge are sampled, away from the corners, where a light edge meets a dark
    // one. Only the lightness is compared, so the exact border shades may change.
    for (const QPoint p : {QPoint(0, 20), QPoint(1, 20), QPoint(90, 0), QPoint(90, 1)})
        EXPECT_GT(at(p.x(), p.y()).lightness(), silver.lightness()) << p.x() << "," << p.y();
    for (const QPoint p :
         {QPoint(right, 20), QPoint(right - 1, 20), QPoint(90, bottom), QPoint(90, bottom - 1)})
        EXPECT_LT(at(p.x(), p.y()).lightness(), silver.lightness()) << p.x() << "," << p.y();
    loading->close();
}

// Bars 10 and 11 pin the first change of colour, and 50 and 51 pin the end of the range, past
// which there is no colour. Bars 24 and 40 are samples from the shades between, so the limits of
// those shades are not fixed here.
TEST(ItemList, LoadingBarColoursByBarNumber) {
    const struct {
        int n;
        std::optional<QColor> colour;
    } cases[] = {{0, QColor(119, 0, 0)},  {10, QColor(119, 0, 0)}, {11, QColor(153, 0, 0)},
                 {24, QColor(187, 0, 0)}, {40, QColor(221, 0, 0)}, {50, QColor(255, 0, 0)},
                 {51, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(TForm3::LMDProgress1GetColor(c.n), c.colour) << c.n;
}

// Its hidden button is the default and the cancel button: Enter or Esc closes the window.
TEST(ItemList, TheLoadingWindowClosesOnEnterOrEsc) {
    ListWorld w;
    w.lib.entry("Alfa", "A001");
    Brindlemar& app = w.open();
    TForm3* loading = app.form3();
    // Return and the keypad's Enter are different key codes in Qt, so both are tried. Each round
    // shows the window again because the round before closed it.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        loading->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(loading));
        QTest::keyClick(loading, Qt::Key_A);
        EXPECT_TRUE(loading->isVisible()) << "other keys leave it";
        // A real key press goes to the focused child, and to the window itself when no child has
        // the focus.
        QWidget* focus = loading->focusWidget() ? loading->focusWidget() : loading;
        QTest::keyClick(focus, key);
        EXPECT_FALSE(loading->isVisible());
    }
}

// With Read=0, opening the category leaves the whole list empty, the help entry included, although
// the help text itself was loaded at the start.
TEST(ItemList, ReadOnChoiceZeroShowsAnEmptyList) {
    ListWorld w;
    w.lib.entry("Alfa", "A001");
    w.open(0, QByteArray::fromStdString(cp("[Nastavení]\nRead=0\n")));
    EXPECT_TRUE(w.names().isEmpty());
    EXPECT_EQ(w.label("Label10"), QStringLiteral("0"));
    EXPECT_FALSE(w.app->library().helpText.isEmpty()) << "read once when the list was created";
}

// The rows are 0 Abeceda, 1 Bod, 2 Ábel and 3 abc. AB would fit row 0 as well, but the search
// begins at row 1, passes Ábel because Á is not folded to A, and stops at row 3.
TEST(ItemList, QuickSearchStartsAtTheSecondEntryAndFoldsOnlyAToZ) {
    ListWorld w;
    w.help = Library();
    w.help.entry("Abeceda", "R001");
    w.lib.entry("Bod", "B001").entry("Ábel", "A002").entry("abc", "A001");
    w.open();
    w.type(QStringLiteral("AB"));
    EXPECT_EQ(w.list()->selectedIndex(), 3) << "the first entry is skipped; AB matches abc";
    // Typing adds to the box, so without this the next letter would be searched for as part of AB.
    w.list()->quickSearch()->clear();
    // No search in this test would end on Bod, so a selection still at 1 means that á found
    // nothing.
    w.list()->selectIndex(1);
    w.type(QStringLiteral("á"));
    EXPECT_EQ(w.list()->selectedIndex(), 1) << "á does not match Á: selection stays";
    w.list()->quickSearch()->clear();
    w.type(QStringLiteral("Á"));
    EXPECT_EQ(w.list()->selectedIndex(), 2);
}

// The help library is empty here, so a row number equals the number in the entry's name, from 0 to
// 99.
TEST(ItemList, MovementKeysInTheQuickSearchBox) {
    ListWorld w;
    w.help = Library();
    for (int i = 0; i < 100; ++i) {
        // Pads the number to a code of four characters: 7 gives A007 and 42 gives A042.
        const std::string code = "A" + std::string(i < 10 ? "00" : "0") + std::to_string(i);
        w.lib.src.entries.push_back({"Položka " + std::to_string(i), code.substr(0, 4), ' '});
    }
    w.open();
    ASSERT_EQ(w.names().size(), 100);
    // A page is 23 rows in the middle of the list, as 10 to 33 and 50 to 27 show. Nearer an end
    // the key goes all the way: 60 lands on 99 rather than 83, and 30 on 0 rather than 7. Up and
    // Down stop at the first and last rows.
    const struct {
        int from;
        Qt::Key key;
        int to;
    } cases[] = {{60, Qt::Key_PageDown, 99}, {77, Qt::Key_PageDown, 99}, {10, Qt::Key_PageDown, 33},
                 {30, Qt::Key_PageUp, 0},    {50, Qt::Key_PageUp, 27},   {99, Qt::Key_Down, 99},
                 {5, Qt::Key_Up, 4},         {0, Qt::Key_Up, 0},         {40, Qt::Key_Home, 0},
                 {40, Qt::Key_End, 99}};
    for (const auto& c : cases) {
        w.list()->selectIndex(c.from);
        // No entry contains an x, so the selection stays at the starting row, and the box holds
        // text that the movement key has to empty.
        w.type(QStringLiteral("x"));
        w.key(c.key);
        EXPECT_EQ(w.list()->selectedIndex(), c.to) << c.from << " key " << c.key;
        EXPECT_TRUE(w.list()->quickSearch()->text().isEmpty());
    }
}

// Enter checks the typed word for a keyword before it turns to the selection.
TEST(ItemList, EnterOpensTheSelectedItemUnlessItIsAKeyword) {
    ListWorld w;
    w.lib.entry("Alfa", "A001");
    Brindlemar& app = w.open();
    w.key(Qt::Key_Return);
    EXPECT_TRUE(app.form2()->isVisible()) << "nothing selected: the first entry is opened";
    EXPECT_EQ(w.list()->selectedIndex(), 0);
    app.form2()->backToList();
    // Without the keyword check Enter would open an item here, since it falls back to the first
    // entry even when nothing is selected.
    w.type(QStringLiteral("VantrelSoft"));
    w.key(Qt::Key_Return);
    EXPECT_FALSE(app.form2()->isVisible()) << "a keyword opens no item";
    EXPECT_TRUE(w.list()->findChild<PictureImage*>(QStringLiteral("Image2"))->isVisible());
}

// Each keyword typed as a user would, in any letter case, and what Enter then opens; a word
// that only begins like a keyword opens the item instead.
TEST(ItemList, EveryKeywordOpensItsWindow) {
    const struct {
        const char* typed;
        const char* opens; // a window's name, "picture" for the hidden picture, "" for the item
    } cases[] = {
        {"vantrelsoft", "picture"},
        {"BrindlemarNavzdycky", "picture"},
        {"ohen", "TForm14"},
        {"OHEN", "TForm14"},
        {"strasi", "TForm15"},
        {"prizrakhlida", "TForm15"},
        {"duchovehrace", "TForm15"},
        {"GhostMordle", "TForm15"},
        {"ohe", ""},
        {"strasix", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new application for each word, so that no window or picture opened by one case is
        // still there in the next.
        ListWorld w;
        w.lib.entry("Alfa", "A001").text("A001", "a");
        Brindlemar& app = w.open();
        auto* picture = w.list()->findChild<PictureImage*>(QStringLiteral("Image2"));
        w.type(QString::fromLatin1(c.typed));
        // Set up before Enter, because a dialog would hold up the key call until something closed
        // it.
        auto seen = closeNextModal();
        w.key(Qt::Key_Return);
        // The picture and the item open no dialog, so the watcher is still waiting in those cases
        // and has to be ended.
        seen->stopWatching();
        const QByteArrayView opens(c.opens);
        // An empty object name means that no dialog came up, which is expected for both the
        // picture and the item.
        EXPECT_EQ(seen->objectName,
                  opens == "picture" || opens.isEmpty() ? QString() : QString::fromLatin1(c.opens));
        EXPECT_EQ(picture->isVisible(), opens == "picture");
        EXPECT_EQ(app.form2()->isVisible(), opens.isEmpty());
    }
}

// Presses on the title picture, by the buttons held at each press: the left one on the small
// arming spot arms the trick, the right one there disarms it; the right one on the showing
// spot shows both hidden pictures when armed, and the left one there disarms it.
TEST(ItemList, HiddenPictureTrick) {
    enum Act { Click, Hold, ReleaseHeld, Repaint };
    struct Step {
        Act act;
        Qt::MouseButton button = Qt::NoButton;
        QPoint at;
    };
    // Positions are within the title picture. Going by the corner cases, the arming spot runs from
    // (149, 86) to (152, 89) and the showing spot from (159, 90) to (160, 91); the off point lies
    // in neither, so a button can be held there without touching the trick.
    const QPoint arm(150, 88), show(160, 91), off(20, 20);
    const Step armIt{Click, Qt::LeftButton, arm};
    const Step showIt{Click, Qt::RightButton, show};
    const Step repaint{Repaint, Qt::NoButton, {}};
    const Step releaseHeld{ReleaseHeld, Qt::NoButton, {}};
    // The cases with a held button show that both buttons count at a press. The right button alone
    // on the arming spot disarms, but with the left one held the same press arms. On the showing
    // spot with both down, the pictures appear and the trick is disarmed as well, so after a
    // repaint a further right click shows nothing.
    const struct {
        const char* what;
        std::vector<Step> steps;
        bool shown;
    } cases[] = {
        {"not armed", {showIt}, false},
        {"armed, then shown", {armIt, showIt}, true},
        {"spots' first corners",
         {{Click, Qt::LeftButton, {149, 86}}, {Click, Qt::RightButton, {159, 90}}},
         true},
        {"spots' last corners",
         {{Click, Qt::LeftButton, {152, 89}}, {Click, Qt::RightButton, {160, 91}}},
         true},
        {"left of the arming spot", {{Click, Qt::LeftButton, {148, 88}}, showIt}, false},
        {"below the arming spot", {{Click, Qt::LeftButton, {150, 90}}, showIt}, false},
        {"right of the showing spot", {armIt, {Click, Qt::RightButton, {161, 91}}}, false},
        {"below the showing spot", {armIt, {Click, Qt::RightButton, {160, 92}}}, false},
        {"the right button on the arming spot disarms",
         {armIt, {Click, Qt::RightButton, arm}, showIt},
         false},
        {"the left button on the showing spot disarms",
         {armIt, {Click, Qt::LeftButton, show}, showIt},
         false},
        {"a repaint hides the pictures", {armIt, showIt, repaint}, false},
        {"showing leaves the trick armed", {armIt, showIt, repaint, showIt}, true},
        {"the right button on the arming spot with the left held arms",
         {{Hold, Qt::LeftButton, off}, {Click, Qt::RightButton, arm}, releaseHeld, showIt},
         true},
        {"the left button on the showing spot with the right held shows",
         {armIt, {Hold, Qt::RightButton, off}, {Click, Qt::LeftButton, show}},
         true},
        {"the right button with the left held shows",
         {armIt, {Hold, Qt::LeftButton, off}, showIt},
         true},
        {"showing with the left held disarms",
         {armIt, {Hold, Qt::LeftButton, off}, showIt, releaseHeld, repaint, showIt},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own window, since being armed is a state that lasts from one press
        // to the next.
        ListWorld w;
        w.open();
        auto* title = w.list()->findChild<PictureImage*>(QStringLiteral("LMDLImage3"));
        auto* hidden1 = w.list()->findChild<PictureImage*>(QStringLiteral("LMDLImage1"));
        auto* hidden2 = w.list()->findChild<PictureImage*>(QStringLiteral("LMDLImage2"));
        ASSERT_FALSE(hidden1->isVisible());
        ASSERT_FALSE(hidden2->isVisible());
        // Buttons that Hold has pressed and nothing has released yet, the latest one last.
        std::vector<Qt::MouseButton> held;
        // Lets the buttons go in reverse order, away from both spots. With none held it does
        // nothing, so it can run in the middle of a case and again at its end.
        const auto releaseAll = [&] {
            for (; !held.empty(); held.pop_back())
                QTest::mouseRelease(title, held.back(), {}, off);
        };
        for (const Step& step : c.steps) {
            switch (step.act) {
            case Click:
                QTest::mouseClick(title, step.button, {}, step.at);
                break;
            case Hold:
                QTest::mousePress(title, step.button, {}, step.at);
                held.push_back(step.button);
                break;
            case ReleaseHeld:
                releaseAll();
                break;
            case Repaint: // the window shown again, as on coming back from the viewer
                // Showing the window again puts the pictures away but keeps the trick armed, which
                // is why one case can show them a second time without a new arming click.
                w.list()->hide();
                w.list()->show();
                break;
            }
        }
        // Some cases end with a button still down; it is let go here so that no case finishes
        // holding one.
        releaseAll();
        EXPECT_EQ(hidden1->isVisible(), c.shown);
        EXPECT_EQ(hidden2->isVisible(), c.shown);
    }
}

// Going back to the categories has to drop the filter along with the loaded library, or the next
// choice would open with entries still missing.
TEST(ItemList, LeavingWithAFilterAndChoosingAgainShowsEverything) {
    ListWorld w;
    w.lib.entry("Nová", "N001", '*').entry("Stará", "S001", ' ').entry("Top", "T001", 'T');
    Brindlemar& app = w.open();
    auto seen = std::make_shared<bool>(false);
    whenModal([seen](QWidget* dialog) {
        *seen = true;
        dialog->findChild<QRadioButton*>(QStringLiteral("option1"))->setChecked(true);
        QTest::mouseClick(dialog->findChild<FlatTextButton*>(QStringLiteral("LMDSpeedButton1")),
                          Qt::LeftButton);
    });
    QTest::mouseClick(w.list()->findChild<PictureButton*>(QStringLiteral("LMDMMButton6")),
                      Qt::LeftButton);
    // If the dialog had not opened, no filter would have been set and the checks on leaving would
    // prove nothing.
    ASSERT_TRUE(*seen);
    // The first option keeps Nová, marked '*', and the top entry; Stará and the help entry go.
    EXPECT_EQ(w.names(), (QStringList{QStringLiteral("Top"), QStringLiteral("Nová")}));
    QTest::keyClick(w.list()->quickSearch(), Qt::Key_Escape);
    EXPECT_TRUE(app.form4()->isVisible());
    EXPECT_TRUE(app.library().libraryText.isEmpty());
    EXPECT_EQ(app.form21()->filterApplied(), 0);
    // Nothing is set again before this second choice, so the four rows, the help entry and three
    // from the library, show that no filter was left behind.
    app.form4()->ListBox1DblClick();
    EXPECT_EQ(w.names().size(), 4);
}

// The marks are spread so that kept and dropped entries alternate, which would bring out any
// change of order.
TEST(ItemList, FilterKeepsTopEntriesInPlaceAndRestoresTheOrder) {
    ListWorld w;
    w.help = Library();
    w.help.entry("- Nápověda", "R001", ' ').entry("- Novinky", "R002", '*');
    w.lib.entry("a", "A001", ' ')
        .entry("b", "B001", '+')
        .entry("T1", "T001", 'T')
        .entry("c", "C001", '!')
        .entry("d", "D001", '*')
        .entry("T2", "T002", 't');
    Brindlemar& app = w.open();
    // Taken from the running list before any filtering, so the last comparison is with the order
    // the list really had.
    const QStringList full = w.names();
    // The handler returns only when the dialog has closed, so the new rows can be read straight
    // after confirm().
    const auto confirm = [&](int option) {
        whenModal([option](QWidget* dialog) {
            saveScreenshot(dialog, QStringLiteral("filter-dialog"));
            dialog->findChild<QRadioButton*>(QStringLiteral("option%1").arg(option))
                ->setChecked(true);
            QTest::mouseClick(dialog->findChild<FlatTextButton*>(QStringLiteral("LMDSpeedButton1")),
                              Qt::LeftButton);
        });
        w.list()->LMDMMButton6Click();
    };
    confirm(1);
    // Entries marked '*' or '+' stay, as do the top ones, marked 'T' or 't'. Those with a blank or
    // '!' go: a, c and the first help entry.
    EXPECT_EQ(w.names(),
              (QStringList{QStringLiteral("- Novinky"), QStringLiteral("T1"), QStringLiteral("T2"),
                           QStringLiteral("b"), QStringLiteral("d")}));
    confirm(1); // the option already in force: nothing changes
    EXPECT_EQ(w.names().size(), 5);
    // Row 2 is T2 only while the filter is on. With all eight rows back the same number would mean
    // another entry, so the selection is dropped.
    w.list()->selectIndex(2);
    confirm(0);
    EXPECT_EQ(w.names(), full);
    EXPECT_EQ(w.list()->selectedIndex(), -1);
    EXPECT_EQ(app.form21()->filterChosen(), 0);
}

TEST(ItemList, FindNextToTheEndThenBothMessages) {
    ListWorld w;
    w.lib.entry("Hra AB", "A001")
        .entry("Xyz", "X001")
        .entry("Další Ab", "A002")
        .entry("ab", "A003");
    w.open();
    TForm11* find = w.app->form11();
    QStringList messages;
    // This runs while the Ctrl+F call further down is still waiting in the dialog, so the local
    // variables it refers to are alive.
    whenModal([&](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("Edit1"));
        QTest::keyClicks(edit, QStringLiteral("ab"));
        // The rows are 0 help, 1 Hra AB, 2 Xyz, 3 Další Ab and 4 ab. A match may stand anywhere in
        // the name and in either letter case, so three presses of Enter visit 1, 3 and 4.
        QList<int> hits;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(edit, Qt::Key_Return);
            hits << w.list()->selectedIndex();
        }
        EXPECT_EQ(hits, (QList<int>{1, 3, 4}));
        EXPECT_EQ(find->findButton()->text(), QStringLiteral("Najít další"));
        saveScreenshot(dialog, QStringLiteral("find-dialog"));
        // Both presses after row 4 give the same message: the search does not go round to row 1
        // again. The watcher is set up inside the loop because each message is a new dialog on top
        // of this one.
        for (int i = 0; i < 2; ++i) {
            auto seen = closeNextModal();
            QTest::keyClick(edit, Qt::Key_Return);
            messages << seen->text;
        }
        // Changed text counts as a new search, so a failure now brings the message for no match at
        // all instead of the one for no further match.
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("zzz"));
        auto seen = closeNextModal();
        QTest::mouseClick(find->findButton(), Qt::LeftButton);
        messages << seen->text;
        EXPECT_EQ(w.list()->selectedIndex(), 4) << "nothing found leaves the selection";
        QTest::keyClick(edit, Qt::Key_Escape);
    });
    // Qt delivers a shortcut only in the active window, so the test waits for that before sending
    // Ctrl+F.
    ASSERT_TRUE(activateAndWait(w.list()));
    QTest::keyClick(w.list()->quickSearch(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Další položka nenalezena!"),
                                     QStringLiteral("Další položka nenalezena!"),
                                     QStringLiteral("Položka nenalezena!")}));
    EXPECT_TRUE(find->searchEdit()->text().isEmpty()) << "emptied after closing";
    // With the start back at 0, the next search begins from the top and not after the last hit.
    EXPECT_EQ(find->findStart(), 0);
}

// The ten entries cover five different marks and the unmarked case, and the ones marked '!' repeat
// codes used by others.
TEST(ItemList, StatisticsOfTheLoadedLibraryIgnoreTheFilter) {
    ListWorld w;
    w.lib.entry("n1", "N001", '*')
        .entry("n2", "N002", '*')
        .entry("s", "S001", '+')
        .entry("j1", "N001", '!')
        .entry("j2", "N002", '!')
        .entry("j3", "S001", '!')
        .entry("h", "H001", 'N')
        .entry("o1", "O001")
        .entry("o2", "O002")
        .entry("t", "T001", 'T');
    Brindlemar& app = w.open();
    {
        whenModal([](QWidget* dialog) {
            dialog->findChild<QRadioButton*>(QStringLiteral("option1"))->setChecked(true);
            QTest::mouseClick(dialog->findChild<FlatTextButton*>(QStringLiteral("LMDSpeedButton1")),
                              Qt::LeftButton);
        });
        w.list()->LMDMMButton6Click();
    }
    // The filter has removed h, o1, o2 and the three entries marked '!', so figures taken from the
    // visible rows would come out differently.
    ASSERT_EQ(w.names(), (QStringList{QStringLiteral("t"), QStringLiteral("n1"),
                                      QStringLiteral("n2"), QStringLiteral("s")}))
        << "the filter is on";
    QStringList figures;
    whenModal([&](QWidget* dialog) {
        // The figures are read while the dialog is open; its button then closes it and lets the
        // click on the link return.
        for (int r = 0; r < 4; ++r)
            figures << app.form19()->figure(r)->text();
        saveScreenshot(dialog, QStringLiteral("statistics"));
        QTest::mouseClick(dialog->findChild<FlatTextButton*>(QStringLiteral("LMDSpeedButton1")),
                          Qt::LeftButton);
    });
    auto* link = w.list()->findChild<QLabel*>(QStringLiteral("Label11"));
    QTest::mouseClick(link, Qt::LeftButton);
    // Ten entries less the three marked '!' and the one marked 'T' make 6. The 2 matches the
    // entries marked '*' and the 1 the entry marked '+'. The help entry is not in the total, which
    // would otherwise be 7.
    EXPECT_EQ(figures, (QStringList{QStringLiteral("6"), QStringLiteral("2"), QStringLiteral("1"),
                                    QStringLiteral("3")}));
    EXPECT_FALSE(app.form19()->isVisible());
}

TEST(ItemList, FindAndFilterDialogsHaveNoTitleBarButtons) {
    ListWorld w;
    Brindlemar& app = w.open();
    for (QWidget* dialog :
         {static_cast<QWidget*>(app.form11()), static_cast<QWidget*>(app.form21())}) {
        // CustomizeWindowHint switches off the title bar's default hints, so the buttons are gone
        // only if it is set and none of the button hints is added back.
        const Qt::WindowFlags flags = dialog->windowFlags();
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << dialog->objectName().toStdString();
        EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinMaxButtonsHint))
            << dialog->objectName().toStdString();
    }
    auto seen = closeNextModal(); // Esc still closes it
    QTest::mouseClick(w.list()->findChild<PictureButton*>(QStringLiteral("LMDMMButton3")),
                      Qt::LeftButton);
    EXPECT_EQ(seen->objectName, QStringLiteral("TForm11"));
    // With no close button in the title bar, Esc has to keep working as a way out.
    EXPECT_TRUE(seen->closedByEsc);
}

TEST(ItemList, StatisticsLinkOpensOnTheLeftButtonOnly) {
    ListWorld w;
    w.open();
    auto* link = w.list()->findChild<QLabel*>(QStringLiteral("Label11"));
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        // The watcher serves here to show that nothing opened. If a dialog did appear, it would be
        // closed and the test would fail rather than hang.
        auto unwanted = closeNextModal();
        QTest::mouseClick(link, button);
        unwanted->stopWatching();
        EXPECT_FALSE(unwanted->seen) << button;
    }
    // Pressed on the link but released off it: the user changed their mind.
    auto unwanted = closeNextModal();
    QTest::mousePress(link, Qt::LeftButton, {}, link->rect().center());
    // Five pixels to the right of the link and five above it, so the release falls outside while
    // the press was at its centre.
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(link->width() + 5, -5));
    unwanted->stopWatching();
    EXPECT_FALSE(unwanted->seen) << "released off the link";
    // The centre and two opposite corners, one pixel in from the edges, show that the whole label
    // reacts.
    for (const QPoint at :
         {link->rect().center(), QPoint(1, 1), QPoint(link->width() - 2, link->height() - 2)}) {
        auto seen = closeNextModal();
        QTest::mouseClick(link, Qt::LeftButton, {}, at);
        EXPECT_EQ(seen->objectName, QStringLiteral("TForm19")) << at.x() << "," << at.y();
        EXPECT_TRUE(seen->closedByEsc);
    }
}

// A double click shows the selected item wherever it falls in the list, below the last entry
// too; on an entry, it shows that entry (which its first click selected).
TEST(ItemList, DoubleClickAnywhereInTheListShowsTheSelectedItem) {
    ListWorld w;
    w.lib.entry("Alfa", "A001").entry("Beta", "B001");
    w.lib.text("A001", "alfa").text("B001", "beta");
    Brindlemar& app = w.open();
    QListView* view = w.list()->itemList();
    // The rows are 0 help, 1 Alfa and 2 Beta, so last is Beta's row.
    const int last = w.list()->model()->rowCount() - 1;
    const QRect lastRow = view->visualRect(w.list()->model()->index(last));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, lastRow.center());
    const QPoint below(lastRow.center().x(), lastRow.bottom() + 20);
    // The point below the last entry must still be inside the viewport, or the double click would
    // not test the list's empty area.
    ASSERT_LT(below.y(), view->viewport()->height());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, below);
    EXPECT_TRUE(app.form2()->isVisible());
    EXPECT_EQ(app.form2()->currentItemCode(), "B001");

    app.form2()->hide();
    w.list()->show();
    // Alfa, the first entry from the library. Beta was the item shown before, so finding A001
    // afterwards proves that the click moved the selection.
    const QRect first = view->visualRect(w.list()->model()->index(last - 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(app.form2()->currentItemCode(), "A001");
    app.form2()->hide();
    w.list()->show();
    // The place and the selected item are the same as in the double click before, so only the
    // button can make the difference.
    QTest::mouseDClick(view->viewport(), Qt::RightButton, {}, first.center());
    EXPECT_FALSE(app.form2()->isVisible()) << "the right button does not open";
}

TEST(ItemList, QuickSearchEmptiesWhenFocusMovesInTheWindowOnly) {
    ListWorld w;
    w.lib.entry("Alfa", "A001").entry("Beta", "B001");
    w.open();
    QApplication::setActiveWindow(w.list());
    w.type(QStringLiteral("Be"));
    ASSERT_EQ(w.list()->quickSearch()->text(), QStringLiteral("Be"));

    QWidget other; // another program's window, or a dialog over the list
    other.show();
    // The box loses the focus here too, but to another window, and the user should find the typed
    // text still there on coming back.
    QApplication::setActiveWindow(&other);
    EXPECT_FALSE(w.list()->isActiveWindow());
    EXPECT_EQ(w.list()->quickSearch()->text(), QStringLiteral("Be"));
    other.hide();

    QApplication::setActiveWindow(w.list());
    w.list()->quickSearch()->setFocus();
    // Tab moves the focus within the same window, which is the case that empties the box.
    QTest::keyClick(w.list()->quickSearch(), Qt::Key_Tab); // to the next control
    EXPECT_FALSE(w.list()->quickSearch()->hasFocus());
    EXPECT_TRUE(w.list()->quickSearch()->text().isEmpty());
}

// The real pointer moved over the window's controls: over the statistics link it is underlined
// in the figures' colour; the controls of the link's column and the buttons take that look
// away (two of the buttons also give the window the arrow back), while the list, the
// quick-search box and the bare background leave it as it is.
TEST(ItemList, StatisticsLinkLooksLikeALinkUnderThePointer) {
    enum Effect { Keeps, Plain, PlainWithArrow };
    const struct {
        const char* control;
        Effect effect;
    } cases[] = {
        {"Label7", Plain},
        {"Label8", Plain},
        {"Label9", Plain},
        {"Label10", Plain},
        {"LMDScrollText1", Plain},
        {"LMDMMButton1", Plain},
        {"LMDMMButton2", Plain},
        {"LMDMMButton3", Plain},
        {"LMDMMButton6", Plain},
        {"Image2", Plain},
        {"LMDLImage3", Plain},
        {"LMDLImage6", Plain},
        {"LMDLImage7", Plain},
        {"LMDMMButton4", PlainWithArrow},
        {"LMDMMButton5", PlainWithArrow},
        {"LMDBackPanel1", Keeps},
        {"ListBox1", Keeps},
        {"Edit1", Keeps},
        {"LMDLImage4", Keeps},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        ListWorld w;
        w.lib.entry("Alfa", "A001");
        Brindlemar& app = w.open();
        // Pointer moves have an effect only once the window is really on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.list()));
        const QColor link = app.scheme().colour(ColourScheme::F1statisudaje);
        const QColor text = app.scheme().colour(ColourScheme::F1statistext);
        // If the scheme gave both the same colour, the colour checks below could not tell the two
        // looks apart.
        ASSERT_NE(link, text);
        auto* label = w.list()->findChild<QLabel*>(QStringLiteral("Label11"));
        const QByteArrayView control(c.control);
        if (control == "Image2") { // shown by its secret word
            w.type(TForm1::PictureKeywords[0]);
            w.key(Qt::Key_Return);
        }
        QWidget* target = w.list()->findChild<QWidget*>(QString::fromLatin1(c.control));
        ASSERT_TRUE(target && target->isVisible());
        // The centre will do for a control that nothing covers; the background and the frame have
        // other widgets on top there and get a spot of their own.
        QPoint spot = target->rect().center();
        if (control == "LMDBackPanel1") // a place where nothing stands on the background
            spot = QPoint(label->geometry().right() + 30, label->geometry().center().y());
        if (control == "LMDLImage4") // the frame around the list
            spot = QPoint(3, 3);
        // The topmost widget at the spot has to be the control or a child of it, such as the
        // list's viewport; otherwise the move would go to something else.
        QWidget* there = w.list()->childAt(target->mapTo(w.list(), spot));
        ASSERT_TRUE(there == target || target->isAncestorOf(there));
        // A cursor that is neither the arrow nor the default, so an arrow found afterwards must
        // have been set by the control, and an unchanged cursor can be told from it.
        w.list()->setCursor(Qt::WaitCursor);

        QTest::mouseMove(target, spot); // from wherever the pointer was left
        QTest::mouseMove(label);
        ASSERT_TRUE(label->underMouse());
        // Confirms that the link look is on before the pointer leaves; without it, a control
        // expected to take the look away would pass for nothing.
        EXPECT_TRUE(label->font().underline());
        EXPECT_EQ(label->palette().color(QPalette::WindowText), link);

        QTest::mouseMove(target, spot);
        ASSERT_TRUE(target->underMouse());
        // One flag decides both the underline and the colour, since the two are expected to come
        // and go together.
        const bool keeps = c.effect == Keeps;
        EXPECT_EQ(label->font().underline(), keeps);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), keeps ? link : text);
        EXPECT_EQ(w.list()->cursor().shape(),
                  c.effect == PlainWithArrow ? Qt::ArrowCursor : Qt::WaitCursor);
    }
}

} // namespace
