#include "textsearch/CatalogueSearch.h"

#include "runtime/ThreadPriority.h"
#include "runtime/Trace.h"

#include <algorithm>

namespace {

using Clock = std::chrono::steady_clock;

// A library whose index another process holds, or whose file kept changing, is tried again
// after this long, once the others are done.
constexpr auto kRetryPause = std::chrono::seconds(1);
// How often a tool waiting for another process's build looks again.
constexpr auto kOthersLook = std::chrono::milliseconds(100);

} // namespace

struct CatalogueSearch::Slot {
    QString path;
    std::atomic<int> readiness{int(Readiness::Checking)};
    std::atomic<int> why{int(Why::Preparing)};
    std::atomic<int> permille{0};
    std::atomic<bool> cancel{false};
    Clock::time_point retryAt{}; // m_mutex held

    Readiness state() const { return Readiness(readiness.load()); }
    void set(Readiness r, Why w = Why::Preparing) {
        why.store(int(w));
        readiness.store(int(r));
    }
};

CatalogueSearch::CatalogueSearch(QString cacheFolder, Builds builds)
    : m_cacheFolder(std::move(cacheFolder)), m_builds(builds), m_keeper(m_cacheFolder),
      m_worker([this] { work(); }) {}

CatalogueSearch::~CatalogueSearch() {
    stop();
    m_worker.join();
}

void CatalogueSearch::stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        for (const auto& slot : m_slots)
            slot->cancel.store(true);
    }
    m_keeper.interruptBuild();
    m_wake.notify_all();
}

void CatalogueSearch::setLibraries(std::vector<Library> libraries) {
    std::vector<std::shared_ptr<Slot>> fresh;
    for (const Library& l : libraries) {
        auto slot = std::make_shared<Slot>();
        slot->path = l.path;
        fresh.push_back(std::move(slot));
    }
    {
        std::lock_guard lock(m_mutex);
        for (const auto& slot : m_slots)
            slot->cancel.store(true);
        m_slots = std::move(fresh);
    }
    m_keeper.interruptBuild();
    m_libraries = std::move(libraries);
    m_readers.clear();
    m_readers.resize(m_libraries.size());
    m_wake.notify_all();
}

void CatalogueSearch::start() {
    {
        std::lock_guard lock(m_mutex);
        m_started = true;
    }
    m_wake.notify_all();
}

void CatalogueSearch::prefer(const QString& path) {
    {
        std::lock_guard lock(m_mutex);
        m_preferred = path;
    }
    m_wake.notify_all();
}

CatalogueSearch::Readiness CatalogueSearch::readiness(int i) const {
    std::lock_guard lock(m_mutex);
    return i >= 0 && i < int(m_slots.size()) ? m_slots[std::size_t(i)]->state()
                                             : Readiness::Unavailable;
}

CatalogueSearch::Why CatalogueSearch::whyNotReady(int i) const {
    std::lock_guard lock(m_mutex);
    return i >= 0 && i < int(m_slots.size()) ? Why(m_slots[std::size_t(i)]->why.load())
                                             : Why::Unreadable;
}

int CatalogueSearch::permille(int i) const {
    std::lock_guard lock(m_mutex);
    return i >= 0 && i < int(m_slots.size()) ? m_slots[std::size_t(i)]->permille.load() : 0;
}

int CatalogueSearch::indexOf(const QString& path) const {
    for (std::size_t i = 0; i < m_libraries.size(); ++i) {
        if (m_libraries[i].path == path)
            return int(i);
    }
    return -1;
}

CatalogueSearch::Job
CatalogueSearch::nextJob(std::shared_ptr<Slot>& slot,
                         std::optional<std::chrono::steady_clock::time_point>& wakeAt) {
    for (const auto& s : m_slots) {
        if (s->state() == Readiness::Checking) {
            slot = s;
            return Job::Check;
        }
    }
    for (const auto& s : m_slots) {
        if (s->state() == Readiness::Building && (!slot || s->path == m_preferred))
            slot = s;
    }
    if (slot)
        return Job::Build;
    const auto now = Clock::now();
    for (const auto& s : m_slots) {
        if (s->state() != Readiness::Waiting)
            continue;
        if (s->retryAt <= now) {
            slot = s;
            return Job::Retry;
        }
        wakeAt = std::min(wakeAt.value_or(s->retryAt), s->retryAt);
    }
    return Job::None;
}

void CatalogueSearch::work() {
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [&] { return m_started || m_stop; });
    // Reading and indexing whole libraries must never take a core from the interface. Where
    // the builds run in processes of their own, this thread only waits for them and checks, and
    // at normal priority it is never kept waiting for a core when the run ends; what it still
    // builds itself (an index in memory) it builds on a thread at idle priority.
    if (m_builds == Builds::AtIdlePriority && !m_keeper.buildsElsewhere())
        ThreadPriority::yieldToInterface();
    work(lock);
}

void CatalogueSearch::work(std::unique_lock<std::mutex>& lock) {
    while (!m_stop) {
        if (!m_started) {
            m_wake.wait(lock);
            continue;
        }
        std::shared_ptr<Slot> slot;
        std::optional<Clock::time_point> wakeAt;
        const Job job = nextJob(slot, wakeAt);
        if (job == Job::None && !m_swept) {
            sweepOnce(lock);
            continue;
        }
        if (job == Job::None) {
            m_busy = false;
            m_settled.notify_all();
            if (wakeAt)
                m_wake.wait_until(lock, *wakeAt);
            else
                m_wake.wait(lock);
            continue;
        }
        m_busy = true;
        lock.unlock();
        if (job == Job::Check)
            checkOne(*slot);
        else if (job == Job::Build)
            buildOne(*slot);
        else
            retryOne(*slot);
        lock.lock();
    }
}

// Once every library is settled: the indexes of libraries that are gone, and those beyond the
// cache's bound, are removed.
void CatalogueSearch::sweepOnce(std::unique_lock<std::mutex>& lock) {
    m_swept = true;
    m_busy = true;
    std::vector<QString> inUse;
    for (const auto& s : m_slots)
        inUse.push_back(s->path);
    lock.unlock();
    m_keeper.sweep(inUse);
    lock.lock();
}

void CatalogueSearch::settle(Slot& slot, const IndexKeeper::Outcome& outcome) {
    using Trouble = IndexKeeper::Trouble;
    std::lock_guard lock(m_mutex);
    if (slot.cancel.load())
        return; // a newer list of libraries has taken this one's place
    switch (outcome.trouble) {
    case Trouble::None:
        slot.set(outcome.ready ? Readiness::Ready : Readiness::Building);
        break;
    case Trouble::Locked:
    case Trouble::Changing:
        slot.retryAt = Clock::now() + kRetryPause;
        slot.set(Readiness::Waiting,
                 outcome.trouble == Trouble::Locked ? Why::Locked : Why::Changing);
        break;
    case Trouble::Unreadable:
        slot.set(Readiness::Unavailable, Why::Unreadable);
        break;
    case Trouble::NoRoom:
        slot.set(Readiness::Unavailable, Why::NoRoom);
        break;
    case Trouble::Cancelled:
        break;
    }
}

void CatalogueSearch::checkOne(Slot& slot) {
    settle(slot, m_keeper.check(slot.path, &slot.cancel));
}

void CatalogueSearch::holdMidway(const Slot& slot) {
    const auto held = [&] {
        return Hold(m_held.load()) == Hold::AfterFirstBatch && !slot.cancel.load();
    };
    if (!held())
        return;
    m_holdingMidway.store(true);
    while (held())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    m_holdingMidway.store(false);
}

void CatalogueSearch::buildOne(Slot& slot) {
    while (Hold(m_held.load()) == Hold::BeforeReading && !slot.cancel.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Trace::mark("search index: build", slot.path.toUtf8().constData());
    const IndexKeeper::Outcome outcome =
        m_keeper.build(slot.path, {&slot.cancel, &slot.permille, [&] { holdMidway(slot); }});
    slot.permille.store(1000);
    settle(slot, outcome);
    Trace::mark("search index:", outcome.ready ? "ready" : "none");
}

// A library left waiting: current by now (another process may have built it), or built here;
// it goes on waiting, its reason shown, until one of them is so.
void CatalogueSearch::retryOne(Slot& slot) {
    IndexKeeper::Outcome outcome = m_keeper.check(slot.path, &slot.cancel);
    if (!outcome.ready && outcome.trouble == IndexKeeper::Trouble::None) {
        slot.permille.store(0);
        outcome = m_keeper.build(slot.path, {&slot.cancel, &slot.permille, {}});
    }
    settle(slot, outcome);
}

bool CatalogueSearch::isSettled() const {
    if (!m_started)
        return true;
    return !m_busy && std::none_of(m_slots.begin(), m_slots.end(), [](const auto& s) {
        return s->state() == Readiness::Checking || s->state() == Readiness::Building;
    });
}

void CatalogueSearch::waitUntilSettled() {
    std::unique_lock lock(m_mutex);
    m_settled.wait(lock, [&] { return isSettled(); });
}

void CatalogueSearch::waitForOthers(std::chrono::milliseconds patience) {
    const auto giveUp = Clock::now() + patience;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_settled.wait(lock, [&] { return isSettled(); });
        std::vector<QString> waiting;
        for (const auto& s : m_slots) {
            if (s->state() == Readiness::Waiting)
                waiting.push_back(s->path);
        }
        if (waiting.empty())
            return;
        const bool goesOn = std::any_of(waiting.begin(), waiting.end(), [&](const QString& path) {
            return KeptIndex::builtLately(m_keeper.fileFor(path), patience);
        });
        if (!goesOn && Clock::now() >= giveUp)
            return;
        m_settled.wait_for(lock, kOthersLook);
    }
}

CatalogueSearch::Why CatalogueSearch::refused(int i, IndexKeeper::Refusal refusal) {
    m_readers[std::size_t(i)].reset();
    if (refusal == IndexKeeper::Refusal::Locked)
        return Why::Locked; // asked again by the next query
    {
        std::lock_guard lock(m_mutex);
        Slot& slot = *m_slots[std::size_t(i)];
        if (slot.state() == Readiness::Ready) {
            slot.permille.store(0);
            slot.set(refusal == IndexKeeper::Refusal::Changed ? Readiness::Checking
                                                              : Readiness::Building);
        }
    }
    m_wake.notify_all();
    return Why::Preparing;
}

// The querying thread's connection to a ready library's index, checked against the file.
IndexKeeper::Reader* CatalogueSearch::reader(int i, Why* why) {
    auto& r = m_readers[std::size_t(i)];
    if (r && !m_keeper.stillChecked(*r))
        r.reset();
    if (!r) {
        IndexKeeper::Refusal refusal = IndexKeeper::Refusal::Changed;
        r = m_keeper.reader(m_libraries[std::size_t(i)].path, &refusal);
        if (!r) {
            *why = refused(i, refusal);
            return nullptr;
        }
    }
    return r.get();
}

CatalogueSearch::Answer CatalogueSearch::search(const SearchQuery& query, int only, int limit) {
    struct Match {
        int library;
        KeptIndex::Ranked ranked;
    };
    Answer answer;
    std::vector<Match> matches;
    const auto leave = [&](int i, Why why) { answer.leftOut.push_back({i, why}); };
    for (int i = 0; i < libraryCount(); ++i) {
        if (only >= 0 && i != only)
            continue;
        if (readiness(i) != Readiness::Ready) {
            leave(i, whyNotReady(i));
            continue;
        }
        Why why = Why::Preparing;
        IndexKeeper::Reader* r = reader(i, &why);
        auto ranked = r ? r->index().rank(query, limit) : std::nullopt;
        if (!ranked) {
            leave(i, r ? refused(i, m_keeper.failed(*r)) : why);
            continue;
        }
        for (const KeptIndex::Ranked& k : *ranked)
            matches.push_back({i, k});
    }
    std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
        if (a.ranked.inName != b.ranked.inName)
            return a.ranked.inName;
        if (a.ranked.rank != b.ranked.rank)
            return a.ranked.rank < b.ranked.rank;
        if (a.library != b.library)
            return a.library < b.library;
        return a.ranked.id < b.ranked.id;
    });
    if (int(matches.size()) > limit)
        matches.resize(std::size_t(limit));
    // What the list shows is read only for the matches kept, a library at a time.
    std::vector<Result> results(matches.size());
    std::vector<bool> described(matches.size(), false);
    for (int i = 0; i < libraryCount(); ++i) {
        std::vector<KeptIndex::Ranked> ranked;
        std::vector<std::size_t> at;
        for (std::size_t m = 0; m < matches.size(); ++m) {
            if (matches[m].library == i) {
                ranked.push_back(matches[m].ranked);
                at.push_back(m);
            }
        }
        if (ranked.empty())
            continue;
        Why why = Why::Preparing;
        IndexKeeper::Reader* r = reader(i, &why);
        auto found = r ? r->index().describe(ranked) : std::nullopt;
        if (!found) {
            leave(i, r ? refused(i, m_keeper.failed(*r)) : why);
            continue;
        }
        for (std::size_t k = 0; k < at.size(); ++k) {
            results[at[k]] = {i, std::move((*found)[k])};
            described[at[k]] = true;
        }
    }
    for (std::size_t m = 0; m < results.size(); ++m) {
        if (described[m])
            answer.results.push_back(std::move(results[m]));
    }
    std::sort(answer.leftOut.begin(), answer.leftOut.end(),
              [](const LeftOut& a, const LeftOut& b) { return a.library < b.library; });
    return answer;
}

std::vector<QueryCorrection::Mistyped> CatalogueSearch::mistyped(const SearchQuery& query,
                                                                 int only) {
    std::vector<KeptIndex*> indexes;
    for (int i = 0; i < libraryCount(); ++i) {
        if ((only >= 0 && i != only) || readiness(i) != Readiness::Ready)
            continue;
        Why why = Why::Preparing;
        if (IndexKeeper::Reader* r = reader(i, &why))
            indexes.push_back(&r->index());
    }
    return QueryCorrection::mistyped(query, indexes);
}

std::optional<std::set<std::string>> CatalogueSearch::holding(int library,
                                                              const std::set<std::string>& codes) {
    if (library < 0 || library >= libraryCount() || readiness(library) != Readiness::Ready)
        return std::nullopt;
    Why why = Why::Preparing;
    IndexKeeper::Reader* r = reader(library, &why);
    auto held = r ? r->index().holding(codes) : std::nullopt;
    if (r && !held)
        refused(library, m_keeper.failed(*r));
    return held;
}
