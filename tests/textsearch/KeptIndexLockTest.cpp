// Kept indexes that someone else holds: another process keeping an index locked (as the last
// connection of a process that ends holds it while it folds its write-ahead log back, or a
// search stopped with Ctrl+Z mid-build holds it for writing). A search meanwhile names the
// library as left out, never answers from an empty index, and the index is not thrown away;
// one locked index never keeps the other libraries from being built, and it is built once it
// is let go.
#include "IndexHolders.h"
#include "SearchFixture.h"
#include "library/Cp1250.h"
#include "textsearch/CatalogueSearch.h"
#include "textsearch/SearchCache.h"
#include "textsearch/SearchQuery.h"

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

using Readiness = CatalogueSearch::Readiness;
using Why = CatalogueSearch::Why;

ino_t inodeOf(const QString& file) {
    struct stat st {};
    return stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : 0;
}

std::vector<std::string> names(const CatalogueSearch::Answer& answer) {
    std::vector<std::string> out;
    for (const auto& r : answer.results)
        out.push_back(Cp1250::toUtf8(r.found.name));
    return out;
}

TEST(KeptIndexLock, ASearchWhileAnotherProcessHoldsTheIndexNamesItNeverAnswersEmpty) {
    QTemporaryDir dir;
    const QString library = dir.filePath(QStringLiteral("cheaty.vex"));
    searchfixture::library().writeTo(library);
    const QString cache = dir.filePath(QStringLiteral("cache"));
    CatalogueSearch search(cache);
    search.setLibraries({{library, QStringLiteral("cheaty.vex")}});
    search.start();
    search.waitUntilSettled();
    ASSERT_EQ(search.readiness(0), Readiness::Ready);
    const QString index = SearchCache::fileFor(cache, library);
    const ino_t inode = inodeOf(index);
    ASSERT_NE(inode, ino_t(0));

    const SearchQuery query(QStringLiteral("idkfa"));
    LockingProcess holder(index);
    ASSERT_TRUE(holder.held());
    const auto whileHeld = search.search(query);
    EXPECT_TRUE(whileHeld.results.empty());
    ASSERT_EQ(whileHeld.leftOut.size(), 1u) << "an empty answer, and nothing said";
    EXPECT_EQ(whileHeld.leftOut[0].library, 0);
    EXPECT_EQ(whileHeld.leftOut[0].why, Why::Locked);
    EXPECT_EQ(search.readiness(0), Readiness::Ready) << "it is asked again next time";
    holder.letGo();

    EXPECT_EQ(inodeOf(index), inode) << "the index was removed and made anew";
    const auto after = search.search(query);
    EXPECT_EQ(names(after), std::vector<std::string>{"Doom"});
    EXPECT_TRUE(after.leftOut.empty());
}

// A build another process holds for writing, stopped there as a search stopped with Ctrl+Z:
// the library waits, named with its reason, while the others are built and searched; once it
// is let go, it is built too.
TEST(KeptIndexLock, OneLockedIndexNeverHoldsUpTheOthers) {
    QTemporaryDir dir;
    const QString cache = dir.filePath(QStringLiteral("cache"));
    const QString cheaty = dir.filePath(QStringLiteral("cheaty.vex"));
    const QString navody = dir.filePath(QStringLiteral("navody.vex"));
    searchfixture::library().writeTo(cheaty);
    {
        CatalogueSearch first(cache);
        first.setLibraries({{cheaty, QStringLiteral("cheaty.vex")}});
        first.start();
        first.waitUntilSettled();
        ASSERT_EQ(first.readiness(0), Readiness::Ready);
    }
    // Out of date now, so its index must be written before it can answer.
    fixture::Library changed = searchfixture::library();
    changed.src.libraryVersion = "2.0";
    changed.entry("Nová", "N001").text("N001", searchfixture::plain("raketové palivo").c_str());
    changed.writeTo(cheaty);
    fixture::Library guides;
    guides.entry("Mapa", "M001").text("M001", searchfixture::plain("mapa sklepa").c_str());
    guides.writeTo(navody);

    WritingConnection holder(SearchCache::fileFor(cache, cheaty));
    ASSERT_TRUE(holder.held());
    CatalogueSearch search(cache);
    search.setLibraries({{cheaty, QStringLiteral("Cheaty")}, {navody, QStringLiteral("Návody")}});
    search.start();
    ASSERT_TRUE(searchfixture::eventually([&] { return search.readiness(1) == Readiness::Ready; }))
        << "the library after the locked one was never built";
    search.waitUntilSettled();
    EXPECT_EQ(search.readiness(0), Readiness::Waiting);
    EXPECT_EQ(search.whyNotReady(0), Why::Locked);
    const auto whileHeld = search.search(SearchQuery(QStringLiteral("palivo")));
    EXPECT_TRUE(whileHeld.results.empty());
    ASSERT_EQ(whileHeld.leftOut.size(), 1u);
    EXPECT_EQ(whileHeld.leftOut[0].library, 0);
    EXPECT_EQ(whileHeld.leftOut[0].why, Why::Locked);
    EXPECT_EQ(names(search.search(SearchQuery(QStringLiteral("sklepa")))),
              std::vector<std::string>{"Mapa"});

    holder.letGo();
    ASSERT_TRUE(searchfixture::eventually([&] { return search.readiness(0) == Readiness::Ready; }))
        << "it was never come back to";
    const auto after = search.search(SearchQuery(QStringLiteral("palivo")));
    EXPECT_EQ(names(after), std::vector<std::string>{"Nová"});
    EXPECT_TRUE(after.leftOut.empty());
}

} // namespace
