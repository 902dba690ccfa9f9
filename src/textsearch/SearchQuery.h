#pragma once

// What the user looks for in the kept full-text index: words and "phrases in double quotes",
// folded as the indexed texts are (letter case and diacritics ignored). An item matches when
// it holds every term: a word matches the words that begin with it ("zivot" finds "životy"),
// a phrase its words standing together in that order, each whole but the last, which may go
// on. A word that folds into several ("half-life") is a phrase of them. A single letter stands
// for itself only: the words beginning with it are nearly all, and gathering them for every
// library would keep the user waiting at the first key.

#include <QStringView>
#include <map>
#include <string>
#include <vector>

class SearchQuery {
public:
    static constexpr int MaxTerms = 16;
    static constexpr int MaxTokens = 32;       // words of all terms together
    static constexpr qsizetype MaxChars = 200; // what lies beyond is not read

    struct Term {
        std::vector<std::string> tokens; // folded words, [a-z0-9] only
        bool operator==(const Term&) const = default;
        // Whether its last word matches the words that begin with it, or only itself.
        bool lastIsBeginning() const { return tokens.back().size() >= 2; }
    };

    SearchQuery() = default;
    explicit SearchQuery(QStringView text);

    bool isEmpty() const { return m_terms.empty(); }
    const std::vector<Term>& terms() const { return m_terms; }

    // The query in the engine's syntax: every term, each a quoted phrase whose last word is a
    // prefix (but a single letter); empty for an empty query.
    std::string engineExpression() const;

    // The query with some of its words replaced by others (folded words, [a-z0-9] only), the
    // terms keeping their order.
    SearchQuery replaced(const std::map<std::string, std::string>& words) const;

    bool operator==(const SearchQuery&) const = default;

    // A byte of folded text that belongs to a word.
    static bool isWordByte(unsigned char b) {
        return (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9');
    }

private:
    std::vector<Term> m_terms;
};
