/*
 * Checks ItemIndex::raise, which moves the entries picked by a predicate to the front of a range,
 * against a table of flag strings. As entries are named by their starting position, the order of
 * names afterwards shows how each one moved.
 */
#include "library/ItemIndex.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Each letter is one entry named by its position and flagged by the letter.
ItemIndex listOf(const std::string& flags) {
    ItemIndex index;
    for (std::size_t i = 0; i < flags.size(); ++i)
        index.append(std::to_string(i), {'A', '0', '0', char('0' + i % 10)}, flags[i]);
    return index;
}

std::string namesOf(const ItemIndex& index) {
    std::string out;
    for (int i = 0; i < index.count(); ++i)
        out += std::string(index.name(i)) + (i + 1 < index.count() ? "," : "");
    return out;
}

TEST(ItemIndexRaise, MovesTopsFromFirstOnToTheFrontKeepingBothOrders) {
    // In " T+t *" the tops stand at 1 and 3, so two are raised and the order becomes 1,3 and then
    // 0,2,4,5. A `first` equal to the count is allowed and raises nothing.
    const struct {
        const char* flags;
        int first;
        int raised;
        const char* names;
    } cases[] = {
        {"", 0, 0, ""},
        {"   ", 0, 0, "0,1,2"},
        {"TtT", 0, 3, "0,1,2"},
        {" * T", 0, 1, "3,0,1,2"},
        {"T  ", 0, 1, "0,1,2"},
        {" T+t *", 0, 2, "1,3,0,2,4,5"},
        {"T T t", 1, 2, "0,2,4,1,3"}, // entries before `first` stay where they are
        {"T T t", 2, 2, "0,1,2,4,3"},
        {"  ", 2, 0, "0,1"},
    };
    const auto isTop = [](char f) { return f == 'T' || f == 't'; };
    for (const auto& c : cases) {
        ItemIndex index = listOf(c.flags);
        EXPECT_EQ(index.raise(c.first, isTop), c.raised) << '"' << c.flags << '"';
        EXPECT_EQ(namesOf(index), c.names) << '"' << c.flags << '"';
        for (int i = 0; i < index.count(); ++i) {
            // The name leads back to the starting position, and so to the flag and code digit the
            // entry must still carry. It catches a move that shifts names without their codes or
            // flags.
            const int was = std::stoi(std::string(index.name(i)));
            EXPECT_EQ(index.flag(i), c.flags[was]) << "entry " << was << " kept its flag";
            EXPECT_EQ(index.code(i)[3], char('0' + was % 10))
                << "entry " << was << " kept its code";
        }
    }
}

} // namespace
