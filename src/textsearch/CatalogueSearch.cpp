#include "textsearch/CatalogueSearch.h"

#include "app/ThreadPriority.h"
#include "app/Trace.h"
#include "textsearch/KeptIndexFill.h"
#include "textsearch/SearchCache.h"

#include <algorithm>
#include <chrono>

namespace {

// A build another process has under way is looked at again after this long.
constexpr auto kBusyPause = std::chrono::milliseconds(300);
// A library that changes while it is read is read again this many times before it waits for
// the next rescan.
constexpr int kChangedRetries = 3;

} // namespace

struct CatalogueSearch::Slot {
    QString path;
    QString file; // of its index
    std::atomic<int> readiness{int(Readiness::Checking)};
    std::atomic<int> permille{0};
    std::atomic<bool> cancel{false};
    std::atomic<bool> damaged{false}; // found damaged by a query: made anew

    Readiness state() const { return Readiness(readiness.load()); }
    void set(Readiness r) { readiness.store(int(r)); }
};

CatalogueSearch::CatalogueSearch(QString cacheFolder, Builds builds)
    : m_cacheFolder(std::move(cacheFolder)), m_builds(builds), m_worker([this] { work(); }) {}

CatalogueSearch::~CatalogueSearch() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        for (const auto& slot : m_slots)
            slot->cancel.store(true);
    }
    m_wake.notify_all();
    m_worker.join();
}

void CatalogueSearch::setLibraries(std::vector<Library> libraries) {
    std::vector<std::shared_ptr<Slot>> fresh;
    for (const Library& l : libraries) {
        auto slot = std::make_shared<Slot>();
        slot->path = l.path;
        slot->file = SearchCache::fileFor(m_cacheFolder, l.path);
        fresh.push_back(std::move(slot));
    }
    {
        std::lock_guard lock(m_mutex);
        for (const auto& slot : m_slots)
            slot->cancel.store(true);
        m_slots = std::move(fresh);
        ++m_generation;
    }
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

CatalogueSearch::Slot* CatalogueSearch::nextToBuild() {
    Slot* first = nullptr;
    for (const auto& slot : m_slots) {
        if (slot->state() != Readiness::Building)
            continue;
        if (slot->path == m_preferred)
            return slot.get();
        if (!first)
            first = slot.get();
    }
    return first;
}

void CatalogueSearch::work() {
    // Reading and indexing whole libraries must never take a core from the interface.
    if (m_builds == Builds::AtIdlePriority)
        ThreadPriority::yieldToInterface();
    std::unique_lock lock(m_mutex);
    for (;;) {
        std::shared_ptr<Slot> slot;
        bool check = false;
        m_wake.wait(lock, [&] {
            if (m_stop)
                return true;
            if (!m_started)
                return false;
            for (const auto& s : m_slots) {
                if (s->state() == Readiness::Checking) {
                    slot = s;
                    check = true;
                    return true;
                }
            }
            if (Slot* next = nextToBuild()) {
                for (const auto& s : m_slots) {
                    if (s.get() == next)
                        slot = s;
                }
                return true;
            }
            m_busy = false;
            m_settled.notify_all();
            return false;
        });
        if (m_stop)
            return;
        m_busy = true;
        lock.unlock();
        if (check)
            checkOne(*slot);
        else
            buildOne(*slot);
        lock.lock();
    }
}

// The worker's connection to a library's index. One to an index held only in memory stays
// open for the run, since such an index lives only while a connection to it does.
KeptIndex* CatalogueSearch::workerIndex(const Slot& slot, std::unique_ptr<KeptIndex>& opened) {
    if (const auto kept = m_memoryKeepers.find(slot.file); kept != m_memoryKeepers.end())
        return kept->second.get();
    opened = KeptIndex::open(slot.file);
    if (opened && opened->inMemory()) {
        KeptIndex* index = opened.get();
        m_memoryKeepers.emplace(slot.file, std::move(opened));
        return index;
    }
    return opened.get();
}

bool CatalogueSearch::checkOne(Slot& slot) {
    const auto id = LibraryIdentity::of(slot.path);
    if (!id) {
        slot.set(Readiness::Unavailable);
        return false;
    }
    std::unique_ptr<KeptIndex> opened;
    KeptIndex* index = workerIndex(slot, opened);
    const bool current = index && index->isCurrentFor(*id);
    slot.set(current ? Readiness::Ready : Readiness::Building);
    return current;
}

void CatalogueSearch::buildOne(Slot& slot) {
    while (m_held.load() && !slot.cancel.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Trace::mark("search index: build", slot.path.toUtf8().constData());
    if (slot.damaged.exchange(false) && !m_memoryKeepers.count(slot.file))
        KeptIndex::remove(slot.file);
    std::unique_ptr<KeptIndex> opened;
    KeptIndex* index = workerIndex(slot, opened);
    if (!index) {
        slot.set(Readiness::Unavailable);
        return;
    }
    KeptIndexFill::Outcome outcome = KeptIndexFill::Outcome::Failed;
    for (int changed = 0; changed <= kChangedRetries && !slot.cancel.load();) {
        outcome = KeptIndexFill::fill(*index, slot.path, {&slot.cancel, &slot.permille});
        if (outcome == KeptIndexFill::Outcome::Changed) {
            ++changed;
            continue;
        }
        if (outcome != KeptIndexFill::Outcome::Busy)
            break;
        // Another process builds it: once it is done, its index serves here too.
        std::this_thread::sleep_for(kBusyPause);
        const auto id = LibraryIdentity::of(slot.path);
        if (id && index->isCurrentFor(*id)) {
            outcome = KeptIndexFill::Outcome::Built;
            break;
        }
    }
    if (slot.cancel.load())
        return; // a newer list of libraries has taken this one's place
    slot.permille.store(1000);
    slot.set(outcome == KeptIndexFill::Outcome::Built ? Readiness::Ready : Readiness::Unavailable);
    Trace::mark("search index:", outcome == KeptIndexFill::Outcome::Built ? "ready" : "none");
}

KeptIndex* CatalogueSearch::reader(int i) {
    auto& r = m_readers[std::size_t(i)];
    if (!r) {
        std::shared_ptr<Slot> slot;
        {
            std::lock_guard lock(m_mutex);
            slot = m_slots[std::size_t(i)];
        }
        r = KeptIndex::open(slot->file);
    }
    return r.get();
}

std::vector<CatalogueSearch::Result> CatalogueSearch::search(const SearchQuery& query, int only,
                                                             int limit) {
    struct Match {
        int library;
        KeptIndex::Ranked ranked;
    };
    std::vector<Match> matches;
    const auto failed = [&](int i, KeptIndex* index) {
        // Opened again next time: another process may have held it a while.
        const bool damaged = index && index->damaged();
        m_readers[std::size_t(i)].reset();
        if (damaged) {
            // Made anew on the worker; until then this library is not searched.
            std::lock_guard lock(m_mutex);
            m_slots[std::size_t(i)]->damaged.store(true);
            m_slots[std::size_t(i)]->set(Readiness::Building);
            m_wake.notify_all();
        }
    };
    for (int i = 0; i < libraryCount(); ++i) {
        if ((only >= 0 && i != only) || readiness(i) != Readiness::Ready)
            continue;
        KeptIndex* index = reader(i);
        auto ranked = index ? index->rank(query, limit) : std::nullopt;
        if (!ranked) {
            failed(i, index);
            continue;
        }
        for (const KeptIndex::Ranked& r : *ranked)
            matches.push_back({i, r});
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
        KeptIndex* index = reader(i);
        auto found = index ? index->describe(ranked) : std::nullopt;
        if (!found) {
            failed(i, index);
            continue;
        }
        for (std::size_t k = 0; k < at.size(); ++k) {
            results[at[k]] = {i, std::move((*found)[k])};
            described[at[k]] = true;
        }
    }
    std::vector<Result> out;
    for (std::size_t m = 0; m < results.size(); ++m) {
        if (described[m])
            out.push_back(std::move(results[m]));
    }
    return out;
}

std::vector<QueryCorrection::Mistyped> CatalogueSearch::mistyped(const SearchQuery& query,
                                                                 int only) {
    std::vector<KeptIndex*> indexes;
    for (int i = 0; i < libraryCount(); ++i) {
        if ((only < 0 || i == only) && readiness(i) == Readiness::Ready) {
            if (KeptIndex* index = reader(i))
                indexes.push_back(index);
        }
    }
    return QueryCorrection::mistyped(query, indexes);
}

void CatalogueSearch::waitUntilSettled() {
    std::unique_lock lock(m_mutex);
    m_settled.wait(lock, [&] {
        if (m_busy)
            return false;
        return std::none_of(m_slots.begin(), m_slots.end(),
                            [](const auto& s) {
                                return s->state() == Readiness::Checking ||
                                       s->state() == Readiness::Building;
                            }) ||
               !m_started;
    });
}

std::optional<std::set<std::string>> CatalogueSearch::holding(int library,
                                                              const std::set<std::string>& codes) {
    if (library < 0 || library >= libraryCount() || readiness(library) != Readiness::Ready)
        return std::nullopt;
    KeptIndex* index = reader(library);
    auto held = index ? index->holding(codes) : std::nullopt;
    if (!held)
        m_readers[std::size_t(library)].reset();
    return held;
}
