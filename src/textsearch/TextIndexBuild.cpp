#include "textsearch/TextIndexBuild.h"

#include "app/Trace.h"
#include "library/ItemIndex.h"
#include "library/LibraryText.h"
#include "textsearch/TextIndexBuilder.h"

#include <exception>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kBuildNice = 10;

} // namespace

struct TextIndexBuild::Shared {
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    std::atomic<bool> waiting{false};
    std::atomic<int> permille{0};
    std::shared_ptr<const TextIndex> index; // written before `done`, read after it
};

TextIndexBuild::TextIndexBuild(const LibraryText& body, const ItemIndex& list,
                               std::shared_ptr<const std::atomic<bool>> hold, Start start)
    // Only the codes are taken along: copying the whole list would hold up the window that is
    // about to show it.
    : TextIndexBuild(body, TextIndexBuilder::listedCodes(list), std::move(hold), start) {}

TextIndexBuild::TextIndexBuild(const LibraryText& body, std::vector<ItemCode> codes,
                               std::shared_ptr<const std::atomic<bool>> hold, Start start)
    : m_shared(std::make_shared<Shared>()) {
    m_shared->waiting.store(start == Start::OnGo);
    m_thread = std::thread([shared = m_shared, body = body.independentCopy(),
                            codes = std::move(codes), hold = std::move(hold)]() mutable {
        // When the machine is busy the interface thread comes first; the build can wait.
        ::setpriority(PRIO_PROCESS, id_t(::gettid()), kBuildNice);
        // The list's first paint comes first; a paint that never comes holds the build a
        // second at most.
        for (int waited = 0; shared->waiting.load() && !shared->cancel.load() && waited < 1000;
             waited += 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Trace::mark("text index: build");
        try {
            // A code listed twice (an item and a jump entry to it) is searched once.
            codes = TextIndexBuilder::withoutRepeats(std::move(codes));
            auto index = TextIndexBuilder::build(body, codes,
                                                 {&shared->cancel, &shared->permille, hold.get()});
            if (index)
                shared->index = std::make_shared<const TextIndex>(std::move(*index));
        } catch (const std::exception&) {
            // No memory for the index: the search stays without one, the program goes on.
        }
        Trace::mark("text index:", shared->index ? "ready" : "none");
        shared->done.store(true, std::memory_order_release);
    });
}

TextIndexBuild::~TextIndexBuild() {
    cancel();
    if (m_thread.joinable())
        m_thread.join();
}

void TextIndexBuild::go() {
    m_shared->waiting.store(false);
}

void TextIndexBuild::cancel() {
    m_shared->cancel.store(true, std::memory_order_relaxed);
}

bool TextIndexBuild::finished() const {
    return m_shared->done.load(std::memory_order_acquire);
}

int TextIndexBuild::permille() const {
    return m_shared->permille.load(std::memory_order_relaxed);
}

std::shared_ptr<const TextIndex> TextIndexBuild::index() const {
    return finished() ? m_shared->index : nullptr;
}
