/*
 * Finds an item's record in the decoded text by its code and turns it into an RTF document, an
 * information block and a title. itemBody() decides whether the record holds RTF of its own or
 * plain text, and renderItem() passes the first through and wraps the second in the fixed header,
 * colour table and text group. readItemInfo() searches the same record separately, and
 * composeTitle() works from the index alone.
 */
#include "viewer/ItemRenderer.h"

#include "library/ItemIndex.h"
#include "library/LibraryFormat.h"
#include "library/Markers.h"

#include <cstring>

namespace ItemRenderer {

const std::string_view PlainHeader =
    "{\\rtf1\\ansi\\ansicpg1250\\uc1 \\deff0\\deftab1029{\\fonttbl{\\f0\\fnil MS Sans Serif; "
    "\\f1\\fmodern\\fcharset238\\fprq1 Courier New CE;}}\r\n";
const std::string_view PlainColourTable =
    "{\\colortbl\\red210\\green210\\blue210;\\red0\\green255\\blue0;\\red0\\green211\\blue211;"
    "\\red255\\green255\\blue0;\\red255\\green255\\blue255;\\red0\\green150\\blue150;"
    "\\red255\\green0\\blue0;}\r\n";
// The colour table has no empty first entry, so \cf0 is its light grey (210, 210, 210). \fs18
// counts half points: 9 points.
const std::string_view PlainTextGroup = "{\\f1\\cf0\\fs18 ";

namespace {

constexpr std::size_t kKeyLength = 6; // "[" + four characters + "]"
constexpr std::size_t kHeadingSkip = 14;
constexpr std::size_t kBodyAfterReturn = 7;

} // namespace

std::optional<ItemBody> itemBody(std::string_view text, std::string_view code) {
    ItemRecord record;
    if (!locateItem(text, code, record))
        return std::nullopt;
    const std::size_t p = record.begin;
    if (text.substr(p + kKeyLength, 3) == "{\\r")
        return ItemBody{true, text.substr(p + kKeyLength, record.end - (p + kKeyLength))};
    // The body starts seven characters after the heading line's carriage return. The search
    // stays inside the record: a record without one has an empty body rather than showing
    // the text of the item that follows it.
    std::size_t start = record.end;
    // For a record from 100 to 400 the search starts at 114. A return at 130 puts the body at 137;
    // one at 396 would give 403, which is held to 400 and leaves the body empty.
    if (p + kHeadingSkip < record.end) {
        const std::size_t cr = text.find('\r', p + kHeadingSkip);
        if (cr != std::string_view::npos && cr < record.end)
            start = std::min(cr + kBodyAfterReturn, record.end);
    }
    return ItemBody{false, text.substr(start, record.end - start)};
}

std::optional<ItemDocument> renderItem(std::string_view text, std::string_view code) {
    const auto body = itemBody(text, code);
    if (!body)
        return std::nullopt;
    ItemDocument doc;
    doc.rtfItem = body->rtfItem;
    if (body->rtfItem) {
        doc.document.assign(body->text);
        return doc;
    }
    // The two extra bytes are the closing "}}": one brace ends the text group, the other the
    // document opened in PlainHeader.
    doc.document.reserve(PlainHeader.size() + PlainColourTable.size() + PlainTextGroup.size() +
                         body->text.size() + 2);
    doc.document.append(PlainHeader).append(PlainColourTable).append(PlainTextGroup);
    doc.document.append(body->text).append("}}");
    return doc;
}

// The digits are shifted by two: '3' (51) gives 1, '4' gives 2 and '5' gives 3.
int tipNumberOf(char tip) {
    const auto t = static_cast<unsigned char>(tip);
    return (t == '#' || t > '7') ? -1 : int(t) - 50;
}

namespace {

// One '#'-ended field of the block, searched for within `window` positions.
bool readField(std::string_view text, std::size_t& pos, std::size_t window, std::string& out) {
    // The '#' itself must lie inside the window, so a window of 50 allows at most 49 characters.
    // On failure neither pos nor out is changed.
    for (std::size_t k = 0; k < window && pos + k < text.size(); ++k) {
        const char c = text[pos + k];
        if (static_cast<unsigned char>(c) == Marker::ItemEnd)
            return false;
        if (c == '#') {
            out.assign(text.substr(pos, k));
            pos += k + 1;
            return true;
        }
    }
    return false;
}

} // namespace

ItemInfo readItemInfo(std::string_view text, std::string_view code) {
    ItemRecord record;
    if (!locateItem(text, code, record))
        return {};
    // The find result counts from record.begin + 1, which is why the same 1 is added back below: a
    // record at 200 with blockAt 40 has its first field at 244.
    const std::size_t blockAt =
        text.substr(record.begin + 1, record.end - record.begin - 1).find("\x16\x17\x18");
    if (blockAt == std::string_view::npos)
        return {};
    std::size_t pos = record.begin + 1 + blockAt + 3;
    ItemInfo info;
    if (!readField(text, pos, 50, info.maker) || !readField(text, pos, 53, info.makerNote) ||
        !readField(text, pos, 53, info.gameType))
        return {};
    if (info.makerNote.size() > 4)
        info.makerNote.resize(4);
    for (char& c : info.gameType) {
        if (static_cast<unsigned char>(c) == 0xD9) // Ů
            c = char(0xE1);                        // á
    }
    // A block that ends the body has no tip character: its fields stand, without a tip.
    info.tipNumber = pos < text.size() ? tipNumberOf(text[pos]) : -1;
    return info;
}

std::string composeTitle(const ItemIndex& index, int i) {
    std::string title(index.name(i));
    if (index.flag(i) == '!') {
        const std::string_view code = index.code(i);
        // There is no break, so the last match wins; without a match the jump entry keeps its own
        // name.
        for (int k = 0; k < index.count(); ++k) {
            if (index.flag(k) == '!')
                continue;
            const std::string_view other = index.code(k);
            bool same = true;
            for (std::size_t c = 0; c < code.size(); ++c)
                same = same && foldAsciiLower(code[c]) == foldAsciiLower(other[c]);
            if (same)
                title = std::string(index.name(k));
        }
    }
    // The space after the hyphen stays, so "- Abc" becomes "  Abc  ".
    if (title.size() >= 2 && title[0] == '-' && title[1] == ' ')
        title = " " + title.substr(1) + "  ";
    return title;
}

} // namespace ItemRenderer
