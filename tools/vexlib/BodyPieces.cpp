/*
 * Cuts a decoded body into pieces in one pass from left to right; the pieces hold offsets, not
 * text, so they are read together with the same body.
 */
#include "BodyPieces.h"

#include "library/Markers.h"

namespace {

// The length check comes first, and it also guarantees the six bytes that BodyPiece::code() and
// content() skip or read.
bool startsAsText(std::string_view segment) {
    return segment.size() >= 6 && segment[0] == '[' && segment[5] == ']';
}

} // namespace

std::vector<BodyPiece> splitBody(std::string_view body) {
    static constexpr char kStops[] = {char(Marker::ItemEnd), char(Marker::UpdateSeparator), 0};
    std::vector<BodyPiece> pieces;
    std::size_t pos = 1; // the filler belongs to no text
    while (pos < body.size()) {
        BodyPiece piece;
        piece.begin = pos;
        if (static_cast<unsigned char>(body[pos]) == Marker::UpdateSeparator) {
            piece.kind = BodyPiece::Kind::Separator;
            piece.end = ++pos;
            pieces.push_back(piece);
            continue;
        }
        std::size_t stop = body.find_first_of(std::string_view(kStops, 2), pos);
        if (stop == std::string_view::npos)
            stop = body.size();
        piece.end = stop;
        piece.terminated =
            stop < body.size() && static_cast<unsigned char>(body[stop]) == Marker::ItemEnd;
        piece.kind = startsAsText(body.substr(pos, stop - pos)) ? BodyPiece::Kind::Text
                                                                : BodyPiece::Kind::Stray;
        pieces.push_back(piece);
        // An FA is stepped over, while an FF stays for the next round to become a Separator.
        // Filler, "[ABCD]x", FA, FF gives a text 1 to 8 and a separator 9 to 10.
        pos = piece.terminated ? stop + 1 : stop;
    }
    return pieces;
}
