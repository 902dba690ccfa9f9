/*
 * Repeats the viewer's own search for an item in a decoded body. Both lookups start at the first
 * "[CODE]" found; one yields the text to render, the other the information fields and tip number.
 * A code that isn't found gives no body and an empty information record. The returned text is a
 * view into the caller's body, which must outlive it.
 */
#include "ViewerReading.h"

#include "library/Markers.h"

namespace {

std::string key(std::string_view code) {
    return "[" + std::string(code) + "]";
}

// The field from `start` to its "#" within `window` positions; advances `start` past the "#".
std::optional<std::string> infoField(std::string_view body, std::size_t& start,
                                     std::size_t window) {
    // The "#" itself must lie inside the window, so a window of 50 allows 49 characters. On
    // failure start stays put.
    for (std::size_t k = 0; k < window && start + k < body.size(); ++k) {
        if (body[start + k] == '#') {
            std::string field(body.substr(start, k));
            start += k + 1;
            return field;
        }
    }
    return std::nullopt;
}

} // namespace

int viewerTipNumber(char tip) {
    if (tip == '#' || static_cast<unsigned char>(tip) > '7')
        return -1;
    // '2' is 50 and gives 0, '7' gives 5.
    return static_cast<unsigned char>(tip) - 50;
}

std::optional<ViewerBody> viewerBody(std::string_view body, std::string_view code) {
    const std::size_t p = body.find(key(code));
    if (p == std::string_view::npos)
        return std::nullopt;
    ViewerBody out;
    // Six is the length of the key for a four-character code, such as "[A001]".
    std::size_t begin = p + 6;
    out.rtf = body.substr(begin, 3) == "{\\r";
    if (!out.rtf) {
        // Plain text begins 7 bytes from the first carriage return at or after p + 14: with the
        // return at 20, at 27. When there is none the text is empty, and the min keeps begin
        // inside the body.
        const std::size_t cr = p + 14 <= body.size() ? body.find('\r', p + 14) : std::string::npos;
        begin = cr == std::string_view::npos ? body.size() : std::min(cr + 7, body.size());
    }
    std::size_t end = body.find(char(Marker::ItemEnd), begin);
    if (end == std::string_view::npos)
        end = body.size();
    out.text = body.substr(begin, end - begin);
    return out;
}

ViewerInfo viewerInfo(std::string_view body, std::string_view code) {
    const std::size_t p = body.find(key(code));
    if (p == std::string_view::npos)
        return {};
    std::size_t pos = p + 1;
    for (; pos < body.size(); ++pos) {
        // Stopping at the end byte keeps a record without a block from picking up the next
        // record's.
        if (static_cast<unsigned char>(body[pos]) == Marker::ItemEnd)
            return {};
        if (body.substr(pos, 3) == "\x16\x17\x18")
            break;
    }
    if (pos >= body.size())
        return {};
    pos += 3;
    auto maker = infoField(body, pos, 50);
    auto note = maker ? infoField(body, pos, 53) : std::nullopt;
    auto type = note ? infoField(body, pos, 53) : std::nullopt;
    if (!type)
        return {};
    for (char& c : *type) {
        if (static_cast<unsigned char>(c) == 0xD9)
            c = static_cast<char>(0xE1);
    }
    ViewerInfo info{*maker, *note, *type, -1};
    // pos now stands just past the type's "#", on the tip character. If the body ends here, the
    // number stays -1.
    if (pos < body.size())
        info.tipNumber = viewerTipNumber(body[pos]);
    return info;
}
