#pragma once

// How the viewer takes an item out of a decoded body: where the text it renders begins and
// ends, and what the information bar gets. pack checks its output against this, so a text
// that would be shown other than intended is refused, not shipped.

#include <optional>
#include <string>
#include <string_view>

struct ViewerBody {
    bool rtf = false;
    std::string_view text; // a whole RTF document, or the plain fragment it wraps
};

std::optional<ViewerBody> viewerBody(std::string_view body, std::string_view code);

struct ViewerInfo {
    std::string maker, makerNote, gameType; // gameType with "Ů" shown as "á"
    int tipNumber = -1;

    bool operator==(const ViewerInfo&) const = default;
};

// Empty fields and no tip when the record has no information block, or when a field's "#"
// lies beyond the positions the viewer searches.
ViewerInfo viewerInfo(std::string_view body, std::string_view code);

// The tip number the viewer derives from a tip character.
int viewerTipNumber(char tip);
