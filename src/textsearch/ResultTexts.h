#pragma once

// The plain texts of search results, read again from their libraries, since the index keeps
// none: each record from where the index says it begins, each library's body opened when first
// needed and held open until released. One thread at a time.

#include "library/LibraryFile.h"
#include "library/LibraryText.h"
#include "textsearch/CatalogueSearch.h"
#include "textsearch/TextHits.h"

#include <QString>
#include <map>
#include <memory>

class ItemPlainText;

class ResultTexts {
public:
    // What the result list shows of a result's text.
    struct Seen {
        int hits = 0;
        TextHits::Snippet snippet; // around the first hit
    };

    // Of results whose numbers stand for these libraries.
    explicit ResultTexts(std::vector<CatalogueSearch::Library> libraries = {});
    ~ResultTexts();
    ResultTexts(const ResultTexts&) = delete;
    ResultTexts& operator=(const ResultTexts&) = delete;

    // The numbers stand for these libraries now: the files of others are let go.
    void setLibraries(const std::vector<CatalogueSearch::Library>& libraries);

    // The result's text as the viewer shows it; empty when its library no longer holds it.
    QString of(const CatalogueSearch::Result& result);
    // Its hits of the query, and its snippet.
    Seen seen(const CatalogueSearch::Result& result, const SearchQuery& query);
    // Lets go of the library files held open.
    void release();

private:
    std::vector<CatalogueSearch::Library> m_libraries;
    ReadBlock m_block;
    std::map<int, LibraryText> m_bodies;
    std::unique_ptr<ItemPlainText> m_plain;
};
