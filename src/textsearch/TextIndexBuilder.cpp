/*
 * Chooses the codes to search and fills an index with their texts during one walk over the
 * library's body. The codes wait in a set, the walk asks it about each record, and an accepted
 * record is turned into plain text and added. The walk's callbacks also report progress and look
 * for a cancel, and the index is finished only after an uncancelled walk.
 */
#include "textsearch/TextIndexBuilder.h"

#include "library/ItemIndex.h"
#include "library/LibraryText.h"
#include "textsearch/ItemPlainText.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <unordered_set>

namespace {

// A code shorter than four bytes leaves the rest of the key zero.
std::uint32_t keyOf(std::string_view code) {
    std::uint32_t key = 0;
    std::memcpy(&key, code.data(), std::min(code.size(), sizeof key));
    return key;
}

} // namespace

namespace TextIndexBuilder {

std::vector<ItemCode> searchedCodes(const ItemIndex& list) {
    return withoutRepeats(listedCodes(list));
}

std::vector<ItemCode> listedCodes(const ItemIndex& list) {
    std::vector<ItemCode> codes;
    codes.reserve(std::size_t(list.count()));
    for (int i = 0; i < list.count(); ++i) {
        const std::string_view code = list.code(i);
        // An ItemCode has room for exactly four bytes, and the copy below fills them all.
        if (code.size() != 4 || code.front() == 'R')
            continue;
        ItemCode c;
        std::copy(code.begin(), code.end(), c.begin());
        codes.push_back(c);
    }
    return codes;
}

std::vector<ItemCode> withoutRepeats(std::vector<ItemCode> codes) {
    std::unordered_set<std::uint32_t> seen;
    seen.reserve(codes.size());
    // The set is captured by reference, so copies of the predicate share what has been seen. The
    // first of equal codes stays.
    const auto repeated = [&](const ItemCode& c) {
        return !seen.insert(keyOf(std::string_view(c.data(), c.size()))).second;
    };
    codes.erase(std::remove_if(codes.begin(), codes.end(), repeated), codes.end());
    return codes;
}

std::optional<TextIndex> build(const LibraryText& body, const std::vector<ItemCode>& codes,
                               const Control& control) {
    // A code's first marker is its text; the set forgets each code as its text is found.
    std::unordered_set<std::uint32_t> pending;
    pending.reserve(codes.size());
    for (const ItemCode& c : codes)
        pending.insert(keyOf(std::string_view(c.data(), c.size())));
    // Without a cancel flag the build cannot be cancelled.
    const auto cancelled = [&] {
        return control.cancel && control.cancel->load(std::memory_order_relaxed);
    };

    while (control.hold && control.hold->load() && !cancelled())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));

    TextIndex index;
    ItemPlainText plain;
    const bool finished = body.walkRecords(
        [&](std::string_view code) { return pending.erase(keyOf(code)) > 0; },
        [&](std::string_view code, std::string_view record) {
            ItemCode c;
            std::copy(code.begin(), code.end(), c.begin());
            index.add(c, plain.of(record, code));
            return !cancelled();
        },
        [&](std::uint64_t done, std::uint64_t total) {
            // An empty total would divide by zero. 1500 of 6000 bytes store 250.
            if (control.permille && total > 0)
                control.permille->store(int(done * 1000 / total), std::memory_order_relaxed);
            return !cancelled();
        });
    // The second test catches a cancel that came after the walk's last callback.
    if (!finished || cancelled())
        return std::nullopt;
    index.finish();
    return index;
}

} // namespace TextIndexBuilder
