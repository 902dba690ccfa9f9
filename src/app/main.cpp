// Brindlemar: browse offline libraries of game cheats, walkthroughs, easter eggs and jokes.
// Works on the libraries in the current directory, or in the folder its arguments name.

#include "app/Brindlemar.h"
#include "app/CommandLine.h"
#include "app/GuardedApplication.h"
#include "app/StartupWarmup.h"
#include "app/Unit4.h"
#include "app/WaitTracer.h"
#include "app/WorkingFolder.h"
#include "appearance/FontSubstitutions.h"
#include "appearance/FullScreenScale.h"
#include "runtime/ThreadPriority.h"
#include "runtime/Trace.h"
#include "textsearch/IndexBuildProcess.h"
#include "widgets/DrawingThreads.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <future>
#include <unistd.h>

namespace {

QString settingsPath() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(dir);
    return QDir(dir).filePath(QStringLiteral("brindlemar.ini"));
}

// --help and --version are answered before any window system is needed.
bool answeredAtOnce(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const CommandLine commandLine = CommandLine::parse(args);
    if (commandLine.action == CommandLine::Action::Help)
        std::fputs(qPrintable(CommandLine::helpText(QStringLiteral("brindlemar"))), stdout);
    else if (commandLine.action == CommandLine::Action::Version)
        std::fputs(qPrintable(CommandLine::versionText()), stdout);
    else
        return false;
    return true;
}

// After Qt has taken its own options: the folder to work in, or an empty text to stop.
QString workingFolder() {
    const CommandLine commandLine = CommandLine::parse(QCoreApplication::arguments());
    if (commandLine.action == CommandLine::Action::Error) {
        std::fprintf(stderr, "brindlemar: %s\nTry 'brindlemar --help'.\n",
                     qPrintable(commandLine.error));
        return {};
    }
    const WorkingFolder::Choice folder = WorkingFolder::choose(
        commandLine, {QDir::currentPath(), qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath(),
                      QDir(QCoreApplication::applicationDirPath())
                          .filePath(QStringLiteral(BRINDLEMAR_DEMO_FROM_BIN))});
    if (!folder.error.isEmpty()) {
        std::fprintf(stderr, "brindlemar: %s\n", qPrintable(folder.error));
        if (commandLine.folder == CommandLine::Folder::UserLibrary)
            QMessageBox::warning(nullptr, Brindlemar::applicationTitle,
                                 QStringLiteral("Složku s knihovnami se nepodařilo připravit:\n%1")
                                     .arg(folder.error));
    }
    if (!folder.path.isEmpty())
        QDir::setCurrent(folder.path);
    return folder.path;
}

// A termination signal (a session manager at logout, kill) ends the run as closing the main
// window does, the settings written and nothing waited for; the handler can only tell the
// event loop, through a pipe.
int g_terminated[2] = {-1, -1};

void onTermination(int) {
    const char byte = 1;
    (void)!::write(g_terminated[1], &byte, 1);
}

void closeOnTermination(QWidget* mainWindow) {
    if (::pipe2(g_terminated, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_terminated[0], QSocketNotifier::Read, mainWindow);
    QObject::connect(notifier, &QSocketNotifier::activated, mainWindow, [mainWindow] {
        char byte;
        while (::read(g_terminated[0], &byte, 1) > 0) {
        }
        mainWindow->close();
    });
    struct sigaction action {};
    action.sa_handler = onTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], IndexBuildProcess::Option) == 0)
        return IndexBuildProcess::run(argc, argv);
    Trace::mark("main");
    if (answeredAtOnce(argc, argv))
        return 0;
    StartupWarmup::prepareHeap(std::size_t(12) << 20);
    StartupWarmup::loadFontConfiguration();
    const bool scaled = FullScreenScale::prepare(argc, argv, settingsPath());
    GuardedApplication qapp(argc, argv);
    qapp.setTitle(Brindlemar::applicationTitle);
    DrawingThreads::reserve();
    if (scaled)
        FullScreenScale::keepToThisProcess();
    Trace::mark("qapp");
    const auto bus = StartupWarmup::connectSessionBus();
    // The name the desktop, the settings and the desktop entry know the program by. No display
    // name is set: Qt would add it to every window's caption. Assistive tools hear the program
    // by its title, which the application object gives them.
    QApplication::setApplicationName(QStringLiteral("brindlemar"));
    QGuiApplication::setDesktopFileName(QStringLiteral("brindlemar"));
    // The icon is read on another thread while the windows are built. Qt takes the thread that
    // makes its first object for the main one, so this starts only after the application.
    const QString iconFile = QStringLiteral(":/icons/brindlemar.png");
    auto icon = std::async(std::launch::async, [iconFile] {
        ThreadPriority::yieldToInterface();
        return QImage(iconFile);
    });
    QApplication::setQuitOnLastWindowClosed(false);
    FontSubstitutions::install();
    Trace::mark("fonts");
    WaitTracer::installIfTracing();
    const QString folder = workingFolder();
    if (folder.isEmpty())
        return 2;
    try {
        Brindlemar app(folder, settingsPath());
        // Indexes are built by this program run once more, so that quitting never waits for
        // a build on a machine whose every core is busy; the very same program, even once an
        // upgrade has put another in its place.
        app.search().buildWith(QFileInfo::exists(QStringLiteral("/proc/self/exe"))
                                   ? QStringLiteral("/proc/self/exe")
                                   : QCoreApplication::applicationFilePath());
        QObject::connect(&app, &Brindlemar::finished, &qapp, &QApplication::quit);
        // Its reader runs at idle priority; on a busy machine the icon is read here instead.
        const QImage iconImage =
            icon.wait_for(std::chrono::milliseconds(5)) == std::future_status::ready
                ? icon.get()
                : QImage(iconFile);
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(iconImage)));
        app.start();
        closeOnTermination(app.form4());
        qapp.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, Brindlemar::applicationTitle,
                              QString::fromLocal8Bit(e.what()));
    }
    return 0;
}
