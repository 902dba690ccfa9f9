#pragma once

// Turning an item's record into what the viewer shows: the RTF document (a plain item's body
// wrapped into the fixed document with its two fonts and seven colours; an RTF item as it is),
// the information block behind the information bar, and the title line.

#include <optional>
#include <string>
#include <string_view>

class ItemIndex;

namespace ItemRenderer {

// The fixed document a plain body is wrapped into: header, colour table, the opening of the
// text group; the body follows, then "}}".
extern const std::string_view PlainHeader;
extern const std::string_view PlainColourTable;
extern const std::string_view PlainTextGroup;

struct ItemBody {
    bool rtfItem = false;
    std::string_view text; // a whole RTF document, or the plain fragment the viewer wraps
};

// What the viewer takes of the item with this code, from the first "[code]" of the decoded
// text; nothing when the code is not there.
std::optional<ItemBody> itemBody(std::string_view text, std::string_view code);

struct ItemDocument {
    bool rtfItem = false;
    std::string document; // code page 1250 RTF, ready for the reader
};

// The document of the item: an RTF item as it is, a plain item's body wrapped.
std::optional<ItemDocument> renderItem(std::string_view text, std::string_view code);

struct ItemInfo {
    std::string maker;     // at most 49 characters
    std::string makerNote; // at most 4
    std::string gameType;  // at most 52; "Ů" shown as "á"
    int tipNumber = -1;    // 1, 2, 3: a tip question; -1: none; other values: no text for it

    bool isEmpty() const { return maker.empty() && gameType.empty() && tipNumber == -1; }
    bool operator==(const ItemInfo&) const = default;
};

// The tip number of a tip character: "#" and anything above "7" give none.
int tipNumberOf(char tip);

// ReadItemInfo: the information block (bytes 16 17 18, then maker#note#type#tip) of the item's
// record. A record without one, or whose block is cut short, has no information.
ItemInfo readItemInfo(std::string_view text, std::string_view code);

// The title line for entry i: a jump entry takes the name of the last entry that is not a jump
// entry and shares its code; a name beginning "- " shows a space for the hyphen and two more.
std::string composeTitle(const ItemIndex& index, int i);

} // namespace ItemRenderer
