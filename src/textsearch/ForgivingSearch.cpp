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

} // namespace

namespace ForgivingSearch {

Answer search(CatalogueSearch& catalogue, const SearchQuery& query, Words words, int only,
              int limit) {
    CatalogueSearch::Answer asTyped = catalogue.search(query, only, limit);
    Answer answer{std::move(asTyped.results), std::move(asTyped.leftOut), std::nullopt};
    if (!answer.results.empty() || words == Words::AsTyped)
        return answer;
    const auto mistyped = catalogue.mistyped(query, only);
    if (mistyped.empty())
        return answer;
    for (auto& replaced : choices(mistyped)) {
        QueryCorrection correction(query, std::move(replaced));
        CatalogueSearch::Answer corrected = catalogue.search(correction.query(), only, limit);
        if (!corrected.results.empty()) {
            answer.results = std::move(corrected.results);
            answer.leftOut = std::move(corrected.leftOut);
            answer.correction = std::move(correction);
            break;
        }
    }
    return answer;
}

} // namespace ForgivingSearch
