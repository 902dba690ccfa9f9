// The real program started in a folder holding what a careless or hostile user can leave there:
// it reaches its main menu (or its one message about the skin) promptly and within bounded
// memory, and never waits on a special file.
#include "support/LibraryFixture.h"
#include "support/SkinFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using fixture::Library;

namespace {

struct Folder {
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    void pipe(const QString& name) const {
        ASSERT_EQ(::mkfifo(QFile::encodeName(path(name)).constData(), 0600), 0);
    }
    void settings(const QByteArray& bytes) const {
        QDir().mkpath(path(QStringLiteral("config")));
        Library::writeFile(path(QStringLiteral("config/brindlemar.ini")), bytes);
    }
};

struct ProgramRun {
    bool reached = false;
    QByteArray output; // its trace and messages
};

qint64 residentBytes(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

// Starts the program in the folder and waits (a minute at most) for a trace line holding
// `mark`; stops it then.
ProgramRun runUntil(const Folder& folder, const QByteArray& mark) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("BRINDLEMAR_TRACE"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.path(QStringLiteral("config")));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder.dir.path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(BRINDLEMAR_PROGRAM), {});
    if (!p.waitForStarted(10000))
        return {false, "did not start"};
    QByteArray output;
    QElapsedTimer clock;
    clock.start();
    while (!output.contains(mark) && p.state() == QProcess::Running && clock.elapsed() < 60000) {
        p.waitForReadyRead(100);
        output += p.readAll();
        // Reading an endless device or inflating a bomb would take far more than this. The
        // program is watched from here rather than limited: a limit would freeze its drawing.
        if (residentBytes(p.processId()) > (qint64(1) << 30)) {
            output += "\n[the program grew past 1 GB and was stopped]";
            break;
        }
    }
    output += p.readAll();
    const bool reached = output.contains(mark);
    p.kill();
    p.waitForFinished(10000);
    return {reached, output};
}

// Empty when the mark came, otherwise the end of what the program printed.
QString startUntil(const Folder& folder, const QByteArray& mark) {
    const ProgramRun run = runUntil(folder, mark);
    return run.reached ? QString() : QString::fromUtf8(run.output.right(2000));
}

void addLibraries(const Folder& folder) {
    Library help;
    help.entry("- Nápověda", "R001").text("R001", "help");
    help.writeTo(folder.path(QStringLiteral("texty.vex")));
    Library()
        .entry("Hra", "A001")
        .text("A001", "text")
        .writeTo(folder.path(QStringLiteral("cheaty.vex")));
}

// SIGTERM (a session manager at logout) ends the run as closing the main window does: the
// program ends normally, its settings written.
TEST(RealStart, SigtermEndsTheRunWithItsSettingsWritten) {
    Folder folder;
    addLibraries(folder);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("BRINDLEMAR_TRACE"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.path(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), folder.path(QStringLiteral("cache")));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder.dir.path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(BRINDLEMAR_PROGRAM), {});
    ASSERT_TRUE(p.waitForStarted(10000));
    QByteArray output;
    QElapsedTimer clock;
    clock.start();
    while (!output.contains("app: next windows ready") && p.state() == QProcess::Running &&
           clock.elapsed() < 60000) {
        p.waitForReadyRead(100);
        output += p.readAll();
    }
    ASSERT_TRUE(output.contains("app: next windows ready")) << output.right(2000).toStdString();
    const QString settings = folder.path(QStringLiteral("config/brindlemar.ini"));
    EXPECT_FALSE(QFileInfo::exists(settings));
    ASSERT_EQ(::kill(pid_t(p.processId()), SIGTERM), 0);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(QFileInfo::exists(settings));
}

TEST(RealStart, SpecialFilesUnderTheProgramsNamesDoNotHoldUpTheMainMenu) {
    const struct {
        const char* what;
        std::function<void(const Folder&)> setUp;
    } cases[] = {
        {"pipes as a library and as the help library",
         [](const Folder& f) {
             f.pipe(QStringLiteral("lib02.vex"));
             f.pipe(QStringLiteral("navody.vex"));
             QFile::remove(f.path(QStringLiteral("texty.vex")));
             f.pipe(QStringLiteral("texty.vex"));
         }},
        {"a pipe as the settings file",
         [](const Folder& f) {
             QDir().mkpath(f.path(QStringLiteral("config")));
             f.pipe(QStringLiteral("config/brindlemar.ini"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        addLibraries(folder);
        c.setUp(folder);
        EXPECT_EQ(startUntil(folder, "painted TForm4/ListBox1"), QString());
    }
}

TEST(RealStart, AHostileSavedSkinGivesOneMessageAtOnce) {
    const struct {
        const char* what;
        std::function<void(const Folder&)> setUp; // the skin saved as "s.vsk"
    } cases[] = {
        {"an endless device",
         [](const Folder& f) {
             ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), f.path(QStringLiteral("s.vsk"))));
         }},
        {"a pipe", [](const Folder& f) { f.pipe(QStringLiteral("s.vsk")); }},
        {"pictures whose image data inflates to gigabytes past their rows",
         [](const Folder& f) {
             fixture::Skin skin;
             for (int n = 0; n < 4; ++n)
                 skin.pictures[n] = fixture::bombPng({2048, 2048}, 4096);
             Library::writeFile(f.path(QStringLiteral("s.vsk")), skin.bytes());
         }},
        {"a settings text of millions of lines",
         [](const Folder& f) {
             fixture::Skin skin;
             skin.settings = "[VK]\n";
             for (int i = 0; i < 4000000; ++i)
                 skin.settings += "a=1\n";
             Library::writeFile(f.path(QStringLiteral("s.vsk")), skin.bytes());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        addLibraries(folder);
        c.setUp(folder);
        folder.settings("[Nastaven\xED]\nSkin=s.vsk\n");
        EXPECT_EQ(startUntil(folder, " message "), QString());
    }
}

// The windows are made in their fixed order; the text search window, our own beyond the
// twenty, comes before the update chooser, whose making applies the saved skin.
TEST(RealStart, WindowsAreMadeInTheirOrderTheUpdateChooserLast) {
    Folder folder;
    addLibraries(folder);
    const ProgramRun run = runUntil(folder, "app: show");
    ASSERT_TRUE(run.reached) << run.output.toStdString();
    QStringList created;
    for (const QByteArray& line : run.output.split('\n')) {
        const qsizetype at = line.indexOf(" created ");
        if (at >= 0)
            created << QString::fromLatin1(line.mid(at + 9));
    }
    EXPECT_EQ(created.join(u' '),
              QStringLiteral("TForm4 TForm23 TForm1 TForm3 TForm2 TForm6 TForm8 TForm9 TForm10 "
                             "TForm12 TForm11 TForm14 TForm15 TForm16 TForm18 TForm19 TForm20 "
                             "TForm21 TForm5 TForm24 TForm22"));
}

} // namespace
