#pragma once

// The settings text of a skin: section "[VK]" with the 25 colours, whether seven pictures and
// eleven picture buttons are transparent, and the names of the five backgrounds. Read with the
// settings file's rules (names of sections and keys in any letter case, integers in decimal or
// after "0x" in hexadecimal); every key missing or unreadable takes its default.

#include "appearance/ColourScheme.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct SkinSettings {
    static constexpr int PictureKeys = 7; // IM1 … IM7
    static constexpr int ButtonKeys = 11; // BT1 … BT11
    static constexpr int Backgrounds = 5; // P1jmeno … P5jmeno

    // Missing colours are white, not the start-up colours.
    std::array<std::uint32_t, ColourScheme::KeyCount> colours;
    std::array<bool, PictureKeys> pictureTransparent;
    std::array<bool, ButtonKeys> buttonTransparent;
    std::array<std::string, Backgrounds> backgroundNames; // code page 1250

    SkinSettings(); // every key at its default, as an empty settings text gives

    static SkinSettings read(std::string_view text);

    // By key number as the text writes it: picture(1) is IM1, button(6) is BT6.
    bool picture(int im) const { return pictureTransparent[std::size_t(im - 1)]; }
    bool button(int bt) const { return buttonTransparent[std::size_t(bt - 1)]; }
};
