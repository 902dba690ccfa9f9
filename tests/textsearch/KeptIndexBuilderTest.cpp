// Kept indexes built by the program run once more as a builder process, as the program builds
// them: they answer as those built in the program's own thread do, the end of the run never
// waits for a builder (one that is stopped stands for one that gets no core on a machine whose
// every core is busy), and a builder that cannot run, or a cache without room, still gives an
// index.
#include "SearchFixture.h"
#include "library/Cp1250.h"
#include "support/FaultyFolders.h"
#include "textsearch/CatalogueSearch.h"
#include "textsearch/IndexBuildProcess.h"
#include "textsearch/SearchCache.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <future>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using fixture::Library;
using Readiness = CatalogueSearch::Readiness;

namespace {

using Names = std::vector<std::string>;

const QString kProgram = QStringLiteral(BRINDLEMAR_PROGRAM);

// The builders this process started that still run.
std::vector<pid_t> builders() {
    std::vector<pid_t> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!stat.open(QIODevice::ReadOnly) || !cmdline.open(QIODevice::ReadOnly))
            continue;
        const QByteArray fields = stat.readAll();
        const QList<QByteArray> after = fields.mid(fields.lastIndexOf(')') + 2).split(' ');
        if (after.size() > 1 && after[0] != "Z" && after[1].toInt() == ::getpid() &&
            cmdline.readAll().contains(IndexBuildProcess::Option))
            found.push_back(pid);
    }
    return found;
}

Names find(CatalogueSearch& search, const char* utf8) {
    Names out;
    for (const auto& r : search.search(SearchQuery(QString::fromUtf8(utf8))).results)
        out.push_back(Cp1250::toUtf8(r.found.name));
    return out;
}

struct World {
    QTemporaryDir dir;
    QString cache() const { return dir.filePath(QStringLiteral("cache")); }
    QString library() const { return dir.filePath(QStringLiteral("cheaty.vex")); }
};

TEST(KeptIndexBuilder, AnIndexBuiltByTheBuilderAnswersAsOneBuiltHere) {
    World w;
    searchfixture::library().writeTo(w.library());
    World here;
    searchfixture::library().writeTo(here.library());
    CatalogueSearch elsewhere(w.cache()), inHere(here.cache());
    elsewhere.buildWith(kProgram);
    for (CatalogueSearch* s : {&elsewhere, &inHere}) {
        s->setLibraries({{s == &elsewhere ? w.library() : here.library(), QStringLiteral("c")}});
        s->start();
        s->waitUntilSettled();
        ASSERT_EQ(s->readiness(0), Readiness::Ready);
        EXPECT_EQ(s->permille(0), 1000) << "built";
    }
    for (const char* query : {"zivot", "\"cerveny klic\"", "jenskokem", "xyzzy uroven", "doom"}) {
        SCOPED_TRACE(query);
        EXPECT_EQ(find(elsewhere, query), find(inHere, query));
        EXPECT_FALSE(find(elsewhere, query).empty());
    }
    EXPECT_TRUE(searchfixture::eventually([] { return builders().empty(); }))
        << "a builder stayed behind";
    CatalogueSearch next(w.cache());
    next.setLibraries({{w.library(), QStringLiteral("c")}});
    next.start();
    next.waitUntilSettled();
    EXPECT_EQ(next.permille(0), 0) << "found current, not built again";
}

// A builder that gets no core at all: the end of the run does not wait for it, and nothing of
// its build is kept.
TEST(KeptIndexBuilder, TheEndOfTheRunNeverWaitsForTheBuilder) {
    World w;
    searchfixture::wordy(20000).writeTo(w.library());
    auto search = std::make_unique<CatalogueSearch>(w.cache());
    search->buildWith(kProgram);
    search->setLibraries({{w.library(), QStringLiteral("c")}});
    search->start();
    ASSERT_TRUE(searchfixture::eventually([&] { return !builders().empty(); }));
    const pid_t builder = builders().front();
    ASSERT_EQ(::kill(builder, SIGSTOP), 0);
    auto ended = std::async(std::launch::async, [&] { search.reset(); });
    EXPECT_EQ(ended.wait_for(std::chrono::minutes(1)), std::future_status::ready)
        << "the end of the run waited for the builder";
    EXPECT_TRUE(searchfixture::eventually([&] {
        // Gone, or reaped already by the search as it ended.
        siginfo_t info{};
        const int rc = ::waitid(P_PID, id_t(builder), &info, WEXITED | WNOHANG | WNOWAIT);
        return (rc == 0 && info.si_pid == builder) || (rc != 0 && errno == ECHILD);
    })) << "it was not told to end";
    ::kill(builder, SIGKILL);
    ::waitpid(builder, nullptr, 0);
    ended.wait();

    CatalogueSearch next(w.cache());
    next.setLibraries({{w.library(), QStringLiteral("c")}});
    next.start();
    next.waitUntilSettled();
    EXPECT_EQ(next.readiness(0), Readiness::Ready);
    EXPECT_EQ(next.permille(0), 1000) << "what was half built was taken for current";
}

// A program that cannot be run as the builder leaves the build to the search's own thread; a
// builder that finds no room in the cache leaves it to an index in memory.
TEST(KeptIndexBuilder, ABuilderThatCannotBuildLeavesAnIndexAllTheSame) {
    const struct {
        const char* what;
        QString program;
        bool tinyDisk;
    } cases[] = {{"no such program", QStringLiteral("/nonexistent/brindlemar"), false},
                 {"a program that is no builder", QStringLiteral("/bin/true"), false},
                 {"a cache without room", kProgram, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        std::unique_ptr<TinyDisk> disk;
        if (c.tinyDisk) {
            disk = std::make_unique<TinyDisk>(w.cache(), 2 << 20);
            if (!disk->active()) {
                std::cout << "skipped: " << TinyDisk::whyNot << '\n';
                continue;
            }
            ASSERT_TRUE(disk->fill(128 << 10));
        }
        searchfixture::wordy(2000).writeTo(w.library());
        CatalogueSearch search(w.cache());
        search.buildWith(c.program);
        search.setLibraries({{w.library(), QStringLiteral("c")}});
        search.start();
        search.waitUntilSettled();
        ASSERT_EQ(search.readiness(0), Readiness::Ready);
        EXPECT_EQ(find(search, "posledni"), Names{"Hra 1999"});
    }
}

} // namespace
