// Feeds arbitrary bytes to the kept index's query parser, read as UTF-8 and as UTF-16: the bytes
// before the first 0xFF (never UTF-8) are the query, those after it a text to look in (the same
// bytes when there is no 0xFF). Besides the sanitizers it aborts when a token holds anything
// but [a-z0-9], a term is empty or repeated, the limits on terms and tokens are passed, the
// engine expression does not read back as the query's terms or SQLite's FTS5 refuses it, a hit
// leaves the text or begins inside a word, the engine and the hits disagree on whether the
// text holds every term, the text shown for a correction of its words does not read back as
// the corrected query, or the count of slips between two of its words breaks a law of
// distances.
#include "textsearch/QueryCorrection.h"
#include "textsearch/SearchQuery.h"
#include "textsearch/TextFold.h"
#include "textsearch/TextHits.h"
#include "textsearch/WordSlips.h"

#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

sqlite3* g_db = nullptr;

[[noreturn]] void fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "SearchQueryFuzzer: %s %s\n", what, detail.c_str());
    std::abort();
}

// Text as the index stores it: folded, every byte that is no part of a word a space.
std::string engineText(QStringView text) {
    std::string folded = TextFold::foldText(text);
    for (char& c : folded) {
        if (!SearchQuery::isWordByte(static_cast<unsigned char>(c)))
            c = ' ';
    }
    return folded;
}

void exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(g_db, sql, nullptr, nullptr, &error) != SQLITE_OK)
        fail(sql, error ? error : "");
}

// The rows of the table the expression matches; an error from the engine is a finding.
int matches(const std::string& expression) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(g_db, "SELECT rowid FROM texts WHERE texts MATCH ?1", -1, &stmt,
                           nullptr) != SQLITE_OK)
        fail("prepare", sqlite3_errmsg(g_db));
    sqlite3_bind_text(stmt, 1, expression.data(), int(expression.size()), SQLITE_TRANSIENT);
    int rows = 0, rc = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        ++rows;
    if (rc != SQLITE_DONE)
        fail("the engine refused", expression + ": " + sqlite3_errmsg(g_db));
    sqlite3_finalize(stmt);
    return rows;
}

// The expression read back as the engine reads it: quoted phrases joined by AND, one for each
// term in order, each holding its term's words and nothing else, marked as a beginning unless
// its last word is a single letter (which stands for itself).
void checkExpression(const SearchQuery& query) {
    const std::string expression = query.engineExpression();
    if (query.isEmpty() != expression.empty())
        fail("an empty query with an expression, or the other way round", expression);
    const auto& terms = query.terms();
    std::size_t at = 0, term = 0;
    while (at < expression.size()) {
        if (term > 0) {
            if (expression.compare(at, 5, " AND ") != 0)
                fail("terms not joined by AND", expression);
            at += 5;
        }
        if (at >= expression.size() || expression[at] != '"')
            fail("a term that is no quoted phrase", expression);
        const std::size_t close = expression.find('"', at + 1);
        if (close == std::string::npos)
            fail("unbalanced quotes", expression);
        std::vector<std::string> words{std::string()};
        for (std::size_t i = at + 1; i < close; ++i) {
            if (expression[i] == ' ')
                words.emplace_back();
            else
                words.back() += expression[i];
        }
        if (term >= terms.size() || words != terms[term].tokens)
            fail("a phrase that is not its term's words", expression);
        at = close + 1;
        const bool beginning = at < expression.size() && expression[at] == '*';
        if (beginning)
            ++at;
        if (beginning == (words.back().size() == 1))
            fail("a single letter taken for a beginning, or a longer word for itself", expression);
        ++term;
    }
    if (term != terms.size())
        fail("a term missing from the expression", expression);
}

void checkTerms(const SearchQuery& query) {
    const auto& terms = query.terms();
    if (int(terms.size()) > SearchQuery::MaxTerms)
        fail("too many terms");
    int tokens = 0;
    for (std::size_t i = 0; i < terms.size(); ++i) {
        if (terms[i].tokens.empty())
            fail("an empty term");
        for (std::size_t j = 0; j < i; ++j) {
            if (terms[j] == terms[i])
                fail("a repeated term");
        }
        for (const std::string& token : terms[i].tokens) {
            ++tokens;
            if (token.empty())
                fail("an empty token");
            for (const char c : token) {
                if (!SearchQuery::isWordByte(static_cast<unsigned char>(c)))
                    fail("a token outside [a-z0-9]", token);
            }
        }
    }
    if (tokens > SearchQuery::MaxTokens)
        fail("too many tokens");
}

// The hits of one term alone, parsed again from its tokens joined by hyphens: no longer than
// the text it came from, so the query's length limit does not cut it.
bool termFound(QStringView text, const SearchQuery::Term& term) {
    QString phrase;
    for (const std::string& token : term.tokens)
        phrase += (phrase.isEmpty() ? QString() : QStringLiteral("-")) + QString::fromLatin1(token);
    const SearchQuery alone(phrase);
    if (alone.terms().size() != 1 || alone.terms().front() != term)
        fail("a term does not parse back to itself");
    return !TextHits::in(text, alone).empty();
}

void checkHits(QStringView text, const SearchQuery& query) {
    const std::vector<TextHit> hits = TextHits::in(text, query);
    const std::string folded = TextFold::foldText(text);
    qsizetype last = 0;
    for (const TextHit& h : hits) {
        if (h.start < 0 || h.length <= 0 || h.start + h.length > text.size() || h.start < last)
            fail("a hit outside the text or out of order");
        last = h.start;
        if (h.start > 0 &&
            SearchQuery::isWordByte(static_cast<unsigned char>(folded[std::size_t(h.start - 1)])))
            fail("a hit inside a word");
    }
    // The engine finds the text exactly when every term has a hit in it.
    exec("INSERT INTO texts(texts) VALUES('delete-all')");
    const std::string body = engineText(text);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(g_db, "INSERT INTO texts(rowid, body, name) VALUES(1, ?1, '')", -1, &stmt,
                       nullptr);
    sqlite3_bind_text(stmt, 1, body.data(), int(body.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) != SQLITE_DONE)
        fail("insert", sqlite3_errmsg(g_db));
    sqlite3_finalize(stmt);
    if (query.isEmpty())
        return;
    bool every = true;
    for (const SearchQuery::Term& term : query.terms())
        every = every && termFound(text, term);
    if ((matches(query.engineExpression()) == 1) != every)
        fail("the engine and the hits disagree", query.engineExpression());
    if (every && hits.empty())
        fail("every term found, yet no hits");
}

// Every word of letters replaced by another as long (each letter the next in the alphabet), as
// a correction replaces mistyped words: the text shown, parsed again, is the corrected query.
void checkCorrection(QStringView queryText, const SearchQuery& query) {
    std::map<std::string, std::string> replaced;
    for (const SearchQuery::Term& term : query.terms()) {
        for (const std::string& token : term.tokens) {
            if (!WordSlips::isLetters(token))
                continue;
            std::string other = token;
            for (char& c : other)
                c = c == 'z' ? 'a' : char(c + 1);
            replaced[token] = other;
        }
    }
    const QueryCorrection correction(query, replaced);
    const QString shown = correction.text(queryText);
    if (SearchQuery(shown) != correction.query())
        fail("the text shown is not the corrected query", shown.toStdString());
    if (correction.note(queryText).isEmpty())
        fail("an empty note");
}

void checkSlips(const SearchQuery& query) {
    std::vector<std::string> words;
    for (const SearchQuery::Term& term : query.terms())
        words.insert(words.end(), term.tokens.begin(), term.tokens.end());
    for (std::size_t i = 0; i + 1 < words.size() && i < 4; ++i) {
        const std::string &a = words[i], &b = words[i + 1];
        const int d = WordSlips::distance(a, b, 2);
        if (d != WordSlips::distance(b, a, 2) || d < 0 || d > 3 ||
            WordSlips::distance(a, a, 2) != 0 || (d == 0) != (a == b))
            fail("slips between words", a + " " + b);
    }
}

void check(QStringView queryText, QStringView text) {
    const SearchQuery query(queryText);
    checkTerms(query);
    checkExpression(query);
    checkHits(text, query);
    checkCorrection(queryText, query);
    checkSlips(query);
}

QString utf16(std::string_view bytes) {
    QString s(qsizetype(bytes.size() / 2), Qt::Uninitialized);
    std::memcpy(s.data(), bytes.data(), std::size_t(s.size()) * 2);
    return s;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (sqlite3_open(":memory:", &g_db) != SQLITE_OK)
        fail("sqlite3_open");
    exec("CREATE VIRTUAL TABLE texts USING fts5(body, name, content='', "
         "tokenize='ascii')");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find('\xFF');
    const std::string_view query = bytes.substr(0, split);
    const std::string_view text = split == std::string_view::npos ? bytes : bytes.substr(split + 1);
    check(QString::fromUtf8(query), QString::fromUtf8(text));
    check(utf16(query), utf16(text));
    return 0;
}
