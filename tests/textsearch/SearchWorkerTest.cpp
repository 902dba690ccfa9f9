// The search worker: queries off the asking thread, one at a time, the newest winning and the
// stale one stopped, answers library by library in the order of the whole, corrections and the
// kept items' codes answered there too; and a lock another process holds no longer waited for
// once a statement is told to stop.
#include "textsearch/SearchWorker.h"

#include "IndexHolders.h"
#include "SearchFixture.h"
#include "SearchFolder.h"
#include "TypoFixture.h"
#include "textsearch/KeptIndex.h"
#include "textsearch/SearchCache.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using fixture::Library;
using searchfixture::plain;

namespace {

using Hold = SearchWorker::Hold;

using searchfixture::eventually;

// What the worker told, from its thread.
class Told {
public:
    SearchWorker::Receivers receivers() {
        return {[this](SearchWorker::Update u) {
                    std::lock_guard lock(m_mutex);
                    m_updates.push_back(std::move(u));
                },
                [this](SearchWorker::Held h) {
                    std::lock_guard lock(m_mutex);
                    m_held.push_back(std::move(h));
                }};
    }
    std::vector<SearchWorker::Update> of(std::uint64_t serial) const {
        std::lock_guard lock(m_mutex);
        std::vector<SearchWorker::Update> out;
        for (const auto& u : m_updates) {
            if (u.serial == serial)
                out.push_back(u);
        }
        return out;
    }
    bool finished(std::uint64_t serial) const {
        const auto parts = of(serial);
        return !parts.empty() && parts.back().answer.finished;
    }
    std::vector<SearchWorker::Held> held() const {
        std::lock_guard lock(m_mutex);
        return m_held;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<SearchWorker::Update> m_updates;
    std::vector<SearchWorker::Held> m_held;
};

// Three libraries, each holding "iddqd" and "zivot" in items of its own.
struct ThreeLibraries {
    Folder folder;
    ThreeLibraries() {
        folder.add(QStringLiteral("cheaty.vex"), searchfixture::library());
        const char* words[] = {"iddqd a zivoty", "zivoty bez konce", "iddqd znovu"};
        for (const char* file : {"navody.vex", "eggy.vex"}) {
            Library lib;
            for (int i = 0; i < 3; ++i) {
                const std::string code = std::string(1, file[0] - 32) + "00" + std::to_string(i);
                lib.entry(("Položka " + std::to_string(i)).c_str(), code.c_str())
                    .text(code.c_str(), plain(words[i]).c_str());
            }
            folder.add(QString::fromLatin1(file), lib);
        }
    }
    const QStringList files{QStringLiteral("cheaty.vex"), QStringLiteral("navody.vex"),
                            QStringLiteral("eggy.vex")};
};

std::vector<std::string> names(const Searching& s, const std::vector<CatalogueSearch::Result>& r) {
    return s.named(r);
}

TEST(SearchWorker, ANewerRequestStopsTheOneUnderWayAndOnlyTheNewestIsAnswered) {
    ThreeLibraries three;
    Searching s(three.folder, three.files);
    Told told;
    SearchWorker worker(s.search, told.receivers());
    worker.setHeld(Hold::AfterFirstPart);
    const std::uint64_t first = worker.ask({QStringLiteral("zivot")});
    ASSERT_TRUE(eventually([&] { return worker.waiting() && !told.of(first).empty(); }));
    const std::uint64_t second = worker.ask({QStringLiteral("iddqd")});
    EXPECT_GT(second, first);
    // The newer one goes as far as its own first part and waits there in turn.
    ASSERT_TRUE(eventually([&] { return worker.waiting() && !told.of(second).empty(); }));
    worker.setHeld(Hold::No);
    ASSERT_TRUE(eventually([&] { return told.finished(second); }));

    const auto stale = told.of(first);
    ASSERT_EQ(stale.size(), 1u) << "nothing more of a request a newer one overtook";
    EXPECT_FALSE(stale.front().answer.finished);
    EXPECT_EQ(names(s, told.of(second).back().answer.results),
              s.find("iddqd")); // as the search itself answers
}

// A caller waiting for a whole answer gets nothing, and stops waiting, once a request asked
// without waiting overtakes its own.
TEST(SearchWorker, AWaitedAnswerOvertakenByANewerRequestComesBackEmpty) {
    ThreeLibraries three;
    Searching s(three.folder, three.files);
    Told told;
    SearchWorker worker(s.search, told.receivers());
    worker.setHeld(Hold::BeforeBeginning);
    SearchWorker::Update awaited{99, {}, {}};
    std::thread caller([&] { awaited = worker.answer({QStringLiteral("zivot")}); });
    ASSERT_TRUE(eventually([&] { return worker.waiting(); }));
    const std::uint64_t newer = worker.ask({QStringLiteral("iddqd")});
    caller.join();
    EXPECT_EQ(awaited.serial, 0u) << "no other request's answer";
    EXPECT_TRUE(awaited.answer.results.empty());
    worker.setHeld(Hold::No);
    ASSERT_TRUE(eventually([&] { return told.finished(newer); }));
}

TEST(SearchWorker, AnAnswerComesLibraryByLibraryEachPartInTheOrderOfTheWhole) {
    ThreeLibraries three;
    Searching s(three.folder, three.files);
    Told told;
    SearchWorker worker(s.search, told.receivers());
    const std::uint64_t serial = worker.ask({QStringLiteral("zivot")});
    ASSERT_TRUE(eventually([&] { return told.finished(serial); }));
    const auto parts = told.of(serial);
    ASSERT_EQ(parts.size(), 4u) << "a part for each library, then the whole";
    const auto whole = parts.back().answer.results;
    EXPECT_EQ(names(s, whole), s.find("zivot"));
    for (std::size_t p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const auto& part = parts[p].answer;
        EXPECT_FALSE(part.finished);
        EXPECT_TRUE(
            std::is_sorted(part.results.begin(), part.results.end(), CatalogueSearch::before));
        // The libraries answered so far, and in each part the rows of the whole they hold.
        std::vector<std::string> expected;
        for (const auto& r : whole) {
            if (r.library <= int(p))
                expected.push_back(s.named({r}).front());
        }
        EXPECT_EQ(names(s, part.results), expected);
    }
    EXPECT_EQ(names(s, parts[2].answer.results), names(s, whole));
    // The first results come with their hits and snippets made.
    ASSERT_EQ(parts.back().seen.size(), whole.size());
    EXPECT_GT(parts.back().seen.front().hits, 0);
    EXPECT_FALSE(parts.back().seen.front().snippet.text.isEmpty());
}

TEST(SearchWorker, MistypedWordsAreCorrectedAsPartOfTheQuery) {
    Folder folder;
    folder.add(QStringLiteral("cheaty.vex"), searchfixture::library());
    Searching s(folder, {QStringLiteral("cheaty.vex")});
    SearchWorker worker(s.search);
    const auto forgiven = worker.answer({QStringLiteral("nesmrtlenost")}).answer;
    ASSERT_TRUE(forgiven.correction);
    EXPECT_EQ(forgiven.correction->note(u"nesmrtlenost"),
              QStringLiteral("Výsledky pro: nesmrtelnost (hledáno: nesmrtlenost)"));
    EXPECT_EQ(names(s, forgiven.results), s.find("nesmrtelnost"));
    const auto asTyped =
        worker.answer({QStringLiteral("nesmrtlenost"), ForgivingSearch::Words::AsTyped}).answer;
    EXPECT_FALSE(asTyped.correction);
    EXPECT_TRUE(asTyped.results.empty());
    EXPECT_TRUE(asTyped.finished);
}

TEST(SearchWorker, TellsWhichKeptCodesTheLibrariesStillHold) {
    ThreeLibraries three;
    Searching s(three.folder, three.files);
    Told told;
    SearchWorker worker(s.search, told.receivers());
    const std::uint64_t serial =
        worker.askHeld({{0, {"D001", "X999"}}, {2, {"E001"}}, {7, {"D001"}}});
    ASSERT_TRUE(eventually([&] { return !told.held().empty(); }));
    const SearchWorker::Held held = told.held().front();
    EXPECT_EQ(held.serial, serial);
    ASSERT_TRUE(held.codes.at(0));
    EXPECT_EQ(*held.codes.at(0), std::set<std::string>{"D001"});
    EXPECT_EQ(*held.codes.at(2), std::set<std::string>{"E001"});
    EXPECT_FALSE(held.codes.at(7)) << "no such library: it cannot tell";
}

TEST(SearchWorker, GoesAtOnceWhileARequestIsHeld) {
    ThreeLibraries three;
    Searching s(three.folder, three.files);
    for (Hold hold : {Hold::BeforeBeginning, Hold::AfterFirstPart}) {
        Told told;
        auto worker = std::make_unique<SearchWorker>(s.search, told.receivers());
        worker->setHeld(hold);
        worker->ask({QStringLiteral("zivot")});
        ASSERT_TRUE(eventually([&] { return worker->waiting(); }));
        worker.reset(); // returns: the test would hang otherwise
    }
}

// A query's connection meets another process's lock: while it waits, the stop it is told of
// ends the wait, however long it would otherwise have waited.
TEST(SearchWorker, ALockOfAnotherProcessIsNoLongerWaitedForOnceTheQueryIsStopped) {
    Folder folder;
    folder.add(QStringLiteral("cheaty.vex"), searchfixture::library());
    const QString library = folder.path(QStringLiteral("cheaty.vex"));
    { Searching built(folder, {QStringLiteral("cheaty.vex")}); }
    const QString file = SearchCache::fileFor(folder.cache(), library);
    LockingProcess holder(file);
    ASSERT_TRUE(holder.held());
    std::atomic<bool> stop{false};
    KeptIndex::Opened opened;
    std::thread query([&] { opened = KeptIndex::openToRead(file, &stop, std::chrono::hours(1)); });
    stop = true;
    query.join(); // the test would hang otherwise
    EXPECT_FALSE(opened.index) << "nothing answers while the lock is held";
    EXPECT_TRUE(opened.failure == KeptIndex::Failure::Busy ||
                opened.failure == KeptIndex::Failure::Interrupted);
    EXPECT_TRUE(holder.held());
}

} // namespace
