#pragma once

// Full-text search over the open library: the text index, built in the background once the
// item list is shown, kept while the library is open and forgotten when it is left. A new
// build, or forgetting, cancels a build still running without waiting for it; the threads of
// cancelled builds are collected later, at the latest when this object goes.

#include "textsearch/TextIndex.h"
#include "textsearch/TextIndexBuild.h"

#include <atomic>
#include <memory>
#include <vector>

class LoadedLibrary;

class LibraryTextSearch {
public:
    LibraryTextSearch();
    ~LibraryTextSearch();

    // Starts building the index of the library's list and body; with Start::OnGo the build
    // waits for go() (the item list on screen) before it reads.
    void start(const LoadedLibrary& library,
               TextIndexBuild::Start start = TextIndexBuild::Start::AtOnce);
    void go();
    void forget();

    // For tests: while held, builds wait before they read.
    void setHeld(bool held) { m_hold->store(held); }

    bool building() const;
    int permille() const;
    // The index when it is ready, else null (building, forgotten, or no memory for it).
    std::shared_ptr<const TextIndex> index() const;

private:
    void collectCancelled();

    std::shared_ptr<std::atomic<bool>> m_hold = std::make_shared<std::atomic<bool>>(false);
    mutable std::unique_ptr<TextIndexBuild> m_build;
    mutable std::shared_ptr<const TextIndex> m_index;
    std::vector<std::unique_ptr<TextIndexBuild>> m_cancelled;
};
