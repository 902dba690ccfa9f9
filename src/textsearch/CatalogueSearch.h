#pragma once

// Full-text search over every library of the catalogue, through their kept indexes. A worker
// thread at idle priority checks each library against its index and builds those that are
// missing or out of date, one after another (a preferred one first); the interface thread
// only queries indexes that are ready. A library whose index is not ready yet is reported as
// incomplete, and the others answer at once.

#include "textsearch/KeptIndex.h"
#include "textsearch/QueryCorrection.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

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
    enum class Readiness { Checking, Building, Ready, Unavailable };

    // The program builds at idle priority, never taking a core from its interface; a tool that
    // only waits for the indexes builds at its own.
    enum class Builds { AtIdlePriority, AtNormalPriority };

    // Indexes are kept in `cacheFolder`.
    explicit CatalogueSearch(QString cacheFolder, Builds builds = Builds::AtIdlePriority);
    ~CatalogueSearch();
    CatalogueSearch(const CatalogueSearch&) = delete;
    CatalogueSearch& operator=(const CatalogueSearch&) = delete;

    // The libraries to search, in catalogue order: at start-up and after every rescan (an
    // update rewrote one). A build under way is given up; libraries whose index is current
    // stay ready.
    void setLibraries(std::vector<Library> libraries);
    // Lets the worker begin (after the main menu's first paint); before that it only waits.
    void start();
    // This library's index is built before the others still waiting.
    void prefer(const QString& path);

    int libraryCount() const { return int(m_libraries.size()); }
    const Library& library(int i) const { return m_libraries[std::size_t(i)]; }
    Readiness readiness(int i) const;
    // How far the building of a library's index has come, in thousandths.
    int permille(int i) const;
    // The library of this path, or -1.
    int indexOf(const QString& path) const;

    // The matches in every ready library (or in one), name matches first, then by relevance,
    // then in catalogue and list order.
    std::vector<Result> search(const SearchQuery& query, int only = -1, int limit = 1000);
    // The query's words that no ready library (or this one) holds, with their nearest words.
    std::vector<QueryCorrection::Mistyped> mistyped(const SearchQuery& query, int only = -1);
    // Which of these codes a library holds, when its index is ready.
    std::optional<std::set<std::string>> holding(int library, const std::set<std::string>& codes);

    // Waits until no library is being checked or built (tools and tests).
    void waitUntilSettled();
    // For tests: while held, builds wait before they read.
    void setHeld(bool held) { m_held.store(held); }

private:
    struct Slot;
    void work();
    bool checkOne(Slot& slot);
    void buildOne(Slot& slot);
    Slot* nextToBuild();
    KeptIndex* reader(int i);
    KeptIndex* workerIndex(const Slot& slot, std::unique_ptr<KeptIndex>& opened);

    QString m_cacheFolder;
    Builds m_builds;
    std::vector<Library> m_libraries;
    std::vector<std::shared_ptr<Slot>> m_slots;
    std::vector<std::unique_ptr<KeptIndex>> m_readers; // the interface thread's connections
    std::map<QString, std::unique_ptr<KeptIndex>> m_memoryKeepers; // the worker's, by file

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_settled;
    bool m_started = false;
    bool m_stop = false;
    bool m_busy = false;
    std::atomic<bool> m_held{false};
    int m_generation = 0;
    QString m_preferred;
    std::thread m_worker;
};
