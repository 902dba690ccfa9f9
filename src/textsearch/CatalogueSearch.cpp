/*
 * Each library has a slot whose state a single worker thread moves along by checking, building or
 * retrying, while queries on other threads read the states and rank through connections of their
 * own. The worker picks a job under m_mutex, lets the mutex go for the slow part and takes it
 * again to store the outcome. A new list replaces all slots and cancels the old ones, which live
 * on through shared pointers for whoever still uses them. A query whose index turns out to be
 * changed or broken puts the slot back in the worker's hands.
 */
#include "textsearch/CatalogueSearch.h"

#include "runtime/HelperThreads.h"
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

// The state of one library, shared by the worker and the queries. The atomics may be read without
// m_mutex; path and name are set before the slot is shared and stay as they are. Once set, cancel
// is not cleared: a new list brings new slots.
struct CatalogueSearch::Slot {
    QString path;
    QString name;
    std::atomic<int> readiness{int(Readiness::Checking)};
    std::atomic<int> why{int(Why::Preparing)};
    std::atomic<int> permille{0};
    std::atomic<bool> cancel{false};
    Clock::time_point retryAt{}; // m_mutex held

    Readiness state() const { return Readiness(readiness.load()); }
    void set(Readiness r, Why w = Why::Preparing) {
        // The reason goes in before the state; rankOne() reads them the other way round without
        // the mutex. Swapped, a query could see Unavailable with the reason of the state before.
        why.store(int(w));
        readiness.store(int(r));
    }
};

CatalogueSearch::CatalogueSearch(QString cacheFolder, Builds builds)
    : m_cacheFolder(std::move(cacheFolder)), m_builds(builds), m_keeper(m_cacheFolder),
      m_worker([this] { work(); }) {}

CatalogueSearch::~CatalogueSearch() {
    stop();
    // stop() does not wait, so the join is what keeps the members alive until the worker is done
    // with them.
    m_worker.join();
}

void CatalogueSearch::stop() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex, so the worker cannot test m_stop, miss the wake-up and then sleep.
        m_stop = true;
        for (const auto& slot : m_slots)
            slot->cancel.store(true);
    }
    m_keeper.interruptBuild();
    m_wake.notify_all();
}

// Every library starts again at Checking, even one that was in the old list.
void CatalogueSearch::setLibraries(std::vector<Library> libraries) {
    std::vector<std::shared_ptr<Slot>> fresh;
    for (const Library& l : libraries) {
        auto slot = std::make_shared<Slot>();
        slot->path = l.path;
        slot->name = l.name;
        fresh.push_back(std::move(slot));
    }
    {
        std::lock_guard lock(m_mutex);
        for (const auto& slot : m_slots)
            slot->cancel.store(true);
        m_slots = std::move(fresh);
        // Tells each Readers, at its next query, that its connections belong to an older list.
        ++m_listing;
    }
    m_keeper.interruptBuild();
    // Outside the mutex, as only the thread that sets the list reads m_libraries; the worker and
    // the queries go by m_slots.
    m_libraries = std::move(libraries);
    m_wake.notify_all();
}

void CatalogueSearch::start() {
    {
        std::lock_guard lock(m_mutex);
        m_started = true;
    }
    m_wake.notify_all();
}

// Changes only which build comes next: one under way goes on. The path is kept until another is
// preferred, whether or not it is in the list.
void CatalogueSearch::prefer(const QString& path) {
    {
        std::lock_guard lock(m_mutex);
        m_preferred = path;
    }
    m_wake.notify_all();
}

// A number outside the present list still gets an answer: Unavailable here, Unreadable as the
// reason, and 0 for the progress.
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

// Reads m_libraries without the mutex, so it is for the thread that sets the list.
int CatalogueSearch::indexOf(const QString& path) const {
    for (std::size_t i = 0; i < m_libraries.size(); ++i) {
        if (m_libraries[i].path == path)
            return int(i);
    }
    return -1;
}

// Checks come before builds, so that libraries already indexed are ready before a long build
// begins; retries come last. `slot` must come in empty, as the build loop takes the first library
// by finding it unset. `wakeAt` matters only when the answer is None.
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
        // With A, B and C to build and C preferred, this takes A, passes over B and ends on C;
        // with none preferred it stays on A.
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
        // Keeps the earliest retry: pauses ending in 0.9 s and 0.4 s make the worker wake after
        // 0.4 s.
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

// The mutex is held at the top of every turn and let go only while waiting, sweeping or doing a
// job.
void CatalogueSearch::work(std::unique_lock<std::mutex>& lock) {
    while (!m_stop) {
        if (!m_started) {
            m_wake.wait(lock);
            continue;
        }
        std::shared_ptr<Slot> slot;
        std::optional<Clock::time_point> wakeAt;
        const Job job = nextJob(slot, wakeAt);
        // The sweep comes before anyone is told that all is settled, and the next turn asks for
        // jobs again, since the list may have changed during it.
        if (job == Job::None && !m_swept) {
            sweepOnce(lock);
            continue;
        }
        if (job == Job::None) {
            // The exchange lets the mark appear once for each stretch of work, not at every
            // wake-up.
            if (std::exchange(m_busy, false))
                Trace::mark("search index: all settled");
            m_settled.notify_all();
            // These waits need no predicate: whatever wakes the worker, the loop asks nextJob()
            // again. The mutex is held from that question until the wait, so no change slips in
            // between.
            if (wakeAt)
                m_wake.wait_until(lock, *wakeAt);
            else
                m_wake.wait(lock);
            continue;
        }
        // Set before the mutex is let go. During a retry the slot still says Waiting, which counts
        // as settled, so this flag alone shows that work is going on.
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
    // Not set back anywhere, so the sweep happens once in the object's life, even when other lists
    // follow.
    m_swept = true;
    // Keeps waitUntilSettled() waiting while the mutex is free for the sweep.
    m_busy = true;
    std::vector<QString> inUse;
    for (const auto& s : m_slots)
        inUse.push_back(s->path);
    lock.unlock();
    m_keeper.sweep(inUse);
    lock.lock();
}

// Turns what the keeper reports into the slot's next state. The cancel flag is tested under the
// same mutex that setLibraries() sets it under, so an outcome for a replaced list is dropped.
void CatalogueSearch::settle(Slot& slot, const IndexKeeper::Outcome& outcome) {
    using Trouble = IndexKeeper::Trouble;
    std::lock_guard lock(m_mutex);
    if (slot.cancel.load())
        return; // a newer list of libraries has taken this one's place
    switch (outcome.trouble) {
    case Trouble::None:
        // After a check, no trouble but no ready index means that one must be built, and Building
        // is what makes nextJob() offer it.
        slot.set(outcome.ready ? Readiness::Ready : Readiness::Building);
        break;
    case Trouble::Locked:
    case Trouble::Changing:
        // Counted from the end of the attempt, not its start, so a slow attempt is still followed
        // by the whole pause.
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
        // Nothing is stored: unless the run is ending, a slot still in the list keeps its state
        // and comes up again.
        break;
    }
}

void CatalogueSearch::checkOne(Slot& slot) {
    settle(slot, m_keeper.check(slot.path, &slot.cancel));
}

// Called back by the keeper during a build. It polls every 2 ms until the hold is changed or the
// slot cancelled, so stop() also frees a held build.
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
    // Stored whatever the outcome and before the state changes, so a library seen as ready does
    // not show a half-done build. retryOne() and refused() put it back to 0.
    slot.permille.store(1000);
    settle(slot, outcome);
    Trace::mark("search index:", outcome.ready ? "ready" : "none");
}

// A library left waiting: current by now (another process may have built it), or built here;
// it goes on waiting, its reason shown, until one of them is so.
void CatalogueSearch::retryOne(Slot& slot) {
    IndexKeeper::Outcome outcome = m_keeper.check(slot.path, &slot.cancel);
    // The check found no obstacle, only no current index, so a build can be tried now. The state
    // stays Waiting meanwhile, and the test holds do not apply.
    if (!outcome.ready && outcome.trouble == IndexKeeper::Trouble::None) {
        slot.permille.store(0);
        outcome = m_keeper.build(slot.path, {&slot.cancel, &slot.permille, {}});
    }
    settle(slot, outcome);
}

// Before start() nothing will move, so that counts as settled and a waiting caller is let through.
// Waiting counts as settled too, except while a retry is running.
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
        // The time limit ends the wait only when no sign of a build is left: with a patience of 5
        // s, another process's build of a minute is waited out as long as it keeps showing signs.
        const bool goesOn = std::any_of(waiting.begin(), waiting.end(), [&](const QString& path) {
            return KeptIndex::builtLately(m_keeper.fileFor(path), patience);
        });
        if (!goesOn && Clock::now() >= giveUp)
            return;
        // Another process cannot notify m_settled, so this looks again after 100 ms at the latest.
        // The wait also frees the mutex for the worker's retries.
        m_settled.wait_for(lock, kOthersLook);
    }
}

CatalogueSearch::Readers::Readers(const std::atomic<bool>* stop, int helpers) : m_stop(stop) {
    // A single helper would rank one library after another, as the querying thread can do by
    // itself.
    if (helpers > 1)
        m_helpers = std::make_unique<HelperThreads>(helpers);
}

// Defined here because deleting m_helpers needs the whole HelperThreads type, which the header
// only declares.
CatalogueSearch::Readers::~Readers() = default;

// The list as it is now; the readers let go of the connections of an older one.
CatalogueSearch::Listing CatalogueSearch::listing(Readers& readers) const {
    Listing now;
    {
        std::lock_guard lock(m_mutex);
        now = {m_listing, m_slots};
    }
    // Connections are found by library number, so none can be carried over to a new list. The
    // search counts from 1 and a Readers from 0, so the first query comes through here too and
    // gives m_byLibrary its size.
    if (readers.m_listing != now.generation) {
        readers.m_byLibrary.clear();
        readers.m_byLibrary.resize(now.entries.size());
        readers.m_listing = now.generation;
    }
    return now;
}

CatalogueSearch::Why CatalogueSearch::refused(Readers& readers, const Listing& listing, int i,
                                              IndexKeeper::Refusal refusal) {
    // This ends the connection: a pointer got from reader() for this library must not be used
    // afterwards.
    readers.m_byLibrary[std::size_t(i)].reset();
    if (refusal == IndexKeeper::Refusal::Locked)
        return Why::Locked; // asked again by the next query
    {
        std::lock_guard lock(m_mutex);
        Slot& slot = *listing.entries[std::size_t(i)];
        // Only a Ready slot is sent back, as the worker or another query may have moved it on
        // already. A changed file needs a new check first; other refusals go straight to a build.
        if (slot.state() == Readiness::Ready) {
            slot.permille.store(0);
            slot.set(refusal == IndexKeeper::Refusal::Changed ? Readiness::Checking
                                                              : Readiness::Building);
        }
    }
    m_wake.notify_all();
    return Why::Preparing;
}

// The thread's connection to a ready library's index, checked against the file.
IndexKeeper::Reader* CatalogueSearch::reader(Readers& readers, const Listing& listing, int i,
                                             Why* why) {
    auto& r = readers.m_byLibrary[std::size_t(i)];
    // A connection kept from an earlier query serves again only while the keeper still vouches for
    // it; otherwise a new one is asked for.
    if (r && !m_keeper.stillChecked(*r))
        r.reset();
    if (!r) {
        IndexKeeper::Refusal refusal = IndexKeeper::Refusal::Changed;
        r = m_keeper.reader(listing.entries[std::size_t(i)]->path, &refusal, readers.m_stop);
        if (!r) {
            *why = readers.stopped() ? Why::Preparing : refused(readers, listing, i, refusal);
            return nullptr;
        }
    }
    return r.get();
}

// A smaller rank is better, but a name match of rank 5 still comes before a text match of rank 1.
// Library and id settle ties, so equal ranks keep the same order from query to query.
bool CatalogueSearch::before(const Result& a, const Result& b) {
    if (a.found.inName != b.found.inName)
        return a.found.inName;
    if (a.found.rank != b.found.rank)
        return a.found.rank < b.found.rank;
    if (a.library != b.library)
        return a.library < b.library;
    return a.found.id < b.found.id;
}

namespace {

// One library's ranked matches merged into the best so far, at most `limit` kept; the
// library's own that made it are at `fresh`, to be described.
void merge(std::vector<CatalogueSearch::Result>& kept, int library,
           const std::vector<KeptIndex::Ranked>& ranked, int limit,
           std::vector<std::size_t>& fresh) {
    std::vector<CatalogueSearch::Result> added;
    for (const KeptIndex::Ranked& r : ranked) {
        CatalogueSearch::Result result{library, {}};
        result.found.id = r.id;
        result.found.rank = r.rank;
        result.found.inName = r.inName;
        added.push_back(std::move(result));
    }
    // std::merge needs both sides sorted by the same rule; `kept` already is, from the calls
    // before.
    std::sort(added.begin(), added.end(), CatalogueSearch::before);
    std::vector<CatalogueSearch::Result> merged;
    merged.reserve(kept.size() + added.size());
    std::merge(std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()),
               std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()),
               std::back_inserter(merged), CatalogueSearch::before);
    // With ranks 1 and 4 kept, 2 and 5 added and a limit of 3, the result is 1, 2, 4 and `fresh`
    // holds only position 1.
    if (int(merged.size()) > limit)
        merged.resize(std::size_t(limit));
    kept = std::move(merged);
    fresh.clear();
    for (std::size_t m = 0; m < kept.size(); ++m) {
        if (kept[m].library == library)
            fresh.push_back(m);
    }
}

} // namespace

// What one library gave a query. Without a reader, `why` is the reason; with a reader but no
// `ranked`, search() asks the keeper what failed.
struct CatalogueSearch::Ranking {
    IndexKeeper::Reader* reader = nullptr;
    Why why = Why::Preparing;
    std::optional<std::vector<KeptIndex::Ranked>> ranked;
};

// May run on a helper thread. It touches only its own library's connection, so rankings need no
// lock among themselves, but it must not be called with m_mutex held, as refused() takes it.
CatalogueSearch::Ranking CatalogueSearch::rankOne(Readers& readers, const Listing& listing, int i,
                                                  const SearchQuery& query, int limit) {
    Ranking r;
    const Slot& slot = *listing.entries[std::size_t(i)];
    // The state first: its reason is stored before it, so the one read after is as new.
    const Readiness state = slot.state();
    r.why = Why(slot.why.load());
    if (readers.stopped() || state != Readiness::Ready)
        return r;
    r.reader = reader(readers, listing, i, &r.why);
    if (r.reader)
        r.ranked = r.reader->index().rank(query, limit);
    return r;
}

namespace {

// Rankings done by helper threads, waited for one by one; all of them before it goes.
class Helped {
public:
    explicit Helped(std::size_t count) : m_done(count, false) {}
    // The jobs refer to variables of search(), so an early return has to wait here for those
    // already handed over.
    ~Helped() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_started == m_finished; });
    }
    void start(HelperThreads& helpers, std::size_t k, std::function<void()> work) {
        {
            std::lock_guard lock(m_mutex);
            // Counted before the job is handed over; otherwise a quick job could be finished
            // before it counts as started.
            ++m_started;
        }
        helpers.run([this, k, work = std::move(work)] {
            work();
            std::lock_guard lock(m_mutex);
            m_done[k] = true;
            ++m_finished;
            // Notified with the mutex still held: once it is free, the destructor may return and
            // m_changed be gone.
            m_changed.notify_all();
        });
    }
    // Waits for this one job only. Taking the mutex also makes what the job wrote visible, so its
    // ranking can then be read without a lock.
    void waitFor(std::size_t k) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return bool(m_done[k]); });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Neighbouring bits share memory, so even different entries may be written only under the
    // mutex.
    std::vector<bool> m_done;
    std::size_t m_started = 0, m_finished = 0;
};

} // namespace

CatalogueSearch::Answer CatalogueSearch::search(Readers& readers, const SearchQuery& query,
                                                int only, int limit, const Progress& each) {
    // The query keeps to this copy of the list to its end, so its library numbers stay valid when
    // setLibraries() is called meanwhile.
    const Listing now = listing(readers);
    Answer answer;
    for (const auto& slot : now.entries)
        answer.libraries.push_back({slot->path, slot->name});
    std::vector<int> asked;
    for (int i = 0; i < int(now.entries.size()); ++i) {
        if (only < 0 || i == only)
            asked.push_back(i);
    }
    // Ranking is most of a query's work, each library's apart: with helpers they rank at
    // once, and the libraries are taken in order as they are done.
    std::vector<Ranking> rankings(asked.size());
    // Declared after the variables the jobs write to, so it is destroyed first and waits while
    // they still exist.
    Helped helped(asked.size());
    if (readers.m_helpers && asked.size() > 1) {
        for (std::size_t k = 0; k < asked.size(); ++k)
            helped.start(*readers.m_helpers, k,
                         [&, k] { rankings[k] = rankOne(readers, now, asked[k], query, limit); });
    }
    std::vector<Result> kept;
    std::vector<std::size_t> fresh;
    const auto stop = [&] {
        // Gives back the results as last copied into the answer; matches merged since then are not
        // in it.
        answer.stopped = true;
        return answer;
    };
    for (std::size_t k = 0; k < asked.size(); ++k) {
        const int i = asked[k];
        if (readers.stopped())
            return stop();
        if (readers.m_helpers && asked.size() > 1)
            helped.waitFor(k);
        else
            rankings[k] = rankOne(readers, now, i, query, limit);
        const Ranking& ranking = rankings[k];
        IndexKeeper::Reader* r = ranking.reader;
        // What the list shows is read only for the matches that make it, a library at a time.
        std::optional<std::vector<KeptIndex::Found>> found;
        if (ranking.ranked) {
            merge(kept, i, *ranking.ranked, limit, fresh);
            std::vector<KeptIndex::Ranked> shown;
            // Positions in `fresh` rise, and describe() gets the matches in that order, so its nth
            // entry belongs to the nth position.
            for (std::size_t m : fresh)
                shown.push_back({kept[m].found.id, kept[m].found.rank, kept[m].found.inName});
            // The helper that ranked this library is done with its connection, so this thread may
            // use it now.
            found = r->index().describe(shown);
        }
        // Asked before a missing `found` is judged: a stopped statement must not pass for a broken
        // index and cause a rebuild.
        if (readers.stopped())
            return stop();
        if (!found) {
            // Matches merged from this library have no text to show, so they go again before it is
            // listed as left out.
            kept.erase(std::remove_if(kept.begin(), kept.end(),
                                      [i](const Result& m) { return m.library == i; }),
                       kept.end());
            fresh.clear();
            answer.leftOut.push_back(
                {i, r ? refused(readers, now, i, m_keeper.failed(*r)) : ranking.why});
        } else {
            for (std::size_t n = 0; n < fresh.size(); ++n)
                kept[fresh[n]].found = std::move((*found)[n]);
        }
        // A library that was searched but placed no match leaves the list unchanged, so `each` is
        // not called; one left out is reported.
        if (fresh.empty() && found)
            continue; // nothing to add
        fresh.clear();
        // A copy, as the next libraries go on merging into `kept`.
        answer.results = kept;
        if (each && !each(answer))
            return stop();
    }
    return answer;
}

// Judges by the libraries whose index is ready and opens; a word held only by another one may
// count as mistyped.
std::vector<QueryCorrection::Mistyped>
CatalogueSearch::mistyped(Readers& readers, const SearchQuery& query, int only) {
    const Listing now = listing(readers);
    std::vector<KeptIndex*> indexes;
    for (int i = 0; i < int(now.entries.size()); ++i) {
        if ((only >= 0 && i != only) || now.entries[std::size_t(i)]->state() != Readiness::Ready)
            continue;
        Why why = Why::Preparing;
        // The pointers stay good through the loop, since each call replaces only its own library's
        // connection.
        if (IndexKeeper::Reader* r = reader(readers, now, i, &why))
            indexes.push_back(&r->index());
    }
    return QueryCorrection::mistyped(query, indexes);
}

// No value means that the library could not be asked; an empty set means that it holds none of the
// codes.
std::optional<std::set<std::string>> CatalogueSearch::holding(Readers& readers, int library,
                                                              const std::set<std::string>& codes) {
    const Listing now = listing(readers);
    if (library < 0 || library >= int(now.entries.size()) ||
        now.entries[std::size_t(library)]->state() != Readiness::Ready)
        return std::nullopt;
    Why why = Why::Preparing;
    IndexKeeper::Reader* r = reader(readers, now, library, &why);
    auto held = r ? r->index().holding(codes) : std::nullopt;
    // A failed index goes back to the worker, but not when the query was merely stopped.
    if (r && !held && !readers.stopped())
        refused(readers, now, library, m_keeper.failed(*r));
    return held;
}
