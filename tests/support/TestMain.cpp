// Every test binary runs with the program's own application object on the offscreen platform,
// so window tests work without a display and core tests can lay out text with real fonts.
#include "app/GuardedApplication.h"
#include "appearance/FontSubstitutions.h"

#include <QFile>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// QTest counts a double click's button as still held, and a press without its release too;
// each test starts with none held, so a test's presses mean the same whatever ran before it.
class ReleaseTestButtons : public ::testing::EmptyTestEventListener {
    class Sink : public QWidget {
    protected:
        void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    };

    void OnTestStart(const ::testing::TestInfo&) override {
        Sink sink;
        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            QTest::mouseRelease(&sink, button);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // The kept search indexes of the tests' libraries, and the favourites and history of their
    // runs, go to folders of their own, gone after.
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QStandardPaths::setTestModeEnabled(true);
    GuardedApplication app(argc, argv);
    FontSubstitutions::install();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ReleaseTestButtons);
    return RUN_ALL_TESTS();
}
