#pragma once

// The search the window and `vexlib search` run: the query as typed, and only when it finds
// nothing, the query with its mistyped words corrected (QueryCorrection). A query that finds
// anything as typed is answered exactly as typed.

#include "textsearch/CatalogueSearch.h"
#include "textsearch/QueryCorrection.h"

#include <optional>
#include <vector>

namespace ForgivingSearch {

enum class Words { Forgiven, AsTyped };

struct Answer {
    std::vector<CatalogueSearch::Result> results;
    std::vector<CatalogueSearch::LeftOut> leftOut; // libraries asked for but not searched
    std::optional<QueryCorrection> correction;     // when the results are the corrected query's
};

// Over every ready library, or the one numbered `only`; at most `limit` results.
Answer search(CatalogueSearch& catalogue, const SearchQuery& query, Words words, int only = -1,
              int limit = 1000);

} // namespace ForgivingSearch
