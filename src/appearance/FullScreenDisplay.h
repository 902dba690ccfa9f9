#pragma once

// The display objects of a full-screen run, held by the main menu window from its creation to
// its destruction: the display object, the primary surface and its back buffer.

#include "appearance/DisplayBackend.h"

#include <QString>
#include <cstdint>

class FullScreenDisplay {
public:
    explicit FullScreenDisplay(DisplayBackend& backend) : m_backend(backend) {}
    FullScreenDisplay(const FullScreenDisplay&) = delete;
    FullScreenDisplay& operator=(const FullScreenDisplay&) = delete;

    // Creates the display object, takes the display for `window`, sets 640 x 480 at 16 bits,
    // creates the primary surface and finds its back buffer; stops at the first call that
    // fails and returns its code, 0 when all succeed. What succeeded before stays.
    std::uint32_t enter(QWidget* window);
    // The surface (if any), then the display object (if any); results are not checked.
    void release();

    bool hasDisplay() const { return m_display; }
    bool hasSurface() const { return m_surface; }
    bool hasBackBuffer() const { return m_backBuffer; }

    // "Direct Draw Init Failed (%08lx)\n" for a failing code.
    static QString failureText(std::uint32_t code);

private:
    DisplayBackend& m_backend;
    bool m_display = false;
    bool m_surface = false;
    bool m_backBuffer = false;
};
