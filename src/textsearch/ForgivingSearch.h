#pragma once

// The search the window and `vexlib search` run: the query as typed, and only when it finds
// nothing, the query with its mistyped words corrected (QueryCorrection). A query that finds
// anything as typed is answered exactly as typed. What it finds comes library by library.

#include "textsearch/CatalogueSearch.h"
#include "textsearch/QueryCorrection.h"

#include <functional>
#include <optional>
#include <vector>

namespace ForgivingSearch {

enum class Words { Forgiven, AsTyped };

struct Answer {
    SearchQuery query; // what the results hold: the words as typed, or corrected
    std::vector<CatalogueSearch::Result> results;
    std::vector<CatalogueSearch::LeftOut> leftOut;   // libraries asked for but not searched
    std::vector<CatalogueSearch::Library> libraries; // what the numbers above stand for
    std::optional<QueryCorrection> correction;       // when the results are the corrected query's
    bool finished = false; // the whole answer; else what was found before it stopped
};
// Given the answer so far after each library that adds to it; false stops the search.
using Progress = std::function<bool(const Answer&)>;

// Over every ready library, or the one numbered `only`; at most `limit` results.
Answer search(CatalogueSearch& catalogue, CatalogueSearch::Readers& readers,
              const SearchQuery& query, Words words, int only, int limit,
              const Progress& each = {});
// The same through the catalogue's own readers (tools and tests, from one thread).
Answer search(CatalogueSearch& catalogue, const SearchQuery& query, Words words, int only = -1,
              int limit = 1000);

} // namespace ForgivingSearch
