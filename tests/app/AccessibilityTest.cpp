// The windows as assistive tools and keyboard-only users meet them: the accessible tree of all
// twenty windows, the list entries read aloud, and every window worked with the keyboard alone.
#include "app/Unit18.h"
#include "app/Unit23.h"
#include "app/Unit4.h"
#include "app/Unit7.h"
#include "appearance/Unit5.h"
#include "extras/Unit10.h"
#include "extras/Unit14.h"
#include "extras/Unit15.h"
#include "extras/Unit20.h"
#include "itemlist/Unit13.h"
#include "itemlist/Unit19.h"
#include "itemlist/Unit21.h"
#include "itemlist/Unit24.h"
#include "itemlist/mordle1.h"
#include "library/Unit3.h"
#include "support/AccessibleTree.h"
#include "support/AppWorld.h"
#include "support/ModalWatcher.h"
#include "support/UrlCatcher.h"
#include "update/Unit12.h"
#include "update/Unit22.h"
#include "update/Unit8.h"
#include "update/Unit9.h"
#include "viewer/Unit16.h"
#include "viewer/mordle2.h"
#include "widgets/RichView.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

using fixture::Library;

namespace {

// A loaded joke library (the fourth category, so the viewer's stepping buttons show) with an
// entry of every flag and an item whose information bar has a maker and a tip.
struct A11yWorld : AppWorld {
    // Writes the help and joke libraries, starts the program and opens the joke category, so a
    // test begins with the item list (form1) in front and no item open yet. The other categories
    // get no library, which is why the first one reads as not found in the list entries test.
    Brindlemar& open() {
        Library help;
        help.entry("- Nápověda", "R001")
            .text("R001", "{\\rtf1 help}")
            .text("R207", "{\\rtf1 Adresy}");
        help.writeTo(path(QStringLiteral("texty.vex")));
        Library lib;
        lib.src.libraryName = fixture::cp("Vtipy");
        lib.entry("Doom", "V001", '*')
            .entry("Duke", "V002", '+')
            .entry("Dune", "V003", '!')
            .entry("Novinky", "V004", 'T')
            .entry("Quake", "V005")
            .text("V001", "Doom\x16\x17\x18Studio#A#akce#4\r\n~~~~~text\\par")
            .text("V002", "{\\rtf1 b}")
            .text("V003", "{\\rtf1 c}")
            .text("V004", "{\\rtf1 Viz www.prvni.example\\par a http://druhy.example\\par}")
            .text("V005", "{\\rtf1 e}");
        // In V001 the hex escape before "Studio" ends there because S is no hex digit. A maker's
        // name starting with a digit or A to F would be swallowed into the escape and change the
        // text, unless the literal is split at that point.
        lib.writeTo(path(QStringLiteral("vtipy.vex")));
        Brindlemar& a = start();
        // Rows count from 0, so 3 is the fourth category. The double-click handler acts on the
        // current row, which therefore has to be set first.
        a.form4()->categoryList()->setCurrentRow(3);
        a.form4()->ListBox1DblClick();
        return a;
    }
    // Opens the item with this name in the viewer.
    void showItem(const char* name) {
        // Matches the bare item name the model displays, without the flag word that the accessible
        // text adds ("Doom", not "Doom, nové"). The name is read as Latin-1, so pass plain ASCII.
        // Without a match the selection stays as it was, and whatever was selected is opened.
        TForm1* list = app->form1();
        for (int i = 0; i < list->itemList()->model()->rowCount(); ++i) {
            if (list->itemList()->model()->index(i, 0).data().toString() == QLatin1String(name))
                list->selectIndex(i);
        }
        QTest::keyClick(list->quickSearch(), Qt::Key_Return);
        // A fatal assertion returns from this helper alone, not from the test that called it, and
        // it compiles only because the helper returns void.
        ASSERT_TRUE(app->form2()->isVisible());
    }
};

// Pairs each window with its object name, which the loops put in the failure trace. A window added
// to the program has to be added here as well, and the count of 21 in the first test raised with
// it.
std::vector<std::pair<QString, QWidget*>> allWindows(Brindlemar& a) {
    const QList<QWidget*> windows = {
        a.form4(),  a.form23(), a.form1(),  a.form3(),  a.form2(),  a.form6(),  a.form8(),
        a.form9(),  a.form10(), a.form12(), a.form11(), a.form14(), a.form15(), a.form16(),
        a.form18(), a.form19(), a.form20(), a.form21(), a.form5(),  a.form22(), a.form24()};
    std::vector<std::pair<QString, QWidget*>> out;
    for (QWidget* w : windows)
        out.emplace_back(w->objectName(), w);
    return out;
}

// The role comes out as the decimal value of Qt's enum, which Qt's headers write in hex: a push
// button, 0x2B, shows as role 43.
QString describe(const AccessibleNode& n) {
    return n.className + QStringLiteral(" '") + n.objectName + QStringLiteral("' role ") +
           QString::number(int(n.role));
}

TEST(Accessibility, EveryWindowNamesEveryControlAUserCanReach) {
    A11yWorld w;
    Brindlemar& a = w.open();
    // With Doom open, the viewer's information bar has its maker and tip links filled in, so they
    // are checked along with the rest.
    w.showItem("Doom");
    const auto windows = allWindows(a);
    ASSERT_EQ(windows.size(), 21u) << "the twenty windows and the text search";
    // Counts the controls that were really checked. The checks below sit inside a loop with a
    // skip, so trees that came back nearly bare would otherwise pass unnoticed; the lower bound at
    // the end catches that.
    int interactive = 0;
    for (const auto& [windowName, window] : windows) {
        SCOPED_TRACE(windowName.toStdString());
        // As assistive tools meet it: a window is only offered to them once it is shown, and
        // showing it polishes it first.
        window->ensurePolished();
        // The tree is a flat list of nodes with the window itself first. A node may have no object
        // behind it, hence the null tests before an object is used.
        const std::vector<AccessibleNode> tree = accessibleTree(window);
        ASSERT_FALSE(tree.empty());
        for (const AccessibleNode& n : tree) {
            // Our own widgets say what they are; a bare "client" tells a user nothing.
            if (n.object && n.object != window && !n.className.startsWith(u'Q')) {
                EXPECT_NE(n.role, QAccessible::Client) << describe(n).toStdString();
            }
            // Scroll bars are left out although a user can work them, as they are not expected to
            // carry a name. What remains must have a name that is more than blanks.
            if (n.role == QAccessible::ScrollBar || !n.interactive())
                continue;
            ++interactive;
            EXPECT_FALSE(n.name.trimmed().isEmpty()) << describe(n).toStdString();
            // The hint is demanded of buttons and links alone; edit fields, lists and other
            // controls pass with just a name.
            if (n.role == QAccessible::PushButton || n.role == QAccessible::Link) {
                EXPECT_FALSE(n.description.trimmed().isEmpty()) << describe(n).toStdString();
            }
        }
    }
    EXPECT_GT(interactive, 60);
}

// A screen reader announces a window when it opens, reads each text once, and passes over what
// is only drawing: every window is a frame (a dialog when it is one) named by its caption, no
// text has a shadow copy beside it, and no picture without a name is in the tree.
TEST(Accessibility, WindowsAreNamedFramesAndEachTextIsHeardOnce) {
    A11yWorld w;
    Brindlemar& a = w.open();
    w.showItem("Doom");
    for (const auto& [windowName, window] : allWindows(a)) {
        SCOPED_TRACE(windowName.toStdString());
        window->ensurePolished();
        const std::vector<AccessibleNode> tree = accessibleTree(window);
        ASSERT_FALSE(tree.empty());
        // The front node is the window, checked for its own role and caption; the loop over the
        // contents therefore starts at index 1.
        const AccessibleNode& root = tree.front();
        EXPECT_EQ(root.role,
                  qobject_cast<QDialog*>(window) ? QAccessible::Dialog : QAccessible::Window);
        // A window without a caption of its own must still be announced, and then by the program's
        // title.
        EXPECT_EQ(root.name, window->windowTitle().isEmpty() ? Brindlemar::applicationTitle
                                                             : window->windowTitle());
        for (std::size_t i = 1; i < tree.size(); ++i) {
            const AccessibleNode& n = tree[i];
            if (n.role == QAccessible::Graphic || n.role == QAccessible::Animation) {
                EXPECT_FALSE(n.name.isEmpty()) << describe(n).toStdString();
            }
            // Narrows the search to named texts and links backed by a widget. The isWidgetType()
            // test is also what makes the static_cast in `at` valid, so it must come before `at`
            // is used, for the second node of a pair too.
            if ((n.role != QAccessible::StaticText && n.role != QAccessible::Link) ||
                n.name.isEmpty() || !n.object || !n.object->isWidgetType())
                continue;
            // Where the widget lies in its window, shown or not.
            const auto at = [window](const AccessibleNode& node) {
                // mapTo() needs `window` to be an ancestor of the widget, which holds for widgets
                // from this window's own tree. It adds up positions along the parents, so hidden
                // widgets can be compared as well.
                return static_cast<QWidget*>(node.object.data())->mapTo(window, QPoint());
            };
            // Starting after i looks at each pair once, so a doubled text gives one failure and
            // not two.
            for (std::size_t j = i + 1; j < tree.size(); ++j) {
                const AccessibleNode& m = tree[j];
                if (m.role != n.role || m.name != n.name || !m.object || !m.object->isWidgetType())
                    continue;
                // The same words may stand in two places of a window; they count as a shadow copy
                // only when they nearly coincide. An offset of 2 across and 2 down gives 4 and is
                // reported, 3 and 2 gives 5 and passes.
                if ((at(n) - at(m)).manhattanLength() <= 4) {
                    ADD_FAILURE() << "heard twice: '" << n.name.toStdString() << "' from "
                                  << describe(n).toStdString() << " and "
                                  << describe(m).toStdString();
                }
            }
        }
    }
}

// Among the desktop's programs a screen reader names it by its title, though its windows' titles
// carry no added name and its files go by the short one.
TEST(Accessibility, TheProgramIsHeardByItsTitle) {
    A11yWorld w;
    w.open();
    QAccessibleInterface* program = QAccessible::queryAccessibleInterface(qApp);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->role(), QAccessible::Application);
    EXPECT_EQ(program->text(QAccessible::Name), QStringLiteral("Vantrel's Brindlemar"));
    EXPECT_GT(program->childCount(), 0) << "its windows are still its children";
    // Qt returns the application name when no display name was set, so equality with it means
    // unset, just as an empty text does.
    EXPECT_TRUE(QGuiApplication::applicationDisplayName().isEmpty() ||
                QGuiApplication::applicationDisplayName() == QCoreApplication::applicationName())
        << "a display name set would be added to every window's title";
}

TEST(Accessibility, ButtonsLinksAndListsCarryTheirNamesAndHints) {
    A11yWorld w;
    Brindlemar& a = w.open();
    // A null name or description means that column is not checked for the row, as with the names
    // of Label3 and Label5 in the viewer. Texts are compared as UTF-8, object names as Latin-1.
    const struct {
        QWidget* window;
        const char* object;
        QAccessible::Role role;
        const char* name;
        const char* description;
    } cases[] = {
        {a.form4(), "ListBox1", QAccessible::List, "Kategorie",
         "Kategorii si vyberete dvojitým poklepáním nebo stisknutím tlačítka Enter"},
        {a.form4(), "LMDSpeedButton1", QAccessible::PushButton, "Konec", "Ukončení programu"},
        {a.form4(), "HyperLink2", QAccessible::Link, "vantrel.example",
         "Odkaz na oficiální webové stránky"},
        {a.form1(), "ListBox1", QAccessible::List, "Seznam položek",
         "Položku otevřete dvojitým poklepáním nebo klávesou Enter"},
        {a.form1(), "Edit1", QAccessible::EditableText, "Hledač",
         "Rychlé hledání podle úvodních písmen"},
        {a.form1(), "Label11", QAccessible::Link, "> statistika <",
         "Zobrazí přehlednou statistiku položek"},
        {a.form1(), "LMDMMButton1", QAccessible::PushButton, "O programu",
         "Kdo a kdy tento program spáchal :-)"},
        {a.form1(), "LMDMMButton2", QAccessible::PushButton, "Vzhled",
         "Nastavení grafického pozadí"},
        {a.form1(), "LMDMMButton3", QAccessible::PushButton, "Hledat", "Hledání v seznamu položek"},
        {a.form1(), "LMDMMButton4", QAccessible::PushButton, "Aktualizace",
         "Aktualizace pomocí updatovacích souborů"},
        {a.form1(), "LMDMMButton5", QAccessible::PushButton, "Zpět", "Zpět do hlavního menu"},
        {a.form1(), "LMDMMButton6", QAccessible::PushButton, "Filtr",
         "Zobrazí jen položky určité kategorie"},
        {a.form2(), "RichView1", QAccessible::Document, "Text položky", nullptr},
        {a.form2(), "Label3", QAccessible::Link, nullptr, "Otevře nápovědu s adresami výrobců her"},
        {a.form2(), "Label5", QAccessible::Link, nullptr, "Otevře nápovědu k tipu"},
        {a.form2(), "LMDMMButton1", QAccessible::PushButton, "Zpět", "Zpět do menu"},
        {a.form2(), "LMDMMButton2", QAccessible::PushButton, "Tisk", "Tisk"},
        {a.form2(), "LMDMMButton3", QAccessible::PushButton, "Nastavení tisku", "Nastavení tisku"},
        {a.form2(), "LMDMMButton4", QAccessible::PushButton, "Hledat v textu", "Hledání v textu"},
        {a.form2(), "LMDMMButton5", QAccessible::PushButton, "Předchozí položka", "O položku zpět"},
        {a.form2(), "LMDMMButton6", QAccessible::PushButton, "Další položka", "O položku dopředu"},
        {a.form2(), "LMDMMButton7", QAccessible::PushButton, "Náhodná položka",
         "Zobrazí náhodnou položku"},
        {a.form11(), "Edit1", QAccessible::EditableText, "Hledaný název", nullptr},
        {a.form11(), "LMDSpeedButton1", QAccessible::PushButton, "Najít",
         "Hledání v seznamu položek"},
        {a.form11(), "LMDSpeedButton2", QAccessible::PushButton, "Konec", "Ukončit hledání"},
        {a.form21(), "LMDSpeedButton1", QAccessible::PushButton, "OK", "Potvrzení výběru"},
        {a.form19(), "LMDSpeedButton1", QAccessible::PushButton, "OK",
         "Vypnout zobrazení statistiky"},
        {a.form16(), "RichView1", QAccessible::Document, "Text nápovědy", nullptr},
        {a.form16(), "LMDSpeedButton1", QAccessible::PushButton, "Zpět", "Zavře nápovědu"},
        {a.form5(), "FileListBox1", QAccessible::List, "Seznam dostupných skinů", nullptr},
        {a.form5(), "ListBox1", QAccessible::List, "Změna pozadí ve skinu", nullptr},
        {a.form5(), "LMDSpeedButton1", QAccessible::PushButton, "OK", "Potvrdí nastavení"},
        {a.form5(), "LMDSpeedButton2", QAccessible::PushButton, "Restartovat nastavení",
         "Restartování nastavení vzhledu - po znovuspuštění zapne defaultní vzhled"},
        {a.form20(), "Edit2", QAccessible::EditableText, "Váš věk:", nullptr},
        {a.form20(), "ComboBox1", QAccessible::ComboBox, "Vaše pohlaví:", nullptr},
        {a.form20(), "Edit5", QAccessible::EditableText,
         "Kde jste tento program našli ? (podrobněji)", nullptr},
        {a.form20(), "LMDSpeedButton2", QAccessible::PushButton, "Uložit",
         "Uloží dotazník do textového souboru"},
        {a.form6(), "link", QAccessible::Link, "vantrel.example",
         "Odkaz na oficiální webové stránky"},
        {a.form18(), "Button1", QAccessible::PushButton, "OK", "Zavře okno"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window->objectName().toStdString() + " " + c.object);
        // The lookup goes by window and object name together, since names such as ListBox1 and
        // LMDSpeedButton1 recur in several windows.
        const AccessibleNode n = accessibleNode(c.window, QString::fromLatin1(c.object));
        // Without a node there is nothing to compare, so a missing control ends the whole test;
        // the rows after it are then not checked.
        ASSERT_TRUE(n.object);
        EXPECT_EQ(n.role, c.role);
        if (c.name) {
            EXPECT_EQ(n.name, QString::fromUtf8(c.name));
        }
        if (c.description) {
            EXPECT_EQ(n.description, QString::fromUtf8(c.description));
        }
    }
}

TEST(Accessibility, ListEntriesSayTheirTextAndTheFlagInWords) {
    A11yWorld w;
    Brindlemar& a = w.open();
    // The flags given in open() come out as words: * as "nové", + as "doplněné", ! as "skok" and T
    // as "top", while Quake, which has none, is read by its name alone. The list also has its own
    // order: Novinky, written fourth, is read second.
    EXPECT_EQ(accessibleEntries(a.form1()->itemList()),
              QStringList({"- Nápověda", "Novinky, top", "Doom, nové", "Duke, doplněné",
                           "Dune, skok", "Quake"}));

    const QStringList categories = accessibleEntries(a.form4()->categoryList());
    // Guards the fixed indexes below, the highest of which is 3.
    ASSERT_GE(categories.size(), 4);
    EXPECT_EQ(categories[0], QStringLiteral("Cheaty, Knihovna nenalezena !!"));
    EXPECT_EQ(categories[3], QStringLiteral("Vtipy v1.0, Položek: 3, Vydáno: 12/2026"));
}

TEST(Accessibility, TheViewersTextCanBeReadAloud) {
    A11yWorld w;
    w.open();
    w.showItem("Doom");
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(w.app->form2()->textView());
    ASSERT_TRUE(view && view->textInterface());
    QAccessibleTextInterface* text = view->textInterface();
    // V001 holds more than this, but the viewer's text proper is just the last part; the title is
    // heard from Label1 instead.
    EXPECT_EQ(text->text(0, text->characterCount()).trimmed(), QStringLiteral("text"));
    // The heading above the text is read as text too.
    EXPECT_EQ(accessibleNode(w.app->form2(), QStringLiteral("Label1")).name,
              QStringLiteral("Doom"));
    EXPECT_TRUE(view->state().readOnly);
}

// Tab (or Shift+Tab) from the focused control round the window: the controls in the order the
// key visits them.
QStringList tabCycle(Qt::Key key = Qt::Key_Tab) {
    // Each name is noted before the key is sent, and the walk stops when the focus is back where
    // it began, so the starting control appears once. With the focus on Edit1 of three controls
    // the result is three names, not four. No focus at the start gives an empty list.
    QStringList names;
    QWidget* first = QApplication::focusWidget();
    QWidget* w = first;
    // The limit of 40 ends the walk when the focus never returns to the first control, for
    // instance when it circles among others; a window with more stops than that would need a
    // higher one.
    for (int i = 0; w && i < 40; ++i) {
        names << w->objectName();
        QTest::keyClick(w, key);
        w = QApplication::focusWidget();
        // Tab may also stay within one control: a RichView whose text has links steps through them
        // first. If the walk began there, it would end here after one name, so the windows walked
        // this way need texts without links.
        if (w == first)
            break;
    }
    return names;
}

// The cycle, started at its first entry, must be the expected order turned round.
void expectCycle(const QStringList& cycle, const QStringList& expected);

// Tab goes round in reading order, Shift+Tab the other way.
void expectCycles(const QStringList& expected) {
    // The forward walk ends on the control it began with, so the backward one starts from the same
    // place. Qt reports Shift+Tab as a key of its own, Key_Backtab.
    expectCycle(tabCycle(), expected);
    QStringList reversed(expected.rbegin(), expected.rend());
    expectCycle(tabCycle(Qt::Key_Backtab), reversed);
}

void expectCycle(const QStringList& cycle, const QStringList& expected) {
    ASSERT_FALSE(cycle.isEmpty());
    // The window decides which control has the focus first, so the expected list may begin
    // anywhere in the cycle. Names in it must be unique, as indexOf() finds the first one.
    const qsizetype at = expected.indexOf(cycle.first());
    ASSERT_GE(at, 0) << cycle.first().toStdString() << " has the focus first";
    // For the item list the focus starts on Edit1, at index 2 of nine: the turned list runs from
    // Edit1 to LMDMMButton5 and then ends with ListBox1 and Label11.
    const QStringList turned = expected.mid(at) + expected.mid(0, at);
    EXPECT_EQ(cycle, turned) << cycle.join(u' ').toStdString();
}

TEST(Accessibility, TabVisitsTheMainWindowsInReadingOrder) {
    A11yWorld w;
    Brindlemar& a = w.open();
    a.form1()->hide();
    a.form4()->show();
    // The focus widget is that of the active window, so walking before the activation has arrived
    // could find no focus or that of another window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(a.form4()));
    expectCycles({"ListBox1", "HyperLink2", "LMDSpeedButton1"});

    a.form1()->show();
    a.form4()->hide();
    ASSERT_TRUE(QTest::qWaitForWindowActive(a.form1()));
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("Edit1"));
    expectCycles({"ListBox1", "Label11", "Edit1", "LMDMMButton1", "LMDMMButton2", "LMDMMButton3",
                  "LMDMMButton4", "LMDMMButton6", "LMDMMButton5"});

    w.showItem("Doom");
    ASSERT_TRUE(QTest::qWaitForWindowActive(a.form2()));
    // The order follows the places on the screen and not the numbers in the names: here buttons 5,
    // 6 and 7 come before 4, 3, 2 and 1.
    expectCycles({"RichView1", "Label3", "Label5", "LMDMMButton5", "LMDMMButton6", "LMDMMButton7",
                  "LMDMMButton4", "LMDMMButton3", "LMDMMButton2", "LMDMMButton1"});
}

TEST(Accessibility, TabVisitsEveryDialogAndEscClosesIt) {
    A11yWorld w;
    Brindlemar& a = w.open();
    QStringList questionnaire = {
        "Edit1", "Edit2", "ComboBox1", "Edit3", "ComboBox2", "Edit5",           "ComboBox3",
        "Edit6", "Edit7", "Edit8",     "Edit9", "Edit4",     "LMDSpeedButton1", "LMDSpeedButton2"};
    const struct {
        QDialog* dialog;
        QStringList order; // empty: nothing takes the focus, the keys go to the window
    } cases[] = {
        {a.form11(), {"Edit1", "LMDSpeedButton1", "LMDSpeedButton2"}},
        {a.form21(), {"option0", "LMDSpeedButton1"}},
        {a.form19(), {"LMDSpeedButton1"}},
        {a.form16(), {"RichView1", "LMDSpeedButton1"}},
        {a.form5(),
         {"FileListBox1", "ListBox1", "LMDCheckBox1", "LMDSpeedButton2", "LMDSpeedButton1"}},
        {a.form20(), questionnaire},
        {a.form24(), {"Edit1", "LMDSpeedButton1", "LMDSpeedButton2"}},
        {a.form6(), {"link", "Button1"}},
        {a.form18(), {"link", "Button1"}},
        {a.form10(), {}},
        {a.form14(), {}},
        {a.form15(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog->objectName().toStdString());
        QStringList cycle;
        bool closedByEsc = false;
        // Has to be set up before exec(), which blocks until the dialog closes; the callback runs
        // inside the dialog's own event loop. The captured locals are still alive then, because
        // exec() returns within the same turn of the loop.
        whenModal([&](QWidget* modal) {
            if (!c.order.isEmpty()) {
                // The window gets its first focus once it is active.
                EXPECT_TRUE(QTest::qWaitFor(
                    [modal] { return modal->isActiveWindow() && QApplication::focusWidget(); }));
                cycle = tabCycle();
            }
            // Escape may close the dialog and also delete it, so the pointer is watched; a dialog
            // that is gone counts as closed.
            QPointer<QWidget> guard(modal);
            pressKeyOn(modal, Qt::Key_Escape);
            closedByEsc = !guard || !guard->isVisible();
            // A dialog that ignored Escape is closed by hand, or exec() would not return and the
            // test would hang. The failure is still reported afterwards through closedByEsc.
            if (!closedByEsc)
                static_cast<QDialog*>(modal)->reject();
        });
        c.dialog->exec();
        EXPECT_TRUE(closedByEsc);
        if (!c.order.isEmpty())
            expectCycle(cycle, c.order);
    }
}

TEST(Accessibility, PictureButtonsAndLinksWorkFromTheKeyboard) {
    A11yWorld w;
    UrlCatcher urls;
    Brindlemar& a = w.open();
    // The filter's picture button, reached with Tab, pressed with Space.
    ASSERT_TRUE(QTest::qWaitForWindowActive(a.form1()));
    // Armed before the key press, because the press opens a modal dialog and does not come back
    // until that is closed. The result is filled in by then and names the dialog that appeared.
    auto filter = closeNextModal();
    QWidget* button = a.form1()->findChild<QWidget*>(QStringLiteral("LMDMMButton6"));
    // Focus is given with Tab as the reason, so the control treats it as a keyboard user's
    // arrival.
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(filter->objectName, QStringLiteral("TForm21"));

    // The statistics link takes Enter.
    auto statistics = closeNextModal();
    QWidget* link = a.form1()->findChild<QLabel*>(QStringLiteral("Label11"));
    // The list has the keyboard again once the dialog has gone. (A window counts as active
    // while a dialog over it has the keyboard, so that alone would not do.)
    QTRY_COMPARE(QApplication::activeWindow(), a.form1());
    link->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(link->hasFocus());
    // The cast back is valid because the widget was found as a QLabel.
    EXPECT_TRUE(static_cast<QLabel*>(link)->font().underline()) << "the focus shows";
    QTest::keyClick(link, Qt::Key_Return);
    EXPECT_EQ(statistics->objectName, QStringLiteral("TForm19"));

    // In the viewer the maker and tip links open their help texts, and Enter on them does not
    // send the viewer back to the list.
    w.showItem("Doom");
    for (const char* name : {"Label3", "Label5"}) {
        // Each round needs a watcher of its own, as one watcher closes one dialog.
        auto help = closeNextModal();
        QWidget* info = a.form2()->findChild<QLabel*>(QString::fromLatin1(name));
        info->setFocus(Qt::TabFocusReason);
        QTest::keyClick(info, Qt::Key_Return);
        EXPECT_EQ(help->objectName, QStringLiteral("TForm16")) << name;
        EXPECT_TRUE(a.form2()->isVisible()) << name;
    }
    // The next-item button, with Enter.
    QWidget* next = a.form2()->findChild<QWidget*>(QStringLiteral("LMDMMButton6"));
    next->setFocus(Qt::TabFocusReason);
    QTest::keyClick(next, Qt::Key_Return);
    // Doom stands at index 2 of the list, after the help entry and Novinky, so one step forward
    // lands on Duke at index 3. The list's selection moves along with the viewer.
    EXPECT_EQ(a.form1()->selectedIndex(), 3);

    // The makers' link on the main menu.
    QTest::keyClick(a.form2()->textView(), Qt::Key_Escape);
    // Escape goes back one window at a time: the first press left the viewer for the list, this
    // one leaves the list for the main menu.
    QTest::keyClick(a.form1()->quickSearch(), Qt::Key_Escape);
    ASSERT_TRUE(a.form4()->isVisible());
    QWidget* site = a.form4()->findChild<QWidget*>(QStringLiteral("HyperLink2"));
    site->setFocus(Qt::TabFocusReason);
    QTest::keyClick(site, Qt::Key_Return);
    // Exactly one address also shows that none of the earlier steps, such as the maker and tip
    // links, opened one.
    ASSERT_EQ(urls.urls.size(), 1);
    EXPECT_EQ(urls.urls.first(), QUrl(TForm4::MakersAddress));
}

TEST(Accessibility, TabReachesTheLinksInTheTextAndEnterOpensThem) {
    A11yWorld w;
    Brindlemar& a = w.open();
    QList<QUrl> opened;
    // Takes the place of the desktop's own opener, so addresses are recorded instead of going to a
    // browser; returning true reports success to the caller.
    a.desktop().openUrl = [&opened](const QUrl& url) {
        opened << url;
        return true;
    };
    w.showItem("Novinky"); // a top item: its addresses are links
    ASSERT_TRUE(QTest::qWaitForWindowActive(a.form2()));
    RichView* view = a.form2()->textView();
    ASSERT_TRUE(view->hasFocus());
    // Having the focus chooses no link by itself; it takes a first Tab.
    EXPECT_TRUE(view->keyboardLink().isEmpty());

    QTest::keyClick(view, Qt::Key_Tab);
    // The target of an address found in the text is the text itself, so no scheme is added to this
    // one.
    EXPECT_EQ(view->keyboardLink(), QStringLiteral("www.prvni.example"));
    EXPECT_EQ(view->selectedText(), QStringLiteral("www.prvni.example")) << "the link shows";
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(view->keyboardLink(), QStringLiteral("http://druhy.example"));
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl(QStringLiteral("http://druhy.example")));
    EXPECT_TRUE(a.form2()->isVisible()) << "Enter on a link does not go back to the list";

    // Steps back within the text. The two Tabs that follow then go to the second link and out of
    // the view, which proves that leaving depends on the link reached and not on how often Tab was
    // pressed.
    QTest::keyClick(view, Qt::Key_Backtab);
    EXPECT_EQ(view->keyboardLink(), QStringLiteral("www.prvni.example"));
    QTest::keyClick(view, Qt::Key_Tab);
    QTest::keyClick(view, Qt::Key_Tab); // past the last link: on to the next control
    EXPECT_FALSE(view->hasFocus());
    // The chosen link was shown as a selection, so it must vanish with the focus; otherwise Enter
    // could still seem to belong to a link after the return.
    EXPECT_FALSE(view->selectionExists());

    // Without a chosen link, Enter goes back to the list as ever.
    view->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_FALSE(a.form2()->isVisible());
    // Still the one address from before: this Enter went to the window and opened nothing.
    EXPECT_EQ(opened.size(), 1);
}

TEST(Accessibility, AssistiveToolsCanPressTheLinks) {
    A11yWorld w;
    Brindlemar& a = w.open();
    auto statistics = closeNextModal();
    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(
        a.form1()->findChild<QLabel*>(QStringLiteral("Label11")));
    // Both parts are needed before the calls below: an interface for the label, and actions on it,
    // which a plain text label need not offer.
    ASSERT_TRUE(link && link->actionInterface());
    EXPECT_TRUE(
        link->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The dialog's name is read on the very next line, so the press has to open the dialog, and
    // the watcher close it, before doAction() returns.
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(statistics->objectName, QStringLiteral("TForm19"));
}

} // namespace
