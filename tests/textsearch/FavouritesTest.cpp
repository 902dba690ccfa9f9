// Favourites and the items opened last, as a user meets them: Ctrl+D in the viewer, the star in
// the item list, and the search window with nothing typed listing both, across the libraries.
#include "SearchWorld.h"
#include "appearance/ColourScheme.h"
#include "itemlist/ItemDelegate.h"
#include "itemlist/ItemListModel.h"
#include "itemlist/KeptItemsModel.h"
#include "keptitems/KeptItems.h"
#include "library/Cp1250.h"
#include "support/ActiveWindow.h"
#include "support/FaultyFolders.h"
#include "textsearch/SearchWorker.h"
#include "widgets/RichView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The program's data folder (favourites and history) of this test alone.
struct DataHome {
    QTemporaryDir dir;
    // Member initialisers run before the constructor body, so this holds the variable's value from
    // before the test's folder replaces it, for the destructor to put back.
    QByteArray old = qgetenv("XDG_DATA_HOME");
    DataHome() { qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path())); }
    ~DataHome() { qputenv("XDG_DATA_HOME", old); }
    QString file(const char* name) const {
        return dir.filePath(QStringLiteral("brindlemar/") + QString::fromLatin1(name));
    }
};

struct FavouritesWorld : SearchWorld {
    DataHome data;

    int rowOf(const QString& name) {
        ItemListModel* model = list()->model();
        for (int i = 0; i < model->rowCount(); ++i) {
            if (model->index(i).data().toString() == name)
                return i;
        }
        return -1;
    }
    // Selects the entry in the item list and opens it with Enter.
    void openItem(const QString& name) {
        const int row = rowOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        list()->selectIndex(row);
        keyIn(list(), Qt::Key_Return);
        ASSERT_TRUE(viewer()->isVisible()) << name.toStdString();
    }
    // A key where the user's goes: the focus of the window, made active first.
    void keyIn(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ASSERT_TRUE(activateAndWait(window));
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, key, modifiers);
    }
    QImage rowImage(int row) {
        QListView* view = list()->itemList();
        const QRect r = view->visualRect(list()->model()->index(row));
        return view->viewport()->grab(r).toImage();
    }
};

// A copy of what one row of the kept list shows. It stays valid after the search window closes or
// its model changes, and whole lists can be compared with ==.
struct KeptRow {
    QString text;
    bool heading;
    QString category;
    bool available;
    bool operator==(const KeptRow&) const = default;
};
// Lets GoogleTest print rows readably when a comparison fails: a heading as "# Oblíbené | ", an
// unavailable item with " (gone)" at the end.
std::ostream& operator<<(std::ostream& out, const KeptRow& r) {
    return out << (r.heading ? "# " : "") << r.text.toStdString() << " | "
               << r.category.toStdString() << (r.available ? "" : " (gone)");
}

// Copies the rows in model order, headings included, so a list taken before Delete can be compared
// with one taken after it.
std::vector<KeptRow> keptRows(TForm24* s) {
    std::vector<KeptRow> rows;
    for (int i = 0; i < s->keptItems()->rowCount(); ++i) {
        const KeptItemsModel::Row& r = s->keptItems()->row(i);
        rows.push_back({r.text, r.heading, r.category, r.available});
    }
    return rows;
}

// Text of the current result row, or an empty string when no row is current.
QString current(TForm24* s) {
    const QModelIndex at = s->resultList()->currentIndex();
    return at.isValid() ? at.data().toString() : QString();
}

// Another copy of the program writing the kept items when Ctrl+D is pressed: the viewer does
// not wait for it, says the mark will be saved, and the program saves it once the other copy
// has let go, with what the viewer noted as opened meanwhile.
TEST(Favourites, AMarkAnotherCopyKeepsFromBeingWrittenIsSavedOnceItLetsGo) {
    FavouritesWorld w;
    w.open();
    QDir().mkpath(QFileInfo(w.data.file("favourites.tsv")).absolutePath());
    const int lock = ::open(QFile::encodeName(w.data.file(".kept-items.lock")).constData(),
                            O_RDWR | O_CREAT, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0) << "as the other copy writing them takes it";
    w.openItem(QStringLiteral("Doom"));
    w.keyIn(w.viewer(), Qt::Key_D, Qt::ControlModifier);
    const QString note = w.viewer()->note();
    const bool held = w.app->kept().isFavourite(w.app->libraryOfChoice(), "D001");
    const bool written = QFile::exists(w.data.file("favourites.tsv"));
    ::close(lock);
    EXPECT_EQ(note, QStringLiteral("Přidáno do oblíbených – uloží se, jakmile jiná spuštěná "
                                   "kopie programu dokončí ukládání"));
    EXPECT_TRUE(held);
    EXPECT_FALSE(written);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(w.data.file("favourites.tsv")), 20000);
    const KeptItems saved(QFileInfo(w.data.file("favourites.tsv")).absolutePath());
    EXPECT_TRUE(saved.isFavourite(w.app->libraryOfChoice(), "D001"));
    ASSERT_EQ(saved.history().size(), 1u);
    EXPECT_EQ(saved.history().front().code, "D001");
    EXPECT_FALSE(w.app->kept().hasUnsaved());
}

// Words typed while the kept items are still listed, before the search has answered: Delete
// is the box's, and Enter opens the best result once the answer comes, never a kept item.
TEST(Favourites, KeysTypedBeforeTheAnswerComesAreTheQuerysNotTheKeptItems) {
    FavouritesWorld w;
    w.open();
    w.waitForIndex();
    w.openItem(QStringLiteral("Hexen"));
    w.keyIn(w.viewer(), Qt::Key_D, Qt::ControlModifier);
    w.keyIn(w.viewer(), Qt::Key_Escape);
    std::size_t keptAfterDelete = 0;
    QString typed;
    bool keptInSight = false, openWhileAsked = true;
    w.openSearch([&](TForm24* s) {
        s->worker().setHeld(SearchWorker::Hold::BeforeBeginning);
        type(s->queryEdit(), QStringLiteral("jenskokem"));
        keptInSight = s->resultList()->model() == s->keptItems();
        QTest::keyClick(s->queryEdit(), Qt::Key_Home);
        QTest::keyClick(s->queryEdit(), Qt::Key_Delete);
        keptAfterDelete = w.app->kept().favourites().size();
        typed = s->queryEdit()->text();
        QTest::keyClick(s->queryEdit(), Qt::Key_Return);
        openWhileAsked = !s->isVisible();
        s->worker().setHeld(SearchWorker::Hold::No);
        QTRY_VERIFY_WITH_TIMEOUT(!s->isVisible(), 20000);
    });
    EXPECT_TRUE(keptInSight);
    EXPECT_EQ(keptAfterDelete, 1u);
    EXPECT_EQ(typed, QStringLiteral("enskokem"));
    EXPECT_FALSE(openWhileAsked);
    ASSERT_TRUE(w.viewer()->isVisible());
    EXPECT_EQ(w.viewer()->titleLabel()->text(), QStringLiteral("Skok na skryté"))
        << "the word it holds, one letter left out";
}

TEST(Favourites, CtrlDInTheViewerMarksTheItemAndTheListDrawsItsStar) {
    FavouritesWorld w;
    w.open();
    const int doom = w.rowOf(QStringLiteral("Doom"));
    const int hexen = w.rowOf(QStringLiteral("Hexen"));
    // Taken before any item is opened, as the reference for the comparison once the mark has been
    // removed again.
    const QImage plainDoom = w.rowImage(doom);

    w.openItem(QStringLiteral("Doom"));
    w.keyIn(w.viewer(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(w.viewer()->note(), QStringLiteral("Přidáno do oblíbených"));
    EXPECT_TRUE(w.viewer()->isVisible()) << "Ctrl+D does not leave the viewer";
    w.keyIn(w.viewer(), Qt::Key_Escape);
    ASSERT_TRUE(w.list()->isVisible());
    ItemListModel* model = w.list()->model();
    EXPECT_TRUE(model->index(doom).data(ItemListModel::FavouriteRole).toBool());
    // A second item that was not marked shows that the role belongs to the one item and not to the
    // whole list.
    EXPECT_FALSE(model->index(hexen).data(ItemListModel::FavouriteRole).toBool());
    EXPECT_TRUE(model->index(doom)
                    .data(Qt::AccessibleTextRole)
                    .toString()
                    .endsWith(QStringLiteral(", oblíbená")));
    // The star in the name's colour, the row as high as before.
    const QImage starred = w.rowImage(doom);
    // The image is measured in device pixels, so this check and the sampled point below hold at a
    // device pixel ratio of 1.
    EXPECT_EQ(starred.height(), ItemDelegate::EntryHeight);
    const QColor face = ItemDelegate::nameColour(QChar(u' '), w.app->scheme(),
                                                 w.app->scheme().colour(ColourScheme::F1polo1));
    // The sampled x is 2 plus half of what remains of the star's width: a StarWidth of 12 would
    // give 2 + 5 = 7.
    const QColor centre = starred.pixelColor(2 + (ItemDelegate::StarWidth - 2) / 2, 7);
    // If Doom is still the current row after the viewer closes, the star takes the highlighted
    // text colour, so the expected colour depends on that.
    EXPECT_EQ(centre, w.list()->itemList()->currentIndex().row() == doom
                          ? w.list()->itemList()->palette().highlightedText().color()
                          : face);

    // Again: the mark goes, and the row is drawn as it was.
    w.openItem(QStringLiteral("Doom"));
    w.keyIn(w.viewer(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(w.viewer()->note(), QStringLiteral("Odebráno z oblíbených"));
    w.keyIn(w.viewer(), Qt::Key_Escape);
    EXPECT_FALSE(model->index(doom).data(ItemListModel::FavouriteRole).toBool());
    // A highlight or current-row mark would change pixels that have nothing to do with the star,
    // so both go before the row is compared with the first picture.
    w.list()->itemList()->selectionModel()->clear();
    w.list()->itemList()->setCurrentIndex({});
    EXPECT_EQ(w.rowImage(doom), plainDoom);
    EXPECT_TRUE(w.app->kept().favourites().empty());

    // Help texts are not kept; an item opened through a jump entry is kept under the name
    // the viewer shows.
    w.openItem(QStringLiteral("- Nápověda"));
    w.keyIn(w.viewer(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(w.viewer()->note(), QStringLiteral("Nápověda se do oblíbených nepřidává"));
    EXPECT_TRUE(w.app->kept().favourites().empty());
    w.keyIn(w.viewer(), Qt::Key_Escape);
    w.openItem(QStringLiteral("Doom II (viz Doom)"));
    w.keyIn(w.viewer(), Qt::Key_D, Qt::ControlModifier);
    // The earlier mark on Doom was removed and the help text was refused, so the single entry must
    // come from this jump entry.
    ASSERT_EQ(w.app->kept().favourites().size(), 1u);
    EXPECT_EQ(Cp1250::toQString(w.app->kept().favourites().front().name),
              w.viewer()->titleLabel()->text());
    EXPECT_EQ(w.app->kept().favourites().front().code, "D001");
    // Opening alone puts an item into the history, newest first; Ctrl+D plays no part in it.
    EXPECT_EQ(Cp1250::toQString(w.app->kept().history().front().name),
              w.viewer()->titleLabel()->text());
}

// With nothing typed the search window lists the favourites, then the items opened last, each
// with its category; arrows skip the headings, Delete removes, Enter opens as a result does;
// and the next run still has them.
TEST(Favourites, TheSearchWindowWithNothingTypedListsThemAndEnterOpensOne) {
    FavouritesWorld w;
    // `w.lib` is used for both libraries in turn, so the first is written out before its contents
    // are replaced.
    w.write(0);
    w.lib = fixture::Library();
    w.lib.src.libraryName = fixture::cp("Návody");
    w.lib.entry("Mapa", "N001").text("N001", searchfixture::plain("cesta ke sklepu").c_str());
    w.write(1);
    w.start();
    w.waitForIndex();
    w.choose(1);
    // Mapa is opened and marked before the others, which puts it last in the history and second
    // among the favourites.
    w.openItem(QStringLiteral("Mapa"));
    w.keyIn(w.viewer(), Qt::Key_D, Qt::ControlModifier);
    w.keyIn(w.viewer(), Qt::Key_Escape);
    w.keyIn(w.list(), Qt::Key_Escape);
    w.choose(0);
    for (const char* name : {"Hexen", "Quake", "Doom"}) {
        w.openItem(QString::fromUtf8(name));
        w.keyIn(w.viewer(), Qt::Key_Escape);
    }
    // Opening Hexen again moves it to the front instead of listing it twice: Doom, Quake, Hexen,
    // Mapa becomes Hexen, Doom, Quake, Mapa.
    w.openItem(QStringLiteral("Hexen"));
    w.keyIn(w.viewer(), Qt::Key_D, Qt::ControlModifier);
    w.keyIn(w.viewer(), Qt::Key_Escape);
    w.keyIn(w.list(), Qt::Key_Escape);
    TForm4* menu = w.app->form4();
    ASSERT_TRUE(menu->isVisible());

    std::vector<KeptRow> before, afterDelete;
    QString first, second, status;
    w.openSearch(
        [&](TForm24* s) {
            // The rows are 0 heading, 1 Hexen, 2 Mapa, 3 heading, 4 Hexen, 5 Doom, 6 Quake, 7
            // Mapa. The current row starts at 1; two Downs go to 2 and then 4, and a third reaches
            // 5.
            before = keptRows(s);
            status = s->status();
            first = current(s);
            QTest::keyClick(s->queryEdit(), Qt::Key_Down);
            QTest::keyClick(s->queryEdit(), Qt::Key_Down);
            second = current(s); // past the heading
            QTest::keyClick(s->queryEdit(), Qt::Key_Down);
            QTest::keyClick(s->queryEdit(), Qt::Key_Delete); // Doom from the history
            afterDelete = keptRows(s);
            QTest::keyClick(s->queryEdit(), Qt::Key_Home);
            // Seven rows remain after the deletion, so eight presses are enough to get back to the
            // first favourite from where Delete left the current row.
            for (int i = 0; i < 8; ++i)
                QTest::keyClick(s->queryEdit(), Qt::Key_Up);
            QTest::keyClick(s->queryEdit(), Qt::Key_Down); // the second favourite: Mapa
            QTest::keyClick(s->queryEdit(), Qt::Key_Return);
        },
        menu);
    const QString games = w.app->search().library(0).name;
    const QString guides = QStringLiteral("Návody");
    EXPECT_EQ(before, (std::vector<KeptRow>{{QStringLiteral("Oblíbené"), true, {}, true},
                                            {QStringLiteral("Hexen"), false, games, true},
                                            {QStringLiteral("Mapa"), false, guides, true},
                                            {QStringLiteral("Naposledy otevřené"), true, {}, true},
                                            {QStringLiteral("Hexen"), false, games, true},
                                            {QStringLiteral("Doom"), false, games, true},
                                            {QStringLiteral("Quake"), false, games, true},
                                            {QStringLiteral("Mapa"), false, guides, true}}));
    EXPECT_EQ(status, QStringLiteral("Oblíbené a naposledy otevřené položky"));
    EXPECT_EQ(first, QStringLiteral("Hexen"));
    EXPECT_EQ(second, QStringLiteral("Hexen")) << "the heading between is skipped";
    ASSERT_EQ(afterDelete.size(), before.size() - 1);
    // Index 5 held Doom before; Quake has moved up into its place.
    EXPECT_EQ(afterDelete[5].text, QStringLiteral("Quake"));
    ASSERT_TRUE(w.viewer()->isVisible());
    // The first library was chosen last, so opening Mapa from the results also had to switch the
    // current library.
    EXPECT_EQ(w.app->choice().currentLibraryFile, "navody.vex");
    EXPECT_EQ(w.viewer()->titleLabel()->text(), QStringLiteral("Mapa"));
    EXPECT_FALSE(menu->isVisible());

    // The next run reads them back.
    w.keyIn(w.viewer(), Qt::Key_Escape);
    // The first run is destroyed before the second starts, so the second has to get its favourites
    // and history from the data folder.
    w.app.reset();
    w.start();
    EXPECT_EQ(w.app->kept().favourites().size(), 2u);
    // Mapa was opened last, from the search window, and that too counts as an opening.
    EXPECT_EQ(Cp1250::toUtf8(w.app->kept().history().front().name), "Mapa");
    EXPECT_TRUE(QFileInfo::exists(w.data.file("favourites.tsv")));
}

// With a data folder nothing can write to, Ctrl+D says the mark holds only for this run, and it
// does: the search window opened from the main menu, which reads the files again, lists it,
// and the item list still draws its star.
TEST(Favourites, AMarkKeptForThisRunIsListedAfterEveryReload) {
    const struct {
        const char* what;
        bool immutable; // the data folder made immutable (else a file stands where it goes)
    } cases[] = {{"a data folder nothing can change", true},
                 {"a file where the data folder belongs", false}};
    const char* skipped = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FavouritesWorld w;
        const QString folder = QFileInfo(w.data.file("favourites.tsv")).absolutePath();
        std::unique_ptr<ImmutableFolder> frozen;
        if (c.immutable) {
            ASSERT_TRUE(QDir().mkpath(folder));
            frozen = std::make_unique<ImmutableFolder>(folder);
            if (!frozen->active()) {
                skipped = ImmutableFolder::whyNot;
                continue;
            }
        } else {
            fixture::Library::writeFile(folder, "not a folder");
        }
        w.open();
        w.openItem(QStringLiteral("Hexen"));
        w.keyIn(w.viewer(), Qt::Key_D, Qt::ControlModifier);
        const QString reason =
            c.immutable ? QStringLiteral("do složky %1 nelze zapisovat (přístup odepřen)")
                        : QStringLiteral("nelze vytvořit složku %1 (v cestě stojí soubor místo "
                                         "složky)");
        EXPECT_EQ(w.viewer()->note(),
                  QStringLiteral("Přidáno do oblíbených – jen do konce běhu, nelze uložit: ") +
                      reason.arg(folder));
        w.keyIn(w.viewer(), Qt::Key_Escape);
        w.keyIn(w.list(), Qt::Key_Escape);
        TForm4* menu = w.app->form4();
        ASSERT_TRUE(menu->isVisible());
        std::vector<KeptRow> rows;
        w.openSearch(
            [&](TForm24* s) {
                rows = keptRows(s);
                QTest::keyClick(s->queryEdit(), Qt::Key_Escape);
            },
            menu);
        const QString games = w.app->search().library(0).name;
        EXPECT_EQ(rows,
                  (std::vector<KeptRow>{{QStringLiteral("Oblíbené"), true, {}, true},
                                        {QStringLiteral("Hexen"), false, games, true},
                                        {QStringLiteral("Naposledy otevřené"), true, {}, true},
                                        {QStringLiteral("Hexen"), false, games, true}}));
        w.choose(0);
        ItemListModel* model = w.list()->model();
        EXPECT_TRUE(model->index(w.rowOf(QStringLiteral("Hexen")))
                        .data(ItemListModel::FavouriteRole)
                        .toBool());
    }
    if (skipped)
        GTEST_SKIP() << "the immutable folder: " << skipped;
}

// An item whose code an update took away, or whose library is gone, is greyed and opens
// nothing; one whose code the update kept stays a favourite.
TEST(Favourites, AnItemWhoseCodeOrLibraryIsGoneIsGreyedAndOpensNothing) {
    FavouritesWorld w;
    w.write(0);
    const QString library = QFileInfo(w.path(QStringLiteral("cheaty.vex"))).absoluteFilePath();
    QDir().mkpath(QFileInfo(w.data.file("favourites.tsv")).absolutePath());
    QFile favourites(w.data.file("favourites.tsv"));
    ASSERT_TRUE(favourites.open(QIODevice::WriteOnly));
    favourites.write((library + "\tD001\tDoom\n" + library + "\tH001\tHexen\n" +
                      "/nikde/jine.vex\tX001\tZtracená\n")
                         .toUtf8());
    favourites.close();
    // An update that keeps Doom and takes Hexen away.
    w.start();
    w.waitForIndex();
    fixture::Library updated;
    updated.entry("Doom", "D001").text("D001", searchfixture::plain("nový text").c_str());
    updated.writeTo(w.path(QStringLiteral("cheaty.vex")));
    w.app->catalogueChanged();
    w.waitForIndex();

    std::vector<KeptRow> rows;
    bool stayed = false;
    w.openSearch(
        [&](TForm24* s) {
            // Listed at once; what the libraries still hold is told when the worker has looked.
            QTRY_VERIFY_WITH_TIMEOUT(keptRows(s).size() == 4 && !keptRows(s)[2].available, 20000);
            rows = keptRows(s);
            QTest::keyClick(s->queryEdit(), Qt::Key_Down); // Hexen
            QTest::keyClick(s->queryEdit(), Qt::Key_Return);
            QTest::keyClick(s->queryEdit(), Qt::Key_Down); // the lost library's
            QTest::keyClick(s->queryEdit(), Qt::Key_Return);
            stayed = s->isVisible();
            pressKeyOn(s, Qt::Key_Escape);
        },
        w.app->form4());
    const QString games = w.app->search().library(0).name;
    EXPECT_EQ(rows, (std::vector<KeptRow>{
                        {QStringLiteral("Oblíbené"), true, {}, true},
                        {QStringLiteral("Doom"), false, games, true},
                        {QStringLiteral("Hexen"), false, games, false},
                        {QStringLiteral("Ztracená"), false, QStringLiteral("jine.vex"), false}}));
    EXPECT_TRUE(stayed) << "nothing was opened";
    EXPECT_FALSE(w.viewer()->isVisible());
}

} // namespace
