#pragma once

// Full screen on this platform, without touching the screen's real mode: a black borderless
// window covering the screen and kept on top (the backdrop), with the program's 640 x 480
// windows on it. The result codes of its steps:

#include "appearance/DisplayBackend.h"

#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <memory>

class QtDisplayBackend : public DisplayBackend {
public:
    // create: the application has no screen
    static constexpr std::uint32_t NoScreen = 0x8BD50001;
    // a call with values other than the set-up's
    static constexpr std::uint32_t InvalidParameters = 0x8BD50002;
    // the window system did not show the backdrop
    static constexpr std::uint32_t Refused = 0x8BD50003;
    // the screen is smaller than the mode asked for
    static constexpr std::uint32_t ScreenTooSmall = 0x8BD50004;
    // a call before the one it builds on
    static constexpr std::uint32_t OutOfOrder = 0x8BD50005;

    QtDisplayBackend();
    ~QtDisplayBackend() override;

    std::uint32_t create() override;
    std::uint32_t setCooperativeLevel(QWidget* window, std::uint32_t flags) override;
    std::uint32_t setDisplayMode(int width, int height, int bitsPerPixel) override;
    std::uint32_t createSurface(const SurfaceDescription& description) override;
    std::uint32_t getAttachedSurface(std::uint32_t caps) override;
    void releaseSurface() override;
    void releaseDisplay() override;

    const QWidget* backdrop() const override { return m_backdrop.get(); }

private:
    QPointer<QScreen> m_screen;
    std::unique_ptr<QWidget> m_backdrop;
    bool m_modeSet = false;
    bool m_surface = false;
};
