// A kept index that another process holds locked for a moment, as the last connection of a
// process that ends holds it while it folds its write-ahead log back into the file: a search
// meanwhile may wait or leave the library out, but never answers from an empty index, and the
// index is not thrown away.
#include "SearchFixture.h"
#include "library/Cp1250.h"
#include "textsearch/CatalogueSearch.h"
#include "textsearch/SearchCache.h"
#include "textsearch/SearchQuery.h"

#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

// SQLite's exclusive lock on a database file: its pending byte and shared range, for writing.
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kSharedFirst = kPendingByte + 2;
constexpr off_t kSharedSize = 510;

// A child process holding that lock for `millis`; the parent goes on once it is held.
pid_t holdLocked(const QString& file, int millis) {
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const QByteArray name = QFile::encodeName(file);
    const pid_t child = fork();
    if (child == 0) {
        // Only calls that are safe after forking a process with threads.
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
        const timespec pause{millis / 1000, long(millis % 1000) * 1000000L};
        nanosleep(&pause, nullptr);
        _exit(0);
    }
    close(ready[1]);
    char answer = 'n';
    const bool told = read(ready[0], &answer, 1) == 1;
    close(ready[0]);
    if (child > 0 && (!told || answer != 'y')) {
        waitpid(child, nullptr, 0);
        return -1;
    }
    return child;
}

ino_t inodeOf(const QString& file) {
    struct stat st {};
    return stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : 0;
}

TEST(KeptIndexLock, ASearchWhileAnotherProcessHoldsTheIndexNeverAnswersEmpty) {
    QTemporaryDir dir;
    const QString library = dir.filePath(QStringLiteral("cheaty.vex"));
    searchfixture::library().writeTo(library);
    const QString cache = dir.filePath(QStringLiteral("cache"));
    CatalogueSearch search(cache);
    search.setLibraries({{library, QStringLiteral("cheaty.vex")}});
    search.start();
    search.waitUntilSettled();
    ASSERT_EQ(search.readiness(0), CatalogueSearch::Readiness::Ready);
    const QString index = SearchCache::fileFor(cache, library);
    const ino_t inode = inodeOf(index);
    ASSERT_NE(inode, ino_t(0));

    const SearchQuery query(QStringLiteral("idkfa"));
    const pid_t holder = holdLocked(index, 1500);
    ASSERT_GT(holder, 0);
    const auto whileHeld = search.search(query);
    waitpid(holder, nullptr, 0);

    if (search.readiness(0) == CatalogueSearch::Readiness::Ready) {
        EXPECT_EQ(whileHeld.size(), 1u) << "answered from an index that is not the one built";
        if (!whileHeld.empty()) {
            EXPECT_EQ(Cp1250::toUtf8(whileHeld[0].found.name), "Doom");
        }
    }
    EXPECT_EQ(inodeOf(index), inode) << "the index was removed and made anew";
    search.waitUntilSettled();
    const auto after = search.search(query);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(Cp1250::toUtf8(after[0].found.name), "Doom");
}

} // namespace
