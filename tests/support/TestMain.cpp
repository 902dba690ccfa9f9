// Every test binary runs with the program's own application object on the offscreen platform,
// so window tests work without a display and core tests can lay out text with real fonts.
#include "app/GuardedApplication.h"
#include "appearance/FontSubstitutions.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    return RUN_ALL_TESTS();
}
