/*
 * Sends keys to a widget whose handler throws and checks that each exception becomes an error box
 * that Escape closes, after which the same widget still takes keys. The application object must
 * already be a GuardedApplication when the test starts, because the test only looks it up and sets
 * its title.
 */
#include "app/GuardedApplication.h"

#include "app/Brindlemar.h"
#include "support/ModalWatcher.h"

#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace {

// A control whose key handler fails the way library code can: with an exception.
class FailingBox : public QWidget {
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Counted before either throw, so the keys that fail count too: A, B and C together give
        // the 3 checked at the end.
        ++keys;
        if (event->key() == Qt::Key_A)
            throw std::runtime_error("zkouška");
        if (event->key() == Qt::Key_B)
            throw std::bad_alloc();
        QWidget::keyPressEvent(event);
    }
};

TEST(GuardedApplication, AnExceptionFromAHandlerIsShownAndTheRunGoesOn) {
    auto* application = dynamic_cast<GuardedApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    application->setTitle(Brindlemar::applicationTitle);
    FailingBox box;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const struct {
        Qt::Key key;
        QString text;
    } cases[] = {
        {Qt::Key_A, GuardedApplication::errorText(QStringLiteral("zkouška"))},
        {Qt::Key_B, GuardedApplication::errorText({})},
    };
    for (const auto& c : cases) {
        // The watcher is set up before the key is sent, because its fields are read as soon as
        // keyClick returns.
        auto seen = closeNextModal();
        QTest::keyClick(&box, c.key);
        EXPECT_TRUE(seen->seen);
        EXPECT_EQ(seen->objectName, QStringLiteral("errorBox"));
        EXPECT_EQ(seen->title, QStringLiteral("Vantrel's Brindlemar")) << "the program's title";
        EXPECT_EQ(seen->text, c.text);
        EXPECT_TRUE(seen->closedByEsc);
    }
    QTest::keyClick(&box, Qt::Key_C);
    EXPECT_EQ(box.keys, 3) << "the window still takes keys";
    EXPECT_TRUE(GuardedApplication::errorText({}).contains(QStringLiteral("paměť")));
}

} // namespace
