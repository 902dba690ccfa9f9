/*
 * Turns the settings for icons, activity and borderlessness into window flags and reacts to the
 * window's events through an event filter. The setters for these lead to applyFlags, which
 * replaces the flags only when they differ; the filter fixes the size on Show, frees it on Hide
 * and tries the screen edges on Move. The frame is a child of the window and holds it by QPointer,
 * which applyFlags and snapToEdges check for null.
 */
#include "widgets/SkinFrame.h"

#include <QEvent>
#include <QScreen>
#include <cstdlib>

SkinFrame::SkinFrame(QWidget* window) : QObject(window), m_window(window) {
    window->installEventFilter(this);
    applyFlags();
    // A window already on the screen may send no further Show event, so its size is fixed here.
    if (window->isVisible())
        window->setFixedSize(window->size());
}

void SkinFrame::setBorderIcons(BorderIcons icons) {
    m_icons = icons;
    applyFlags();
}

void SkinFrame::setActive(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    applyFlags();
}

void SkinFrame::setBorderless(bool borderless) {
    if (borderless == m_borderless)
        return;
    m_borderless = borderless;
    applyFlags();
}

void SkinFrame::setSnapDistance(int pixels) {
    m_snapDistance = std::max(0, pixels);
}

Qt::WindowFlags SkinFrame::windowFlags() const {
    // Keep what kind of window it is (a dialog stays a dialog) and whether it stays on top.
    Qt::WindowFlags flags =
        m_window->windowFlags() & (Qt::WindowType_Mask | Qt::WindowStaysOnTopHint);
    if (m_borderless)
        return flags | Qt::FramelessWindowHint;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (!m_active)
        return flags;
    if (m_icons & SystemMenu)
        flags |= Qt::WindowSystemMenuHint;
    if (m_icons & Minimise)
        flags |= Qt::WindowMinimizeButtonHint;
    if (m_icons & Close)
        flags |= Qt::WindowCloseButtonHint;
    return flags;
}

void SkinFrame::applyFlags() {
    if (!m_window)
        return;
    const Qt::WindowFlags flags = windowFlags();
    // Setting flags on a shown window sends Hide and Show through eventFilter again, so equal
    // flags are left alone.
    if (flags == m_window->windowFlags())
        return;
    // New flags hide a shown window; it must not vanish because its frame changed.
    const bool shown = m_window->isVisible();
    m_window->setWindowFlags(flags);
    if (shown)
        m_window->show();
}

bool SkinFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        m_window->setFixedSize(m_window->size());
        break;
    case QEvent::Hide:
        // While hidden the program may size the window freely.
        m_window->setMinimumSize(0, 0);
        m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        break;
    case QEvent::Move:
        snapToEdges();
        break;
    default:
        break;
    }
    return false;
}

namespace {

// Where one side of the window goes: onto the near edge or the far edge when within reach.
int snapped(int start, int length, int areaStart, int areaLength, int reach) {
    // With a reach of 10 on an area from 0 to 1920, a 300-wide window at 8 goes to 0, and one at
    // 1615 has a far gap of 5 and goes to 1620. The near edge wins when both are within reach.
    if (std::abs(start - areaStart) <= reach)
        return areaStart;
    const int farGap = (areaStart + areaLength) - (start + length);
    if (std::abs(farGap) <= reach)
        return areaStart + areaLength - length;
    return start;
}

} // namespace

void SkinFrame::snapToEdges() {
    if (!m_window || m_snapping || !m_active || m_borderless || m_snapDistance == 0 ||
        !m_window->isVisible() || !m_window->isWindow())
        return;
    QScreen* screen = m_window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = m_window->frameGeometry();
    if (frame.width() > area.width() || frame.height() > area.height())
        return;
    const QPoint to(snapped(frame.x(), frame.width(), area.x(), area.width(), m_snapDistance),
                    snapped(frame.y(), frame.height(), area.y(), area.height(), m_snapDistance));
    if (to == frame.topLeft())
        return;
    // move() can send a Move event back through eventFilter into this method; the flag stops that
    // second round.
    m_snapping = true;
    m_window->move(to);
    m_snapping = false;
}
