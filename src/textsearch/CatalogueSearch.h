#pragma once

// Full-text search over every library of the catalogue, through their kept indexes. A worker
// thread checks each library against its index and builds those that are missing or out of
// date, one after another (a preferred one first), at idle priority (the program's builds run
// in a builder process of their own, which the worker only waits for); one whose index another
// process keeps locked is left for a moment while the others go on. A query answers from the
// libraries whose index is ready and names the others, with the reason. The indexes have one
// owner, an IndexKeeper: the worker and the queries use only the connections it hands out.

#include "textsearch/IndexKeeper.h"
#include "textsearch/QueryCorrection.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

class HelperThreads;

class CatalogueSearch {
public:
    struct Library {
        QString path; // absolute
        QString name; // the category's name, as the main menu shows it
    };
    struct Result {
        int library = -1; // in the order given to setLibraries
        KeptIndex::Found found;
    };
    // The order of an answer: name matches first, then by relevance, then in catalogue and list
    // order.
    static bool before(const Result& a, const Result& b);
    enum class Readiness {
        Checking,
        Building,
        Ready,
        Waiting,    // for another process to let go of its index, or for the file to stay put
        Unavailable // until the next list of libraries
    };
    // Why a library is not searched.
    enum class Why {
        Preparing,  // its index is being checked or built
        Locked,     // another process keeps its index locked
        Changing,   // the file changed every time it was read
        Unreadable, // the file cannot be read as a library
        NoRoom,     // its index could be made neither in the cache nor in memory
    };
    struct LeftOut {
        int library = -1;
        Why why = Why::Preparing;
    };
    // What a query has found so far, or in the end.
    struct Answer {
        std::vector<Result> results;  // in the order of the whole answer
        std::vector<LeftOut> leftOut; // the libraries asked for but not searched, in order
        // The libraries the results' and the left-out's numbers stand for, as the query found
        // the list.
        std::vector<Library> libraries;
        bool stopped = false; // the query was stopped before its end
    };
    // Called after each library that adds to the answer, with what it holds so far; false stops
    // the query.
    using Progress = std::function<bool(const Answer&)>;

    // A thread's own connections to the indexes: each thread that queries has its own and uses
    // it alone. While `stop` is set, their statements stop soon after they begin, and no lock
    // of another process is waited for. With helpers, the libraries of a query are ranked by
    // that many threads at once, each library's connection by one of them at a time.
    class Readers {
    public:
        explicit Readers(const std::atomic<bool>* stop = nullptr, int helpers = 0);
        ~Readers();
        Readers(const Readers&) = delete;
        Readers& operator=(const Readers&) = delete;
        bool stopped() const { return m_stop && m_stop->load(); }

    private:
        friend class CatalogueSearch;
        const std::atomic<bool>* m_stop;
        std::uint64_t m_listing = 0; // the list of libraries they were opened for
        std::vector<std::unique_ptr<IndexKeeper::Reader>> m_byLibrary;
        std::unique_ptr<HelperThreads> m_helpers; // last: they end before the connections
    };

    // The program builds at idle priority, never taking a core from its interface; a tool that
    // only waits for the indexes builds at its own.
    enum class Builds { AtIdlePriority, AtNormalPriority };

    // Indexes are kept in `cacheFolder`.
    explicit CatalogueSearch(QString cacheFolder, Builds builds = Builds::AtIdlePriority);
    // Stops, and waits for the worker to end.
    ~CatalogueSearch();
    CatalogueSearch(const CatalogueSearch&) = delete;
    CatalogueSearch& operator=(const CatalogueSearch&) = delete;

    // The libraries to search, in catalogue order: at start-up and after every rescan (an
    // update rewrote one). A build under way is given up; libraries whose index is current
    // are found so again at once.
    void setLibraries(std::vector<Library> libraries);
    // Lets the worker begin (after the main menu's first paint); before that it only waits.
    void start();
    // Builds in the cache run in processes of their own, `program` run as IndexBuildProcess says
    // (the program itself): ending the run then never waits for a build.
    void buildWith(const QString& program) { m_keeper.buildWith(program); }
    // This library's index is built before the others still waiting.
    void prefer(const QString& path);

    // The list as the thread that sets it last set it.
    int libraryCount() const { return int(m_libraries.size()); }
    const Library& library(int i) const { return m_libraries[std::size_t(i)]; }
    const std::vector<Library>& libraries() const { return m_libraries; }
    Readiness readiness(int i) const;
    // Why a library that is not ready is not.
    Why whyNotReady(int i) const;
    // How far the building of a library's index has come, in thousandths.
    int permille(int i) const;
    // The library of this path, or -1.
    int indexOf(const QString& path) const;

    // The matches in every ready library (or in one), at most `limit`: name matches first,
    // then by relevance, then in catalogue and list order. The libraries are asked in order;
    // after each one that adds to the answer, `each` is given the answer so far, already in
    // that order. A library whose file changed since its index was checked is not answered
    // from: it is checked again, and left out meanwhile. Any thread may query, through its
    // own readers; the list of libraries may change meanwhile.
    Answer search(Readers& readers, const SearchQuery& query, int only = -1, int limit = 1000,
                  const Progress& each = {});
    // The query's words that no ready library (or this one) holds, with their nearest words.
    std::vector<QueryCorrection::Mistyped> mistyped(Readers& readers, const SearchQuery& query,
                                                    int only = -1);
    // Which of these codes a library holds, when its index is ready.
    std::optional<std::set<std::string>> holding(Readers& readers, int library,
                                                 const std::set<std::string>& codes);
    // The same through readers of the search's own, for one thread (tools and tests).
    Readers& readers() { return m_readers; }
    Answer search(const SearchQuery& query, int only = -1, int limit = 1000) {
        return search(m_readers, query, only, limit);
    }
    std::vector<QueryCorrection::Mistyped> mistyped(const SearchQuery& query, int only = -1) {
        return mistyped(m_readers, query, only);
    }
    std::optional<std::set<std::string>> holding(int library, const std::set<std::string>& codes) {
        return holding(m_readers, library, codes);
    }

    // Waits until no library is being checked or built (tools and tests).
    void waitUntilSettled();
    // Then, while libraries wait for another process's lock: as long as that process shows
    // that its build goes on, and `patience` at least (tools).
    void waitForOthers(std::chrono::milliseconds patience);

    // The end of the run: a build under way stops at its next batch of items, its statement at
    // once, and keeps nothing; nothing more is checked or built. It returns at once.
    void stop();

    // For tests: builds wait before they read, or after their first batch of items, while held.
    enum class Hold { No, BeforeReading, AfterFirstBatch };
    void setHeld(Hold hold) { m_held.store(int(hold)); }
    // Whether a build waits after its first batch now.
    bool holdingMidway() const { return m_holdingMidway.load(); }

private:
    struct Slot;
    struct Ranking;
    // The list of libraries as one query finds it.
    struct Listing {
        std::uint64_t generation = 0;
        std::vector<std::shared_ptr<Slot>> entries;
    };
    enum class Job { None, Check, Build, Retry };
    void work();
    void work(std::unique_lock<std::mutex>& lock);
    Job nextJob(std::shared_ptr<Slot>& slot,
                std::optional<std::chrono::steady_clock::time_point>& wakeAt); // m_mutex held
    void checkOne(Slot& slot);
    void buildOne(Slot& slot);
    void retryOne(Slot& slot);
    void settle(Slot& slot, const IndexKeeper::Outcome& outcome);
    void holdMidway(const Slot& slot);
    void sweepOnce(std::unique_lock<std::mutex>& lock);
    Listing listing(Readers& readers) const;
    Ranking rankOne(Readers& readers, const Listing& listing, int i, const SearchQuery& query,
                    int limit);
    IndexKeeper::Reader* reader(Readers& readers, const Listing& listing, int i, Why* why);
    Why refused(Readers& readers, const Listing& listing, int i, IndexKeeper::Refusal refusal);
    bool isSettled() const; // m_mutex held

    QString m_cacheFolder;
    Builds m_builds;
    IndexKeeper m_keeper;
    std::vector<Library> m_libraries;
    std::vector<std::shared_ptr<Slot>> m_slots; // m_mutex held
    std::uint64_t m_listing = 1;                // the generation of m_slots; m_mutex held
    // The connections of the thread that queries through the search's own readers.
    Readers m_readers;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_settled;
    bool m_started = false;
    bool m_stop = false;
    bool m_busy = false;
    bool m_swept = false;
    std::atomic<int> m_held{int(Hold::No)};
    std::atomic<bool> m_holdingMidway{false};
    QString m_preferred;
    std::thread m_worker; // last: it starts once everything above is made
};
