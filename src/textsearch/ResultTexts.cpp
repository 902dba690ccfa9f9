/*
 * Gets a result's text by reading its record from a body kept by library number, then making it
 * plain. The read block and the ItemPlainText serve all calls.
 */
#include "textsearch/ResultTexts.h"

#include "textsearch/ItemPlainText.h"
#include "textsearch/LibraryBody.h"

ResultTexts::ResultTexts(const CatalogueSearch& search)
    : m_search(search), m_plain(std::make_unique<ItemPlainText>()) {}

ResultTexts::~ResultTexts() = default;

QString ResultTexts::of(const CatalogueSearch::Result& result) {
    auto body = m_bodies.find(result.library);
    // A body that could not be opened is kept as well, empty, so it is not tried again before
    // release().
    if (body == m_bodies.end())
        body = m_bodies
                   .emplace(result.library,
                            LibraryBody::open(m_search.library(result.library).path, m_block))
                   .first;
    const std::optional<std::string> record =
        body->second.recordAt(std::uint64_t(result.found.at), result.found.code);
    return record ? m_plain->of(*record, result.found.code) : QString();
}

void ResultTexts::release() {
    m_bodies.clear();
    m_block = ReadBlock();
}
