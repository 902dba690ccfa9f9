/*
 * Acquires the display through the backend step by step, noting each success in a flag so that
 * release() undoes only what was obtained. On a non-zero code enter() stops and keeps what it
 * already holds until release().
 */
#include "appearance/FullScreenDisplay.h"

std::uint32_t FullScreenDisplay::enter(QWidget* window) {
    if (const std::uint32_t code = m_backend.create())
        return code;
    m_display = true;
    if (const std::uint32_t code =
            m_backend.setCooperativeLevel(window, DisplayBackend::ExclusiveFullScreen))
        return code;
    if (const std::uint32_t code = m_backend.setDisplayMode(640, 480, 16))
        return code;
    if (const std::uint32_t code = m_backend.createSurface(DisplayBackend::SurfaceDescription{}))
        return code;
    m_surface = true;
    if (const std::uint32_t code = m_backend.getAttachedSurface(DisplayBackend::BackBufferCaps))
        return code;
    m_backBuffer = true;
    return 0;
}

void FullScreenDisplay::release() {
    // The surface goes before the display it was created on; cleared flags make a second call do
    // nothing.
    if (m_surface) {
        m_backend.releaseSurface();
        m_surface = false;
        m_backBuffer = false;
    }
    if (m_display) {
        m_backend.releaseDisplay();
        m_display = false;
    }
}

QString FullScreenDisplay::failureText(std::uint32_t code) {
    // Eight padded hex digits: code 0x1f reads 0000001f.
    return QStringLiteral("Direct Draw Init Failed (%1)\n")
        .arg(qulonglong(code), 8, 16, QLatin1Char('0'));
}
