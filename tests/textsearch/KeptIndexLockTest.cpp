// Kept indexes that someone else holds: another process keeping an index locked (as the last
// connection of a process that ends holds it while it folds its write-ahead log back, or a
// search stopped with Ctrl+Z mid-build holds it for writing). A search meanwhile names the
// library as left out, never answers from an empty index, and the index is not thrown away;
// one locked index never keeps the other libraries from being built, and it is built once it
// is let go.
#include "SearchFixture.h"
#include "library/Cp1250.h"
#include "textsearch/CatalogueSearch.h"
#include "textsearch/SearchCache.h"
#include "textsearch/SearchQuery.h"

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Readiness = CatalogueSearch::Readiness;
using Why = CatalogueSearch::Why;

// SQLite's exclusive lock on a database file: its pending byte and shared range, for writing.
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kSharedFirst = kPendingByte + 2;
constexpr off_t kSharedSize = 510;

// A child process holding that lock until it is let go; the parent goes on once it is held.
class LockingProcess {
public:
    explicit LockingProcess(const QString& file) {
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0)
            return;
        const QByteArray name = QFile::encodeName(file);
        m_child = fork();
        if (m_child == 0) {
            // Only calls that are safe after forking a process with threads.
            close(release[1]);
            const int fd = open(name.constData(), O_RDWR);
            struct flock pending {
            }, shared{};
            pending.l_type = shared.l_type = F_WRLCK;
            pending.l_whence = shared.l_whence = SEEK_SET;
            pending.l_start = kPendingByte;
            pending.l_len = 1;
            shared.l_start = kSharedFirst;
            shared.l_len = kSharedSize;
            const bool held =
                fd >= 0 && fcntl(fd, F_SETLK, &pending) == 0 && fcntl(fd, F_SETLK, &shared) == 0;
            const char answer = held ? 'y' : 'n';
            (void)!write(ready[1], &answer, 1);
            char byte;
            (void)!read(release[0], &byte, 1); // until the parent closes its end
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        m_release = release[1];
        char answer = 'n';
        m_held = m_child > 0 && read(ready[0], &answer, 1) == 1 && answer == 'y';
        close(ready[0]);
    }
    ~LockingProcess() { letGo(); }
    bool held() const { return m_held; }
    void letGo() {
        if (m_release >= 0)
            close(m_release);
        m_release = -1;
        if (m_child > 0)
            waitpid(m_child, nullptr, 0);
        m_child = -1;
    }

private:
    pid_t m_child = -1;
    int m_release = -1;
    bool m_held = false;
};

// Another connection with the index open for writing, as a build under way holds it.
class WritingConnection {
public:
    explicit WritingConnection(const QString& file) {
        if (sqlite3_open(QFile::encodeName(file).constData(), &m_db) == SQLITE_OK)
            m_held = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WritingConnection() { letGo(); }
    bool held() const { return m_held; }
    void letGo() {
        if (m_db) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(m_db);
        }
        m_db = nullptr;
    }

private:
    sqlite3* m_db = nullptr;
    bool m_held = false;
};

ino_t inodeOf(const QString& file) {
    struct stat st {};
    return stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : 0;
}

// Polled until true, for a minute at most.
bool eventually(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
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
    ASSERT_TRUE(eventually([&] { return search.readiness(1) == Readiness::Ready; }))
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
    ASSERT_TRUE(eventually([&] { return search.readiness(0) == Readiness::Ready; }))
        << "it was never come back to";
    const auto after = search.search(SearchQuery(QStringLiteral("palivo")));
    EXPECT_EQ(names(after), std::vector<std::string>{"Nová"});
    EXPECT_TRUE(after.leftOut.empty());
}

} // namespace
