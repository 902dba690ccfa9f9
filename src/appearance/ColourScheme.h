#pragma once

#include <QColor>
#include <array>
#include <cstdint>

// The 25 named colours of the program's own drawing. Values are kept as the skins store them,
// 0x00BBGGRR; colour() converts for painting.
class ColourScheme {
public:
    // In the order a skin's settings text lists them.
    enum Key {
        LBpozadi,
        LBtext,
        LBpodtext,
        LBinfo,
        LBlink,
        F1hlpopisek,
        F1hlpozadi,
        F1hltext,
        F1lbpozadi,
        F1polo1,
        F1polo2,
        F1polo3,
        F1polo4,
        F1polo5,
        F1scrolltext,
        F1scrollpozadi,
        F1statistext,
        F1statisudaje,
        F1rok,
        TLpozadi,
        TLtext,
        TLacttext,
        F2infnadpis,
        F2infpopis,
        F2infdata,
        KeyCount
    };

    ColourScheme() { reset(); }

    static const char* keyName(Key key);
    static std::uint32_t startupValue(Key key);
    static QColor toColor(std::uint32_t bgr);

    void reset(); // every colour back to its start-up value
    std::uint32_t value(Key key) const { return m_values[std::size_t(key)]; }
    void setValue(Key key, std::uint32_t bgr) { m_values[std::size_t(key)] = bgr; }
    QColor colour(Key key) const { return toColor(value(key)); }

private:
    std::array<std::uint32_t, KeyCount> m_values{};
};
