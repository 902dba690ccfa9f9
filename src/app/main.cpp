// Brindlemar: browse offline libraries of game cheats, walkthroughs, easter eggs and jokes.
// Works on the libraries in the current directory; takes no arguments.

#include "app/Brindlemar.h"
#include "app/GuardedApplication.h"
#include "app/StartupWarmup.h"
#include "app/Trace.h"
#include "app/WaitTracer.h"
#include "appearance/FontSubstitutions.h"
#include "appearance/FullScreenScale.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QStandardPaths>
#include <exception>
#include <future>

namespace {

QString settingsPath() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(dir);
    return QDir(dir).filePath(QStringLiteral("brindlemar.ini"));
}

} // namespace

int main(int argc, char** argv) {
    Trace::mark("main");
    StartupWarmup::prepareHeap(std::size_t(12) << 20);
    StartupWarmup::loadFontConfiguration();
    FullScreenScale::prepare(argc, argv, settingsPath());
    GuardedApplication qapp(argc, argv);
    Trace::mark("qapp");
    QApplication::setApplicationName(QStringLiteral("brindlemar"));
    QGuiApplication::setDesktopFileName(QStringLiteral("brindlemar"));
    // The icon is read on another thread while the windows are built. Qt takes the thread that
    // makes its first object for the main one, so this starts only after the application.
    auto icon = std::async(std::launch::async,
                           [] { return QImage(QStringLiteral(":/icons/brindlemar.png")); });
    QApplication::setQuitOnLastWindowClosed(false);
    FontSubstitutions::install();
    Trace::mark("fonts");
    WaitTracer::installIfTracing();
    try {
        Brindlemar app(QDir::currentPath(), settingsPath());
        QObject::connect(&app, &Brindlemar::finished, &qapp, &QApplication::quit);
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon.get())));
        app.start();
        qapp.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, Brindlemar::applicationTitle,
                              QString::fromLocal8Bit(e.what()));
    }
    return 0;
}
