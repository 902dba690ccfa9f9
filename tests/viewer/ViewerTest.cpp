/*
 * Drives the viewer window through the running program and checks what a user would see: title,
 * text, links, information bar, searching and stepping between entries. A test fills two small
 * libraries, one for the help texts and one for the chosen category, and open() writes them to
 * disk before it starts the program, so entries and settings have to be in place by then. From
 * there an entry is shown from the list, and the viewer is examined through its child widgets,
 * found by object name. URLs, link handlers and random seeds go through replaceable desktop hooks,
 * so nothing leaves the test. Modal windows block the call that opens them, so a watcher is set up
 * before the step that brings one up.
 */
#include "app/Unit4.h"
#include "extras/Unit20.h"
#include "itemlist/mordle1.h"
#include "support/ActiveWindow.h"
#include "support/AppWorld.h"
#include "support/ModalWatcher.h"
#include "support/WindowScreenshot.h"
#include "viewer/FindTextDialog.h"
#include "viewer/Unit16.h"
#include "viewer/mordle2.h"
#include "widgets/PictureButton.h"
#include "widgets/PictureImage.h"
#include "widgets/PicturePanel.h"
#include "widgets/RichView.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>

using fixture::cp;
using fixture::Library;

namespace {

// A record is a heading, a line break, five tildes and then the RTF body. In "\cf0  text" the
// first space ends the control word and the second belongs to the text, which is why the test can
// expect "Žlutý text" with one space.
const std::string kPlainItem =
    "Heading line\r\n~~~~~\\cf3 Žlutý\\cf0  text\\par druhý řádek \\par www.vantrel.example, "
    "a pak HTTP://bez-tecky a podpora@brindlemar.example\\par";

// The information block sits between the heading and its line break. The callers' blocks are the
// bytes 16, 17 and 18 (hex) followed by maker, note, type and tip number, separated by '#'. A hex
// escape in a C++ literal swallows all hex digits after it, so a maker starting with A to F or a
// digit would need the literal split after \x18.
std::string withInfo(const std::string& block) {
    return "Heading" + block + "\r\n~~~~~text\\par";
}

struct ViewerWorld : AppWorld {
    // Help and category libraries are kept apart because the list shows them together: the listed
    // help entries come first, then those of the category.
    Library help;
    Library lib;
    // The URLs handed to the desktop, in the order they were followed. A link that ends in a
    // message instead leaves no trace here.
    std::vector<QUrl> opened;
    // Empty at the start, so the program is told that no scheme has a handler until a test adds
    // one.
    QStringList handledSchemes;

    // One help entry is listed, so with this default help the category's entries start at index 1.
    // The other texts have no list entry of their own; R207, for instance, is what a click on the
    // maker label brings up. Tests that need another help list assign a new Library first.
    ViewerWorld() {
        help.entry("- Nápověda", "R001")
            .text("R001", "{\\rtf1\\ansi Jak debugovat: http://debug.example}")
            .text("R207", "{\\rtf1\\ansi Adresy: www.vyrobce.example}")
            .text("R000", "{\\rtf1\\ansi HEX}")
            .text("R002", "{\\rtf1\\ansi Parametry}");
    }
    // The category is both the row in the main window's list and the index of the library's file
    // name, so it must be valid for both. Category 3 holds the jokes, where the viewer has its
    // stepping buttons.
    Brindlemar& open(int category = 0) {
        help.writeTo(path(QStringLiteral("texty.vex")));
        lib.writeTo(
            path(QString::fromStdString(LibraryCatalogue::fileNames()[std::size_t(category)])));
        Brindlemar& a = start();
        // The hooks belong to the started program, so they can be set only after start(). They
        // hold a pointer to this world and read its fields at the time of the call, so a scheme
        // added later counts at once.
        a.desktop().openUrl = [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        a.desktop().hasHandler = [this](const QString& scheme) {
            return handledSchemes.contains(scheme);
        };
        // The row has to be current before the double click handler runs, as the handler is called
        // directly and gets no row from a mouse event.
        a.form4()->categoryList()->setCurrentRow(category);
        a.form4()->ListBox1DblClick();
        return a;
    }
    TForm2* viewer() { return app->form2(); }
    TForm1* list() { return app->form1(); }
    // The index counts the rows of the shown list, help entries included, not the order in which
    // the library was filled: top items move ahead of the plain ones. Return goes to the quick
    // search box, as it would from a user typing there.
    void showEntry(int i) {
        list()->selectIndex(i);
        QTest::keyClick(list()->quickSearch(), Qt::Key_Return);
    }
    // Gives null for a name that no label has, and the tests use the result unchecked, so renaming
    // a label in the viewer means changing the names here too.
    QLabel* label(const char* name) {
        return viewer()->findChild<QLabel*>(QString::fromLatin1(name));
    }
    QString text() { return viewer()->textView()->document()->toPlainText(); }
    // The link texts of the shown document.
    QStringList links() {
        QStringList out;
        QTextDocument* doc = viewer()->textView()->document();
        // A fragment is a run of characters with one format, so a link comes out as one string as
        // long as its formatting is uniform throughout.
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().isAnchor())
                    out << it.fragment().text();
            }
        }
        return out;
    }
};

TEST(Viewer, OpensAnItemAndGoesBackWithEscOrEnter) {
    ViewerWorld w;
    w.lib.entry("Hra", "A001").text("A001", kPlainItem.c_str());
    w.open();
    // Both keys run in the same world, so the second round also shows that the viewer opens again
    // after it was closed.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        w.showEntry(1);
        EXPECT_TRUE(w.viewer()->isVisible());
        EXPECT_FALSE(w.list()->isVisible());
        EXPECT_EQ(w.label("Label1")->text(), QStringLiteral("Hra"));
        EXPECT_TRUE(w.text().contains(QStringLiteral("Žlutý text")));
        // Put in while the viewer is open, so that the empty box below proves that going back
        // clears it.
        w.list()->quickSearch()->setText(QStringLiteral("x"));
        QTest::keyClick(w.viewer()->textView(), key);
        EXPECT_FALSE(w.viewer()->isVisible());
        EXPECT_TRUE(w.list()->isVisible());
        EXPECT_TRUE(w.list()->quickSearch()->text().isEmpty());
    }
}

TEST(Viewer, MinimisingAndRestoringKeepsThePlaceAndTheQuickSearch) {
    ViewerWorld w;
    std::string body = "{\\rtf1 ";
    for (int i = 0; i < 200; ++i)
        body += "Řádek " + std::to_string(i) + "\\par ";
    w.lib.entry("Hra", "A001").text("A001", (body + "}").c_str());
    w.open();
    w.showEntry(1);
    RichView* view = w.viewer()->textView();
    // The text must be long enough to scroll to 300, otherwise the position would be cut to a
    // smaller maximum and the comparison below would fail for the wrong reason.
    ASSERT_GT(view->maxVerticalScrollPosition(), 300);
    view->setVerticalScrollPosition(300);
    w.list()->quickSearch()->setText(QStringLiteral("Hr"));

    // Minimising and restoring also hide and show the window. The viewer must tell this from being
    // closed and reopened by the program, which resets the scroll position and the quick search.
    w.viewer()->showMinimized();
    w.viewer()->showNormal();
    EXPECT_EQ(view->verticalScrollPosition(), 300) << "not scrolled back to the top";
    EXPECT_EQ(w.list()->quickSearch()->text(), QStringLiteral("Hr"));

    QTest::keyClick(view, Qt::Key_Escape); // the program hides it: now the box empties
    EXPECT_TRUE(w.list()->quickSearch()->text().isEmpty());
}

TEST(Viewer, OpensCentredOnTheMainWindow) {
    ViewerWorld w;
    w.lib.entry("Hra", "A001").text("A001", "{\\rtf1 text}");
    w.open();
    // Away from the screen's edges, where the frames' snapping would move the viewer.
    const QPoint middle =
        w.app->form4()->screen()->availableGeometry().center() - w.app->form4()->rect().center();
    for (QPoint shift : {QPoint(-15, -10), QPoint(20, 15)}) {
        // The viewer has to be hidden before the main window moves, since the position under test
        // is the one it takes on being shown.
        w.viewer()->backToList();
        w.app->form4()->move(middle + shift);
        w.showEntry(1);
        ASSERT_TRUE(w.viewer()->isVisible());
        const QPoint offset =
            w.viewer()->frameGeometry().center() - w.app->form4()->frameGeometry().center();
        // Centres are whole pixels, so frames with odd and even sizes can differ by one in each
        // direction; two in sum allows for that.
        EXPECT_LE(offset.manhattanLength(), 2) << shift.x() << "," << shift.y();
    }
}

TEST(Viewer, RightButtonApostropheAndCtrlSGoBackToo) {
    ViewerWorld w;
    w.lib.entry("Hra", "A001").text("A001", "{\\rtf1 text}");
    w.open();
    // For the right button just the press is sent, without a release, so the viewer has to go back
    // on the press itself. The two presses cover the text and the panel around it.
    const std::function<void()> ways[] = {
        [&] { QTest::mousePress(w.viewer()->textView()->viewport(), Qt::RightButton); },
        [&] {
            QTest::mousePress(w.viewer()->backPanel(), Qt::RightButton, {}, {300, 20});
        },
        [&] { QTest::keyClick(w.viewer()->textView(), Qt::Key_Apostrophe); },
        [&] { QTest::keyClick(w.viewer()->textView(), Qt::Key_S, Qt::ControlModifier); },
    };
    for (const auto& way : ways) {
        w.showEntry(1);
        ASSERT_TRUE(w.viewer()->isVisible());
        way();
        EXPECT_FALSE(w.viewer()->isVisible());
        EXPECT_TRUE(w.list()->isVisible());
    }
}

TEST(Viewer, InformationBarLinksUnderlineUnderThePointer) {
    ViewerWorld w;
    w.lib.entry("Hra", "A001").text("A001", withInfo("\x16\x17\x18Studio#A#hra#4").c_str());
    w.open();
    w.showEntry(1);
    // Only Enter events are sent, never a Leave. Entering one label must therefore take the
    // underline off the other, and entering Label7, which is no link, must clear it as well.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(w.label("Label3"), &enter);
    EXPECT_TRUE(w.label("Label3")->font().underline());
    EXPECT_FALSE(w.label("Label5")->font().underline());
    QApplication::sendEvent(w.label("Label5"), &enter);
    EXPECT_FALSE(w.label("Label3")->font().underline());
    EXPECT_TRUE(w.label("Label5")->font().underline());
    QApplication::sendEvent(w.label("Label7"), &enter);
    EXPECT_FALSE(w.label("Label5")->font().underline());
}

TEST(Viewer, QuestionnaireCodeAndMissingCodes) {
    ViewerWorld w;
    // Codes with a small "r": r001 only the help library has, r002 both have.
    w.help.entry("- Dotazník", "R006")
        .entry("- dotazník malými", "r006")
        .text("r001", "Nadpis položky\r\n~~~~~z nápovědy")
        .text("r002", "Nadpis položky\r\n~~~~~z nápovědy");
    w.lib.entry("Hra", "A001")
        .entry("Malé r", "r001")
        .entry("Malé r obojí", "r002")
        .text("A001", "Nadpis\r\n~~~~~text")
        .text("r002", "Nadpis položky\r\n~~~~~z knihovny");
    // With the three help entries at 0 to 2, the library's own follow as "Hra" 3, "Malé r" 4 and
    // "Malé r obojí" 5.
    Brindlemar& app = w.open();
    // Help entries: "- Nápověda" R001, "- Dotazník" R006, "- dotazník malými" r006.
    for (int i : {1, 2}) {
        // Both spellings of the questionnaire code open a window of their own instead of the
        // viewer. The watcher closes it, or showEntry() would not return.
        auto seen = closeNextModal();
        w.showEntry(i);
        EXPECT_EQ(seen->objectName, QStringLiteral("TForm20")) << i;
        EXPECT_FALSE(w.viewer()->isVisible());
    }
    w.showEntry(3);
    ASSERT_TRUE(w.viewer()->isVisible());
    w.viewer()->backToList();
    w.showEntry(5); // a small "r" is looked up in the library's own text
    ASSERT_TRUE(w.viewer()->isVisible());
    EXPECT_EQ(w.text(), QStringLiteral("z knihovny"));
    w.viewer()->backToList();
    // Entry 5 was shown just before, so its title in Label1 is what tells a failed lookup from one
    // that had already changed the viewer.
    w.showEntry(4); // and not in the help library's, which has it
    EXPECT_FALSE(w.viewer()->isVisible());
    EXPECT_EQ(app.form1()->status(), QStringLiteral("Chyba v pozici!"));
    EXPECT_EQ(w.label("Label1")->text(), QStringLiteral("Malé r obojí"))
        << "the viewer keeps its item";
}

TEST(Viewer, TitlesOfJumpEntriesAndHyphenNames) {
    ViewerWorld w;
    w.lib.entry("Původní", "A001")
        .entry("Odskok", "A001", '!')
        .entry("- Pomlčka", "B001")
        .text("A001", "{\\rtf1 text}")
        .text("B001", "{\\rtf1 b}");
    w.open();
    w.showEntry(2);
    // The jump entry shares the code A001 with the first one, and the title comes from that entry,
    // not from the name that was selected.
    EXPECT_EQ(w.label("Label1")->text(), QStringLiteral("Původní"));
    w.viewer()->backToList();
    w.showEntry(3);
    // A name starting with a hyphen loses it and is shown with two spaces on either side.
    EXPECT_EQ(w.label("Label1")->text(), QStringLiteral("  Pomlčka  "));
}

TEST(Viewer, InformationBar) {
    // The expected values follow from the four fields: "Vantrel Soft#CZ#akční#3" gives the maker
    // "Vantrel Soft / CZ", the type "akční" and the text of tip 3. An empty note drops the " / "
    // too, tip 1 stands for no tip, and a leading Ů in the type is expected as á. With maker, type
    // and tip all missing there is no bar.
    const struct {
        const char* why;
        std::string block;
        QString maker, type, tip;
        bool bar;
    } cases[] = {
        {"everything", "\x16\x17\x18Vantrel Soft#CZ#akční#3", QStringLiteral("Vantrel Soft / CZ"),
         QStringLiteral("akční"), QStringLiteral("Jak HEX cheatovat ?"), true},
        {"tip 1 and no note", "\x16\x17\x18Vantrel Soft##RPG#1", QStringLiteral("Vantrel Soft"),
         QStringLiteral("RPG"), QString(), true},
        {"no maker, Ů first", "\x16\x17\x18##Ůžasná#5", QString(), QStringLiteral("ážasná"),
         QStringLiteral("Jak spouštět hru s parametry ?"), true},
        {"nothing in the block", "\x16\x17\x18###1", QString(), QString(), QString(), false},
    };
    for (const auto& c : cases) {
        // A new world for each row, so no label text or visibility carries over from the row
        // before.
        ViewerWorld w;
        w.lib.entry("Hra", "A001").text("A001", withInfo(c.block).c_str());
        w.open();
        w.showEntry(1);
        SCOPED_TRACE(c.why);
        EXPECT_EQ(w.viewer()->findChild<PictureImage*>(QStringLiteral("LMDLImage2"))->isVisible(),
                  c.bar);
        EXPECT_EQ(w.label("Label3")->isVisible(), !c.maker.isEmpty());
        if (c.bar) {
            EXPECT_EQ(w.label("Label3")->text(), c.maker);
        }
        EXPECT_EQ(w.label("Label4")->text(),
                  c.maker.isEmpty() ? QString() : QStringLiteral("Výrobce:"));
        EXPECT_EQ(w.label("Label7")->text(), c.type);
        EXPECT_EQ(w.label("Label5")->isVisible(), !c.tip.isEmpty());
        if (!c.tip.isEmpty()) {
            EXPECT_EQ(w.label("Label5")->text(), c.tip);
            EXPECT_EQ(w.label("Label8")->text(), QStringLiteral("Tip:"));
            // The caption "Tip:" is placed relative to the link, 25 pixels to its left, so it has
            // to move along when the link's position depends on its text.
            EXPECT_EQ(w.label("Label8")->x(), w.label("Label5")->x() - 25);
        }
        // The bar costs the text view ten pixels of height, which it gets back when there is no
        // bar.
        EXPECT_EQ(w.viewer()->textView()->height(), c.bar ? 310 : 320);
        if (c.bar)
            saveScreenshot(w.viewer(), QStringLiteral("viewer-info-bar"));
    }
}

TEST(Viewer, NoInformationBarWhenSwitchedOff) {
    ViewerWorld w;
    w.writeSettings(QByteArray::fromStdString(cp("[Nastavení]\nInfobar=0\n")));
    // The record carries a complete block, so the setting alone is what keeps the bar away.
    w.lib.entry("Hra", "A001").text("A001", withInfo("\x16\x17\x18M#N#T#3").c_str());
    w.open();
    w.showEntry(1);
    auto* bar = w.viewer()->findChild<PictureImage*>(QStringLiteral("LMDLImage2"));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(w.label("Label7")->text().isEmpty());
    EXPECT_EQ(w.viewer()->textView()->height(), 320);
    saveScreenshot(w.viewer(), QStringLiteral("viewer-no-info-bar"));
}

TEST(Viewer, NoInformationBarForHelpTexts) {
    ViewerWorld w;
    // A help text whose record carries a full information block, and the chosen library holding
    // a record of that code too, where the bar's data would be looked up: the bar stays away.
    w.help = Library();
    w.help.entry("- Nápověda", "R001").text("R001", withInfo("\x16\x17\x18M#N#Typ#3").c_str());
    w.lib.entry("Hra", "A001").text("A001", withInfo("\x16\x17\x18M#N#T#3").c_str());
    w.lib.text("R001", withInfo("\x16\x17\x18Maker#N#Typ#3").c_str());
    w.open();
    auto* bar = w.viewer()->findChild<PictureImage*>(QStringLiteral("LMDLImage2"));
    // The library's item comes first so that the bar is already up. Showing the help text then has
    // to take it down, empty the type label and give the text view its full height back.
    w.showEntry(1);
    ASSERT_TRUE(bar->isVisible()) << "the library's item has its bar";
    w.viewer()->backToList();
    w.showEntry(0);
    ASSERT_TRUE(w.viewer()->isVisible());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(w.label("Label7")->text().isEmpty());
    EXPECT_EQ(w.viewer()->textView()->height(), 320);
}

TEST(Viewer, TheCloseBoxWorksOnlyWhileTheBarIsSwitchedOn) {
    ViewerWorld w;
    w.lib.entry("Hra", "A001").text("A001", withInfo("\x16\x17\x18M#N#T#3").c_str());
    w.open();
    w.showEntry(1);
    auto* bar = w.viewer()->findChild<PictureImage*>(QStringLiteral("LMDLImage2"));
    ASSERT_TRUE(bar->isVisible());
    // Changed in the running program while the bar is shown, so the click must look at the current
    // setting and not at the one the bar was opened with.
    w.app->settings().infoBar = 0;
    QTest::mouseClick(bar, Qt::LeftButton, {}, {10, 8});
    EXPECT_TRUE(bar->isVisible()) << "the box does nothing with the setting off";
    EXPECT_EQ(w.label("Label7")->text(), QStringLiteral("T"));
    w.app->settings().infoBar = 1;
    QTest::mouseClick(bar, Qt::LeftButton, {}, {10, 8});
    EXPECT_FALSE(bar->isVisible());
}

TEST(Viewer, TheCloseBoxHidesTheBar) {
    ViewerWorld w;
    w.lib.entry("Hra", "A001").text("A001", withInfo("\x16\x17\x18M#N#T#3").c_str());
    w.open();
    w.showEntry(1);
    auto* bar = w.viewer()->findChild<PictureImage*>(QStringLiteral("LMDLImage2"));
    ASSERT_TRUE(bar->isVisible());
    // Both clicks are at the same height; x = 20 lies to the right of the close box and x = 10
    // inside it.
    QTest::mouseClick(bar, Qt::LeftButton, {}, {20, 8});
    EXPECT_TRUE(bar->isVisible()) << "outside the box";
    QTest::mouseClick(bar, Qt::LeftButton, {}, {10, 8});
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(w.label("Label7")->text().isEmpty());
}

TEST(Viewer, LinksOnlyInTopItemsAndHowTheyOpen) {
    ViewerWorld w;
    const std::string body = "{\\rtf1\\ansi www.vantrel.example, podpora@brindlemar.example "
                             "MAILTO:ja@tam.example HTTP://bez-tecky telnet://hra.example "
                             "file:///bin/sh}";
    w.lib.entry("Obyčejná", "A001")
        .entry("Top", "T001", 'T')
        .text("A001", body.c_str())
        .text("T001", body.c_str());
    w.open();
    w.showEntry(2); // tops come first: T001 at 1, A001 at 2
    EXPECT_TRUE(w.links().isEmpty());
    w.viewer()->backToList();
    w.showEntry(1);
    saveScreenshot(w.viewer(), QStringLiteral("viewer-top-item-links"));
    EXPECT_EQ(w.links(), (QStringList{QStringLiteral("www.vantrel.example"),
                                      QStringLiteral("podpora@brindlemar.example"),
                                      QStringLiteral("MAILTO:ja@tam.example"),
                                      QStringLiteral("telnet://hra.example")}));
    // The telnet link is left out here because it would open a message box with no watcher waiting
    // for it.
    for (const QString& link : w.links()) {
        if (!link.startsWith(QStringLiteral("telnet")))
            w.viewer()->followLink(link);
    }
    auto seen = closeNextModal(); // the telnet link: no handler on this desktop
    w.viewer()->followLink(QStringLiteral("telnet://hra.example"));
    EXPECT_NE(seen->text.indexOf(QStringLiteral("telnet")), -1);
    // File addresses never show up as links in the text, so they are passed to followLink()
    // directly, with the scheme in capitals and with a host name, to cover both spellings.
    seen = closeNextModal();
    w.viewer()->followLink(QStringLiteral("FILE:///bin/sh"));
    EXPECT_NE(seen->text.indexOf(QStringLiteral("/bin/sh")), -1) << "a program is never started";
    seen = closeNextModal();
    w.viewer()->followLink(QStringLiteral("file://localhost/bin/sh"));
    EXPECT_NE(seen->text.indexOf(QStringLiteral("/bin/sh")), -1) << "nor one behind localhost";
    // The same link as before, now with a handler, goes through to the desktop.
    w.handledSchemes << QStringLiteral("telnet");
    w.viewer()->followLink(QStringLiteral("telnet://hra.example"));
    QStringList urls;
    for (const QUrl& u : w.opened)
        urls << u.toString();
    EXPECT_EQ(urls, (QStringList{QStringLiteral("http://www.vantrel.example"),
                                 QStringLiteral("mailto:podpora@brindlemar.example"),
                                 QStringLiteral("mailto:ja@tam.example"),
                                 QStringLiteral("telnet://hra.example")}));
}

TEST(Viewer, PreviousNextAndRandomInTheJokes) {
    ViewerWorld w;
    // Replaces the default help. The hidden entry takes no row in the list, so the jokes are at 1
    // to 3.
    w.help = Library();
    w.help.entry("- Nápověda", "R001").entry("- Skrytá", "R002", 'N').text("R001", "{\\rtf1 h}");
    w.lib.entry("Vtip 1", "V001")
        .entry("Vtip 2", "V002")
        .entry("Vtip 3", "V003")
        .text("V001", "{\\rtf1 jedna}")
        .text("V002", "{\\rtf1 dva}")
        .text("V003", "{\\rtf1 tri}");
    w.open(3);
    ASSERT_TRUE(w.viewer()->steppingButtonsVisible());
    w.showEntry(1);
    auto click = [&](const char* name) {
        QTest::mouseClick(w.viewer()->findChild<PictureButton*>(QString::fromLatin1(name)),
                          Qt::LeftButton);
    };
    click("LMDMMButton6");
    EXPECT_EQ(w.label("Label1")->text(), QStringLiteral("Vtip 2"));
    // The first click goes from entry 2 to 3, the second finds no next entry and must leave 3 in
    // place.
    click("LMDMMButton6");
    click("LMDMMButton6");
    EXPECT_EQ(w.label("Label1")->text(), QStringLiteral("Vtip 3")) << "the last one stays";
    // This moves the list's selection while the viewer still shows "Vtip 3". Stepping starts from
    // the selection, so the title changing to the help entry proves that the first entry was
    // really shown again.
    w.list()->selectIndex(0);
    click("LMDMMButton5");
    EXPECT_EQ(w.list()->selectedIndex(), 0) << "previous on the first shows the first again";
    EXPECT_EQ(w.label("Label1")->text(), QStringLiteral("  Nápověda  "));
}

// Random picks among the entries after the help entries (which the hidden ones count among)
// but never the last one, and what it picks follows the seed.
TEST(Viewer, RandomFollowsTheSeedAndNeverPicksTheLastEntry) {
    ViewerWorld w;
    w.help = Library();
    w.help.entry("- Nápověda", "R001").entry("- Skrytá", "R002", 'N').text("R001", "{\\rtf1 h}");
    for (int i = 1; i <= 6; ++i) {
        const std::string code = "V00" + std::to_string(i);
        w.lib.entry(("Vtip " + std::to_string(i)).c_str(), code.c_str())
            .text(code.c_str(), ("{\\rtf1 vtip " + std::to_string(i) + "}").c_str());
    }
    Brindlemar& app = w.open(3);
    // One listed help entry and six jokes; the hidden help entry counts: the range is 2 to 5.
    ASSERT_EQ(app.library().counters.helpEntryCount, 2);
    // Seven rows, 0 to 6: one help entry and the jokes at 1 to 6. Picking starts at the help count
    // of 2, which passes over the first joke, and stops before row 6. With one help row, joke
    // number and row are equal, which the title check in the loop relies on.
    ASSERT_EQ(app.library().index.count(), 7);
    w.showEntry(1);
    std::map<unsigned, int> picked;
    std::set<int> seen;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        // The seed is captured by value because the hook stays installed after this round of the
        // loop is over.
        app.desktop().randomSeed = [seed] { return seed; };
        w.viewer()->LMDMMButton7Click();
        const int s = w.list()->selectedIndex();
        picked[seed] = s;
        seen.insert(s);
        ASSERT_EQ(w.label("Label1")->text(), QStringLiteral("Vtip %1").arg(s));
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5})) << "every entry but the help ones and the last";
    // Repeated after 200 other picks and from a different selection, so equal results mean that
    // the pick depends on the seed and not on what was shown before.
    for (unsigned seed : {7u, 42u, 199u}) {
        app.desktop().randomSeed = [seed] { return seed; };
        w.viewer()->LMDMMButton7Click();
        EXPECT_EQ(w.list()->selectedIndex(), picked[seed]) << "the same seed, the same pick";
    }
}

TEST(Viewer, RandomWithExactlyTwoEntriesAfterTheHelp) {
    ViewerWorld w;
    w.help = Library();
    w.help.entry("- Nápověda", "R001").text("R001", "{\\rtf1 h}");
    w.lib.entry("Vtip 1", "V001")
        .entry("Vtip 2", "V002")
        .text("V001", "{\\rtf1 a}")
        .text("V002", "{\\rtf1 b}");
    Brindlemar& app = w.open(3);
    // Starts on the last entry. The jokes are at 1 and 2 and the last is left out, so row 1 is the
    // one possible pick, and the selection visibly has to move there.
    w.showEntry(2);
    for (unsigned seed : {3u, 99u}) {
        app.desktop().randomSeed = [seed] { return seed; };
        w.viewer()->LMDMMButton7Click();
        EXPECT_EQ(w.list()->selectedIndex(), 1);
        EXPECT_EQ(w.label("Label1")->text(), QStringLiteral("Vtip 1"));
    }
}

TEST(Viewer, AutomaticScrollingWrapsToTheTop) {
    ViewerWorld w;
    w.writeSettings(QByteArray::fromStdString(cp("[Nastavení]\nScrolling=1\n")));
    std::string longText = "{\\rtf1\\ansi ";
    for (int i = 0; i < 200; ++i)
        longText += "Řádek " + std::to_string(i) + "\\par ";
    longText += "}";
    w.lib.entry("Krátký", "A001")
        .entry("Dlouhý", "B001")
        .text("A001", "{\\rtf1 kratky}")
        .text("B001", longText.c_str());
    w.open();
    w.showEntry(1);
    RichView* view = w.viewer()->textView();
    // The timer's handler is called directly, so the test need not wait for real ticks.
    w.viewer()->tmrTimer();
    EXPECT_EQ(view->verticalScrollPosition(), 0) << "a short text stays at the top";
    w.viewer()->backToList();
    w.showEntry(2);
    // Guarantees that the two ticks below stay clear of the end, where the position would wrap.
    ASSERT_GT(view->maxVerticalScrollPosition(), 10);
    w.viewer()->tmrTimer();
    w.viewer()->tmrTimer();
    // Each tick moves the text by one pixel. Once the maximum is reached, the next tick starts
    // again from 0.
    EXPECT_EQ(view->verticalScrollPosition(), 2);
    view->setVerticalScrollPosition(view->maxVerticalScrollPosition());
    w.viewer()->tmrTimer();
    EXPECT_EQ(view->verticalScrollPosition(), 0);
}

// The yellow title stands in the middle of the help window, whatever its length, with its
// black edges a pixel to either side.
bool titleCentred(const TForm16* help) {
    const QLabel* title = help->titleLabel(3);
    // The two halves are rounded separately, as the window is expected to do. With a window 400
    // wide and a label 101 wide this gives 200 - 50 = 150, while (400 - 101) / 2 would give 149
    // and fail the exact comparison. The last condition allows one pixel, since a label 100 wide
    // at 150 has its centre at 199.
    const int x = help->width() / 2 - help->titleLabel(1)->width() / 2;
    return title->x() == x && help->titleLabel(1)->x() == x - 1 &&
           help->titleLabel(2)->x() == x + 1 &&
           std::abs(title->geometry().center().x() - help->width() / 2) <= 1;
}

TEST(Viewer, TipLabelOpensItsHelpText) {
    ViewerWorld w;
    w.lib.entry("Hra", "A001").text("A001", withInfo("\x16\x17\x18Studio#A#hra#4").c_str());
    w.open();
    w.showEntry(1);
    QString title, text;
    bool centred = false, watermarked = false;
    // The callback runs while the click further down is still waiting for the window, and accept()
    // is what lets that click return. Results are copied into locals that start out empty or
    // false, so the checks fail if the window never opens.
    whenModal([&](QWidget* dialog) {
        auto* help = static_cast<TForm16*>(dialog);
        // The same faint picture, centred behind the text, as the viewer's.
        const RichView* view = help->textView();
        // The flag covers more than the picture: it is also false when the colour of a link under
        // the pointer is not magenta. The pictures are compared by their pixels.
        watermarked = !view->backgroundPicture().isNull() &&
                      view->backgroundStyle() == RichView::BackgroundStyle::Centered &&
                      view->backgroundPicture().toImage() ==
                          w.viewer()->textView()->backgroundPicture().toImage() &&
                      view->styles().hoverColour() == QColor(255, 0, 255);
        title = help->titleLabel(3)->text();
        text = help->textView()->document()->toPlainText();
        centred = titleCentred(help);
        saveScreenshot(help, QStringLiteral("help-window"));
        help->accept();
    });
    QTest::mouseClick(w.label("Label5"), Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("Jak debugovat ?"));
    EXPECT_TRUE(text.contains(QStringLiteral("Jak debugovat")));
    EXPECT_TRUE(centred);
    EXPECT_TRUE(watermarked);

    QStringList helpLinks;
    QString longTitle;
    // The second window comes from the maker label and has a much longer title, which tests the
    // centring with another width. Its links appear although "Hra" is not a top item.
    whenModal([&](QWidget* dialog) {
        auto* help = static_cast<TForm16*>(dialog);
        longTitle = help->titleLabel(3)->text();
        centred = titleCentred(help);
        QTextDocument* doc = help->textView()->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isAnchor())
                    helpLinks << it.fragment().text();
        help->accept();
    });
    QTest::mouseClick(w.label("Label3"), Qt::LeftButton);
    EXPECT_EQ(longTitle, QStringLiteral("WWW adresy nejen na výrobce her"));
    EXPECT_TRUE(centred) << "a longer title";
    EXPECT_EQ(helpLinks, QStringList{QStringLiteral("www.vyrobce.example")})
        << "help texts get links whatever the item's flag";
}

// The maker and tip links answer the left button only; another button neither opens their help
// nor reaches the panel beneath, where the right one would leave the viewer.
TEST(Viewer, InfoLinksAnswerTheLeftButtonOnly) {
    ViewerWorld w;
    w.lib.entry("Hra", "A001").text("A001", withInfo("\x16\x17\x18Studio#A#hra#4").c_str());
    w.open();
    w.showEntry(1);
    for (const char* name : {"Label3", "Label5"}) {
        SCOPED_TRACE(name);
        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            // This watcher is here to notice a window that must not open. It has to be stopped
            // before the left click, or it could catch the window that is meant for the next one.
            auto unwanted = closeNextModal();
            QTest::mouseClick(w.label(name), button);
            unwanted->stopWatching();
            EXPECT_FALSE(unwanted->seen) << button;
            EXPECT_TRUE(w.viewer()->isVisible()) << button;
        }
        auto seen = closeNextModal();
        QTest::mouseClick(w.label(name), Qt::LeftButton);
        EXPECT_EQ(seen->objectName, QStringLiteral("TForm16"));
    }
}

TEST(Viewer, FindInTextTakesTheSelectionUpToItsLineBreak) {
    ViewerWorld w;
    w.lib.entry("Hra", "A001").text("A001", "{\\rtf1\\ansi prvni radek\\par druhy radek}");
    w.open();
    w.showEntry(1);
    RichView* view = w.viewer()->textView();
    // Selects both lines, so the dialog has to cut the selection at the paragraph break to end up
    // with "prvni radek".
    view->selectAll();
    ASSERT_TRUE(activateAndWait(w.viewer()));
    QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
    FindTextDialog* fd = w.viewer()->findDialog();
    ASSERT_TRUE(fd->isVisible());
    EXPECT_EQ(fd->findText(), QStringLiteral("prvni radek"));
    // In capitals, so that it matches nothing with the case box checked and both lines once the
    // box is cleared.
    fd->setFindText(QStringLiteral("RADEK"));
    fd->matchCaseBox()->setChecked(true);
    auto seen = closeNextModal();
    QTest::mouseClick(fd->findNextButton(), Qt::LeftButton);
    EXPECT_EQ(seen->text, QStringLiteral("Text nenalezen"));
    EXPECT_EQ(seen->title, QStringLiteral("Hledání"));
    fd->matchCaseBox()->setChecked(false);
    view->deselect(); // the search goes on from where the selection ended: the end, so up
    fd->upButton()->setChecked(true);
    QTest::mouseClick(fd->findNextButton(), Qt::LeftButton);
    EXPECT_EQ(view->selectedText(), QStringLiteral("radek"));
    // The second line starts at 12, after the 11 characters of the first and its break. The hits
    // are at 6 and 18, so searching up from the end must give 18.
    EXPECT_GT(view->selection().selectionStart(), 12) << "the hit in the second line";
    fd->close();
}

} // namespace
