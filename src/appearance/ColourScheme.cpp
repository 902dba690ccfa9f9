/*
 * Ties each colour key to its settings name and start-up value, and converts stored values for
 * painting. The constructor calls reset(), so a scheme holds usable colours before any skin is
 * applied.
 */
#include "appearance/ColourScheme.h"

namespace {

struct KeyInfo {
    const char* name;
    std::uint32_t startup;
};

// Rows are looked up by enum value, so they must follow the order of Key; swapping two would
// silently exchange their names and colours.
constexpr KeyInfo kKeys[ColourScheme::KeyCount] = {
    {"LBpozadi", 0x000000},       {"LBtext", 0xFFFFFF},       {"LBpodtext", 0xC0C0C0},
    {"LBinfo", 0xFFFFFF},         {"LBlink", 0xC0C0C0},       {"F1hlpopisek", 0xC0C0C0},
    {"F1hlpozadi", 0x000000},     {"F1hltext", 0xC0C0C0},     {"F1lbpozadi", 0x000000},
    {"F1polo1", 0xFFFFFF},        {"F1polo2", 0x00FFFF},      {"F1polo3", 0x00FF00},
    {"F1polo4", 0xC0C0C0},        {"F1polo5", 0xFFFF00},      {"F1scrolltext", 0x00FFFF},
    {"F1scrollpozadi", 0x000000}, {"F1statistext", 0xC0C0C0}, {"F1statisudaje", 0x00FFFF},
    {"F1rok", 0xC0C0C0},          {"TLpozadi", 0x000000},     {"TLtext", 0xC0C0C0},
    {"TLacttext", 0x00FFFF},      {"F2infnadpis", 0x808080},  {"F2infpopis", 0xC0C0C0},
    {"F2infdata", 0x00FFFF},
};

} // namespace

const char* ColourScheme::keyName(Key key) {
    return kKeys[key].name;
}

std::uint32_t ColourScheme::startupValue(Key key) {
    return kKeys[key].startup;
}

// Red sits in the low byte: 0x00FFFF becomes red 255, green 255, blue 0, which is yellow. The top
// byte is ignored.
QColor ColourScheme::toColor(std::uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

void ColourScheme::reset() {
    for (int k = 0; k < KeyCount; ++k)
        m_values[std::size_t(k)] = kKeys[k].startup;
}
