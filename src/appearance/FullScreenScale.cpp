#include "appearance/FullScreenScale.h"

#include "app/AppSettings.h"
#include "app/IniDocument.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace FullScreenScale {

int wholeFactor(int screenWidth, int screenHeight) {
    return std::max(1, std::min(screenWidth / 640, screenHeight / 480));
}

void prepare(int& argc, char** argv, const QString& settingsPath) {
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        return;
    if (AppSettings::readFrom(IniDocument::load(settingsPath)).fullScreen != 1)
        return;
    int factor = 1;
    {
        // A short-lived application only to learn the screen's size.
        QGuiApplication probe(argc, argv);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            factor = wholeFactor(screen->geometry().width(), screen->geometry().height());
    }
    if (factor > 1)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(factor));
}

} // namespace FullScreenScale
