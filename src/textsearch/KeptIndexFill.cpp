#include "textsearch/KeptIndexFill.h"

#include "library/Cp1250.h"
#include "library/LibraryLoader.h"
#include "textsearch/ItemPlainText.h"

#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace {

std::uint32_t keyOf(std::string_view code) {
    std::uint32_t key = 0;
    std::memcpy(&key, code.data(), std::min(code.size(), sizeof key));
    return key;
}

// Each searchable code of the list once, with the entry that shows it and all its names.
std::vector<KeptIndex::Item> itemsOf(const ItemIndex& list) {
    std::vector<KeptIndex::Item> items;
    std::unordered_map<std::uint32_t, std::size_t> byCode;
    for (int row = 0; row < list.count(); ++row) {
        const std::string_view code = list.code(row);
        if (code.size() != 4 || code.front() == 'R')
            continue;
        const QString name = Cp1250::toQString(list.name(row));
        const bool jump = list.flag(row) == '!';
        const auto [at, added] = byCode.try_emplace(keyOf(code), items.size());
        if (added) {
            KeptIndex::Item item;
            item.code = std::string(code);
            item.name = std::string(list.name(row));
            item.flag = list.flag(row);
            item.names = name;
            items.push_back(std::move(item));
            continue;
        }
        KeptIndex::Item& item = items[at->second];
        item.names += u'\n' + name;
        // An item's own entry shows it rather than a jump entry listed before it.
        if (item.flag == '!' && !jump) {
            item.name = std::string(list.name(row));
            item.flag = list.flag(row);
        }
    }
    return items;
}

// Items read, made plain and folded on one thread, handed to the thread that gives them to the
// engine: reading and indexing take about as long each, and overlap.
class Handover {
public:
    // False once the taker has stopped.
    bool put(std::size_t item) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_items.size() < kAhead || m_stopped; });
        if (m_stopped)
            return false;
        m_items.push_back(item);
        m_changed.notify_all();
        return true;
    }
    void close() {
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
    std::optional<std::size_t> take() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return !m_items.empty() || m_closed; });
        if (m_items.empty())
            return std::nullopt;
        const std::size_t item = m_items.front();
        m_items.pop_front();
        m_changed.notify_all();
        return item;
    }

private:
    static constexpr std::size_t kAhead = 32;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::size_t> m_items;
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
    std::vector<KeptIndex::Item> items = itemsOf(library.index);
    std::unordered_map<std::uint32_t, std::size_t> pending;
    for (std::size_t i = 0; i < items.size(); ++i)
        pending.emplace(keyOf(items[i].code), i);

    switch (index.begin()) {
    case KeptIndex::Write::Busy:
        return Outcome::Busy;
    case KeptIndex::Write::Failed:
        return Outcome::Failed;
    case KeptIndex::Write::Done:
        break;
    }
    Handover handover;
    bool walked = false;
    // The reading thread inherits this one's priority.
    std::thread reader([&] {
        ItemPlainText plain;
        walked = library.libraryText.walkRecords(
            [&](std::string_view code) { return pending.count(keyOf(code)) > 0; },
            [&](std::string_view code, std::string_view record) {
                const auto found = pending.find(keyOf(code));
                const std::size_t at = found->second;
                pending.erase(found);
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
    while (const auto at = handover.take()) {
        written = index.add(items[*at]);
        std::string().swap(items[*at].foldedText);
        if (!written || cancelled())
            break;
    }
    handover.stop();
    reader.join();
    // Items without a text are found by their names.
    for (const auto& [key, i] : pending)
        written = written && index.add(items[i]);
    if (!walked || cancelled() || !written) {
        index.rollback();
        return cancelled() ? Outcome::Cancelled : written ? Outcome::Changed : Outcome::Failed;
    }
    if (LibraryIdentity::of(libraryPath) != before) {
        index.rollback();
        return Outcome::Changed;
    }
    return index.commit(*before) == KeptIndex::Write::Done ? Outcome::Built : Outcome::Failed;
}

} // namespace KeptIndexFill
