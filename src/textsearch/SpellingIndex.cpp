/*
 * Finds the libraries' own words that lie near a mistyped one. build() numbers each word fit for
 * correction, putting it with its item count in spelling and its keys in slips under the same
 * number. nearest() gathers the words sharing a key with the typed one, measures their real
 * distance and ranks them. holdsBeginning() uses neither table but asks the vocabulary of the
 * indexed texts. Engine errors pass through done(), which reports them to m_noted.
 */
#include "textsearch/SpellingIndex.h"

#include "textsearch/SqlStatement.h"
#include "textsearch/WordSlips.h"

#include <algorithm>

namespace {

// For poklad and poklda this is 4, the length of "pokl".
std::size_t commonBeginning(std::string_view a, std::string_view b) {
    const auto [at, other] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return std::size_t(at - a.begin());
}

// The view points into the engine's own memory and ends with the next step or reset of the
// statement, so a caller that keeps the word must copy it. A null column gives an empty view.
std::string_view columnText(const SqlStatement& s, int i) {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), i));
    return data ? std::string_view(data, std::size_t(sqlite3_column_bytes(s.get(), i)))
                : std::string_view();
}

// The engine's expression for any of the keys: each quoted, since a key may spell a keyword.
std::string anyOf(const std::vector<std::string>& keys) {
    // The keys ab and cd give "ab" OR "cd". Quotes are not escaped, so a key must hold none.
    std::string out;
    for (const std::string& k : keys)
        out += (out.empty() ? "\"" : " OR \"") + k + '"';
    return out;
}

} // namespace

bool SpellingIndex::done(int rc) {
    // A row is no error and is not reported, yet the result is false: here true means that the
    // statement has run to its end.
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE && m_noted)
        m_noted(rc);
    return rc == SQLITE_OK || rc == SQLITE_DONE;
}

// Reports why a statement could not be prepared; always false, so that callers can return it
// directly.
bool SpellingIndex::failed(const SqlStatement& statement) {
    done(statement.prepared());
    return false;
}

bool SpellingIndex::exec(const char* sql) {
    return done(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr));
}

bool SpellingIndex::createTables() {
    // With content='' the engine cannot give the keys' text back, only the rowid, so the word
    // itself stands in spelling under the same number.
    return exec("CREATE TABLE IF NOT EXISTS spelling(id INTEGER PRIMARY KEY, word TEXT, "
                "items INTEGER)") &&
           // Only which words hold a key is asked: neither places nor counts are kept.
           exec("CREATE VIRTUAL TABLE IF NOT EXISTS slips USING fts5(keys, content='', "
                "detail='none', columnsize=0, tokenize='ascii')");
}

bool SpellingIndex::dropTables() {
    return exec("DROP TABLE IF EXISTS spelling") && exec("DROP TABLE IF EXISTS slips");
}

bool SpellingIndex::empty() {
    // A contentless table takes no plain DELETE of its rows; 'delete-all' is the engine's command
    // for it.
    return exec("DELETE FROM spelling") && exec("INSERT INTO slips(slips) VALUES('delete-all')");
}

// The engine's views of the texts table's words, this connection's own: one row per word with
// the items holding it, and one per place a word stands. Made again when a transaction they
// were made in was undone.
bool SpellingIndex::vocabularyTables() {
    return exec("CREATE VIRTUAL TABLE IF NOT EXISTS temp.text_words USING "
                "fts5vocab(main, texts, row)") &&
           exec("CREATE VIRTUAL TABLE IF NOT EXISTS temp.text_places USING "
                "fts5vocab(main, texts, instance)");
}

// Numbers start from 1 on each call, so both tables must be empty beforehand, or the first insert
// would clash with an existing id.
bool SpellingIndex::build() {
    if (!vocabularyTables())
        return false;
    SqlStatement words(m_db, "SELECT term, doc FROM temp.text_words");
    SqlStatement addWord(m_db, "INSERT INTO spelling(id, word, items) VALUES(?1, ?2, ?3)");
    SqlStatement addKeys(m_db, "INSERT INTO slips(rowid, keys) VALUES(?1, ?2)");
    for (const SqlStatement* s : {&words, &addWord, &addKeys}) {
        if (!*s)
            return failed(*s);
    }
    std::int64_t id = 0;
    std::string keys;
    int rc = SQLITE_ROW;
    while ((rc = words.step()) == SQLITE_ROW) {
        const std::string_view word = columnText(words, 0);
        // Words that can never be offered as a correction take no room here; holdsBeginning()
        // still sees them in the texts.
        if (!WordSlips::canBeMeant(word.size()) || !WordSlips::isLetters(word))
            continue;
        ++id;
        addWord.integer(1, id);
        addWord.text(2, word);
        addWord.integer(3, sqlite3_column_int64(words.get(), 1));
        keys.clear();
        WordSlips::appendVocabularyKeys(word, keys);
        addKeys.integer(1, id);
        addKeys.text(2, keys);
        if (!done(addWord.step()) || !done(addKeys.step()))
            return false;
        // A statement that has been stepped must be reset before new values can be bound for the
        // next word.
        addWord.reset();
        addKeys.reset();
    }
    // One piece to look keys up in, not the many the inserts left.
    return done(rc) && exec("INSERT INTO slips(slips) VALUES('optimize')");
}

// No value means the index could not answer, which is different from false, where no word begins
// so.
std::optional<bool> SpellingIndex::holdsBeginning(std::string_view word) {
    if (!vocabularyTables())
        return std::nullopt;
    SqlStatement first(m_db, "SELECT 1 FROM temp.text_places WHERE term >= ?1 AND term < ?2 "
                             "LIMIT 1");
    if (!first) {
        failed(first);
        return std::nullopt;
    }
    // The bounds take in the word itself and all that go on from it: for "pokl" they run from pokl
    // up to pokl\x7f, so poklad lies within and pole does not.
    first.text(1, word);
    // Above every byte a word holds.
    first.text(2, std::string(word) + '\x7f');
    const int rc = first.step();
    if (rc == SQLITE_ROW)
        return true;
    if (!done(rc))
        return std::nullopt;
    return false;
}

// Fewer slips win, then more items, then the longer beginning shared with the typed word. The
// alphabet decides last, so that equal candidates come in the same order every time.
bool SpellingIndex::better(const Near& a, const Near& b, std::string_view typed) {
    if (a.slips != b.slips)
        return a.slips < b.slips;
    if (a.items != b.items)
        return a.items > b.items;
    const std::size_t ca = commonBeginning(a.word, typed), cb = commonBeginning(b.word, typed);
    if (ca != cb)
        return ca > cb;
    return a.word < b.word;
}

std::optional<std::vector<SpellingIndex::Near>> SpellingIndex::nearest(std::string_view word,
                                                                       std::size_t most) {
    std::vector<Near> found;
    const int allowed = WordSlips::allowedFor(word.size());
    // An empty list says that there is no near word to offer; no value, further down, says that
    // the engine failed.
    if (allowed == 0 || most == 0 || !WordSlips::isLetters(word))
        return found;
    SqlStatement sharing(m_db, "SELECT word, items FROM spelling WHERE id IN (SELECT rowid "
                               "FROM slips WHERE slips MATCH ?1)");
    if (!sharing) {
        failed(sharing);
        return std::nullopt;
    }
    // Sharing a key only makes a word a candidate. The distance below decides, and words with more
    // slips than allowed are dropped.
    sharing.text(1, anyOf(WordSlips::typedKeys(word)));
    int rc = SQLITE_ROW;
    while ((rc = sharing.step()) == SQLITE_ROW) {
        const std::string_view candidate = columnText(sharing, 0);
        const int slips = WordSlips::distance(word, candidate, allowed);
        if (slips <= allowed)
            found.push_back(
                {std::string(candidate), slips, sqlite3_column_int64(sharing.get(), 1)});
    }
    if (!done(rc))
        return std::nullopt;
    const auto order = [word](const Near& a, const Near& b) { return better(a, b, word); };
    const std::size_t kept = std::min(found.size(), most);
    // Only the places that are kept get sorted: of 40 words found with most at 3, the best three
    // come first in order and the rest are cut off.
    std::partial_sort(found.begin(), found.begin() + std::ptrdiff_t(kept), found.end(), order);
    found.resize(kept);
    return found;
}
