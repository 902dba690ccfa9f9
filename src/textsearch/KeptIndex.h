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

#include "textsearch/LibraryIdentity.h"
#include "textsearch/SearchQuery.h"
#include "textsearch/SpellingIndex.h"

#include <QString>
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

    ~KeptIndex();
    KeptIndex(const KeptIndex&) = delete;
    KeptIndex& operator=(const KeptIndex&) = delete;

    // The index kept in `file`, made (with its folder) when missing. A damaged file is removed
    // and made anew; when it cannot be written, the index lives in memory, for this process
    // only (every connection of the process to that file finds the same one). Null when another
    // process keeps it locked for a while (it is not taken for damaged: it is left alone), or
    // when nothing works at all.
    static std::unique_ptr<KeptIndex> open(const QString& file);
    bool inMemory() const { return m_inMemory; }

    // Whether the index was completely built from the library file with this identity.
    bool isCurrentFor(const LibraryIdentity& id);

    // Replacing the whole content: Busy when another connection (another process) is writing.
    Write begin();
    // Folds an item's names and text for the engine, letting go of the texts as read; any
    // thread may do it, so that reading the next items and writing this one overlap.
    static void fold(Item& item);
    bool add(Item& item);
    Write commit(const LibraryIdentity& id);
    void rollback();

    // The items matching the query, best first, at most `limit`: those whose names hold every
    // term, then by relevance among the first matches in list order (at least twice `limit`,
    // and 2000); nothing on an error, and damaged() tells whether the file is damaged.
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
    bool damaged() const { return m_damaged; }

    // Removes the index's files (a damaged one, before it is made anew).
    static void remove(const QString& file);

private:
    KeptIndex(sqlite3* db, bool inMemory) : m_db(db), m_inMemory(inMemory) {}
    static std::unique_ptr<KeptIndex> openAt(const QString& file, bool memory, int* error);
    bool exec(const char* sql);
    bool prepareSchema();
    bool createTables();
    bool hasThisLayout();
    bool isNewFile();
    void noteError(int code);
    void finalizeWriting();
    SpellingIndex& spelling();

    sqlite3* m_db = nullptr;
    std::unique_ptr<SpellingIndex> m_spelling;
    // Prepared once for a whole build.
    struct sqlite3_stmt* m_addItem = nullptr;
    struct sqlite3_stmt* m_addText = nullptr;
    struct sqlite3_stmt* m_addName = nullptr;
    bool m_inMemory = false;
    bool m_damaged = false;
    bool m_writing = false;
    int m_lastError = 0; // of the last statement that failed
};
