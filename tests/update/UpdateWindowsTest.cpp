// The update as a user does it: the item list's update button, the chooser, the progress
// window, the error windows, and the main menu afterwards.
#include "UpdateFixture.h"
#include "app/Unit4.h"
#include "itemlist/mordle1.h"
#include "support/AppWorld.h"
#include "support/ModalWatcher.h"
#include "support/WindowScreenshot.h"
#include "update/ApplyUpdate.h"
#include "update/DirectoryFiles.h"
#include "update/Unit12.h"
#include "update/Unit22.h"
#include "update/Unit8.h"
#include "update/Unit9.h"
#include "widgets/FlatTextButton.h"
#include "widgets/PictureButton.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

using fixture::blockOf;
using fixture::cp;
using fixture::Library;
using fixture::rebuilt;
using fixture::stored;
using fixture::Update;

namespace {

// Builds a one-entry library around the given name and version. It serves both as the installed
// files and as the base of the library inside an update, so old and new versions share the entry
// "Alfa".
Library library(const char* name, const char* version) {
    Library lib;
    lib.src.libraryName = cp(name);
    lib.src.libraryVersion = version;
    lib.entry("Alfa", "A001").text("A001", "alfa");
    return lib;
}

// `from` is the version the update demands of the target, `to` the version its block brings. With
// "1.0" and "1.1", a library at 1.0 is accepted and ends up at 1.1.
Update updateOf(const char* target, const char* from, const char* to) {
    // The library in the block is called "Cheaty" for every target, so a test aimed at another
    // file is told apart by the target file name alone.
    Library next = library("Cheaty", to);
    next.entry("Nová hra", "A002", '*').text("A002", "nová");
    Update u;
    u.targetVersion = stored(from);
    u.targetFileName = stored(target);
    // blockOf drops the new library's bytes through its first 03, so the block starts with the
    // version field, which is how `to` reaches the rebuilt file.
    u.block = blockOf(next.bytes());
    return u;
}

// A folder with two updatable categories and the help texts, all at version 1.0 where a version is
// set. The tests count on cheaty.vex being row and slot 0 and navody.vex row and slot 1. The
// application is not started here, so a test can still add or replace files before openCategory.
struct UpdateWorld : AppWorld {
    UpdateWorld() {
        Library help;
        help.entry("- Nápověda", "R001").text("R001", "help");
        help.writeTo(path("texty.vex"));
        library("Cheaty", "1.0").writeTo(path("cheaty.vex"));
        library("Návody", "1.0").writeTo(path("navody.vex"));
    }
    // A file that cannot be opened reads as empty, the same as an empty file, so whether a file is
    // gone has to be asked with QFileInfo::exists.
    QByteArray read(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QString& name, const QByteArray& bytes) {
        Library::writeFile(path(name), bytes);
    }
    // Starts the application on the first call and reuses it afterwards. Files written before that
    // first call are in place when it starts; the accessors below go through `app`, so they need
    // this call first.
    Brindlemar& openCategory(int row = 0) {
        if (!app)
            start();
        app->form4()->categoryList()->setCurrentRow(row);
        // The double-click handler is called directly, after the row is set, because it takes no
        // argument and has to find the category from the list itself.
        app->form4()->ListBox1DblClick();
        return *app;
    }
    std::string root() const { return QFile::encodeName(dir.path()).toStdString(); }
    // Another program's update of this folder, holding its lock while set.
    std::unique_ptr<DirectoryFiles> otherUpdate;

    TForm22* chooser() const { return app->form22(); }
    TForm12* progress() const { return app->form12(); }
    // The button is looked up by object name at each call, under the item list's window, so that
    // window must exist.
    PictureButton* updateButton() const {
        return app->form1()->findChild<PictureButton*>(QStringLiteral("LMDMMButton4"));
    }
    // Blocks until the update command is over; modal windows are handled by watchers.
    void clickUpdate() const { QTest::mouseClick(updateButton(), Qt::LeftButton); }
};

// Works on a plain QWidget because the modal watchers hand over the window without its own type.
QListWidget* fileList(QWidget* chooser) {
    return chooser->findChild<QListWidget*>(QStringLiteral("FileListBox1"));
}

QStringList listed(QWidget* chooser) {
    QStringList names;
    for (int i = 0; i < fileList(chooser)->count(); ++i)
        names << fileList(chooser)->item(i)->text();
    return names;
}

// Selects an entry with a real mouse click in the middle of its row; `twice` adds a double click
// at the same point, which picks the file.
void clickEntry(QWidget* chooser, const QString& name, bool twice = false) {
    QListWidget* list = fileList(chooser);
    const auto items = list->findItems(name, Qt::MatchExactly);
    // Must hold before items.first() is used, which needs a non-empty list. A failure returns from
    // this helper alone; the caller carries on.
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    // Item rectangles are in viewport coordinates, which is why the clicks go to the viewport and
    // not to the list widget.
    const QPoint at = list->visualItemRect(items.first()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Searching for QAbstractButton lets the same helper press push buttons and the application's own
// button classes by object name.
void clickButton(QWidget* window, const char* name) {
    auto* b = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

// In the chooser: pick `name` with OK (or a double click), then press Enter on the
// completion window, remembering what it showed.
struct Completion {
    // Stays false when the completion window never comes up, so tests check it before they trust
    // the other fields.
    bool seen = false;
    int windowHeight = 0;
    QString label;
    int labelX = 0, labelWidth = 0;
    bool okInside = false;
};

// Sets up the answers and returns at once; call it before clickUpdate, which blocks until the
// windows are dealt with. The result is filled in during that call, and is shared because the
// watchers outlive this function.
std::shared_ptr<Completion> pickAndConfirm(const QString& name, bool doubleClick = false) {
    auto done = std::make_shared<Completion>();
    whenModal([done, name, doubleClick](QWidget* chooser) {
        EXPECT_EQ(chooser->objectName(), QStringLiteral("TForm22"));
        saveScreenshot(chooser, QStringLiteral("update-chooser"));
        // The watcher for the completion window has to be in place before the pick below, since
        // the pick is what sets the update going.
        whenModal([done](QWidget* w) {
            auto* form = qobject_cast<TForm12*>(w);
            ASSERT_NE(form, nullptr) << w->objectName().toStdString();
            done->seen = true;
            done->windowHeight = form->windowHeight();
            done->label = form->label()->text();
            done->labelX = form->label()->x();
            done->labelWidth = form->label()->width();
            // Compares the button's last pixel row with the client height: inside means the
            // enlarged window really uncovers OK.
            done->okInside = form->okButton()->geometry().bottom() < form->height();
            saveScreenshot(form, QStringLiteral("update-completed"));
            pressKeyOn(form, Qt::Key_Return);
        });
        clickEntry(chooser, name, doubleClick);
        // A double click has already picked the file and ended the chooser, so OK is pressed just
        // for the single click.
        if (!doubleClick)
            clickButton(chooser, "LMDSpeedButton1");
    });
    return done;
}

// The progress window as it stood at one change of the bar. recordProgress stores the client
// height in clientHeight, while one test below stores the whole window's height there.
struct ProgressState {
    int value;
    bool visible, modal;
    int clientHeight;
    QString label;
};

// Records the window at each change of the bar. Connect after openCategory, when the form exists,
// and before clickUpdate. The form is the context object, so the connection ends with it.
std::shared_ptr<std::vector<ProgressState>> recordProgress(TForm12* form) {
    auto states = std::make_shared<std::vector<ProgressState>>();
    QObject::connect(form->progressBar(), &QProgressBar::valueChanged, form, [form, states](int v) {
        // Putting the bar back to 0 after an update is also a change of value; skipping it leaves
        // just the steps of progress.
        if (v == 0)
            return;
        // The slot runs inside the bar's own change, so this is the window's state at that very
        // step and not at the end of the update.
        states->push_back(
            {v, form->isVisible(), form->isModal(), form->height(), form->label()->text()});
        if (v == 50)
            saveScreenshot(form, QStringLiteral("update-progress"));
    });
    return states;
}

// What holds after a refused or cancelled update: the library has the same bytes, no temporary
// file is left, and the user is back at the item list rather than the main menu.
void expectUntouched(const UpdateWorld& w, const QByteArray& cheaty) {
    EXPECT_TRUE(w.read("cheaty.vex") == cheaty);
    EXPECT_FALSE(QFileInfo::exists(w.path("pokus.tmp")));
    EXPECT_TRUE(w.app->form1()->isVisible());
    EXPECT_FALSE(w.progress()->isVisible());
}

TEST(UpdateWindows, ChooserShowsItsControlsAndTheUpdateFilesOfTheFolder) {
    UpdateWorld w;
    w.write("b.upd", "x");
    w.write("a.upd", "x");
    w.write("C.UPD", "x"); // the mask ignores letter case, as the platform's file lists do
    w.write("notes.txt", "x");
    // Contains ".upd" but does not end in it, so the mask must match the end of the name.
    w.write("a.upd.bak", "x");
    // A directory whose name fits the mask; it must stay out of the list, which offers files.
    QDir(w.dir.path()).mkdir("folder.upd");
    w.openCategory();
    auto first = std::make_shared<QStringList>();
    whenModal([first](QWidget* c) {
        auto* chooser = qobject_cast<TForm22*>(c);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Aktualizace - výběr souboru:"));
        EXPECT_EQ(chooser->size(), QSize(555, 221));
        EXPECT_EQ(chooser->fileList()->geometry(), QRect(8, 16, 161, 169));
        EXPECT_EQ(chooser->memo()->geometry(), QRect(175, 16, 370, 169));
        EXPECT_EQ(chooser->okButton()->geometry(), QRect(344, 192, 73, 25));
        EXPECT_EQ(chooser->cancelButton()->geometry(), QRect(152, 192, 73, 25));
        EXPECT_EQ(chooser->okButton()->text(), QStringLiteral("OK"));
        EXPECT_EQ(chooser->cancelButton()->text(), QStringLiteral("Storno"));
        EXPECT_EQ(chooser->okButton()->toolTip(), QStringLiteral("Zahájení aktualizace"));
        EXPECT_EQ(chooser->cancelButton()->toolTip(),
                  QStringLiteral("Rozmysleli jste si to ?? :o)"));
        EXPECT_TRUE(chooser->memo()->isReadOnly());
        EXPECT_EQ(chooser->memo()->focusPolicy(), Qt::NoFocus);
        const QStringList lines = chooser->memo()->toPlainText().split(QLatin1Char('\n'));
        EXPECT_EQ(lines,
                  (QStringList{
                      QStringLiteral("Aktualizace se provádí v těchto krocích:"),
                      QStringLiteral("1. stáhněte si zabalený aktualizační soubor z našich www"),
                      QStringLiteral("2. rozbalte jej do adresáře s programem"),
                      QStringLiteral("3. spusťte tento program"),
                      QStringLiteral("4. vyberte si kategorii kterou chcete aktualizovat"),
                      QStringLiteral("5. zvolte nabídku Aktualizovat"),
                      QStringLiteral("6. v okně na této stránce vyberte příslušný soubor"),
                      QStringLiteral("7. potvrďte tlačítkem OK"),
                      QStringLiteral("8. teď přebírá kontrolu program :o)"),
                      QStringLiteral("  - kontroluje se verze updatu (každý update je určen na "
                                     "přesnou verzi !)"),
                      QStringLiteral("  - kontroluje se zda-li hodláte aktualizovat správnou "
                                     "knihovnu"),
                      QString(),
                      QStringLiteral("Vše by mělo být OK.  Gratulujeme."),
                      QStringLiteral(" "),
                  }));
        // The list has the focus but no file is chosen in advance, so OK pressed straight away
        // picks nothing.
        EXPECT_TRUE(chooser->fileList()->selectedItems().isEmpty());
        EXPECT_EQ(chooser->focusWidget(), chooser->fileList());
        *first = listed(chooser);
        pressKeyOn(chooser, Qt::Key_Escape);
        EXPECT_FALSE(chooser->isVisible());
    });
    w.clickUpdate();
    // The order ignores letter case as well: by byte value "C.UPD" would come before "a.upd".
    EXPECT_EQ(*first, (QStringList{"a.upd", "b.upd", "C.UPD"}));
    // Read again at each opening.
    w.write("d.upd", "x");
    // One file goes and one comes between two openings of the same chooser, so a list kept from
    // the first opening would differ in both ways.
    QFile::remove(w.path("a.upd"));
    auto second = std::make_shared<QStringList>();
    whenModal([second](QWidget* c) {
        *second = listed(c);
        pressKeyOn(c, Qt::Key_Escape);
    });
    w.clickUpdate();
    EXPECT_EQ(*second, (QStringList{"b.upd", "C.UPD", "d.upd"}));
    EXPECT_TRUE(w.app->form1()->isVisible());
}

TEST(UpdateWindows, FolderWithoutUpdatesShowsAnEmptyList) {
    UpdateWorld w;
    w.openCategory();
    // Starts at -1 so that a chooser that never opened is not mistaken for one with an empty list.
    auto count = std::make_shared<int>(-1);
    whenModal([count](QWidget* c) {
        *count = fileList(c)->count();
        clickButton(c, "LMDSpeedButton1"); // OK with nothing to pick
    });
    w.clickUpdate();
    EXPECT_EQ(*count, 0);
    EXPECT_TRUE(w.app->form1()->isVisible());
}

// Enter does not pick; Esc closes; OK with no selection picks nothing. None changes a file.
TEST(UpdateWindows, ChooserKeysAndEmptyPick) {
    UpdateWorld w;
    // This update fits the installed library, so a pick taken by mistake would really change
    // cheaty.vex and be noticed.
    w.write("a.upd", updateOf("cheaty.vex", "1.0", "1.1").bytes());
    const QByteArray before = w.read("cheaty.vex");
    w.openCategory();
    const struct {
        const char* name;
        std::function<void(QWidget*)> act;
    } cases[] = {
        {"Enter, then Esc",
         [](QWidget* c) {
             clickEntry(c, "a.upd");
             // Return is sent with a file selected, the case where it could be taken for a pick;
             // the chooser has to stay open.
             pressKeyOn(c, Qt::Key_Return);
             EXPECT_TRUE(c->isVisible());
             pressKeyOn(c, Qt::Key_Escape);
             EXPECT_FALSE(c->isVisible());
         }},
        {"OK without a selection",
         [](QWidget* c) {
             // clearSelection leaves the list's current item as it is, so OK must go by the
             // selection and not by the current item.
             fileList(c)->clearSelection();
             clickButton(c, "LMDSpeedButton1");
             EXPECT_FALSE(c->isVisible());
         }},
        {"Storno after selecting",
         [](QWidget* c) {
             clickEntry(c, "a.upd");
             clickButton(c, "LMDSpeedButton2");
             EXPECT_FALSE(c->isVisible());
         }},
    };
    // The cases share one world, so each later one also shows that the chooser opens properly
    // after the one before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Shows that the chooser came up at all; without it, a dead button would pass the
        // "untouched" checks.
        auto acted = std::make_shared<bool>(false);
        whenModal([acted, act = c.act](QWidget* chooser) {
            *acted = true;
            act(chooser);
        });
        w.clickUpdate();
        EXPECT_TRUE(*acted);
        EXPECT_TRUE(w.chooser()->chosenUpdateFile().isEmpty());
        expectUntouched(w, before);
    }
}

// Both ways of picking must lead to the same result, so each gets a fresh world and goes through
// the whole course: progress, completion, main menu and reloaded catalogue.
TEST(UpdateWindows, SuccessfulUpdateEndsInTheMainMenuWithTheNewVersion) {
    for (bool doubleClick : {false, true}) {
        SCOPED_TRACE(doubleClick ? "double click" : "OK");
        UpdateWorld w;
        const Update u = updateOf("cheaty.vex", "1.0", "1.1");
        w.write("a.upd", u.bytes());
        // Taken before the update because rebuilt() needs the old library's part after its first
        // FE.
        const QByteArray old = w.read("cheaty.vex");
        w.openCategory();
        auto states = recordProgress(w.progress());
        auto done = pickAndConfirm("a.upd", doubleClick);
        w.clickUpdate();

        // Four changes of the bar, in quarters: index 0 gives 25 * 1 = 25 and index 3 gives 25 * 4
        // = 100.
        ASSERT_EQ(states->size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            const ProgressState& s = (*states)[i];
            EXPECT_EQ(s.value, 25 * int(i + 1));
            EXPECT_TRUE(s.visible);
            // During the work the window is visible but not modal; it is the completion stage that
            // the modal watcher catches.
            EXPECT_FALSE(s.modal);
            EXPECT_EQ(s.clientHeight, 63); // OK (at y 64) out of sight
            EXPECT_EQ(s.label, QStringLiteral("Aktualizuji..."));
        }
        ASSERT_TRUE(done->seen);
        EXPECT_EQ(done->windowHeight, 120);
        EXPECT_EQ(done->label, QStringLiteral("Aktualizace dokončena."));
        // Centred in the window, whatever the label's width: as much room on either side.
        const int leftRoom = done->labelX;
        // 260 is the window's inner width. A label 120 wide at x = 70 leaves 260 - 190 = 70 on the
        // right, equal to the left.
        const int rightRoom = 260 - (done->labelX + done->labelWidth);
        // One pixel of difference is allowed because an odd remainder cannot be halved: a label
        // 121 wide leaves 139, that is 69 and 70.
        EXPECT_LE(std::abs(leftRoom - rightRoom), 1) << leftRoom << " / " << rightRoom;
        EXPECT_GT(done->labelWidth, 60) << "the whole text, not an empty label";
        EXPECT_TRUE(done->okInside);

        // OK put the window back as it was.
        EXPECT_FALSE(w.progress()->isVisible());
        EXPECT_EQ(w.progress()->windowHeight(), 90);
        EXPECT_EQ(w.progress()->label()->text(), QStringLiteral("Aktualizuji..."));
        EXPECT_EQ(w.progress()->label()->pos(), QPoint(104, 8));
        EXPECT_EQ(w.progress()->progressBar()->value(), 0);

        // The expected file is computed from the layout by the fixture, not by the code under
        // test, and compared byte for byte.
        EXPECT_TRUE(w.read("cheaty.vex") == rebuilt(u.block, old));
        EXPECT_FALSE(QFileInfo::exists(w.path("pokus.tmp")));
        EXPECT_FALSE(w.app->form1()->isVisible());
        EXPECT_TRUE(w.app->form4()->isVisible());
        // The catalogue must have taken in the new file; its version was 1.0 when the application
        // started.
        EXPECT_EQ(w.app->catalogue().slot(0).libraryVersion, "1.1");
        EXPECT_TRUE(w.app->form4()->categoryList()->selectedItems().isEmpty());
        // The open library's text has been let go, and no category is selected, so the replaced
        // contents cannot still be shown from memory.
        EXPECT_TRUE(w.app->library().libraryText.isEmpty());
    }
}

TEST(UpdateWindows, SecondUpdateStartsFromTheProgressWindowsFirstState) {
    UpdateWorld w;
    w.write("a.upd", updateOf("cheaty.vex", "1.0", "1.1").bytes());
    // Demands 1.1, which the library has only once a.upd has been applied, so this one succeeds
    // just as the second of the two.
    w.write("b.upd", updateOf("cheaty.vex", "1.1", "1.2").bytes());
    w.openCategory();
    auto shown = std::make_shared<std::vector<ProgressState>>();
    auto states = recordProgress(w.progress());
    QObject::connect(w.progress()->progressBar(), &QProgressBar::valueChanged, w.progress(),
                     [form = w.progress(), shown](int v) {
                         // 25 is the first step of a run, so this adds one record per update, with
                         // the window's whole height in the clientHeight field.
                         if (v == 25) // the value the bar had when the window came up
                             shown->push_back({0, form->isVisible(), form->isModal(),
                                               form->windowHeight(), form->label()->text()});
                     });
    auto first = pickAndConfirm("a.upd");
    w.clickUpdate();
    ASSERT_TRUE(first->seen);
    // A finished update leaves the user in the main menu, so the category has to be opened again
    // to reach the update button.
    w.openCategory();
    auto second = pickAndConfirm("b.upd");
    w.clickUpdate();
    ASSERT_TRUE(second->seen);
    ASSERT_EQ(shown->size(), 2u);
    EXPECT_EQ((*shown)[1].label, QStringLiteral("Aktualizuji..."));
    // 90 is the whole window's height, the first state again after the completion stage had
    // enlarged it to 120.
    EXPECT_EQ((*shown)[1].clientHeight, 90);
    // Two runs of four steps; index 4 is therefore the first step of the second run.
    ASSERT_EQ(states->size(), 8u);
    EXPECT_EQ((*states)[4].value, 25); // from 0, not from 100
    EXPECT_EQ(w.app->catalogue().slot(0).libraryVersion, "1.2");
}

// The update rewrites the library it names, whichever is open.
TEST(UpdateWindows, TargetInAnotherCategoryThanTheOpenOne) {
    UpdateWorld w;
    const Update u = updateOf("navody.vex", "1.0", "1.1");
    w.write("a.upd", u.bytes());
    const QByteArray cheaty = w.read("cheaty.vex");
    const QByteArray navody = w.read("navody.vex");
    w.openCategory(0);
    auto done = pickAndConfirm("a.upd");
    w.clickUpdate();
    ASSERT_TRUE(done->seen);
    EXPECT_TRUE(w.read("cheaty.vex") == cheaty);
    EXPECT_TRUE(w.read("navody.vex") == rebuilt(u.block, navody));
    // The item list closes even though the library it was showing is not the one that changed.
    EXPECT_FALSE(w.app->form1()->isVisible());
    EXPECT_TRUE(w.app->form4()->isVisible());
    // Slot 0 keeps its version while slot 1 moves on, so the reload puts the new version with the
    // right file.
    EXPECT_EQ(w.app->catalogue().slot(0).libraryVersion, "1.0");
    EXPECT_EQ(w.app->catalogue().slot(1).libraryVersion, "1.1");
}

// What an error window showed, copied out because the window is gone when the test looks. The maps
// are keyed by the labels' object names; asking for a missing label yields an empty entry, so a
// comparison fails instead of crashing.
struct ErrorSeen {
    QString name, title;
    std::map<QString, std::pair<QString, QPoint>> labels;
    std::map<QString, QColor> textColours;
    std::map<QString, QString> accessibleNames;
    std::map<QString, int> rightEdges; // of the text as drawn, in the window
    int windowWidth = 0;
    bool closedByEsc = false;
};

// Picks `update` in the chooser and reads the error window that follows, closing it with Esc.
std::shared_ptr<ErrorSeen> pickAndReadError(const QString& update) {
    // Like pickAndConfirm, this prepares nested watchers and must be called before clickUpdate.
    // The result holds empty values if no error window appears.
    auto seen = std::make_shared<ErrorSeen>();
    whenModal([seen, update](QWidget* chooser) {
        whenModal([seen](QWidget* e) {
            seen->name = e->objectName();
            seen->title = e->windowTitle();
            for (QLabel* l : e->findChildren<QLabel*>()) {
                seen->labels[l->objectName()] = {l->text(), l->pos()};
                seen->textColours[l->objectName()] = l->palette().color(QPalette::WindowText);
                seen->accessibleNames[l->objectName()] = l->accessibleName();
                // The edge comes from the width of the drawn text and not of the label widget: a
                // label at x = 204 whose text is 40 wide ends at 244.
                seen->rightEdges[l->objectName()] =
                    l->x() + l->fontMetrics().horizontalAdvance(l->text());
            }
            seen->windowWidth = e->width();
            saveScreenshot(e, QStringLiteral("update-error-") + e->objectName());
            // Esc may delete the window as well as hide it; the guarded pointer turns null then,
            // and both outcomes count as closed.
            QPointer<QWidget> guard(e);
            pressKeyOn(e, Qt::Key_Escape);
            seen->closedByEsc = !guard || !guard->isVisible();
            // If Esc did nothing, the window is closed another way, or clickUpdate would go on
            // blocking and the test would hang instead of failing.
            if (!seen->closedByEsc)
                e->close();
        });
        clickEntry(chooser, update);
        clickButton(chooser, "LMDSpeedButton1");
    });
    return seen;
}

TEST(UpdateWindows, UnusableUpdateShowsForm8AndChangesNothing) {
    // Three reasons for the same window: UpdateWorld writes no lib07.vex, the second name leads
    // out of the folder, and "1.0.0.0.0.0.0" has 13 characters, two over the limit of 11.
    const struct {
        const char* name;
        QByteArray update;
    } cases[] = {
        {"missing target", updateOf("lib07.vex", "1.0", "1.1").bytes()},
        {"path outside the folder", updateOf("../cheaty.vex", "1.0", "1.1").bytes()},
        {"version over 11 characters", updateOf("cheaty.vex", "1.0.0.0.0.0.0", "1.1").bytes()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateWorld w;
        w.write("a.upd", c.update);
        // cheaty.vex is the file to watch even for the path outside the folder, since that name
        // ends in cheaty.vex too.
        const QByteArray before = w.read("cheaty.vex");
        w.openCategory();
        auto seen = pickAndReadError("a.upd");
        w.clickUpdate();
        EXPECT_EQ(seen->name, QStringLiteral("TForm8"));
        EXPECT_EQ(seen->title, QStringLiteral("Chyba !"));
        EXPECT_EQ(seen->labels["Label1"],
                  std::make_pair(QStringLiteral("Zvolený aktualizační soubor "), QPoint(40, 16)));
        EXPECT_EQ(
            seen->labels["Label2"],
            std::make_pair(QStringLiteral("se nedá použít na tuto knihovnu !"), QPoint(24, 32)));
        EXPECT_TRUE(seen->closedByEsc);
        expectUntouched(w, before);
    }
}

TEST(UpdateWindows, VersionMismatchShowsBothVersionsInForm9) {
    UpdateWorld w;
    // Replaces the library before the application starts. The two versions differ just in the case
    // of one letter, so the comparison must be exact.
    library("Cheaty", "1.0a").writeTo(w.path("cheaty.vex"));
    w.write("a.upd", updateOf("cheaty.vex", "1.0A", "1.1").bytes());
    const QByteArray before = w.read("cheaty.vex");
    w.openCategory();
    auto seen = pickAndReadError("a.upd");
    w.clickUpdate();
    EXPECT_EQ(seen->name, QStringLiteral("TForm9"));
    EXPECT_EQ(seen->title, QStringLiteral("Chyba"));
    EXPECT_EQ(
        seen->labels["Label1"],
        std::make_pair(QStringLiteral("Snažíte se updatovat současnou verzi "), QPoint(16, 8)));
    // Label2 shows the version the library has and Label5 the one the update demands; swapping
    // them would tell the user the opposite.
    EXPECT_EQ(seen->labels["Label2"], std::make_pair(QStringLiteral("1.0a"), QPoint(204, 8)));
    EXPECT_EQ(
        seen->labels["Label3"],
        std::make_pair(QStringLiteral("pomocí aktualizačního modulu určeného "), QPoint(16, 24)));
    EXPECT_EQ(seen->labels["Label4"],
              std::make_pair(QStringLiteral("pouze pro verzi:"), QPoint(16, 40)));
    EXPECT_EQ(seen->labels["Label5"], std::make_pair(QStringLiteral("1.0A"), QPoint(96, 40)));
    EXPECT_EQ(seen->textColours["Label2"], QColor(Qt::blue));
    EXPECT_EQ(seen->textColours["Label5"], QColor(Qt::blue));
    EXPECT_NE(seen->textColours["Label1"], QColor(Qt::blue));
    EXPECT_TRUE(seen->closedByEsc);
    expectUntouched(w, before);
}

// A library's version as long as the update step reads one (59 characters) still ends inside
// the window, cut with an ellipsis; a screen reader hears it whole.
TEST(UpdateWindows, ALongLibraryVersionFitsForm9) {
    UpdateWorld w;
    const std::string version(59, '9');
    // Longer than the library format allows, so written by hand: the version field replaced.
    const QByteArray normal = library("Cheaty", "1.0").bytes();
    // Finds the version field: `from` is just after the first 03 and `to` is at the next one, so
    // left(from) and mid(to) keep both separators.
    const qsizetype from = normal.indexOf('\x03') + 1, to = normal.indexOf('\x03', from);
    // The field holds 59 nines and "123", 62 characters in all. The accessible name expected below
    // is the nines alone, which shows that reading stops at 59.
    w.write("cheaty.vex", normal.left(from) + stored((version + "123").c_str()) + normal.mid(to));
    // Demands 1.0, which the long version is not, so the update ends in the version window.
    w.write("a.upd", updateOf("cheaty.vex", "1.0", "1.1").bytes());
    w.openCategory();
    auto seen = pickAndReadError("a.upd");
    w.clickUpdate();
    ASSERT_EQ(seen->name, QStringLiteral("TForm9"));
    EXPECT_TRUE(seen->labels["Label2"].first.endsWith(u'…'))
        << seen->labels["Label2"].first.toStdString();
    EXPECT_LE(seen->rightEdges["Label2"], seen->windowWidth);
    EXPECT_EQ(seen->accessibleNames["Label2"], QString::fromStdString(version));
    EXPECT_EQ(seen->labels["Label5"].first, QStringLiteral("1.0")) << "short enough as it is";
}

// A double click on the list's empty part picks the selected file, as one on the file does.
TEST(UpdateWindows, DoubleClickBelowTheFilesPicksTheSelectedOne) {
    UpdateWorld w;
    const Update u = updateOf("cheaty.vex", "1.0", "1.1");
    w.write("a.upd", u.bytes());
    // The last file in the list aims at another library, so a click wrongly taken for the nearest
    // row would leave cheaty.vex as it was.
    w.write("b.upd", updateOf("navody.vex", "1.0", "1.1").bytes());
    const QByteArray old = w.read("cheaty.vex");
    w.openCategory();
    auto done = std::make_shared<Completion>();
    whenModal([done](QWidget* chooser) {
        whenModal([done](QWidget* form) {
            done->seen = form->objectName() == QStringLiteral("TForm12");
            pressKeyOn(form, Qt::Key_Return);
        });
        clickEntry(chooser, QStringLiteral("a.upd"));
        QListWidget* list = fileList(chooser);
        // Its lower edge is the end of the rows; 30 pixels further down is a point in the list
        // with no item under it.
        const QRect last = list->visualItemRect(list->item(list->count() - 1));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                           QPoint(last.center().x(), last.bottom() + 30));
    });
    w.clickUpdate();
    EXPECT_TRUE(done->seen);
    EXPECT_TRUE(w.read("cheaty.vex") == rebuilt(u.block, old));
}

// A pick from an earlier opening is forgotten: Storno the second time does nothing.
TEST(UpdateWindows, StornoInASecondOpeningAfterAPick) {
    UpdateWorld w;
    // Demands 0.9 while the library is at 1.0, so the first pick ends in an error window and
    // changes nothing.
    w.write("a.upd", updateOf("cheaty.vex", "0.9", "1.1").bytes());
    const QByteArray before = w.read("cheaty.vex");
    w.openCategory();
    auto first = pickAndReadError("a.upd");
    w.clickUpdate();
    EXPECT_EQ(first->name, QStringLiteral("TForm9"));
    // The pick is still held after its update was refused. That leftover is what the second
    // opening has to drop.
    EXPECT_EQ(w.chooser()->chosenUpdateFile(), QStringLiteral("a.upd"));
    // Any window shown after the chooser would be an error window of a second try.
    QStringList shownAfter;
    bool chooserClosed = false;
    // A repeating timer is used here because it must deal with an unknown number of windows; it
    // goes on firing inside the chooser's own event loop. Declared after the variables its slot
    // refers to, it is destroyed before them.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (modal == w.chooser() && !chooserClosed) {
            // Set before the click, so that a later tick that still finds the chooser does not
            // press Storno again.
            chooserClosed = true;
            clickButton(modal, "LMDSpeedButton2");
        } else if (modal != w.chooser()) {
            // An unexpected window is noted and closed, so clickUpdate can return and the test
            // fails with its name.
            shownAfter << modal->objectName();
            modal->close();
        }
    });
    watch.start(5);
    w.clickUpdate();
    watch.stop();
    EXPECT_TRUE(chooserClosed);
    EXPECT_TRUE(shownAfter.isEmpty()) << shownAfter.join(',').toStdString();
    EXPECT_TRUE(w.chooser()->chosenUpdateFile().isEmpty());
    expectUntouched(w, before);
}

// Refusals that come as a message box instead of one of the forms. In each case the library keeps
// its bytes, the item list stays open and the progress window is not left showing.
TEST(UpdateWindows, RefusalsOfOurOwnWordingComeInAMessageBox) {
    const struct {
        const char* name;
        std::function<void(UpdateWorld&)> setUp;
        QStringList words;
    } cases[] = {
        {"update cut short",
         [](UpdateWorld& w) { w.write("a.upd", "VEX-DATA"); },
         {"a.upd", "bajtu 8", "0x03", "žádná knihovna se nezměnila"}},
        {"library cut before its index end",
         [](UpdateWorld& w) {
             const QByteArray lib = w.read("cheaty.vex");
             // Keeps what stands before the first FE, so the library has no index end and there is
             // no place from which its old part could be carried over.
             w.write("cheaty.vex", lib.left(lib.indexOf('\xFE')));
             w.write("a.upd", updateOf("cheaty.vex", "1.0", "1.1").bytes());
         },
         {"cheaty.vex", "0xFE"}},
        {"temporary file cannot be made",
         [](UpdateWorld& w) {
             // A directory with something in it takes the temporary file's name, so it can be
             // neither opened as a file nor removed as an empty directory.
             QDir(w.dir.path()).mkpath("pokus.tmp/inside");
             w.write("a.upd", updateOf("cheaty.vex", "1.0", "1.1").bytes());
         },
         {"cheaty.vex", "pokus.tmp", "File exists", "Knihovna zůstala beze změny."}},
        {"a library the user made read-only",
         [](UpdateWorld& w) {
             w.write("a.upd", updateOf("cheaty.vex", "1.0", "1.1").bytes());
             ::chmod(QFile::encodeName(w.dir.filePath("cheaty.vex")).constData(), 0444);
         },
         {"Knihovna cheaty.vex je jen pro čtení (Permission denied)",
          "Knihovna zůstala beze změny."}},
        {"another program updates the folder",
         [](UpdateWorld& w) {
             w.write("a.upd", updateOf("cheaty.vex", "1.0", "1.1").bytes());
             // Stands for the temporary file of the update already running; it must still have
             // these bytes at the end.
             w.write("pokus.tmp", "the other update's file");
             // Kept in the world and not in this lambda, because the lock has to last until the
             // tested update has been refused.
             w.otherUpdate = std::make_unique<DirectoryFiles>(w.root());
             ASSERT_TRUE(w.otherUpdate->lock());
         },
         {"jiná aktualizace", "Žádná knihovna se nezměnila."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateWorld w;
        c.setUp(w);
        // Read after setUp, as some cases change the library themselves and that is the state to
        // be preserved.
        const QByteArray before = w.read("cheaty.vex");
        w.openCategory();
        // The outer pointer is shared with the watcher and the inner one is set when the chooser
        // opens. It stays null if that never happens, which the assertion checks before looking
        // inside.
        auto seen = std::make_shared<std::shared_ptr<ModalSeen>>();
        whenModal([seen](QWidget* chooser) {
            *seen = closeNextModal();
            clickEntry(chooser, "a.upd");
            clickButton(chooser, "LMDSpeedButton1");
        });
        w.clickUpdate();
        ASSERT_TRUE(*seen && (*seen)->seen);
        EXPECT_TRUE((*seen)->closedByEsc);
        EXPECT_EQ((*seen)->title, QStringLiteral("Chyba"));
        for (const QString& word : c.words)
            EXPECT_TRUE((*seen)->text.contains(word))
                << (*seen)->text.toStdString() << " / " << word.toStdString();
        EXPECT_TRUE(w.read("cheaty.vex") == before);
        EXPECT_TRUE(w.app->form1()->isVisible());
        EXPECT_FALSE(w.progress()->isVisible());
        EXPECT_EQ(w.progress()->progressBar()->value(), 0);
        if (w.otherUpdate) {
            EXPECT_EQ(w.read("pokus.tmp"), QByteArray("the other update's file"));
        }
    }
}

// The folder on a failing disk: reads of the library fail once it has been checked, or the
// folder cannot be flushed after the library was replaced.
class FailingDisk : public DirectoryFiles {
public:
    // The two faults are switched separately; with both off, calls go through to the real folder.
    FailingDisk(const std::string& dir, bool failLibraryReads, bool failFlush)
        : DirectoryFiles(dir), m_failReads(failLibraryReads), m_failFlush(failFlush) {}

    Opened openInput(const std::string& name) override {
        Opened o = DirectoryFiles::openInput(name);
        // Just the library's file is wrapped, so the update file still reads normally, and a
        // failed opening is passed on as it is. The count of reads starts anew with each opening.
        if (o.file && m_failReads && name == "cheaty.vex")
            o.file = std::make_unique<FailsAfterFirstRead>(std::move(o.file));
        return o;
    }
    // A failing flush is reported without trying the real one. By then the library has been
    // replaced, so the update counts as applied and the user gets a warning.
    IoStatus syncDirectory() override {
        return m_failFlush ? IoStatus::failed("Input/output error")
                           : DirectoryFiles::syncDirectory();
    }

private:
    class FailsAfterFirstRead : public InputFile {
    public:
        explicit FailsAfterFirstRead(std::unique_ptr<InputFile> real) : m_real(std::move(real)) {}
        std::int64_t read(char* data, std::size_t size) override {
            // The old count is compared: the first read sees 0 and goes to the real file, the
            // second sees 1 and returns -1, as do those after it.
            return m_reads++ == 0 ? m_real->read(data, size) : -1;
        }
        // Seeking does not reset the count, so going back to the start does not make the file
        // readable again.
        IoStatus seek(std::int64_t offset) override { return m_real->seek(offset); }
        std::string failure() const override { return "Input/output error"; }

    private:
        std::unique_ptr<InputFile> m_real;
        int m_reads = 0;
    };
    bool m_failReads, m_failFlush;
};

TEST(UpdateWindows, DiskFaultsAfterTheProgressWindowAreToldWithTheirReason) {
    const struct {
        const char* name;
        bool failReads, failFlush;
        const char* title;
        QStringList words;
        // Whether the library is expected to end up replaced: false for a failed read, true for a
        // failed flush. It also decides whether a completion window follows the message.
        bool applied;
    } cases[] = {
        {"library read fails",
         true,
         false,
         "Chyba",
         {"cheaty.vex", "Input/output error", "beze změny"},
         false},
        {"folder flush fails",
         false,
         true,
         "Upozornění",
         {"cheaty.vex", "aktualizovaná", "Input/output error"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateWorld w;
        const Update u = updateOf("cheaty.vex", "1.0", "1.1");
        w.write("a.upd", u.bytes());
        const QByteArray old = w.read("cheaty.vex");
        w.openCategory();
        auto message = std::make_shared<ModalSeen>();
        // Set while the message box is open. The inner object then tells whether another window
        // came after it.
        auto completion = std::make_shared<std::shared_ptr<ModalSeen>>();
        whenModal([message, completion](QWidget* chooser) {
            whenModal([message, completion](QWidget* box) {
                message->seen = true;
                message->title = box->windowTitle();
                // The text stays empty for a window of another kind, and the search for the
                // expected words then fails.
                if (auto* b = qobject_cast<QMessageBox*>(box))
                    message->text = b->text();
                *completion = closeNextModal(); // the completion window, after a warning only
                // Closing the box lets the update go on, so the watcher for the next window had to
                // be set first.
                pressKeyOn(box, Qt::Key_Escape);
            });
            clickEntry(chooser, "a.upd");
            clickButton(chooser, "LMDSpeedButton1");
        });
        FailingDisk disk(w.root(), c.failReads, c.failFlush);
        // Called directly and not through the button, so that the failing folder can be handed in.
        // It blocks like the button's command, and `disk` lives until it is over.
        ApplyUpdate(*w.app, &disk);
        ASSERT_TRUE(message->seen);
        EXPECT_EQ(message->title, QString::fromUtf8(c.title));
        for (const QString& word : c.words)
            EXPECT_TRUE(message->text.contains(word))
                << message->text.toStdString() << " / " << word.toStdString();
        ASSERT_TRUE(*completion);
        // After a failed read no window follows and the watcher is still waiting; it is stopped
        // below so that it does not catch a window of the next case.
        EXPECT_EQ((*completion)->seen, c.applied);
        EXPECT_EQ((*completion)->objectName, c.applied ? QStringLiteral("TForm12") : QString());
        (*completion)->stopWatching();
        EXPECT_TRUE(w.read("cheaty.vex") == (c.applied ? rebuilt(u.block, old) : old));
        EXPECT_FALSE(QFileInfo::exists(w.path("pokus.tmp")));
        EXPECT_EQ(w.app->form4()->isVisible(), c.applied);
    }
}

// While an update runs, its button and chooser are inert: no second update can begin.
TEST(UpdateWindows, NoSecondUpdateWhileOneRuns) {
    UpdateWorld w;
    // Old and new version are both 1.0, so a second run would pass the version check too and its
    // extra change would show in the file.
    const Update u = updateOf("cheaty.vex", "1.0", "1.0");
    w.write("a.upd", u.bytes());
    const QByteArray old = w.read("cheaty.vex");
    w.openCategory();
    auto modalDuringRun = std::make_shared<bool>(false);
    QObject::connect(w.progress()->progressBar(), &QProgressBar::valueChanged, w.progress(),
                     [&w, modalDuringRun](int v) {
                         if (v != 50)
                             return;
                         // Clicks the real button halfway through the run, from inside the bar's
                         // signal. With the button inert this returns at once and no window is
                         // open.
                         w.clickUpdate();
                         *modalDuringRun = QApplication::activeModalWidget() != nullptr ||
                                           w.chooser()->isVisible();
                     });
    auto done = pickAndConfirm("a.upd");
    w.clickUpdate();
    ASSERT_TRUE(done->seen);
    EXPECT_FALSE(*modalDuringRun);
    // The running mark must be cleared at the end, or the chooser would stay inert for later
    // updates.
    EXPECT_FALSE(w.chooser()->updateRunning());
    // Applied once: the same-version update would have doubled its texts a second time.
    EXPECT_TRUE(w.read("cheaty.vex") == rebuilt(u.block, old));
}

} // namespace
