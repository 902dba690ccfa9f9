/*
 * Runs a query as typed and, when that finds nothing and the caller allows it, runs up to four
 * corrected versions until one finds something. One Answer is filled in place all the way through:
 * take() copies each part into it, and the caller's progress function is shown that same object. A
 * stop returns it with finished still false, holding whatever was found by then.
 */
#include "textsearch/ForgivingSearch.h"

namespace {

// Corrected queries tried when the best guesses together find nothing.
constexpr std::size_t kTries = 4;

// The corrections to try, best first: every word's best guess, then each word's next ones
// with the others' best.
std::vector<std::map<std::string, std::string>>
choices(const std::vector<QueryCorrection::Mistyped>& words) {
    std::map<std::string, std::string> best;
    for (const auto& w : words)
        best[w.typed] = w.nearest.front();
    std::vector<std::map<std::string, std::string>> out{best};
    // Rank is the outer loop, so near guesses for all words come before far ones. With words a and
    // b of three guesses each and Kept at least 3, the order is a0 b0, a1 b0, a0 b1, a2 b0, where
    // kTries ends it.
    for (std::size_t rank = 1; rank < QueryCorrection::Kept; ++rank) {
        for (const auto& w : words) {
            if (rank < w.nearest.size() && out.size() < kTries) {
                auto other = best;
                other[w.typed] = w.nearest[rank];
                out.push_back(std::move(other));
            }
        }
    }
    return out;
}

void take(ForgivingSearch::Answer& answer, const CatalogueSearch::Answer& part) {
    answer.results = part.results;
    answer.leftOut = part.leftOut;
    answer.libraries = part.libraries;
}

} // namespace

namespace ForgivingSearch {

Answer search(CatalogueSearch& catalogue, CatalogueSearch::Readers& readers,
              const SearchQuery& query, Words words, int only, int limit, const Progress& each) {
    Answer answer{query, {}, {}, {}, std::nullopt, false};
    const auto told = [&] { return !each || each(answer); };
    const CatalogueSearch::Answer asTyped =
        catalogue.search(readers, query, only, limit, [&](const CatalogueSearch::Answer& part) {
            take(answer, part);
            return told();
        });
    take(answer, asTyped);
    if (asTyped.stopped)
        return answer;
    answer.finished = !answer.results.empty() || words == Words::AsTyped;
    if (answer.finished)
        return answer;
    const auto mistyped = catalogue.mistyped(readers, query, only);
    if (readers.stopped())
        return answer;
    // With no words choices() would still return one empty map, and the unchanged query would be
    // searched again.
    const auto tries = mistyped.empty() ? decltype(choices(mistyped))() : choices(mistyped);
    for (auto replaced : tries) {
        QueryCorrection correction(query, std::move(replaced));
        // Shown as soon as the corrected words find something, library by library.
        const auto found = [&](const CatalogueSearch::Answer& part) {
            // An empty part is passed over, so the answer keeps the typed query until a correction
            // has results.
            if (part.results.empty())
                return true;
            take(answer, part);
            answer.query = correction.query();
            answer.correction = correction;
            return told();
        };
        const CatalogueSearch::Answer corrected =
            catalogue.search(readers, correction.query(), only, limit, found);
        if (corrected.stopped)
            return answer;
        if (!corrected.results.empty()) {
            take(answer, corrected);
            answer.query = correction.query();
            answer.correction = std::move(correction);
            break;
        }
    }
    // Reached too when every try found nothing: the answer then keeps the typed query and no
    // correction.
    answer.finished = true;
    return answer;
}

Answer search(CatalogueSearch& catalogue, const SearchQuery& query, Words words, int only,
              int limit) {
    return search(catalogue, catalogue.readers(), query, words, only, limit);
}

} // namespace ForgivingSearch
