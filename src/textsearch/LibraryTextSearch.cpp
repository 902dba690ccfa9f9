#include "textsearch/LibraryTextSearch.h"

#include "library/LibraryLoader.h"
#include "textsearch/TextIndexBuild.h"
#include "textsearch/TextIndexBuilder.h"

#include <algorithm>

LibraryTextSearch::LibraryTextSearch() = default;

LibraryTextSearch::~LibraryTextSearch() = default;

void LibraryTextSearch::go() {
    if (m_build)
        m_build->go();
}

void LibraryTextSearch::start(const LoadedLibrary& library, TextIndexBuild::Start start) {
    forget();
    // With the filter in force the full list is its copy; the search covers the whole library.
    const ItemIndex& list = library.filterCopy.isEmpty() ? library.index : library.filterCopy;
    m_build = std::make_unique<TextIndexBuild>(library.libraryText, list, m_hold, start);
}

void LibraryTextSearch::forget() {
    m_index.reset();
    if (m_build) {
        m_build->cancel();
        m_cancelled.push_back(std::move(m_build));
    }
    collectCancelled();
}

void LibraryTextSearch::collectCancelled() {
    // A finished thread is joined at once; the others stay until they notice the cancel.
    std::erase_if(m_cancelled,
                  [](const std::unique_ptr<TextIndexBuild>& b) { return b->finished(); });
}

bool LibraryTextSearch::building() const {
    return m_build && !m_build->finished();
}

int LibraryTextSearch::permille() const {
    return m_build ? m_build->permille() : (m_index ? 1000 : 0);
}

std::shared_ptr<const TextIndex> LibraryTextSearch::index() const {
    if (m_build && m_build->finished()) {
        m_index = m_build->index();
        m_build.reset();
    }
    return m_index;
}
