/*
 * Creates the process's GUI application on first need, without a display unless the environment
 * names a platform.
 */
#include "GuiApplication.h"

#include "appearance/FontSubstitutions.h"

std::unique_ptr<QGuiApplication> ensureGuiApplication() {
    if (QCoreApplication::instance())
        return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QGuiApplication keeps using argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "vexlib";
    static char* argv[] = {name, nullptr};
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    FontSubstitutions::install();
    return app;
}
