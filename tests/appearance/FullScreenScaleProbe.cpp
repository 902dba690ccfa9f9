// Starts an application as the program does in a full-screen run and prints what the tests of
// the scaling need: the arguments the application got, the scale it draws at, and what a
// program started from it finds in its environment.
//     full_screen_scale_probe SETTINGS [Qt arguments...]
#include "appearance/FullScreenScale.h"

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const QString settings = QString::fromLocal8Bit(argv[1]);
    const bool scaled = FullScreenScale::prepare(argc, argv, settings);
    QApplication app(argc, argv);
    if (scaled)
        FullScreenScale::keepToThisProcess();
    std::printf("arguments left:");
    for (const QString& a : QApplication::arguments().mid(2))
        std::printf(" %s", qPrintable(a));
    std::printf("\nplatform: %s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("scale: %g\n", QGuiApplication::primaryScreen()->devicePixelRatio());
    QProcess child;
    child.start(QStringLiteral("sh"),
                {QStringLiteral("-c"), QStringLiteral("echo \"child: [$QT_SCALE_FACTOR]\"")});
    child.waitForFinished();
    std::printf("%s", child.readAllStandardOutput().constData());
    return 0;
}
