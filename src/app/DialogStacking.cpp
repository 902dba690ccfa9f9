#include "app/DialogStacking.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace {

// Popups, tooltips and the like come and go with the window they belong to.
bool stacksOnItsOwn(const QWidget* window) {
    switch (window->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

} // namespace

DialogStacking::DialogStacking(OwnerOf ownerOf, std::function<bool()> onTop)
    : m_ownerOf(std::move(ownerOf)), m_onTop(std::move(onTop)) {
    qApp->installEventFilter(this);
}

DialogStacking::~DialogStacking() {
    qApp->removeEventFilter(this);
}

QWidget* DialogStacking::ownerFor(const QWidget* window) const {
    QWidget* owner = m_ownerOf(window);
    if (!owner)
        return nullptr;
    // A window opened from a modal one opens over that one.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window)
        owner = modal;
    return owner != window && owner->isVisible() ? owner : nullptr;
}

void DialogStacking::place(QWidget* window) const {
    QWindow* handle = window->windowHandle();
    if (!handle || !stacksOnItsOwn(window))
        return;
    // A window with a parent widget is already transient for the parent's window.
    if (!window->parentWidget()) {
        const QWidget* owner = ownerFor(window);
        QWindow* over = owner ? owner->windowHandle() : nullptr;
        if (over && handle->transientParent() != over)
            handle->setTransientParent(over);
    }
    if (m_onTop())
        handle->setFlag(Qt::WindowStaysOnTopHint, true);
}

void DialogStacking::handBack(const QWidget* window) const {
    // Most window managers give the keyboard back to the window a closed one stood over; where
    // none does, the closed window would keep it, out of sight.
    const QWindow* handle = window->windowHandle();
    if (handle && handle->transientParent() && QGuiApplication::focusWindow() == handle)
        handle->transientParent()->requestActivate();
}

bool DialogStacking::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) &&
        watched->isWidgetType() && !event->spontaneous()) {
        auto* widget = static_cast<QWidget*>(watched);
        // The show event comes after the native window is made and before it is mapped, when
        // the window manager can still be told where it goes.
        if (widget->isWindow() && event->type() == QEvent::Show)
            place(widget);
        else if (widget->isWindow())
            handBack(widget);
    }
    return QObject::eventFilter(watched, event);
}
