/*
 * Turns a search result back into the text it was found in. The result's library number picks an
 * opened body, the body gives the record at the indexed place, and from the plain text of that
 * record come the hits and the snippet. Bodies stay open between calls under their library number,
 * so they hold good only while the numbers stand for the same paths.
 */
#include "textsearch/ResultTexts.h"

#include "textsearch/ItemPlainText.h"
#include "textsearch/LibraryBody.h"

ResultTexts::ResultTexts(std::vector<CatalogueSearch::Library> libraries)
    : m_libraries(std::move(libraries)), m_plain(std::make_unique<ItemPlainText>()) {}

ResultTexts::~ResultTexts() = default;

void ResultTexts::setLibraries(const std::vector<CatalogueSearch::Library>& libraries) {
    const auto samePaths = [&] {
        return std::equal(libraries.begin(), libraries.end(), m_libraries.begin(),
                          m_libraries.end(),
                          [](const auto& a, const auto& b) { return a.path == b.path; });
    };
    // Compared with the old list, so before it is overwritten: if two libraries swapped places,
    // number 0 would still lead to the other one's open file.
    if (!samePaths())
        release();
    // Taken over even when the paths agree, since other fields may differ.
    m_libraries = libraries;
}

QString ResultTexts::of(const CatalogueSearch::Result& result) {
    if (result.library < 0 || result.library >= int(m_libraries.size()))
        return {};
    auto body = m_bodies.find(result.library);
    if (body == m_bodies.end())
        body =
            m_bodies
                .emplace(result.library,
                         LibraryBody::open(m_libraries[std::size_t(result.library)].path, m_block))
                .first;
    const std::optional<std::string> record =
        body->second.recordAt(std::uint64_t(result.found.at), result.found.code);
    return record ? m_plain->of(*record, result.found.code) : QString();
}

ResultTexts::Seen ResultTexts::seen(const CatalogueSearch::Result& result,
                                    const SearchQuery& query) {
    const QString text = of(result);
    const std::vector<TextHit> hits = TextHits::in(text, query);
    return {int(hits.size()), TextHits::snippet(text, hits)};
}

void ResultTexts::release() {
    m_bodies.clear();
    // Every body was opened with this block, so it is renewed only after they are gone.
    m_block = ReadBlock();
}
