#pragma once

// Words of a query the user mistyped, and the query with them corrected. A word counts as
// mistyped when no searched library holds it, not even as the beginning of a word, and it is
// of letters only, four or more: a word any item holds is never replaced. It is replaced by
// one of the libraries' own words nearest to it (WordSlips: one slip for 4 to 7 letters, two
// from 8), the one most items hold first. Words of a phrase are judged as any other word, and
// the phrase keeps its order with its mistyped words replaced.

#include "textsearch/SearchQuery.h"

#include <QString>
#include <QStringView>
#include <map>
#include <string>
#include <vector>

class KeptIndex;

class QueryCorrection {
public:
    // How many of the nearest words are kept for each mistyped one.
    static constexpr std::size_t Kept = 3;

    struct Mistyped {
        std::string typed;                // folded
        std::vector<std::string> nearest; // best first, never empty
    };
    // The mistyped words of the query, each once, as these indexes answer; none when a word
    // that no library holds has no near word (the query would find nothing however corrected).
    // A library that cannot answer may hold any word.
    static std::vector<Mistyped> mistyped(const SearchQuery& query,
                                          const std::vector<KeptIndex*>& indexes);

    // `typed` with each word of `replaced` (folded) replaced by its word.
    QueryCorrection(const SearchQuery& typed, std::map<std::string, std::string> replaced);

    const SearchQuery& query() const { return m_query; }
    const std::map<std::string, std::string>& replaced() const { return m_replaced; }

    // The text the user typed with the mistyped words replaced, the rest kept as typed.
    QString text(QStringView typed) const;
    // What the user is told: "Výsledky pro: poklad (hledáno: poklda)".
    QString note(QStringView typed) const;

private:
    SearchQuery m_query;
    std::map<std::string, std::string> m_replaced;
};
