#pragma once

// A program run over the search fixture's library (and the help library), with the steps the
// search window tests take: opening a category, waiting for the kept indexes, and opening the
// search window with Ctrl+Shift+F as a user does.

#include "SearchFixture.h"
#include "app/Unit4.h"
#include "itemlist/Unit24.h"
#include "itemlist/mordle1.h"
#include "support/ActiveWindow.h"
#include "support/AppWorld.h"
#include "support/ModalWatcher.h"
#include "viewer/mordle2.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

struct SearchWorld : AppWorld {
    using Library = fixture::Library;
    Library help = searchfixture::help();
    Library lib = searchfixture::library();

    void write(int category) {
        help.writeTo(path(QStringLiteral("texty.vex")));
        lib.writeTo(
            path(QString::fromStdString(LibraryCatalogue::fileNames()[std::size_t(category)])));
    }
    // Opens the library of the category, as a double click in the main menu does.
    Brindlemar& open(int category = 0) {
        write(category);
        start();
        choose(category);
        return *app;
    }
    void choose(int category) {
        app->form4()->categoryList()->setCurrentRow(category);
        app->form4()->ListBox1DblClick();
    }
    // Until every library's kept index is ready.
    void waitForIndex() {
        CatalogueSearch& search = app->search();
        QTRY_VERIFY_WITH_TIMEOUT(search.libraryCount() > 0, 20000);
        for (int i = 0; i < search.libraryCount(); ++i) {
            QTRY_VERIFY_WITH_TIMEOUT(search.readiness(i) == CatalogueSearch::Readiness::Ready,
                                     20000);
        }
    }
    TForm1* list() { return app->form1(); }
    TForm2* viewer() { return app->form2(); }
    TForm24* search() { return app->form24(); }

    // Ctrl+Shift+F in the item list (or the main menu); `inside` runs while the search window
    // is open.
    void openSearch(std::function<void(TForm24*)> inside, QWidget* from = nullptr) {
        whenModal([this, inside](QWidget* w) {
            EXPECT_EQ(w, search());
            inside(search());
            // A step that failed to close the window must not leave the test waiting on it.
            if (search()->isVisible()) {
                ADD_FAILURE() << "the search window stayed open";
                search()->reject();
            }
        });
        QWidget* window = from ? from : list();
        ASSERT_TRUE(activateAndWait(window));
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_F,
                        Qt::ControlModifier | Qt::ShiftModifier);
    }
};

// Czech letters go in one key event each (keyClicks asserts on them).
inline void type(QWidget* w, const QString& text) {
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Until the search window shows the whole answer to what is typed.
inline void waitForAnswer(TForm24* s) {
    QTRY_VERIFY_WITH_TIMEOUT(!s->searching(), 20000);
}

// The words typed into the search window, and its whole answer waited for.
inline void typeAndWait(TForm24* s, const QString& text) {
    type(s->queryEdit(), text);
    waitForAnswer(s);
}
