#pragma once

// The plain texts of search results, read again from their libraries, since the index keeps
// none: each record from where the index says it begins, each library's body opened when first
// needed and held open until released.

#include "library/LibraryFile.h"
#include "library/LibraryText.h"
#include "textsearch/CatalogueSearch.h"

#include <QString>
#include <map>
#include <memory>

class ItemPlainText;

class ResultTexts {
public:
    explicit ResultTexts(const CatalogueSearch& search);
    ~ResultTexts();
    ResultTexts(const ResultTexts&) = delete;
    ResultTexts& operator=(const ResultTexts&) = delete;

    // The result's text as the viewer shows it; empty when its library no longer holds it.
    QString of(const CatalogueSearch::Result& result);
    // Lets go of the library files held open.
    void release();

private:
    const CatalogueSearch& m_search;
    ReadBlock m_block;
    std::map<int, LibraryText> m_bodies;
    std::unique_ptr<ItemPlainText> m_plain;
};
