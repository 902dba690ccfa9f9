#include "IndexHolders.h"
#include "SearchWorld.h"
#include "app/Unit4.h"
#include "itemlist/TextSearchModel.h"
#include "itemlist/Unit24.h"
#include "itemlist/mordle1.h"
#include "support/ActiveWindow.h"
#include "support/AppWorld.h"
#include "support/ModalWatcher.h"
#include "support/WindowScreenshot.h"
#include "textsearch/SearchCache.h"
#include "textsearch/SearchWorker.h"
#include "textsearch/TextFold.h"
#include "viewer/mordle2.h"
#include "widgets/FlatTextButton.h"
#include "widgets/RichView.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

using fixture::Library;

namespace {

// Gives "name hits" for each row in the order shown, the same form the tests without a window
// compare.
QStringList resultNames(TForm24* s) {
    QStringList out;
    for (int i = 0; i < s->results()->rowCount(); ++i) {
        const QModelIndex row = s->results()->index(i);
        out << row.data().toString() + u' ' +
                   QString::number(row.data(TextSearchModel::HitsRole).toInt());
    }
    return out;
}

// For tests that care which items are found and not in which order the window lists them.
QStringList sortedNames(TForm24* s) {
    QStringList names = resultNames(s);
    names.sort();
    return names;
}

// Compares the whole name, so "Doom" does not stop at "Doom II (viz Doom)". Gives -1 when no row
// has the name.
int rowNamed(TForm24* s, const QString& name) {
    for (int i = 0; i < s->results()->rowCount(); ++i) {
        if (s->results()->index(i).data().toString() == name)
            return i;
    }
    return -1;
}

// Moves the selection with the arrow keys, as a user does, to the result of that name.
void keysTo(TForm24* s, const QString& name) {
    // A failed ASSERT leaves only this helper, not the test that called it; the caller's later
    // checks still run.
    const int target = rowNamed(s, name);
    ASSERT_GE(target, 0) << name.toStdString();
    QTest::keyClick(s->queryEdit(), Qt::Key_End); // the cursor in the text, not the list
    // As many Up keys as there are rows reach the first row from wherever the selection stands, so
    // the Down keys can be counted from row 0. The check at the end proves that the keys led to
    // the target.
    for (int i = 0; i < s->results()->rowCount(); ++i)
        QTest::keyClick(s->queryEdit(), Qt::Key_Up);
    for (int i = 0; i < target; ++i)
        QTest::keyClick(s->queryEdit(), Qt::Key_Down);
    ASSERT_EQ(s->resultList()->currentIndex().row(), target);
}

TEST(TextSearchWindow, ResultsFillAsTheUserTypesAndEscCloses) {
    SearchWorld w;
    w.open();
    w.waitForIndex();
    QStringList names;
    QString status, snippet, caption;
    bool closedByEsc = false;
    w.openSearch([&](TForm24* s) {
        caption = s->windowTitle();
        typeAndWait(s, QStringLiteral("ŽIVOT"));
        names = sortedNames(s);
        status = s->status();
        snippet = s->results()
                      ->index(rowNamed(s, QStringLiteral("Doom")))
                      .data(TextSearchModel::SnippetRole)
                      .toString();
        saveScreenshot(s, QStringLiteral("text-search"));
        pressKeyOn(s, Qt::Key_Escape);
        closedByEsc = !s->isVisible();
    });
    EXPECT_EQ(caption, QStringLiteral("Hledat v textech knihovny"));
    EXPECT_EQ(names, (QStringList{QStringLiteral("Doom 1"), QStringLiteral("Hexen 1"),
                                  QStringLiteral("Top tip 1")}));
    EXPECT_EQ(status, QStringLiteral("Nalezeno položek: 3"));
    EXPECT_EQ(snippet, QStringLiteral("Zadej kód iddqd pro nesmrtelnost a idkfa pro zbraně. "
                                      "Životy navíc."))
        << "a short text whole";
    EXPECT_TRUE(closedByEsc);
    EXPECT_FALSE(w.search()->isVisible());
    EXPECT_TRUE(w.list()->isVisible()) << "Esc closes the search window only";
}

TEST(TextSearchWindow, SnippetMarksTheWordsFound) {
    SearchWorld w;
    w.open();
    w.waitForIndex();
    TextHits::Snippet snippet;
    w.openSearch([&](TForm24* s) {
        typeAndWait(s, QStringLiteral("cerveny klic"));
        snippet = s->results()->seen(rowNamed(s, QStringLiteral("Quake"))).snippet;
        QTest::keyClick(s->queryEdit(), Qt::Key_Escape);
    });
    QStringList marked;
    for (const TextHit& m : snippet.marks)
        marked << snippet.text.mid(m.start, m.length);
    EXPECT_EQ(marked, (QStringList{QStringLiteral("červený"), QStringLiteral("klíč")}))
        << snippet.text.toStdString();
}

// A long item whose words stand far down: Enter opens it with the first hit selected and in
// view; F3 goes to the next hit and, after the last, to the first again.
TEST(TextSearchWindow, EnterOpensTheItemAtItsFirstHitAndF3GoesOn) {
    SearchWorld w;
    std::string body;
    for (int i = 0; i < 120; ++i)
        body += "Řádek " + std::to_string(i) + " bez hledaného slova.\\par ";
    body += "Tady jsou ŽIVOTY.\\par ";
    for (int i = 0; i < 40; ++i)
        body += "Další řádek.\\par ";
    body += "A ještě jednou životy na konci.\\par ";
    w.lib.entry("Dlouhá", "L001").text("L001", searchfixture::plain(body).c_str());
    w.open();
    w.waitForIndex();
    int found = 0;
    w.openSearch([&](TForm24* s) {
        typeAndWait(s, QStringLiteral("zivoty"));
        found = s->results()->rowCount();
        keysTo(s, QStringLiteral("Dlouhá"));
        QTest::keyClick(s->queryEdit(), Qt::Key_Return);
    });
    EXPECT_EQ(found, 4);
    ASSERT_TRUE(w.viewer()->isVisible());
    EXPECT_FALSE(w.list()->isVisible());
    EXPECT_EQ(w.viewer()->titleLabel()->text(), QStringLiteral("Dlouhá"));
    RichView* view = w.viewer()->textView();
    EXPECT_EQ(view->selectedText(), QStringLiteral("ŽIVOTY"));
    EXPECT_GT(view->verticalScrollPosition(), 0) << "scrolled to the hit";
    saveScreenshot(w.viewer(), QStringLiteral("text-search-hit"));
    const int firstStart = view->selection().selectionStart();
    ASSERT_TRUE(activateAndWait(w.viewer()));

    QTest::keyClick(view, Qt::Key_F3);
    EXPECT_EQ(view->selectedText(), QStringLiteral("životy"));
    EXPECT_GT(view->selection().selectionStart(), firstStart);
    QTest::keyClick(view, Qt::Key_F3);
    EXPECT_EQ(view->selectedText(), QStringLiteral("ŽIVOTY"));
    EXPECT_EQ(view->selection().selectionStart(), firstStart) << "after the last, the first";
}

TEST(TextSearchWindow, DoubleClickOpensThatResultAndAJumpOnlyTextOpensItsEntry) {
    SearchWorld w;
    w.open();
    w.waitForIndex();
    w.openSearch([&](TForm24* s) {
        typeAndWait(s, QStringLiteral("jenskokem"));
        ASSERT_EQ(s->results()->rowCount(), 1);
        QListView* results = s->resultList();
        const QRect row = results->visualRect(s->results()->index(0));
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, row.center());
    });
    ASSERT_TRUE(w.viewer()->isVisible());
    EXPECT_EQ(w.viewer()->titleLabel()->text(), QStringLiteral("Skok na skryté"));
    EXPECT_EQ(w.viewer()->textView()->selectedText(), QStringLiteral("jenskokem"));
}

// A word no item holds is taken for a mistyped one: the window says what it searched instead
// and lists what that finds; Alt+P, or a click on the button beside the note, searches the
// words exactly as typed, until they change. A result opens at the corrected word.
TEST(TextSearchWindow, AMistypedWordIsCorrectedAndOneKeyOrClickSearchesItAsTyped) {
    SearchWorld w;
    w.open();
    w.waitForIndex();
    QString corrected, exact, longer, clicked;
    QStringList names;
    int exactRows = -1;
    bool shown = false, hiddenAfterKey = false, fits = false, focusKept = false;
    w.openSearch([&](TForm24* s) {
        auto* label = s->findChild<QLabel*>(QStringLiteral("Label1"));
        typeAndWait(s, QStringLiteral("nesmrtlenost"));
        corrected = s->status();
        names = sortedNames(s);
        shown = s->asTypedButton()->isVisible();
        fits = label->fontMetrics().horizontalAdvance(corrected) <= label->width() &&
               label->geometry().right() < s->asTypedButton()->geometry().left();
        saveScreenshot(s, QStringLiteral("text-search-corrected"));
        // The button takes its key as a click, shown pressed for a moment.
        QTest::keyClick(s->queryEdit(), Qt::Key_P, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!s->asTypedButton()->isVisible(), 10000);
        waitForAnswer(s);
        exact = s->status();
        exactRows = s->results()->rowCount();
        hiddenAfterKey = !s->asTypedButton()->isVisible();
        typeAndWait(s, QStringLiteral("i")); // two slips now, in 13 letters
        longer = s->status();
        QTest::mouseClick(s->asTypedButton(), Qt::LeftButton);
        waitForAnswer(s);
        clicked = s->status();
        focusKept = s->queryEdit()->hasFocus();
        // Enter before the answer has come opens its best result when it comes.
        QTest::keyClick(s->queryEdit(), Qt::Key_Backspace);
        QTest::keyClick(s->queryEdit(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!s->isVisible(), 20000);
    });
    EXPECT_EQ(corrected, QStringLiteral("Výsledky pro: nesmrtelnost (hledáno: nesmrtlenost)"));
    EXPECT_EQ(names, (QStringList{QStringLiteral("Doom 1"), QStringLiteral("Hexen 1")}))
        << "hits counted for the corrected word";
    EXPECT_TRUE(shown);
    EXPECT_TRUE(fits) << "the note stands whole beside the button";
    EXPECT_EQ(exact, QStringLiteral("Nic nenalezeno"));
    EXPECT_EQ(exactRows, 0);
    EXPECT_TRUE(hiddenAfterKey);
    EXPECT_EQ(longer, QStringLiteral("Výsledky pro: nesmrtelnost (hledáno: nesmrtlenosti)"));
    EXPECT_EQ(clicked, QStringLiteral("Nic nenalezeno"));
    EXPECT_TRUE(focusKept);
    ASSERT_TRUE(w.viewer()->isVisible());
    EXPECT_EQ(w.viewer()->textView()->selectedText(), QStringLiteral("nesmrtelnost"));
}

// The library file cut short once the results were listed: the item cannot be shown, and the
// viewer keeps what it had, as for any text that is missing.
TEST(TextSearchWindow, AResultWhoseTextIsGoneOpensNothing) {
    SearchWorld w;
    w.open();
    w.waitForIndex();
    // The viewer shows Doom and goes back to the list, so it holds one of the words.
    w.list()->selectIndex(2);
    QTest::keyClick(w.list()->quickSearch(), Qt::Key_Return);
    ASSERT_EQ(w.viewer()->titleLabel()->text(), QStringLiteral("Doom"));
    w.viewer()->backToList();
    const qsizetype cut = w.lib.bytes().indexOf(fixture::stored("[H001]"));
    ASSERT_GT(cut, 0);
    w.openSearch([&](TForm24* s) {
        typeAndWait(s, QStringLiteral("nesmrtelnost"));
        ASSERT_EQ(s->results()->rowCount(), 2);
        ASSERT_EQ(
            ::truncate(QFile::encodeName(w.path(QStringLiteral("cheaty.vex"))).constData(), cut),
            0);
        keysTo(s, QStringLiteral("Hexen"));
        QTest::keyClick(s->queryEdit(), Qt::Key_Return);
    });
    EXPECT_FALSE(w.viewer()->isVisible());
    EXPECT_TRUE(w.list()->isVisible());
    EXPECT_EQ(w.list()->status(), QStringLiteral("Chyba v pozici!"));
    EXPECT_FALSE(w.viewer()->textView()->selectionExists()) << "no hit selected in what it had";
}

// Typed before the index is ready, a query waits with the progress shown and runs when the
// build ends.
TEST(TextSearchWindow, AQueryTypedDuringTheBuildWaitsForIt) {
    SearchWorld w;
    w.write(0);
    w.start();
    w.app->search().setHeld(CatalogueSearch::Hold::BeforeReading);
    w.choose(0);
    QTRY_COMPARE_WITH_TIMEOUT(w.app->search().readiness(0), CatalogueSearch::Readiness::Building,
                              20000);
    QString waiting, done;
    int whileWaiting = -1;
    w.openSearch([&](TForm24* s) {
        typeAndWait(s, QStringLiteral("iddqd"));
        waiting = s->status();
        whileWaiting = s->results()->rowCount();
        saveScreenshot(s, QStringLiteral("text-search-waiting"));
        w.app->search().setHeld(CatalogueSearch::Hold::No);
        QTRY_VERIFY_WITH_TIMEOUT(s->results()->rowCount() == 2 && !s->searching(), 20000);
        done = s->status();
        QTest::keyClick(s->queryEdit(), Qt::Key_Escape);
    });
    EXPECT_EQ(waiting, QStringLiteral("Nic nenalezeno – Připravuji… 0 %"));
    EXPECT_EQ(whileWaiting, 0);
    EXPECT_EQ(done, QStringLiteral("Nalezeno položek: 2"));
}

// Every library a query could not search is named in the status with its reason, in Czech:
// one that cannot be read, and one whose index another program holds (named once the search
// has tried it, and no more once it is let go).
TEST(TextSearchWindow, TheStatusNamesEveryLibraryItCouldNotSearchAndWhy) {
    SearchWorld w;
    w.write(0);
    Library guides;
    guides.src.libraryName = fixture::cp("Návody");
    guides.entry("Mapa", "M001").text("M001", searchfixture::plain("mapa sklepa").c_str());
    guides.writeTo(w.path(QStringLiteral("navody.vex")));
    Library eggs;
    eggs.src.libraryName = fixture::cp("Eggy");
    eggs.entry("Vejce", "E001").text("E001", searchfixture::plain("vejce").c_str());
    const QByteArray whole = eggs.bytes();
    Library::writeFile(w.path(QStringLiteral("eggy.vex")), whole.left(whole.indexOf('\x04') + 1));
    w.start();
    CatalogueSearch& search = w.app->search();
    QTRY_COMPARE_WITH_TIMEOUT(search.libraryCount(), 3, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(search.readiness(1) == CatalogueSearch::Readiness::Ready &&
                                 search.readiness(2) == CatalogueSearch::Readiness::Unavailable,
                             20000);
    const QString navody = QFileInfo(w.path(QStringLiteral("navody.vex"))).absoluteFilePath();
    WritingConnection holder(SearchCache::fileFor(SearchCache::defaultFolder(), navody));
    ASSERT_TRUE(holder.held());
    guides.src.libraryVersion = "1.1";
    guides.writeTo(navody);

    const QString unreadable = QStringLiteral("Eggy (soubor nelze přečíst jako knihovnu)");
    QString whileHeld, letGo;
    w.openSearch(
        [&](TForm24* s) {
            // The query runs again as the library's state changes: its whole answers are read.
            typeAndWait(s, QStringLiteral("iddqd"));
            QTRY_VERIFY_WITH_TIMEOUT(
                !s->searching() && s->status().contains(QStringLiteral("jiný program")), 20000);
            whileHeld = s->status();
            saveScreenshot(s, QStringLiteral("text-search-left-out"));
            holder.letGo();
            QTRY_VERIFY_WITH_TIMEOUT(
                !s->searching() && !s->status().contains(QStringLiteral("Návody")), 20000);
            letGo = s->status();
            pressKeyOn(s, Qt::Key_Escape);
        },
        w.app->form4());
    EXPECT_EQ(whileHeld, QStringLiteral("Nalezeno položek: 2 – Nelze prohledat: Návody (její "
                                        "rejstřík drží jiný program), ") +
                             unreadable);
    EXPECT_EQ(letGo, QStringLiteral("Nalezeno položek: 2 – Nelze prohledat: ") + unreadable);
}

// Navody holding one item with the word the fixture's Doom and Top tip hold.
void writeGuides(SearchWorld& w) {
    Library guides;
    guides.src.libraryName = fixture::cp("Návody");
    guides.entry("Návod", "N001").text("N001", searchfixture::plain("iddqd v návodu").c_str());
    guides.writeTo(w.path(QStringLiteral("navody.vex")));
}

// The answer comes library by library: what the first one found is listed while the status
// says the search goes on, and the others' results join it, the rows shown keeping their
// order and the best staying the current one.
TEST(TextSearchWindow, PartsAreShownAsTheyComeAndTheStatusSaysTheSearchGoesOn) {
    SearchWorld w;
    w.write(0);
    writeGuides(w);
    w.start();
    w.waitForIndex();
    QString asked, part, whole;
    QStringList partNames, wholeNames;
    bool goesOn = false;
    int current = -1;
    w.openSearch(
        [&](TForm24* s) {
            s->worker().setHeld(SearchWorker::Hold::AfterFirstPart);
            type(s->queryEdit(), QStringLiteral("iddqd"));
            asked = s->status();
            QTRY_VERIFY_WITH_TIMEOUT(s->worker().waiting() && s->results()->rowCount() > 0, 20000);
            part = s->status();
            partNames = resultNames(s);
            goesOn = s->searching();
            saveScreenshot(s, QStringLiteral("text-search-part"));
            s->worker().setHeld(SearchWorker::Hold::No);
            waitForAnswer(s);
            whole = s->status();
            wholeNames = resultNames(s);
            current = s->resultList()->currentIndex().row();
            pressKeyOn(s, Qt::Key_Escape);
        },
        w.app->form4());
    EXPECT_EQ(asked, QStringLiteral("Hledám…"));
    EXPECT_EQ(part, QStringLiteral("Nalezeno položek: 2 – Hledám…"));
    EXPECT_TRUE(goesOn);
    EXPECT_EQ(whole, QStringLiteral("Nalezeno položek: 3"));
    ASSERT_EQ(partNames.size(), 2);
    ASSERT_EQ(wholeNames.size(), 3);
    EXPECT_TRUE(wholeNames.contains(QStringLiteral("Návod 1")));
    wholeNames.removeAll(QStringLiteral("Návod 1"));
    EXPECT_EQ(wholeNames, partNames) << "the rows shown keep their order";
    EXPECT_EQ(current, 0);
}

// Another program holds an index while the user types: every key is taken at once (the
// handler has returned with the words in the box and the search going on, nothing answered
// yet), and the status names the library once the search has met the lock.
TEST(TextSearchWindow, KeysAreTakenAtOnceWhileAnotherProcessHoldsAnIndex) {
    SearchWorld w;
    w.write(0);
    writeGuides(w);
    w.start();
    w.waitForIndex();
    const QString navody = QFileInfo(w.path(QStringLiteral("navody.vex"))).absoluteFilePath();
    LockingProcess holder(SearchCache::fileFor(SearchCache::defaultFolder(), navody));
    ASSERT_TRUE(holder.held());
    QString typed, afterKeys, named, letGo;
    bool goesOn = false;
    w.openSearch(
        [&](TForm24* s) {
            type(s->queryEdit(), QStringLiteral("iddqd"));
            typed = s->queryEdit()->text();
            afterKeys = s->status();
            goesOn = s->searching();
            waitForAnswer(s);
            named = s->status();
            holder.letGo();
            typeAndWait(s, QStringLiteral(" "));
            letGo = s->status();
            pressKeyOn(s, Qt::Key_Escape);
        },
        w.app->form4());
    EXPECT_EQ(typed, QStringLiteral("iddqd"));
    EXPECT_EQ(afterKeys, QStringLiteral("Hledám…"));
    EXPECT_TRUE(goesOn);
    EXPECT_EQ(named, QStringLiteral("Nalezeno položek: 2 – Nelze prohledat: Návody (její rejstřík "
                                    "drží jiný program)"));
    EXPECT_EQ(letGo, QStringLiteral("Nalezeno položek: 3"));
}

// From the main menu the search covers every library; Enter opens the result's category as the
// main menu's choice would, with the item selected and shown at its first hit. Esc goes back
// to the main menu.
TEST(TextSearchWindow, FromTheMainMenuEveryLibraryAndEnterOpensTheCategoryAndItem) {
    SearchWorld w;
    w.write(0);
    w.lib = Library();
    w.lib.src.libraryName = fixture::cp("Návody");
    w.lib.entry("Jiná hra", "X001").text("X001", searchfixture::plain("hledej betaslovo").c_str());
    w.write(1);
    w.start();
    w.waitForIndex();
    TForm4* menu = w.app->form4();
    QStringList found;
    QString caption, category;
    bool boxShown = true;
    w.openSearch(
        [&](TForm24* s) {
            caption = s->windowTitle();
            boxShown = s->everywhereBox()->isVisible();
            typeAndWait(s, QStringLiteral("betaslovo zivot"));
            EXPECT_EQ(s->results()->rowCount(), 0) << "every word must occur";
            s->queryEdit()->clear();
            typeAndWait(s, QStringLiteral("betaslovo"));
            found = resultNames(s);
            category = s->results()->index(0).data(TextSearchModel::CategoryRole).toString();
            pressKeyOn(s, Qt::Key_Escape);
        },
        menu);
    EXPECT_EQ(caption, QStringLiteral("Hledat ve všech knihovnách"));
    EXPECT_FALSE(boxShown);
    EXPECT_EQ(found, QStringList{QStringLiteral("Jiná hra 1")});
    EXPECT_EQ(category, QStringLiteral("Návody"));
    EXPECT_TRUE(menu->isVisible()) << "Esc goes back to the main menu";

    w.openSearch(
        [&](TForm24* s) {
            typeAndWait(s, QStringLiteral("betaslovo"));
            QTest::keyClick(s->queryEdit(), Qt::Key_Return);
        },
        menu);
    ASSERT_TRUE(w.viewer()->isVisible());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(w.app->choice().currentLibraryFile, "navody.vex");
    EXPECT_EQ(w.viewer()->titleLabel()->text(), QStringLiteral("Jiná hra"));
    EXPECT_EQ(w.viewer()->textView()->selectedText(), QStringLiteral("betaslovo"));
}

// From the item list the search covers the open library; the box widens it to every library,
// and a result in another one opens that category instead.
TEST(TextSearchWindow, FromTheItemListTheOpenLibraryOrEveryOneWithTheBox) {
    SearchWorld w;
    w.write(0);
    w.lib = Library();
    w.lib.entry("Jiná hra", "X001").text("X001", searchfixture::plain("iddqd betaslovo").c_str());
    w.write(1);
    w.start();
    w.waitForIndex();
    w.choose(0);
    QStringList own, everywhere;
    w.openSearch([&](TForm24* s) {
        EXPECT_TRUE(s->everywhereBox()->isVisible());
        EXPECT_FALSE(s->everywhereBox()->isChecked());
        typeAndWait(s, QStringLiteral("iddqd"));
        own = sortedNames(s);
        QTest::mouseClick(s->everywhereBox(), Qt::LeftButton);
        waitForAnswer(s);
        everywhere = sortedNames(s);
        keysTo(s, QStringLiteral("Jiná hra"));
        QTest::keyClick(s->queryEdit(), Qt::Key_Return);
    });
    EXPECT_EQ(own, (QStringList{QStringLiteral("Doom 1"), QStringLiteral("Top tip 1")}));
    EXPECT_EQ(everywhere, (QStringList{QStringLiteral("Doom 1"), QStringLiteral("Jiná hra 1"),
                                       QStringLiteral("Top tip 1")}));
    ASSERT_TRUE(w.viewer()->isVisible());
    EXPECT_EQ(w.app->choice().currentLibraryFile, "navody.vex");
    EXPECT_EQ(w.viewer()->titleLabel()->text(), QStringLiteral("Jiná hra"));
    EXPECT_EQ(w.viewer()->textView()->selectedText(), QStringLiteral("iddqd"));
}

} // namespace
