#pragma once

// The words of a kept index, for correcting the words a user mistypes. Kept in the index's
// own file, beside the engine's tables, and made from the engine's own vocabulary:
//
//   spelling(id, word, items)   every word of letters only that a corrected word may be taken
//                               for, with how many items hold it
//   slips(keys)                 FTS5, contentless, rowid = spelling.id: the word's keys of
//                               left-out letters (WordSlips), so that the words a few slips
//                               from a typed one are found without reading every word
//
// It works on the index's connection and within its transactions; the build runs inside the
// one that fills the index, so both are replaced together.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SqlStatement;
struct sqlite3;

class SpellingIndex {
public:
    struct Near {
        std::string word;
        int slips = 0;
        std::int64_t items = 0; // holding it
        bool operator==(const Near&) const = default;
    };

    // `noted` hears the code of every statement that fails.
    SpellingIndex(sqlite3* db, std::function<void(int)> noted)
        : m_db(db), m_noted(std::move(noted)) {}

    bool createTables();
    bool dropTables();
    bool empty();
    // From the words of the texts table (its names and bodies) as the engine holds them now.
    bool build();

    // Whether any word of the texts table is `word` or begins with it.
    std::optional<bool> holdsBeginning(std::string_view word);
    // The words as few slips from `word` as its length allows, best first (fewest slips, most
    // items, longest beginning in common), at most `most`.
    std::optional<std::vector<Near>> nearest(std::string_view word, std::size_t most);

    // The order of nearest(): whether `a` is a better guess than `b` for `typed`.
    static bool better(const Near& a, const Near& b, std::string_view typed);

private:
    bool exec(const char* sql);
    bool vocabularyTables();
    bool done(int rc);
    bool failed(const SqlStatement& statement); // notes why it was not prepared

    sqlite3* m_db;
    std::function<void(int)> m_noted;
};
