#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// A decoded body taken apart: after the filler, texts "[CODE]...", each ended by an FA, and
// the FF separators that updates leave. Anything else is a stray stretch of bytes.
struct BodyPiece {
    enum class Kind { Text, Separator, Stray };
    Kind kind = Kind::Stray;
    std::size_t begin = 0;   // offset in the body
    std::size_t end = 0;     // one past the piece, its FA not included
    bool terminated = false; // a text that its FA ends

    std::string_view code(std::string_view body) const { return body.substr(begin + 1, 4); }
    // What follows "]" up to the FA.
    std::string_view content(std::string_view body) const {
        return body.substr(begin + 6, end - begin - 6);
    }
};

std::vector<BodyPiece> splitBody(std::string_view body);
