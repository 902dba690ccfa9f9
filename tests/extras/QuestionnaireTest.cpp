/*
 * Checks the questionnaire window: its texts and limits, the file it saves, its handling of
 * failures, and its colours. QuestionnaireWorld replaces the application's save dialog with a
 * function that records the request and returns a path chosen by the test, so set answer before
 * clicking save. Answers are entered with key events through type() and choose(), which lets
 * length limits and focus act as for a user. Saved files are compared with
 * QuestionnaireFile::compose and in places with literal bytes, so a mistake in compose itself can
 * show too. The form keeps its answers between openings, which several tests have to allow for.
 */
#include "extras/QuestionnaireFile.h"
#include "extras/Unit20.h"
#include "support/AppWorld.h"
#include "support/ModalWatcher.h"
#include "support/WindowScreenshot.h"
#include "widgets/FlatTextButton.h"
#include "widgets/PicturePanel.h"
#include "widgets/ShadowLabel.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace {

// The last request made to the save dialog, together with how many times it has been asked.
struct SaveRequest {
    QString directory;
    QString proposedName;
    QString filter;
    int asked = 0;
};

// A started application whose save dialog is replaced. The replacement holds a pointer to this
// object, so the object must not be copied or moved while the application may still ask.
struct QuestionnaireWorld : AppWorld {
    SaveRequest request;
    QString answer; // what the save dialog gives back; empty: the user cancels

    QuestionnaireWorld() {
        start();
        app->desktop().saveFileName = [this](QWidget*, const QString& directory,
                                             const QString& proposedName, const QString& filter) {
            // The old count is read before the assignment replaces the whole record, so asked goes
            // on counting while the other fields show the latest request.
            request = {directory, proposedName, filter, request.asked + 1};
            return answer;
        };
    }
    TForm20* form() { return app->form20(); }
    // Finds a control by its object name, and gives null when no child has both that name and that
    // type.
    template <typename T> T* child(const QString& name) { return form()->findChild<T*>(name); }
    QLineEdit* edit(int n) { return child<QLineEdit>(QStringLiteral("Edit%1").arg(n)); }
    QComboBox* choice(int n) { return child<QComboBox>(QStringLiteral("ComboBox%1").arg(n)); }
    FlatTextButton* button(int n) {
        return child<FlatTextButton>(QStringLiteral("LMDSpeedButton%1").arg(n));
    }
    // Opens the window modally, runs `inside` on it, and gives back how it ended.
    int open(const std::function<void(TForm20*)>& inside) {
        // Set up before exec(), which blocks; the callback gets its own copy of inside and runs in
        // the modal loop.
        whenModal([this, inside](QWidget* w) {
            EXPECT_EQ(w, form());
            inside(form());
            if (form()->isVisible()) // so a failed check cannot leave the test hanging
                form()->done(-1);
        });
        // QDialog::Accepted after a successful save, or -1 when the callback above had to close
        // the window itself.
        return form()->exec();
    }
    // Button 2 saves and button 1 cancels, as the texts checked below confirm.
    void clickSave() { QTest::mouseClick(button(2), Qt::LeftButton); }
    QByteArray file(const QString& name) const {
        QFile f(path(name));
        // The marker keeps a file that is missing or unreadable apart from one that is empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no file)");
    }
};

// Types like a keyboard: each character its own key event (Czech letters included).
void type(QWidget* w, const QString& text) {
    w->setFocus();
    // Sends only the character, without a key code, so the result does not depend on a keyboard
    // layout. A QChar is half of a character beyond the basic plane, so such a character would
    // arrive here as two events; the code page test sends it by itself for that reason.
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Every file and folder under `root` with its contents, to see that nothing was touched.
QStringList tree(const QString& root) {
    QStringList out;
    // Hidden and system entries are included so that a leftover temporary file is seen as well.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        const QByteArray content =
            it.fileInfo().isFile() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        // One string per entry: a folder ends in a slash, a file is followed by a space and its
        // contents in hex. A file named soubor holding x becomes "soubor 78". A file that cannot
        // be read appears with no contents.
        out << QDir(root).relativeFilePath(path) + (it.fileInfo().isDir() ? u'/' : u' ') +
                   QString::fromLatin1(content.toHex());
    }
    // A directory iterator promises no order, and two lists are compared as wholes.
    out.sort();
    return out;
}

// Chooses entry n (from 0) of a choice list with the Down key, as a user without a mouse does.
void choose(QComboBox* box, int n) {
    box->setFocus();
    // Works only on a box with nothing chosen yet: the first Down goes from index -1 to 0, so
    // entry n takes n + 1 presses, three for entry 2.
    for (int i = 0; i <= n; ++i)
        QTest::keyClick(box, Qt::Key_Down);
}

} // namespace

TEST(Questionnaire, OpensWithItsTextsFocusInTheNameAndNothingChosen) {
    QuestionnaireWorld w;
    w.open([&](TForm20* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Vantrel's Brindlemar"));
        EXPECT_EQ(f->size(), QSize(536, 416));
        EXPECT_EQ(f->focusWidget(), w.edit(1));
        // Listed in the order of the questions, which is why field 4, the last one, comes after 9.
        const struct {
            int n;
            int limit;
        } limits[] = {{1, 30},  {2, 8},   {3, 60},  {5, 30}, {6, 5},
                      {7, 100}, {8, 100}, {9, 100}, {4, 100}};
        for (const auto& l : limits)
            EXPECT_EQ(w.edit(l.n)->maxLength(), l.limit) << l.n;
        // Index -1 means no entry is chosen, which is also what choose() counts on.
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(w.choice(n)->currentIndex(), -1) << n;
            EXPECT_FALSE(w.choice(n)->isEditable()) << n;
        }
        EXPECT_EQ(w.button(1)->pos(), QPoint(112, 384));
        EXPECT_EQ(w.button(2)->pos(), QPoint(344, 384));
        // Tab goes through the answers in the order of the file.
        QStringList order;
        // Twelve is the nine text fields plus the three lists. The bound is needed because Tab
        // goes round in a circle and the focus would never run out.
        for (int i = 0; i < 12 && f->focusWidget(); ++i) {
            order << f->focusWidget()->objectName();
            QTest::keyClick(f->focusWidget(), Qt::Key_Tab);
        }
        EXPECT_EQ(order, QStringList({"Edit1", "Edit2", "ComboBox1", "Edit3", "ComboBox2", "Edit5",
                                      "ComboBox3", "Edit6", "Edit7", "Edit8", "Edit9", "Edit4"}));
        QTest::mouseClick(w.button(1), Qt::LeftButton);
    });
}

TEST(Questionnaire, EveryTextOfTheWindow) {
    // Entry: the line of the introduction or the entry of a list; -1 for a control of one text.
    const struct {
        const char* control;
        int entry;
        const char* text;
    } texts[] = {
        {"Memo1", 0,
         "Pokud si najdete ve svém volnu trochu času, prosím o vyplnění tohoto jednoduchého "
         "dotazníku"},
        {"Memo1", 1,
         "a tím nepřímo pomůžete zlepšovat tento program. Dotazník zašlete na naší e-mailovu "
         "adresu nebo"},
        {"Memo1", 2, "ho ve vytištěné formě pošlete poštou. (adresu najdete v menu Kontakt)"},
        {"Memo1", 3,
         "Po vyplnění stiskněte tlačítko Uložit a v zobrazeném okně si vyberte místo kam chcete "
         "uložit soubor"},
        {"Memo1", 4,
         "dotazník.txt. Ten potom buďto připojte jako přílohu k e-mailu nebo vytiskněte a pošlete "
         "poštou."},
        {"LMDSimpleLabel1", -1, "Vaše jméno nebo přezdívka:"},
        {"LMDSimpleLabel2", -1, "Váš věk:"},
        {"LMDSimpleLabel3", -1, "Vaše pohlaví:"},
        {"LMDSimpleLabel4", -1, "Odkud jste ?"},
        {"LMDSimpleLabel5", -1, "Kde jste tento program našli ?"},
        {"LMDSimpleLabel6", -1, "<-- podrobněji:"},
        {"LMDSimpleLabel7", -1, "Kde jste se o tomto programu poprvé dozvěděli ?"},
        // The window's wording, not the saved file's.
        {"LMDSimpleLabel8", -1, "Jakou verzi jste viděli jako první ?"},
        {"LMDSimpleLabel9", -1, "Co se vám na tomto programu líbí ?"},
        {"LMDSimpleLabel10", -1, "Co se vám na tomto programu NElíbí ?"},
        {"LMDSimpleLabel11", -1, "Vaše nejoblíbenější hry (max. 3):"},
        {"LMDSimpleLabel12", -1, "Jaký počítač právě teď používáte ?"},
        {"ComboBox1", 0, "muž"},
        {"ComboBox1", 1, "žena"},
        {"ComboBox1", 2, "těžko říct"},
        {"ComboBox2", 0, "na oficiálních WWW"},
        {"ComboBox2", 1, "na jiných WWW... kde ?"},
        {"ComboBox2", 2, "na CD k časopisu Score - číslo .."},
        {"ComboBox2", 3, "na CD k časopisu Level - číslo .."},
        {"ComboBox2", 4, "na jiném CD...  název ?"},
        {"ComboBox2", 5, "od kamaráda na disku/disketě"},
        {"ComboBox2", 6, "jinde...  kde ?  ..."},
        {"ComboBox3", 0, "od kamaráda"},
        {"ComboBox3", 1, "našel jsem ho na CD u časopisu"},
        {"ComboBox3", 2, "při náhodném brouzdání po Inetu"},
        {"ComboBox3", 3, "kliknul jsem na reklamní banner/ikonku"},
        {"ComboBox3", 4, "jinak..."},
        {"LMDSpeedButton1", -1, "Storno"},
        {"LMDSpeedButton2", -1, "Uložit"},
    };
    QuestionnaireWorld w;
    w.open([&](TForm20* f) {
        std::map<QString, int> count; // texts each control has, so that none is left out
        for (const auto& t : texts) {
            const QString name = QString::fromLatin1(t.control);
            SCOPED_TRACE(name.toStdString() + " " + std::to_string(t.entry));
            QWidget* c = w.child<QWidget>(name);
            // A failed assertion leaves only this callback; open() then closes the window, so the
            // test still ends.
            ASSERT_NE(c, nullptr);
            // Stays in place when a memo line or list entry is out of range or the control is of
            // another type, so the comparison fails with a readable text.
            QString shown = QStringLiteral("(no text)");
            if (auto* memo = qobject_cast<QPlainTextEdit*>(c))
                shown = memo->toPlainText().split(u'\n').value(t.entry, shown);
            else if (auto* box = qobject_cast<QComboBox*>(c))
                shown = t.entry < box->count() ? box->itemText(t.entry) : shown;
            else if (auto* label = qobject_cast<ShadowLabel*>(c))
                shown = label->text();
            else if (auto* button = qobject_cast<FlatTextButton*>(c))
                shown = button->text();
            // Compared as UTF-8 standard strings, which the test library prints as text when they
            // differ.
            EXPECT_EQ(shown.toStdString(), std::string(t.text));
            ++count[name];
        }
        // The loop above finds texts that are missing or wrong; the counts from here on find extra
        // ones, such as a sixth line in the introduction.
        EXPECT_EQ(
            w.child<QPlainTextEdit>(QStringLiteral("Memo1"))->toPlainText().split(u'\n').size(),
            count[QStringLiteral("Memo1")]);
        for (QComboBox* box : f->findChildren<QComboBox*>())
            EXPECT_EQ(box->count(), count[box->objectName()]) << box->objectName().toStdString();
        // Looking up an unknown name in the map gives 0, so a label that the table does not
        // mention fails here.
        for (QWidget* c : f->findChildren<ShadowLabel*>())
            EXPECT_EQ(count[c->objectName()], 1) << c->objectName().toStdString();
        for (QWidget* c : f->findChildren<FlatTextButton*>())
            EXPECT_EQ(count[c->objectName()], 1) << c->objectName().toStdString();
        QTest::mouseClick(w.button(1), Qt::LeftButton);
    });
}

TEST(Questionnaire, UntouchedQuestionnaireIsSavedWithItsEmptyForms) {
    QuestionnaireWorld w;
    // Set before the window opens, because the replaced dialog returns it as soon as save is
    // clicked.
    w.answer = w.path(QStringLiteral("dotaznik.txt"));
    const int result = w.open([&](TForm20*) { w.clickSave(); });
    EXPECT_EQ(result, QDialog::Accepted) << "saving closes the window";
    EXPECT_EQ(w.request.asked, 1);
    EXPECT_EQ(w.request.directory, w.app->workingDir());
    EXPECT_EQ(w.request.proposedName, QStringLiteral("dotaznik.txt"));
    EXPECT_EQ(w.request.filter, QStringLiteral("textové dokumenty (*.txt)"));
    EXPECT_EQ(w.file(QStringLiteral("dotaznik.txt")),
              QuestionnaireFile::compose({}, QStringLiteral("1.30")));
    // These checks do not go through compose, so they hold the file to fixed bytes of
    // Windows-1250, where 9A is š and ED is í.
    const QByteArray bytes = w.file(QStringLiteral("dotaznik.txt"));
    // The literal is split because a hex escape takes in every hex digit after it: the e of the
    // next word would otherwise become part of the escape.
    EXPECT_TRUE(bytes.contains("3. Va\x9A"
                               "e pohlav\xED: ....\r\n"));
    EXPECT_TRUE(bytes.contains("5. Kde jste tento program na\x9Ali ? ....  Podrobn\xECji: \r\n"));
    // The closing mark is the very end, with no line break after it.
    EXPECT_TRUE(bytes.endsWith("\r\n[Konec]"));
}

TEST(Questionnaire, FullQuestionnaireTypedAndChosenByKeys) {
    QuestionnaireWorld w;
    w.answer = w.path(QStringLiteral("plný.txt"));
    w.open([&](TForm20* f) {
        // Longer than the 30 characters the field takes, and it begins with a space, so both the
        // cut and the untouched leading space show in the file.
        type(w.edit(1), QStringLiteral(" Žluťoučký kůň a jeho dlouhé jméno přes limit"));
        type(w.edit(2), QStringLiteral("dvanáct let"));
        choose(w.choice(1), 2);
        type(w.edit(3), QStringLiteral("Třebíč "));
        choose(w.choice(2), 3);
        type(w.edit(5), QStringLiteral("číslo 7"));
        choose(w.choice(3), 0);
        // Six characters for a field of five, so 1.234 is what remains.
        type(w.edit(6), QStringLiteral("1.2345"));
        type(w.edit(7), QStringLiteral("Hledač"));
        type(w.edit(8), QStringLiteral("nic"));
        type(w.edit(9), QStringLiteral("Doom, Quake, Dune"));
        // Field 4 holds the last answer, the computer, although its number suggests an earlier
        // place.
        type(w.edit(4), QStringLiteral("Pentium 166"));
        saveScreenshot(f, QStringLiteral("questionnaire"));
        w.clickSave();
    });
    // Built by hand from the typed texts as the fields should have cut them, not read back from
    // the form, so a wrong limit or a swapped field shows up.
    QuestionnaireAnswers expected;
    expected.name = QStringLiteral(" Žluťoučký kůň a jeho dlouhé j"); // 30 characters
    expected.age = QStringLiteral("dvanáct ");                        // 8
    expected.sex = QStringLiteral("těžko říct");
    // The trailing space is kept, like the leading one in the name.
    expected.home = QStringLiteral("Třebíč ");
    expected.foundWhere = QStringLiteral("na CD k časopisu Level - číslo ..");
    expected.foundDetail = QStringLiteral("číslo 7");
    expected.firstHeard = QStringLiteral("od kamaráda");
    expected.firstVersion = QStringLiteral("1.234");
    expected.likes = QStringLiteral("Hledač");
    expected.dislikes = QStringLiteral("nic");
    expected.games = QStringLiteral("Doom, Quake, Dune");
    expected.computer = QStringLiteral("Pentium 166");
    const QByteArray bytes = w.file(QStringLiteral("plný.txt"));
    EXPECT_EQ(bytes, QuestionnaireFile::compose(expected, QStringLiteral("1.30")));
    // F8 is ř; the e after it is written as 65 in hex, since a plain e would be read as part of
    // the escape.
    EXPECT_TRUE(bytes.contains("1. Va\x9A"
                               "e jm\xE9no nebo p\xF8\x65zd\xEDvka:  \x8Elu\x9Do"))
        << "the answer as typed, its leading space kept";
    // The chosen place and the typed detail share one line of the file, under question 5.
    EXPECT_TRUE(
        bytes.contains("na CD k \xE8"
                       "asopisu Level - \xE8\xEDslo ..   Podrobn\xECji: \xE8\xEDslo 7\r\n"));
}

TEST(Questionnaire, CharactersTheCodePageCannotHoldAreSavedAsQuestionMarks) {
    QuestionnaireWorld w;
    w.answer = w.path(QStringLiteral("d.txt"));
    w.open([&](TForm20*) {
        // Two characters the code page lacks, so two question marks are expected.
        type(w.edit(1), QStringLiteral("Jan 日本"));
        // A character beyond the basic plane arrives as one typed text of two halves.
        w.edit(9)->setFocus();
        // Sent as one event, and the pair of halves must give one question mark, not two.
        QTest::sendKeyEvent(QTest::Click, w.edit(9), Qt::Key_unknown, QStringLiteral("😀"),
                            Qt::NoModifier);
        // The ø is missing from the code page and becomes a question mark, while the euro sign
        // exists there as byte 80. With the character before them the answer reads "? ? \x80".
        type(w.edit(9), QStringLiteral(" ø €"));
        w.clickSave();
    });
    const QList<QByteArray> lines = w.file(QStringLiteral("d.txt")).split('\n');
    // Fifteen pieces mean fourteen line breaks, with none after the last line. Splitting at the
    // line feed leaves the carriage return at the end of each piece but the last.
    ASSERT_EQ(lines.size(), 15);
    // Two lines come before the first question, so question n stands at index n + 1: question 1 at
    // 2 and question 10 at 11.
    EXPECT_EQ(lines[2], "1. Va\x9A"
                        "e jm\xE9no nebo p\xF8\x65zd\xEDvka: Jan ??\r");
    EXPECT_EQ(lines[11], "10. Va\x9A"
                         "e nejobl\xED"
                         "ben\xECj\x9A\xED hry (max. 3) ? ? \x80\r");
}

TEST(Questionnaire, CancelledDialogLeavesTheWindowOpenAndWritesNothing) {
    QuestionnaireWorld w;
    w.open([&](TForm20* f) {
        type(w.edit(1), QStringLiteral("Eva"));
        // answer was never set, and an empty path is how the dialog reports that the user
        // cancelled.
        w.clickSave();
        EXPECT_EQ(w.request.asked, 1);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(w.edit(1)->text(), QStringLiteral("Eva"));
        QTest::mouseClick(w.button(1), Qt::LeftButton);
        EXPECT_FALSE(f->isVisible()) << "Storno closes";
    });
    EXPECT_EQ(QDir(w.dir.path()).entryList({QStringLiteral("*.txt")}, QDir::Files), QStringList());
    // The answers are still there when the window opens again.
    w.open([&](TForm20*) {
        EXPECT_EQ(w.edit(1)->text(), QStringLiteral("Eva"));
        QTest::mouseClick(w.button(1), Qt::LeftButton);
    });
}

TEST(Questionnaire, FileThatCannotBeWrittenIsReportedAndTheWindowStays) {
    QuestionnaireWorld w;
    // Sets up the obstacles for the cases below: a file where a folder is needed, a folder where
    // the file should go, and a folder without write permission.
    fixture::Library::writeFile(w.path(QStringLiteral("soubor")), "x");
    QDir().mkpath(w.path(QStringLiteral("složka")));
    // Gives the folder some contents, so that replacing or emptying it would show in the
    // comparison of the trees.
    fixture::Library::writeFile(w.path(QStringLiteral("složka/uvnitř.txt")), "obsah");
    QDir().mkpath(w.path(QStringLiteral("zamčeno")));
    QFile::setPermissions(w.path(QStringLiteral("zamčeno")), QFile::ReadOwner | QFile::ExeOwner);
    // The superuser may write into a read-only folder; then that case shows nothing.
    const bool readOnlyHolds =
        !QFile(w.path(QStringLiteral("zamčeno/probe"))).open(QIODevice::WriteOnly);
    // When the probe could be opened it now exists, and it has to go before the tree is recorded.
    QFile::remove(w.path(QStringLiteral("zamčeno/probe")));
    const struct {
        const char* what;
        const char* target;
    } cases[] = {{"a folder that does not exist", "chybí/dotaznik.txt"},
                 {"a folder that is a file", "soubor/dotaznik.txt"},
                 {"a folder", "složka"},
                 {"a read-only folder", "zamčeno/dotaznik.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (QByteArrayView(c.what) == "a read-only folder" && !readOnlyHolds)
            continue;
        w.answer = w.path(QString::fromUtf8(c.target));
        // Taken anew for each case, just before the attempt to save.
        const QStringList before = tree(w.dir.path());
        w.open([&](TForm20* f) {
            type(w.edit(1), QStringLiteral("Petr"));
            // Must be waiting before the click, because the error message is modal and the click
            // does not return until it is closed.
            auto seen = closeNextModal();
            w.clickSave();
            EXPECT_TRUE(seen->seen);
            EXPECT_TRUE(seen->closedByEsc);
            EXPECT_EQ(seen->title, QStringLiteral("Chyba"));
            EXPECT_TRUE(seen->text.startsWith(QStringLiteral("Dotazník se nepodařilo uložit")))
                << seen->text.toStdString();
            // The message names the full path in the form the platform uses.
            EXPECT_TRUE(seen->text.contains(QDir::toNativeSeparators(w.answer)));
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(w.edit(1)->text(), QStringLiteral("Petr"));
            // The form keeps its text for the next opening, where typing would otherwise give
            // PetrPetr.
            w.edit(1)->clear();
            QTest::mouseClick(w.button(1), Qt::LeftButton);
        });
        EXPECT_EQ(tree(w.dir.path()), before) << "every file and folder stays as it was";
    }
    // Write permission is given back so that the temporary folder can be removed at the end.
    QFile::setPermissions(w.path(QStringLiteral("zamčeno")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(QDir(w.path(QStringLiteral("zamčeno")))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList())
        << "no half-written or temporary file is left";
}

// A folder where no new file can be made (read-only; for the superuser, immutable) but whose
// old questionnaire may be written: the file is written in place.
TEST(Questionnaire, AnExistingFileInAFolderClosedToNewFilesIsWrittenInPlace) {
    QuestionnaireWorld w;
    const QString folder = w.path(QStringLiteral("uzavřeno"));
    QDir().mkpath(folder);
    w.answer = folder + QStringLiteral("/dotaznik.txt");
    // Longer than the new questionnaire, so old bytes would remain at the end if the file were
    // overwritten without being cut to its new length.
    fixture::Library::writeFile(w.answer, QByteArray(5000, 'x'));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    bool immutable = false;
    // Tries to create a file instead of reading the permissions, because these do not hold back
    // the superuser.
    const auto closed = [&] {
        QFile probe(folder + QStringLiteral("/probe"));
        const bool made = probe.open(QIODevice::WriteOnly);
        probe.remove();
        return !made;
    };
    // Reached when permissions alone do not help. An immutable folder takes no new entries, but
    // the files already in it can still be written. The flag is set only if the command succeeded,
    // so that only then is it undone.
    if (!closed())
        immutable =
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder}) == 0;
    // Needed on both ways out, or the temporary folder could not be deleted. The immutable mark
    // goes first, since the permissions of an immutable folder cannot be changed.
    const auto reopen = [&] {
        if (immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder});
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    // Asks again after the second attempt; with the folder still open to new files the test would
    // not reach writing in place.
    if (!closed()) {
        reopen();
        GTEST_SKIP() << "no way to close a folder to new files here";
    }
    w.open([&](TForm20*) {
        type(w.edit(1), QStringLiteral("Eva"));
        // Saving should raise no message, but if one comes it would block the click for good; the
        // watcher closes it and keeps its text for the report.
        auto unwanted = closeNextModal();
        w.clickSave();
        // No window came up to end the watch, so it is ended by hand before anything else can
        // open.
        unwanted->stopWatching();
        EXPECT_FALSE(unwanted->seen) << unwanted->text.toStdString();
    });
    reopen();
    QuestionnaireAnswers a;
    a.name = QStringLiteral("Eva");
    // An exact comparison, so any of the 5000 old bytes left behind would fail it.
    EXPECT_EQ(w.file(QStringLiteral("uzavřeno/dotaznik.txt")),
              QuestionnaireFile::compose(a, QStringLiteral("1.30")));
}

TEST(Questionnaire, SavingAgainReplacesTheFileAndANameWithoutExtensionIsKept) {
    QuestionnaireWorld w;
    w.answer = w.path(QStringLiteral("odpovedi"));
    // The first save replaces a longer file and the second one of similar size.
    fixture::Library::writeFile(w.answer, QByteArray(5000, 'x'));
    for (const char* name : {"Ada", "Bob"}) {
        w.open([&](TForm20*) {
            // The name from the previous round is still in the field and would otherwise stand
            // before the new one.
            w.edit(1)->clear();
            type(w.edit(1), QString::fromLatin1(name));
            w.clickSave();
        });
        QuestionnaireAnswers a;
        a.name = QString::fromLatin1(name);
        EXPECT_EQ(w.file(QStringLiteral("odpovedi")),
                  QuestionnaireFile::compose(a, QStringLiteral("1.30")));
    }
    // The filter names *.txt, but no second file with that ending may appear beside the chosen
    // one.
    EXPECT_FALSE(QFile::exists(w.path(QStringLiteral("odpovedi.txt"))));
}

TEST(Questionnaire, BackgroundAndColoursAreTheCurrentOnesWhenShown) {
    QuestionnaireWorld w;
    // Settings and scheme change while the window is closed, so it must read them when it is shown
    // and not only when it is made.
    w.app->settings().backgroundIndex = 3;
    w.app->scheme().setValue(ColourScheme::LBtext, 0x0000FF);     // red
    // The scheme keeps red in the lowest byte and blue in the highest: 0x800000 is blue 80, which
    // a style sheet writes as #000080.
    w.app->scheme().setValue(ColourScheme::F1hlpozadi, 0x800000); // navy
    w.app->scheme().setValue(ColourScheme::TLtext, 0x00FF00);     // lime
    w.open([&](TForm20* f) {
        // Index 3 shows as picture 27 and index 5, further down, as 29, an offset of 24. The
        // picture is taken up on painting, so the test waits for the first paint.
        EXPECT_TRUE(QTest::qWaitFor([&] { return f->backPanel()->pictureIndex() == 27; }));
        EXPECT_EQ(w.child<ShadowLabel>(QStringLiteral("LMDSimpleLabel1"))->colour(),
                  QColor(Qt::red));
        EXPECT_TRUE(w.edit(1)->styleSheet().contains(QStringLiteral("#000080")));
        EXPECT_TRUE(w.choice(2)->styleSheet().contains(QStringLiteral("#000080")));
        EXPECT_EQ(w.button(2)->textColour(), QColor(Qt::green));
        // A background chosen while the window is open shows at its next paint.
        w.app->settings().backgroundIndex = 5;
        // repaint() paints at once, so unlike after opening no waiting is needed.
        f->backPanel()->repaint();
        EXPECT_EQ(f->backPanel()->pictureIndex(), 29);
        QTest::mouseClick(w.button(1), Qt::LeftButton);
    });
    w.app->scheme().setValue(ColourScheme::LBtext, 0xFFFFFF);
    w.open([&](TForm20*) {
        EXPECT_EQ(w.child<ShadowLabel>(QStringLiteral("LMDSimpleLabel12"))->colour(),
                  QColor(Qt::white))
            << "a new scheme shows at the next opening";
        QTest::mouseClick(w.button(1), Qt::LeftButton);
    });
}

TEST(Questionnaire, TheSaveDialogProposesTheFileInTheWorkingFolder) {
    QuestionnaireWorld w;
    // The real dialog function, not the replacement that QuestionnaireWorld put into the
    // application.
    const Desktop system = Desktop::system();
    // A value the dialog would not return, so that a call that never happened is not taken for a
    // cancelled one.
    QString chosen = QStringLiteral("(not asked)");
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        // Set up before the call further down, which blocks until a key closes the dialog.
        whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
            EXPECT_EQ(dialog->nameFilters(),
                      QStringList(QStringLiteral("textové dokumenty (*.txt)")));
            // Compared in canonical form, since a temporary folder may be reached through a
            // symbolic link.
            EXPECT_EQ(QDir(dialog->directory()).canonicalPath(),
                      QDir(w.dir.path()).canonicalPath());
            // The name Qt gives to the file name field of its own dialog; a native dialog would
            // have no such child.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->text(), QStringLiteral("dotaznik.txt"));
            saveScreenshot(dialog, QStringLiteral("questionnaire-save-dialog"));
            // The key goes to the name field: Escape cancels, Return accepts the proposed name as
            // it stands.
            QTest::keyClick(name, key);
        });
        chosen = system.saveFileName(w.form(), w.dir.path(), QStringLiteral("dotaznik.txt"),
                                     QStringLiteral("textové dokumenty (*.txt)"));
        if (key == Qt::Key_Escape)
            EXPECT_EQ(chosen, QString()) << "cancelled";
        else
            EXPECT_EQ(chosen, QDir(w.dir.path()).filePath(QStringLiteral("dotaznik.txt")));
    }
}
