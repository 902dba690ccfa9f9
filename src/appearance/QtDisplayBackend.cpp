#include "appearance/QtDisplayBackend.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>

namespace {

// The black screen behind the program. A click on it must not bury the program's window
// under it, so the program's uppermost window is raised again.
class Backdrop : public QWidget {
public:
    Backdrop() {
        setObjectName(QStringLiteral("FullScreenBackdrop"));
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                       Qt::WindowDoesNotAcceptFocus);
        setAttribute(Qt::WA_ShowWithoutActivating);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::black);
        setPalette(p);
        setAutoFillBackground(true);
        setCursor(Qt::ArrowCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        QWidget* top = QApplication::activeModalWidget();
        if (!top) {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w != this && w->isVisible() && w->windowType() != Qt::ToolTip)
                    top = w;
            }
        }
        if (top) {
            top->raise();
            top->activateWindow();
        }
    }
};

} // namespace

QtDisplayBackend::QtDisplayBackend() = default;
QtDisplayBackend::~QtDisplayBackend() = default;

std::uint32_t QtDisplayBackend::create() {
    m_screen = QGuiApplication::primaryScreen();
    return m_screen ? 0 : NoScreen;
}

std::uint32_t QtDisplayBackend::setCooperativeLevel(QWidget* window, std::uint32_t flags) {
    if (!m_screen)
        return OutOfOrder;
    if (!window || flags != ExclusiveFullScreen)
        return InvalidParameters;
    m_backdrop = std::make_unique<Backdrop>();
    // Window lists name it as the program's window in front of it.
    m_backdrop->setWindowTitle(window->windowTitle());
    m_backdrop->setGeometry(m_screen->geometry());
    m_backdrop->show();
    if (!m_backdrop->isVisible() || !m_backdrop->windowHandle()) {
        m_backdrop.reset();
        return Refused;
    }
    // The program's window stays above the backdrop, which stays above every other.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    return 0;
}

std::uint32_t QtDisplayBackend::setDisplayMode(int width, int height, int bitsPerPixel) {
    if (!m_backdrop)
        return OutOfOrder;
    if (width <= 0 || height <= 0 || (bitsPerPixel != 16 && bitsPerPixel != 32))
        return InvalidParameters;
    // Logical pixels: where Qt scales the program (chosen before start-up), the screen counts
    // the scaled pixels, and a whole factor keeps text sharp.
    const QSize screen = m_screen ? m_screen->geometry().size() : QSize();
    if (screen.width() < width || screen.height() < height)
        return ScreenTooSmall;
    m_modeSet = true;
    return 0;
}

std::uint32_t QtDisplayBackend::createSurface(const SurfaceDescription& d) {
    if (!m_modeSet)
        return OutOfOrder;
    const SurfaceDescription expected;
    if (d.size != expected.size || d.validMembers != expected.validMembers ||
        d.caps != expected.caps || d.backBufferCount != expected.backBufferCount)
        return InvalidParameters;
    m_surface = true;
    return 0;
}

std::uint32_t QtDisplayBackend::getAttachedSurface(std::uint32_t caps) {
    if (!m_surface)
        return OutOfOrder;
    return caps == BackBufferCaps ? 0 : InvalidParameters;
}

void QtDisplayBackend::releaseSurface() {
    m_surface = false;
}

void QtDisplayBackend::releaseDisplay() {
    m_modeSet = false;
    // The program's windows go with the display; their flags are left as they are.
    m_backdrop.reset();
    m_screen = nullptr;
}
