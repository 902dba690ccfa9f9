#pragma once

// One library's full-text index, kept on disk by SQLite's FTS5 engine:
//
//   meta(key, value)                    the identity of the library file it was built from,
//                                       and whether the build was completed
//   items(id, code, name, flag, at)     one row per searchable item (code page 1250), in list
//                                       order, with where its record begins in the body
//   texts(body, name)                   FTS5, contentless: the folded plain texts and names,
//                                       rowid = items.id
//   names(name)                         FTS5, contentless: the folded names alone
//   spelling, slips                     the words of the texts, for correcting mistyped ones
//                                       (SpellingIndex), made with every build
//
// The texts are folded by our own Czech folding before the engine sees them, so the engine
// only splits words and matches them. A build replaces everything in one transaction, which a
// crash leaves undone; readers in other connections and processes see the old state or the
// new one (write-ahead log). One connection per object, used from one thread at a time.
//
// A connection says nothing about which library it answers for: only IndexKeeper knows which
// connection is the checked index of a library file, and queries use what it hands out.

#include "textsearch/LibraryIdentity.h"
#include "textsearch/SearchQuery.h"
#include "textsearch/SpellingIndex.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct sqlite3;

class KeptIndex {
public:
    struct Item {
        std::string code; // code page 1250
        std::string name; // the name shown, code page 1250
        char flag = ' ';
        std::int64_t at = -1; // where its record begins in the body, when it has one
        std::string names;    // every name the item is listed under, a line each, code page 1250
        QString text;         // its plain text as the viewer shows it
        // The two above as the engine is given them (fold() makes them; add() when not yet).
        std::string foldedNames, foldedText;
        bool folded = false;
    };
    struct Found {
        std::int64_t id = 0; // in list order
        std::string code;
        std::string name;
        char flag = ' ';
        std::int64_t at = -1; // where its record begins in the body, when it has one
        double rank = 0;      // the engine's relevance: lower is better
        bool inName = false;
    };
    // A match before what the list shows of it is read.
    struct Ranked {
        std::int64_t id = 0; // in list order
        double rank = 0;     // the engine's relevance: lower is better
        bool inName = false;
    };
    enum class Write { Done, Busy, Failed };
    // Why an index could not be opened, or why its last statement failed.
    enum class Failure {
        None,
        Busy,        // another connection or process holds the file locked
        Damaged,     // not a database, or a damaged one
        Interrupted, // stopped by interrupt() or by the flag stopWhen() watches
        Disk,        // it cannot be made, read or written there (no room, no permission...)
    };
    struct Opened {
        std::unique_ptr<KeptIndex> index;
        Failure failure = Failure::None; // when there is no index
    };

    // A lock another connection holds is waited for this long before a statement fails as Busy.
    static constexpr std::chrono::milliseconds BusyPatience{200};

    ~KeptIndex();
    KeptIndex(const KeptIndex&) = delete;
    KeptIndex& operator=(const KeptIndex&) = delete;

    // The index kept in `file`, made (with its folder) when missing; a damaged file is removed
    // and made anew. Busy when another process keeps it locked through a short wait (it is not
    // taken for damaged: it is left alone); the wait ends early once `cancel` is set. Nothing is
    // ever opened in the file's place.
    static Opened open(const QString& file, const std::atomic<bool>* cancel = nullptr);
    // An index that exists in `file`, to query: never made, and never made anew. Its statements
    // stop as stopWhen(stop) says from the first, and a lock is waited for `patience` at most.
    static Opened openToRead(const QString& file, const std::atomic<bool>* stop = nullptr,
                             std::chrono::milliseconds patience = BusyPatience);
    // An index held in memory for this process only, under `name`: every connection of the
    // process to that name finds the same one, for as long as one of them is open.
    static Opened openInMemory(const QString& name);
    bool inMemory() const { return m_inMemory; }

    // Whether the index was completely built from the library file with this identity.
    bool isCurrentFor(const LibraryIdentity& id);
    // The path of the library file it was last built from, when a build was ever completed.
    std::optional<QString> builtFrom();

    // Replacing the whole content: Busy when another connection (another process) is writing.
    Write begin();
    // Folds an item's names and text for the engine, letting go of the texts as read; any
    // thread may do it, so that reading the next items and writing this one overlap.
    static void fold(Item& item);
    bool add(Item& item);
    Write commit(const LibraryIdentity& id);
    void rollback();

    // The items matching the query, best first, at most `limit`: those whose names hold every
    // term, then by relevance, each among the first matches in list order (at least twice
    // `limit`, and 2000); nothing on an error, and failure() tells why.
    std::optional<std::vector<Ranked>> rank(const SearchQuery& query, int limit);
    // What the list shows of ranked items, in their order.
    std::optional<std::vector<Found>> describe(const std::vector<Ranked>& ranked);
    // Which of these codes the indexed library holds.
    std::optional<std::set<std::string>> holding(const std::set<std::string>& codes);
    // Whether any indexed word is this folded word or begins with it.
    std::optional<bool> holdsBeginning(const std::string& word);
    // The indexed words nearest to a folded word, best first, at most `most` (SpellingIndex).
    std::optional<std::vector<SpellingIndex::Near>> nearestWords(const std::string& word,
                                                                 std::size_t most);
    // What made the last failing statement fail.
    Failure failure() const;

    // Stops the statement running now, from any thread, while the connection stays open.
    void interrupt();
    // While `cancel` is set, every statement stops soon after it begins, and a lock another
    // connection holds is no longer waited for (nothing: no watch).
    void stopWhen(const std::atomic<bool>* cancel);
    // A build under way shows that it still goes on: the file's modification time, kept fresh,
    // tells other processes waiting for its lock that its holder is not stopped.
    void showProgress();
    // Whether a build of the index in `file` showed that it went on within `lately`.
    static bool builtLately(const QString& file, std::chrono::milliseconds lately);

    // Removes the index's files (a damaged one, before it is made anew).
    static void remove(const QString& file);

private:
    enum class Use { Build, Read };
    KeptIndex(sqlite3* db, QString file, bool inMemory)
        : m_db(db), m_file(std::move(file)), m_inMemory(inMemory) {}
    static int whileBusy(void* self, int count);
    static Opened openAt(const QString& name, bool memory, Use use,
                         const std::atomic<bool>* stop = nullptr,
                         std::chrono::milliseconds patience = BusyPatience);
    bool exec(const char* sql);
    bool setCacheSize();
    bool prepareSchema();
    bool createTables();
    bool hasThisLayout();
    bool isNewFile();
    void noteError(int code);
    void finalizeWriting();
    SpellingIndex& spelling();

    sqlite3* m_db = nullptr;
    std::unique_ptr<SpellingIndex> m_spelling;
    QString m_file; // on disk; empty in memory
    // Prepared once for a whole build.
    struct sqlite3_stmt* m_addItem = nullptr;
    struct sqlite3_stmt* m_addText = nullptr;
    struct sqlite3_stmt* m_addName = nullptr;
    bool m_inMemory = false;
    bool m_damaged = false;
    bool m_writing = false;
    int m_lastError = 0; // of the last statement that failed
    std::chrono::steady_clock::time_point m_shownProgress{};
    const std::atomic<bool>* m_stop = nullptr;
    std::chrono::milliseconds m_busyPatience = BusyPatience;
    std::chrono::steady_clock::time_point m_busySince{};
};
