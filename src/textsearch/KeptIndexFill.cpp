#include "textsearch/KeptIndexFill.h"

#include "library/Cp1250.h"
#include "library/LibraryLoader.h"
#include "textsearch/ItemPlainText.h"

#include <cstring>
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
            items.push_back({std::string(code), std::string(list.name(row)), list.flag(row), row,
                             name, QString()});
            continue;
        }
        KeptIndex::Item& item = items[at->second];
        item.names += u'\n' + name;
        // An item's own entry shows it rather than a jump entry listed before it.
        if (item.flag == '!' && !jump) {
            item.name = std::string(list.name(row));
            item.flag = list.flag(row);
            item.position = row;
        }
    }
    return items;
}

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
    ItemPlainText plain;
    bool written = true;
    const bool walked = library.libraryText.walkRecords(
        [&](std::string_view code) { return pending.count(keyOf(code)) > 0; },
        [&](std::string_view code, std::string_view record) {
            const auto found = pending.find(keyOf(code));
            KeptIndex::Item& item = items[found->second];
            pending.erase(found);
            item.text = plain.of(record, code);
            written = index.add(item);
            item.text.clear();
            return written && !cancelled();
        },
        [&](std::uint64_t done, std::uint64_t total) {
            if (control.permille && total > 0)
                control.permille->store(int(done * 1000 / total), std::memory_order_relaxed);
            return !cancelled();
        });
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
