#pragma once

// The display calls of a full-screen run, in the order the set-up makes them. Each returns a
// 32-bit result code, 0 for success. The program's backend (QtDisplayBackend) never changes
// the screen's real mode; tests use a fake that fails any step on demand.

#include <cstdint>

class QWidget;

class DisplayBackend {
public:
    // Exclusive use of the display, full screen.
    static constexpr std::uint32_t ExclusiveFullScreen = 0x11;
    // The primary surface asked for: its description's size, the members that are set (caps
    // and back-buffer count), the caps (primary, flipping, complex) and one back buffer.
    struct SurfaceDescription {
        std::uint32_t size = 108;
        std::uint32_t validMembers = 0x21;
        std::uint32_t caps = 0x218;
        std::uint32_t backBufferCount = 1;
    };
    static constexpr std::uint32_t BackBufferCaps = 0x4;

    virtual ~DisplayBackend() = default;

    virtual std::uint32_t create() = 0;
    virtual std::uint32_t setCooperativeLevel(QWidget* window, std::uint32_t flags) = 0;
    virtual std::uint32_t setDisplayMode(int width, int height, int bitsPerPixel) = 0;
    virtual std::uint32_t createSurface(const SurfaceDescription& description) = 0;
    virtual std::uint32_t getAttachedSurface(std::uint32_t caps) = 0;
    // Releasing the surface takes its back buffer with it; releasing the display object
    // gives the display back as it was.
    virtual void releaseSurface() = 0;
    virtual void releaseDisplay() = 0;

    // The window that covers the screen behind the program's, while there is one.
    virtual const QWidget* backdrop() const { return nullptr; }
};
