/*
 * Turns a skin's settings text into colours, transparency flags and background names by asking one
 * parsed section for each key, with the same defaults the constructor sets.
 */
#include "appearance/SkinSettings.h"

#include "inifile/IniDocument.h"

#include <QByteArray>

namespace {

constexpr std::string_view Section = "VK";
constexpr std::uint32_t MissingColour = 0xFFFFFF;

// "1. pozadí" … "5. pozadí" in code page 1250.
std::string defaultName(int n) {
    // The escape stays last in the literal, since a hex digit right after it would be read as part
    // of it.
    return std::to_string(n) + ". pozad\xED";
}

} // namespace

SkinSettings::SkinSettings() {
    // The arrays have no initialisers, so their numbers and flags would be indeterminate without
    // these fills.
    colours.fill(MissingColour);
    pictureTransparent.fill(true);
    buttonTransparent.fill(true);
    for (int n = 1; n <= Backgrounds; ++n)
        backgroundNames[std::size_t(n - 1)] = defaultName(n);
}

SkinSettings SkinSettings::read(std::string_view text) {
    const IniDocument::Section ini =
        IniDocument::fromBytes(QByteArray(text.data(), qsizetype(text.size()))).section(Section);
    SkinSettings s;
    for (int k = 0; k < ColourScheme::KeyCount; ++k) {
        const auto key = ColourScheme::Key(k);
        // A colour is a bit pattern: hexadecimal 0xFFFFFFFF reads as -1 and stays all ones.
        s.colours[std::size_t(k)] =
            static_cast<std::uint32_t>(ini.readInt(ColourScheme::keyName(key), int(MissingColour)));
    }
    // Keys count from 1 and the array from 0, so IM7 lands at index 6; only 0 turns transparency
    // off, while 2 or -1 leave it on.
    for (int i = 1; i <= PictureKeys; ++i)
        s.pictureTransparent[std::size_t(i - 1)] = ini.readInt("IM" + std::to_string(i), 1) != 0;
    for (int i = 1; i <= ButtonKeys; ++i)
        s.buttonTransparent[std::size_t(i - 1)] = ini.readInt("BT" + std::to_string(i), 1) != 0;
    for (int n = 1; n <= Backgrounds; ++n)
        s.backgroundNames[std::size_t(n - 1)] =
            ini.readString("P" + std::to_string(n) + "jmeno", defaultName(n));
    return s;
}
