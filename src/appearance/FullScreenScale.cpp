#include "appearance/FullScreenScale.h"

#include "app/AppSettings.h"
#include "inifile/IniDocument.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <vector>

namespace FullScreenScale {

int wholeFactor(int screenWidth, int screenHeight) {
    return std::max(1, std::min(screenWidth / 640, screenHeight / 480));
}

bool prepare(int argc, char** argv, const QString& settingsPath) {
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        return false;
    if (AppSettings::readFrom(IniDocument::load(settingsPath)).fullScreen != 1)
        return false;
    int factor = 1;
    {
        // A short-lived application only to learn the screen's size. It takes the arguments
        // it understands out of the list it is given: a copy.
        std::vector<char*> args(argv, argv + argc);
        args.push_back(nullptr);
        int count = argc;
        QGuiApplication probe(count, args.data());
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            factor = wholeFactor(screen->geometry().width(), screen->geometry().height());
    }
    if (factor <= 1)
        return false;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(factor));
    return true;
}

void keepToThisProcess() {
    qunsetenv("QT_SCALE_FACTOR");
}

} // namespace FullScreenScale
