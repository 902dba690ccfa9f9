// Several `vexlib search` processes on one folder and one cache at once: they build the same
// kept indexes side by side, or one searches while another builds, and every one of them
// answers whole and right.
#include "VexlibRun.h"
#include "textsearch/SearchCache.h"
#include "textsearch/SearchFixture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

using fixture::cp;
using fixture::Library;
using searchfixture::plain;
using vexlibtest::Scratch;

namespace {

struct Finished {
    int status = -1;
    std::string out, err;
};

std::unique_ptr<QProcess> startSearch(const QString& cacheHome, const QStringList& args) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cacheHome);
    p->setProcessEnvironment(env);
    p->start(VEXLIB_PROGRAM, QStringList{QStringLiteral("search")} + args);
    return p;
}

Finished finish(QProcess& p) {
    Finished f;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return f;
    f.status = p.exitCode();
    f.out = p.readAllStandardOutput().toStdString();
    f.err = p.readAllStandardError().toStdString();
    return f;
}

// Four characters, none beginning with the "R" of help codes.
std::string codeFor(int i) {
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return {'G', digits[i / 1296 % 36], digits[i / 36 % 36], digits[i % 36]};
}

// A library large enough that building its index takes a while; one item near the end of its
// body holds a word no other has.
Library bigLibrary(int items, int unique) {
    Library lib;
    lib.src.libraryName = cp("Návody");
    for (int i = 0; i < items; ++i)
        lib.entry(("Hra číslo " + std::to_string(i)).c_str(), codeFor(i).c_str());
    for (int i = 0; i < items; ++i) {
        std::string text = "Položka " + std::to_string(i) + ": nekonečné životy, heslo " +
                           codeFor(i) + ", klíč od sklepa a mapa hradu." +
                           (i == unique ? " Jednorožec." : "") + "\\par Konec.";
        lib.text(codeFor(i).c_str(), plain(text).c_str());
    }
    return lib;
}

TEST(SearchProcesses, BuildingTheSameIndexesAtOnceAllAnswerAlike) {
    Scratch dir;
    dir.write("cheaty.vex", searchfixture::library().bytes());
    Library guides;
    guides.src.libraryName = cp("Návody");
    guides.entry("Mapa", "N002").text("N002", plain("Červený klíč leží na mapě.").c_str());
    dir.write("navody.vex", guides.bytes());
    dir.write("eggy.vex", bigLibrary(300, 150).bytes());
    const QStringList query = {QStringLiteral("-C"), QString::fromStdString(dir.path()),
                               QStringLiteral("cerveny klic")};
    const std::string expected = "navody.vex\tN002\t1\tMapa\ncheaty.vex\tQ001\t1\tQuake\n";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir cache; // fresh: every process finds every index missing
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int i = 0; i < 4; ++i)
            runs.push_back(startSearch(cache.path(), query));
        for (const auto& p : runs) {
            const Finished r = finish(*p);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.out, expected);
            EXPECT_EQ(r.err.find("vexlib:"), std::string::npos) << r.err;
        }
    }
}

TEST(SearchProcesses, ASearchWhileAnotherProcessBuildsWaitsForTheIndex) {
    Scratch dir;
    dir.write("cheaty.vex", searchfixture::library().bytes());
    constexpr int kItems = 30000;
    dir.write("navody.vex", bigLibrary(kItems, kItems - 3).bytes());
    QTemporaryDir cache;
    const QString index = SearchCache::fileFor(
        cache.path() + QStringLiteral("/brindlemar"),
        QFileInfo(QString::fromStdString(dir.path("navody.vex"))).absoluteFilePath());
    const QString d = QString::fromStdString(dir.path());
    const QStringList unique = {QStringLiteral("-C"), d, QStringLiteral("jednorozec")};
    const std::string uniqueFound = "navody.vex\t" + codeFor(kItems - 3) + "\t1\tHra číslo " +
                                    std::to_string(kItems - 3) + "\n";

    auto builder = startSearch(cache.path(), unique);
    // The big library's build writes its log once it holds the index for writing.
    QElapsedTimer waited;
    waited.start();
    while (QFileInfo(index + QStringLiteral("-wal")).size() == 0 &&
           builder->state() != QProcess::NotRunning && waited.elapsed() < 20000)
        QThread::msleep(5);
    ASSERT_NE(builder->state(), QProcess::NotRunning) << "the build ended before it was caught";

    auto same = startSearch(cache.path(), unique);
    auto other = startSearch(cache.path(), {QStringLiteral("-C"), d, QStringLiteral("idkfa")});
    const Finished b = finish(*builder), s = finish(*same), o = finish(*other);
    EXPECT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(b.out, uniqueFound);
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(s.out, uniqueFound);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "cheaty.vex\tD001\t1\tDoom\n");
    EXPECT_EQ((b.err + s.err + o.err).find("vexlib:"), std::string::npos);
}

} // namespace
