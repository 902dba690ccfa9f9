// Work held until a widget is polished runs then, once, with the widget's own polish done;
// on a widget already polished it runs at once.

#include "widgets/PolishHook.h"

#include <QLabel>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(PolishHook, WaitsForTheFirstPolishAndRunsTheLatestStepOfEachName) {
    QWidget window;
    auto* label = new QLabel(QStringLiteral("Počet položek:"), &window);
    QStringList ran;
    PolishHook::run(label, QStringLiteral("size"), [&] { ran << QStringLiteral("size 1"); });
    PolishHook::run(label, QStringLiteral("size"), [&] { ran << QStringLiteral("size 2"); });
    PolishHook::run(label, QStringLiteral("colour"), [&] {
        // The label's own polish has been done before the step.
        EXPECT_TRUE(label->testAttribute(Qt::WA_WState_Polished));
        ran << QStringLiteral("colour");
    });
    EXPECT_TRUE(ran.isEmpty());

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ran.sort();
    EXPECT_EQ(ran, QStringList({QStringLiteral("colour"), QStringLiteral("size 2")}));

    ran.clear();
    label->hide();
    label->show();
    window.update();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran.isEmpty()) << "once only";
    PolishHook::run(label, QStringLiteral("size"), [&] { ran << QStringLiteral("now"); });
    EXPECT_EQ(ran, QStringList(QStringLiteral("now"))) << "a polished widget runs it at once";
}

TEST(PolishHook, AskingForTheSizeHintPolishesAndRunsTheStep) {
    QLabel label(QStringLiteral("Hledač:"));
    PolishHook::run(&label, QStringLiteral("size"), [&] { label.adjustSize(); });
    EXPECT_EQ(label.size(), label.sizeHint());
    EXPECT_GT(label.width(), 20);
}

} // namespace
