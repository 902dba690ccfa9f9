#pragma once

// The one owner of "this connection is the checked index of this library file". The builder
// asks it to check a library against its kept index and to build the index when it is not
// current; queries, from whichever thread runs them, use only the connections it hands out,
// and ask it before every answer whether the library file is still the one checked (its status
// alone is looked at, so this is cheap).
//
// An index that cannot be kept in the cache folder, at the start or part-way through its build,
// or that can no longer be opened there after it was checked, is built in memory for the rest
// of the run; a file the cache still holds is never answered from in its place. Another
// process's lock on an index is waited for only briefly: the library is left for later. The
// builds in the cache may run in a builder process (IndexBuildProcess), which the keeper ends,
// never waits for, when a build is stopped.

#include "textsearch/IndexBuildProcess.h"
#include "textsearch/KeptIndex.h"
#include "textsearch/KeptIndexFill.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class IndexKeeper {
public:
    // Why a library has no index to answer from.
    enum class Trouble {
        None,
        Unreadable, // the library file cannot be read as a library
        Locked,     // another process keeps its index locked
        Changing,   // the library changed every time it was read
        NoRoom,     // its index could be made neither in the cache nor in memory
        Cancelled,  // the build was stopped
    };
    struct Outcome {
        bool ready = false; // its index may be answered from
        Trouble trouble = Trouble::None;
    };

    // Why a reader cannot answer now.
    enum class Refusal {
        Changed, // the library file is no longer the one checked: it must be checked again
        Locked,  // another process holds the index for the moment: asked again next time
        Rebuild, // the index cannot be used: it is to be built again (in memory when the cache
                 // failed it)
    };

    // A connection handed out for queries, to one thread at a time.
    class Reader {
    public:
        KeptIndex& index() { return *m_index; }

    private:
        friend class IndexKeeper;
        QString m_library;
        std::uint64_t m_generation = 0;
        LibraryIdentity m_identity;
        std::unique_ptr<KeptIndex> m_index;
    };

    explicit IndexKeeper(QString cacheFolder);
    ~IndexKeeper();
    IndexKeeper(const IndexKeeper&) = delete;
    IndexKeeper& operator=(const IndexKeeper&) = delete;

    // Where a library's index is kept, when the cache can hold it.
    QString fileFor(const QString& library) const;
    // Builds in the cache run in processes of their own: `program` run as IndexBuildProcess
    // says (the program itself), and those in memory on a thread of their own at idle
    // priority. Unless this is called they run on the builder's thread.
    void buildWith(const QString& program);
    bool buildsElsewhere() const;

    // The builder's side, from one thread at a time. Whether the library's kept index is
    // current; a wait for another process's lock ends early once `cancel` is set.
    Outcome check(const QString& library, const std::atomic<bool>* cancel = nullptr);
    // Builds its index anew.
    Outcome build(const QString& library, const KeptIndexFill::Control& control);
    // Stops the statement of the build under way at once, from any thread; the build's own
    // cancel flag, set first, keeps it from going on.
    void interruptBuild();
    // Removes the indexes of libraries that no longer exist and, beyond the indexes of the
    // libraries `inUse`, the oldest ones past OthersAtMost bytes.
    static constexpr std::int64_t OthersAtMost = std::int64_t(512) << 20;
    void sweep(const std::vector<QString>& inUse);

    // The queries' side. A connection to the checked index of the library, or nothing and why;
    // while `stop` is set, its statements stop soon after they begin (KeptIndex::stopWhen).
    std::unique_ptr<Reader> reader(const QString& library, Refusal* why,
                                   const std::atomic<bool>* stop = nullptr);
    // Before each answer: whether the reader still answers for the library as its file is now.
    bool stillChecked(const Reader& reader);
    // A statement on the reader's connection failed.
    Refusal failed(Reader& reader);

private:
    struct Entry;
    Entry& entry(const QString& library); // m_mutex held
    QString memoryName(const QString& library) const;
    KeptIndex::Opened connection(const QString& library, const std::atomic<bool>* cancel);
    Outcome checkWith(KeptIndex& index, const QString& library);
    KeptIndexFill::Outcome fillWith(KeptIndex& index, const QString& library,
                                    const KeptIndexFill::Control& control);
    std::optional<KeptIndexFill::Outcome> fillElsewhere(const QString& library,
                                                        const KeptIndexFill::Control& control);
    static Outcome troubleOf(KeptIndex::Failure failure);
    KeptIndex* builderIndex(const KeptIndex::Opened& opened, const QString& library);
    void cacheFailed(const QString& library);
    Refusal refuse(const Reader& reader, KeptIndex::Failure failure);
    void forget(const QString& library);
    bool sweptLately() const;

    QString m_cacheFolder;
    std::uint64_t m_serial; // tells this keeper's indexes in memory from another's
    mutable std::mutex m_mutex;
    std::map<QString, std::unique_ptr<Entry>> m_entries; // by library
    std::uint64_t m_generation = 0;
    QString m_builder;             // the program builds run in, or none; m_mutex held
    std::vector<pid_t> m_unreaped; // builders that were still going when they were left
    std::mutex m_buildingMutex;
    KeptIndex* m_building = nullptr;             // the connection a build writes through
    IndexBuildProcess::Child* m_child = nullptr; // or the process that builds
};
