#include "textsearch/KeptIndexFill.h"

#include "library/LibraryLoader.h"
#include "textsearch/ItemPlainText.h"

#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

std::uint32_t keyOf(std::string_view code) {
    std::uint32_t key = 0;
    std::memcpy(&key, code.data(), std::min(code.size(), sizeof key));
    return key;
}

// Each searchable code of the list once, with the entry that shows it and all its names, and
// where each code stands among them.
struct Listed {
    std::vector<KeptIndex::Item> items;
    std::unordered_map<std::uint32_t, std::size_t> byCode;
};

Listed itemsOf(const ItemIndex& list) {
    Listed listed;
    listed.items.reserve(std::size_t(list.count()));
    listed.byCode.reserve(std::size_t(list.count()));
    for (int row = 0; row < list.count(); ++row) {
        const std::string_view code = list.code(row);
        if (code.size() != 4 || code.front() == 'R')
            continue;
        const std::string_view name = list.name(row);
        const bool jump = list.flag(row) == '!';
        const auto [at, added] = listed.byCode.try_emplace(keyOf(code), listed.items.size());
        if (added) {
            KeptIndex::Item& item = listed.items.emplace_back();
            item.code = std::string(code);
            item.name = std::string(name);
            item.flag = list.flag(row);
            item.names = item.name;
            continue;
        }
        KeptIndex::Item& item = listed.items[at->second];
        item.names.append(1, '\n').append(name);
        // An item's own entry shows it rather than a jump entry listed before it.
        if (item.flag == '!' && !jump) {
            item.name = std::string(name);
            item.flag = list.flag(row);
        }
    }
    return listed;
}

// Items read, made plain and folded on one thread, handed to the thread that gives them to the
// engine: reading and indexing take about as long each, and overlap. Handed over a batch at a
// time, so that neither thread wakes the other for every item.
class Handover {
public:
    using Batch = std::vector<std::size_t>;

    // False once the taker has stopped.
    bool put(std::size_t item) {
        m_filling.push_back(item);
        return m_filling.size() < kBatch || flush();
    }
    void close() {
        flush();
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_changed.notify_all();
    }
    void stop() {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_changed.notify_all();
    }
    // Nothing once everything put was taken and the giver closed.
    std::optional<Batch> take() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return !m_batches.empty() || m_closed; });
        if (m_batches.empty())
            return std::nullopt;
        Batch batch = std::move(m_batches.front());
        m_batches.pop_front();
        m_changed.notify_all();
        return batch;
    }

private:
    static constexpr std::size_t kBatch = 16;
    static constexpr std::size_t kAhead = 4; // batches

    bool flush() {
        if (m_filling.empty())
            return true;
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_batches.size() < kAhead || m_stopped; });
        if (m_stopped)
            return false;
        m_batches.push_back(std::move(m_filling));
        m_filling.clear();
        m_changed.notify_all();
        return true;
    }

    Batch m_filling; // the giver's own
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Batch> m_batches;
    bool m_closed = false;
    bool m_stopped = false;
};

} // namespace

namespace KeptIndexFill {

Outcome fill(KeptIndex& index, const QString& libraryPath, const Control& control) {
    const auto cancelled = [&] {
        return control.cancel && control.cancel->load(std::memory_order_relaxed);
    };
    const auto before = LibraryIdentity::of(libraryPath);
    if (!before)
        return Outcome::Unreadable;
    LoadedLibrary library;
    // A list cut short by a bad entry is searched as far as the program shows it.
    const LoadOutcome loaded = library.loadChosenLibrary(libraryPath, {});
    if (loaded != LoadOutcome::Loaded && loaded != LoadOutcome::StoppedEarly)
        return Outcome::Unreadable;
    if (cancelled())
        return Outcome::Cancelled;
    Listed listed = itemsOf(library.index);
    std::vector<KeptIndex::Item>& items = listed.items;
    auto& pending = listed.byCode; // the codes whose texts are still to come

    switch (index.begin()) {
    case KeptIndex::Write::Busy:
        return Outcome::Busy;
    case KeptIndex::Write::Failed:
        return cancelled() ? Outcome::Cancelled : Outcome::Failed;
    case KeptIndex::Write::Done:
        break;
    }
    Handover handover;
    bool walked = false;
    // The reading thread inherits this one's priority.
    std::thread reader([&] {
        ItemPlainText plain;
        walked = library.libraryText.walkRecordsAt(
            [&](std::string_view code) { return pending.count(keyOf(code)) > 0; },
            [&](std::uint64_t offset, std::string_view code, std::string_view record) {
                const auto found = pending.find(keyOf(code));
                const std::size_t at = found->second;
                pending.erase(found);
                items[at].at = std::int64_t(offset);
                items[at].text = plain.of(record, code);
                KeptIndex::fold(items[at]);
                return handover.put(at) && !cancelled();
            },
            [&](std::uint64_t done, std::uint64_t total) {
                if (control.permille && total > 0)
                    control.permille->store(int(done * 1000 / total), std::memory_order_relaxed);
                return !cancelled();
            });
        handover.close();
    });
    bool written = true;
    while (written && !cancelled()) {
        const auto batch = handover.take();
        if (!batch)
            break;
        for (const std::size_t at : *batch) {
            written = written && index.add(items[at]);
            std::string().swap(items[at].foldedText);
        }
        index.showProgress();
        if (control.batchWritten)
            control.batchWritten();
    }
    handover.stop();
    reader.join();
    // Items without a text are found by their names.
    for (const auto& [key, i] : pending)
        written = written && !cancelled() && index.add(items[i]);
    if (!walked || cancelled() || !written) {
        index.rollback();
        return cancelled() ? Outcome::Cancelled : written ? Outcome::Changed : Outcome::Failed;
    }
    if (LibraryIdentity::of(libraryPath) != before) {
        index.rollback();
        return Outcome::Changed;
    }
    if (index.commit(*before) != KeptIndex::Write::Done)
        return cancelled() ? Outcome::Cancelled : Outcome::Failed;
    return Outcome::Built;
}

} // namespace KeptIndexFill
