// Brindlemar: browse offline libraries of game cheats, walkthroughs, easter eggs and jokes.
// Works on the libraries in the current directory; takes no arguments.

#include "app/Brindlemar.h"
#include "app/GuardedApplication.h"
#include "app/Trace.h"
#include "app/WaitTracer.h"
#include "appearance/FontSubstitutions.h"
#include "appearance/FullScreenScale.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QMessageBox>
#include <QStandardPaths>
#include <exception>

namespace {

QString settingsPath() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(dir);
    return QDir(dir).filePath(QStringLiteral("brindlemar.ini"));
}

} // namespace

int main(int argc, char** argv) {
    Trace::mark("main");
    FullScreenScale::prepare(argc, argv, settingsPath());
    GuardedApplication qapp(argc, argv);
    Trace::mark("qapp");
    QApplication::setApplicationName(QStringLiteral("brindlemar"));
    QGuiApplication::setDesktopFileName(QStringLiteral("brindlemar"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/brindlemar.png")));
    QApplication::setQuitOnLastWindowClosed(false);
    FontSubstitutions::install();
    Trace::mark("fonts");
    WaitTracer::installIfTracing();
    try {
        Brindlemar app(QDir::currentPath(), settingsPath());
        QObject::connect(&app, &Brindlemar::finished, &qapp, &QApplication::quit);
        app.start();
        qapp.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, Brindlemar::applicationTitle,
                              QString::fromLocal8Bit(e.what()));
    }
    return 0;
}
