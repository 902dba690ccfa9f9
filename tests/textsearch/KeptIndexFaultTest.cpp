// The kept indexes when the world around them fails or changes: a cache on a tiny disk that
// fills up (before a build, part-way, or after the check), a cache made immutable, a library
// rewritten in place with its size and time put back, a build stopped for the end of the run,
// and the cache's old indexes. A query is never answered from a wrong or empty index: a library
// is answered, or named as left out.
#include "SearchFixture.h"
#include "library/Cp1250.h"
#include "support/FaultyFolders.h"
#include "textsearch/CatalogueSearch.h"
#include "textsearch/KeptIndexFill.h"
#include "textsearch/SearchCache.h"
#include "textsearch/SearchQuery.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using fixture::Library;
using Readiness = CatalogueSearch::Readiness;
using Why = CatalogueSearch::Why;

namespace {

using Names = std::vector<std::string>;

struct World {
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    QString cache() const { return path(QStringLiteral("cache")); }
    QString cheaty() const { return path(QStringLiteral("cheaty.vex")); }
    QString indexFile() const { return SearchCache::fileFor(cache(), cheaty()); }
};

// The search fixture and one item more, holding a word of its own.
Library withFuel() {
    Library lib = searchfixture::library();
    lib.entry("Nová", "N001").text("N001", searchfixture::plain("raketové palivo").c_str());
    return lib;
}

struct Searching {
    CatalogueSearch search;
    explicit Searching(const World& w, const QString& cache = {})
        : search(cache.isEmpty() ? w.cache() : cache) {
        search.setLibraries({{w.cheaty(), QStringLiteral("cheaty.vex")}});
        search.start();
        search.waitUntilSettled();
    }
    CatalogueSearch::Answer ask(const char* utf8) {
        return search.search(SearchQuery(QString::fromUtf8(utf8)));
    }
    Names find(const char* utf8) {
        Names out;
        for (const auto& r : ask(utf8).results)
            out.push_back(Cp1250::toUtf8(r.found.name));
        return out;
    }
};

Names namesOf(const CatalogueSearch::Answer& a) {
    Names out;
    for (const auto& r : a.results)
        out.push_back(Cp1250::toUtf8(r.found.name));
    return out;
}

// Answered right, or left out while its index is made again; never empty with nothing said.
void expectRightOrPreparing(const CatalogueSearch::Answer& a, const Names& right) {
    if (!a.results.empty()) {
        EXPECT_EQ(namesOf(a), right);
        return;
    }
    ASSERT_EQ(a.leftOut.size(), 1u) << "an empty answer from a library marked ready";
    EXPECT_EQ(a.leftOut[0].why, Why::Preparing);
}

TEST(KeptIndexFaults, ACacheThatFillsUpAfterTheCheckIsNeverAnsweredEmpty) {
    World w;
    TinyDisk disk(w.cache(), 3 << 20);
    if (!disk.active())
        GTEST_SKIP() << TinyDisk::whyNot;
    withFuel().writeTo(w.cheaty());
    Searching s(w);
    ASSERT_EQ(s.search.readiness(0), Readiness::Ready);
    ASSERT_TRUE(QFileInfo::exists(w.indexFile())) << "built in the cache";
    ASSERT_TRUE(disk.fill());
    expectRightOrPreparing(s.ask("palivo"), {"Nová"});
    s.search.waitUntilSettled();
    EXPECT_EQ(s.search.readiness(0), Readiness::Ready);
    for (int again = 0; again < 2; ++again) {
        const auto a = s.ask("palivo");
        EXPECT_EQ(namesOf(a), Names{"Nová"});
        EXPECT_TRUE(a.leftOut.empty());
    }
}

// A cache with no room, from the start or part-way through the build: the index is built in
// memory for this run, never given up.
TEST(KeptIndexFaults, ACacheWithoutRoomForTheBuildBuildsInMemory) {
    const struct {
        const char* what;
        qint64 room; // left on the disk when the build begins
    } cases[] = {{"full from the start", 0}, {"full part-way", 256 << 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        TinyDisk disk(w.cache(), 3 << 20);
        if (!disk.active())
            GTEST_SKIP() << TinyDisk::whyNot;
        ASSERT_TRUE(disk.fill(c.room));
        searchfixture::wordy(3000).writeTo(w.cheaty());
        Searching s(w);
        ASSERT_EQ(s.search.readiness(0), Readiness::Ready);
        EXPECT_EQ(s.find("posledni"), Names{"Hra 2999"});
        EXPECT_EQ(s.find("prvni"), Names{"Hra 0"});
        const auto onDisk = KeptIndex::open(w.indexFile());
        EXPECT_FALSE(onDisk.index && onDisk.index->isCurrentFor(*LibraryIdentity::of(w.cheaty())))
            << "the cache could not have held it";
    }
}

TEST(KeptIndexFaults, ACacheMadeImmutableAfterTheCheckIsNeverAnsweredEmpty) {
    World w;
    withFuel().writeTo(w.cheaty());
    Searching s(w);
    ASSERT_EQ(s.search.readiness(0), Readiness::Ready);
    ImmutableFolder frozen(w.cache());
    if (!frozen.active())
        GTEST_SKIP() << ImmutableFolder::whyNot;
    expectRightOrPreparing(s.ask("palivo"), {"Nová"});
    s.search.waitUntilSettled();
    EXPECT_EQ(s.find("palivo"), Names{"Nová"});
    EXPECT_TRUE(s.ask("palivo").leftOut.empty());
}

// The library replaced while the cache cannot be written: the run builds the new one's index
// in memory, and goes on answering from it once the cache can be written again, never from
// the old index the cache still holds.
TEST(KeptIndexFaults, AnIndexBuiltInMemoryIsNeverTradedForTheOldFile) {
    const struct {
        const char* what;
        bool sameRun; // replaced while the run goes on, else before a new one
    } cases[] = {{"replaced while the run goes on", true}, {"replaced before the next run", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        Library before;
        before.entry("Hra", "A001").text("A001", searchfixture::plain("odebrane slovo").c_str());
        Library after;
        after.src.libraryVersion = "1.1";
        after.entry("Hra", "A001").text("A001", searchfixture::plain("pridane slovo").c_str());
        before.writeTo(w.cheaty());
        auto first = std::make_unique<Searching>(w);
        ASSERT_EQ(first->find("odebrane"), Names{"Hra"});
        ImmutableFolder frozen(w.cache());
        if (!frozen.active())
            GTEST_SKIP() << ImmutableFolder::whyNot;
        after.writeTo(w.path(QStringLiteral("new.vex")));
        ASSERT_TRUE(::rename(QFile::encodeName(w.path(QStringLiteral("new.vex"))).constData(),
                             QFile::encodeName(w.cheaty()).constData()) == 0);
        if (!c.sameRun)
            first = std::make_unique<Searching>(w);
        Searching& s = *first;
        expectRightOrPreparing(s.ask("pridane"), {"Hra"});
        s.search.waitUntilSettled();
        EXPECT_EQ(s.find("pridane"), Names{"Hra"});
        frozen.release();
        EXPECT_EQ(s.find("odebrane"), Names{});
        EXPECT_EQ(s.find("pridane"), Names{"Hra"});
    }
}

// Rewritten in place, its size and modification time put back: the change time tells, at the
// next query of the run and in the next run.
TEST(KeptIndexFaults, ALibraryRewrittenInPlaceWithItsSizeAndTimeIsSeen) {
    for (const bool sameRun : {true, false}) {
        SCOPED_TRACE(sameRun ? "at the next query" : "in the next run");
        World w;
        Library before;
        before.entry("Hra", "A001").text("A001", searchfixture::plain("alfa bravo").c_str());
        Library after;
        after.entry("Hra", "A001").text("A001", searchfixture::plain("gama bravo").c_str());
        ASSERT_EQ(before.bytes().size(), after.bytes().size());
        before.writeTo(w.cheaty());
        auto run = std::make_unique<Searching>(w);
        ASSERT_EQ(run->find("alfa"), Names{"Hra"});

        struct stat old {};
        const QByteArray file = QFile::encodeName(w.cheaty());
        ASSERT_EQ(::stat(file.constData(), &old), 0);
        {
            QFile f(w.cheaty());
            ASSERT_TRUE(f.open(QIODevice::ReadWrite)); // in place: no new inode, no truncation
            ASSERT_EQ(f.write(after.bytes()), after.bytes().size());
        }
        const timespec times[2] = {old.st_atim, old.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.constData(), times, 0), 0);
        struct stat now {};
        ASSERT_EQ(::stat(file.constData(), &now), 0);
        ASSERT_EQ(now.st_ino, old.st_ino);
        ASSERT_EQ(now.st_size, old.st_size);
        ASSERT_EQ(now.st_mtim.tv_nsec, old.st_mtim.tv_nsec);

        if (!sameRun)
            run = std::make_unique<Searching>(w);
        const auto first = run->ask("alfa");
        EXPECT_TRUE(first.results.empty()) << "answered from the old index";
        run->search.waitUntilSettled();
        EXPECT_EQ(run->find("alfa"), Names{});
        EXPECT_EQ(run->find("gama"), Names{"Hra"});
    }
}

// A build told to stop ends at its next batch of items and keeps nothing: its index is not
// taken for current, next time or ever.
TEST(KeptIndexFaults, ABuildStoppedPartWayKeepsNothing) {
    World w;
    searchfixture::wordy(400).writeTo(w.cheaty());
    auto opened = KeptIndex::open(w.indexFile());
    ASSERT_TRUE(opened.index);
    std::atomic<bool> cancel{false};
    int batches = 0;
    KeptIndexFill::Control control;
    control.cancel = &cancel;
    control.batchWritten = [&] {
        ++batches;
        cancel.store(true);
    };
    EXPECT_EQ(KeptIndexFill::fill(*opened.index, w.cheaty(), control),
              KeptIndexFill::Outcome::Cancelled);
    EXPECT_EQ(batches, 1) << "it went on after it was told to stop";
    opened.index.reset();
    const auto again = KeptIndex::open(w.indexFile());
    ASSERT_TRUE(again.index);
    EXPECT_FALSE(again.index->isCurrentFor(*LibraryIdentity::of(w.cheaty())));
}

// Once the flag a connection watches is set, the statement running stops, and the failure
// says it was stopped (not that the cache failed).
TEST(KeptIndexFaults, AStatementStopsOnceItsFlagIsSet) {
    World w;
    searchfixture::wordy(3000).writeTo(w.cheaty());
    { Searching s(w); }
    auto opened = KeptIndex::open(w.indexFile());
    ASSERT_TRUE(opened.index);
    KeptIndex& index = *opened.index;
    const SearchQuery query(QStringLiteral("slovo"));
    ASSERT_TRUE(index.rank(query, 1000));
    std::atomic<bool> stop{true};
    index.stopWhen(&stop);
    EXPECT_FALSE(index.rank(query, 1000));
    EXPECT_EQ(index.failure(), KeptIndex::Failure::Interrupted);
    index.stopWhen(nullptr);
    EXPECT_TRUE(index.rank(query, 1000));
}

// The end of the run while a build is under way: the search goes at once (the build held after
// its first batch never lets go by itself), and the next run builds the index again.
TEST(KeptIndexFaults, EndingTheRunStopsABuildUnderWay) {
    World w;
    searchfixture::wordy(400).writeTo(w.cheaty());
    auto search = std::make_unique<CatalogueSearch>(w.cache());
    search->setHeld(CatalogueSearch::Hold::AfterFirstBatch);
    search->setLibraries({{w.cheaty(), QStringLiteral("cheaty.vex")}});
    search->start();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!search->holdingMidway() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(search->holdingMidway());
    auto ended = std::async(std::launch::async, [&] { search.reset(); });
    ASSERT_EQ(ended.wait_for(std::chrono::minutes(1)), std::future_status::ready)
        << "the end of the run waited for the build";
    CatalogueSearch next(w.cache());
    next.setLibraries({{w.cheaty(), QStringLiteral("cheaty.vex")}});
    next.start();
    next.waitUntilSettled();
    EXPECT_EQ(next.readiness(0), Readiness::Ready);
    EXPECT_EQ(next.permille(0), 1000) << "what was half built was taken for current";
}

void backdate(const QString& file, int days) {
    const QDateTime then = QDateTime::currentDateTime().addDays(-days);
    QFile f(file);
    if (f.open(QIODevice::ReadWrite))
        f.setFileTime(then, QFileDevice::FileModificationTime);
}

// The indexes of libraries that are gone are removed, and beyond the bound the oldest of those
// no run uses now; the index in use, and files that are no indexes, stay. The cache is looked
// through at most once a day.
TEST(KeptIndexFaults, OldIndexesAreRemovedAndTheCacheBounded) {
    World w;
    const QString gone = w.path(QStringLiteral("gone.vex"));
    const QString other = w.path(QStringLiteral("other.vex"));
    for (const QString& library : {gone, other, w.cheaty()}) {
        searchfixture::library().writeTo(library);
        CatalogueSearch s(w.cache());
        s.setLibraries({{library, library}});
        s.start();
        s.waitUntilSettled();
        ASSERT_EQ(s.readiness(0), Readiness::Ready);
    }
    ASSERT_TRUE(QFile::remove(QFileInfo(w.cache(), QStringLiteral(".swept")).filePath()));
    ASSERT_TRUE(QFile::remove(gone));
    const QDir cache(w.cache());
    const QString goneIndex = SearchCache::fileFor(w.cache(), gone);
    const QString otherIndex = SearchCache::fileFor(w.cache(), other);
    // No index, far older than any build, and one so large that it passes the bound alone.
    const QString abandoned = cache.filePath(QStringLiteral("abandoned.search"));
    Library::writeFile(abandoned, "");
    backdate(abandoned, 30);
    const QString huge = cache.filePath(QStringLiteral("huge.search"));
    Library::writeFile(huge, "");
    ASSERT_EQ(::truncate(QFile::encodeName(huge).constData(), IndexKeeper::OthersAtMost + 1), 0);
    backdate(huge, 3);
    backdate(otherIndex, 2);
    const QString notOurs = cache.filePath(QStringLiteral("notes.txt"));
    Library::writeFile(notOurs, "mine");

    { Searching s(w); }
    EXPECT_FALSE(QFileInfo::exists(goneIndex)) << "its library is gone";
    EXPECT_FALSE(QFileInfo::exists(abandoned));
    EXPECT_FALSE(QFileInfo::exists(huge)) << "the oldest beyond the bound";
    EXPECT_TRUE(QFileInfo::exists(otherIndex)) << "within the bound once the oldest went";
    EXPECT_TRUE(QFileInfo::exists(w.indexFile()));
    EXPECT_TRUE(QFileInfo::exists(notOurs));

    // Looked through again only a day later.
    ASSERT_TRUE(QFile::remove(other));
    { Searching s(w); }
    EXPECT_TRUE(QFileInfo::exists(otherIndex));
    backdate(cache.filePath(QStringLiteral(".swept")), 2);
    { Searching s(w); }
    EXPECT_FALSE(QFileInfo::exists(otherIndex));
}

} // namespace
