#pragma once

// One build of a text index on a thread of its own. The thread reads the library through its
// own copy of the body's storage, so the interface thread goes on reading items meanwhile.
// Destroying a build cancels it and waits for its thread, which stops after the item it is
// reading.

#include "textsearch/TextIndex.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class ItemIndex;
class LibraryText;

class TextIndexBuild {
public:
    enum class Start { AtOnce, OnGo };
    // While `hold` is set, the build waits before it reads (tests look at a build under way).
    TextIndexBuild(const LibraryText& body, std::vector<ItemCode> codes,
                   std::shared_ptr<const std::atomic<bool>> hold = nullptr,
                   Start start = Start::AtOnce);
    // The codes searched are those of `list`; their repeats are dropped on the build's thread,
    // as the interface is painting the list just then.
    TextIndexBuild(const LibraryText& body, const ItemIndex& list,
                   std::shared_ptr<const std::atomic<bool>> hold = nullptr,
                   Start start = Start::AtOnce);
    ~TextIndexBuild();
    TextIndexBuild(const TextIndexBuild&) = delete;
    TextIndexBuild& operator=(const TextIndexBuild&) = delete;

    void cancel();
    // A build made with Start::OnGo reads nothing until go(), or until a second has passed.
    void go();
    // The thread has ended: the index is ready, or the build was cancelled.
    bool finished() const;
    int permille() const;
    // The index once finished; null while building and after a cancel.
    std::shared_ptr<const TextIndex> index() const;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};
