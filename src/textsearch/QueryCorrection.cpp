/*
 * Finds the words of a query that the indexes lack, offers the nearest indexed words for each, and
 * rewrites the typed text with the replacements chosen. The search for candidates works on folded
 * query words across all the given indexes; the rewriting goes back to the typed characters, so
 * that whatever is not replaced stays as typed.
 */
#include "textsearch/QueryCorrection.h"

#include "textsearch/KeptIndex.h"
#include "textsearch/TextFold.h"
#include "textsearch/WordSlips.h"

#include <algorithm>
#include <set>

namespace {

bool heldByAny(const std::string& word, const std::vector<KeptIndex*>& indexes) {
    // An index that fails to answer counts as holding the word, so an error never makes a word
    // look mistyped.
    return std::any_of(indexes.begin(), indexes.end(), [&](KeptIndex* index) {
        const auto held = index->holdsBeginning(word);
        return !held || *held;
    });
}

// The nearest words of every library together, the items holding each added up.
std::vector<std::string> nearestOfAll(const std::string& word,
                                      const std::vector<KeptIndex*>& indexes) {
    std::map<std::string, SpellingIndex::Near> merged;
    // Counts for the same word are summed: 3 items in one library and 5 in another make 8. A
    // failed lookup adds nothing.
    for (KeptIndex* index : indexes) {
        const auto near = index->nearestWords(word, QueryCorrection::Kept);
        for (const SpellingIndex::Near& n : near.value_or(std::vector<SpellingIndex::Near>())) {
            auto [at, added] = merged.try_emplace(n.word, n);
            if (!added)
                at->second.items += n.items;
        }
    }
    std::vector<SpellingIndex::Near> all;
    for (auto& [w, n] : merged)
        all.push_back(std::move(n));
    // The map yields words in byte order, so the ranking is made here, after the counts are
    // complete.
    std::sort(all.begin(), all.end(),
              [&](const auto& a, const auto& b) { return SpellingIndex::better(a, b, word); });
    std::vector<std::string> best;
    for (std::size_t i = 0; i < all.size() && i < QueryCorrection::Kept; ++i)
        best.push_back(all[i].word);
    return best;
}

} // namespace

std::vector<QueryCorrection::Mistyped>
QueryCorrection::mistyped(const SearchQuery& query, const std::vector<KeptIndex*>& indexes) {
    std::vector<Mistyped> out;
    std::set<std::string> seen;
    for (const SearchQuery::Term& term : query.terms()) {
        for (const std::string& word : term.tokens) {
            if (!seen.insert(word).second || heldByAny(word, indexes))
                continue;
            // One word that cannot be corrected drops the whole result, including words already
            // collected. An empty result therefore also stands for "no correction possible", not
            // just "nothing mistyped".
            if (WordSlips::allowedFor(word.size()) == 0 || !WordSlips::isLetters(word))
                return {};
            std::vector<std::string> nearest = nearestOfAll(word, indexes);
            if (nearest.empty())
                return {};
            out.push_back({word, std::move(nearest)});
        }
    }
    return out;
}

// The query reads the map before it is moved from, which holds only while m_query is declared
// ahead of m_replaced.
QueryCorrection::QueryCorrection(const SearchQuery& typed,
                                 std::map<std::string, std::string> replaced)
    : m_query(typed.replaced(replaced)), m_replaced(std::move(replaced)) {}

QString QueryCorrection::text(QStringView typed) const {
    typed = typed.left(SearchQuery::MaxChars);
    // Folding keeps one byte per character, so a word's place in the folded text is its place
    // in the text typed.
    const std::string folded = TextFold::foldQuery(typed);
    const auto inWord = [&](qsizetype i) {
        return SearchQuery::isWordByte(static_cast<unsigned char>(folded[std::size_t(i)]));
    };
    QString out;
    // With "kocak" replaced by "kocka", "kocak, pes" gives "kocka, pes": the comma and space are
    // copied singly, and "pes" has no replacement.
    for (qsizetype i = 0; i < typed.size();) {
        qsizetype end = i;
        while (end < typed.size() && inWord(end))
            ++end;
        if (end == i) {
            out += typed[i++];
            continue;
        }
        const auto by = m_replaced.find(folded.substr(std::size_t(i), std::size_t(end - i)));
        out += by == m_replaced.end()
                   ? typed.mid(i, end - i).toString()
                   : QString::fromLatin1(by->second.data(), qsizetype(by->second.size()));
        i = end;
    }
    return out;
}

QString QueryCorrection::note(QStringView typed) const {
    // Both texts go into one arg() call, so a "%2" typed by the user is not taken for a
    // placeholder.
    return QStringLiteral("Výsledky pro: %1 (hledáno: %2)")
        .arg(text(typed).simplified(), typed.left(SearchQuery::MaxChars).toString().simplified());
}
