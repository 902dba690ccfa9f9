// Every test binary runs with the program's own application object on the offscreen platform,
// so window tests work without a display and core tests can lay out text with real fonts.
#include "app/GuardedApplication.h"
#include "appearance/FontSubstitutions.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    GuardedApplication app(argc, argv);
    FontSubstitutions::install();
    return RUN_ALL_TESTS();
}
