#include "app/DialogStacking.h"

#include <QApplication>
#include <QEvent>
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

bool DialogStacking::eventFilter(QObject* watched, QEvent* event) {
    // The show event comes after the native window is made and before it is mapped, when the
    // window manager can still be told where it goes.
    if (event->type() == QEvent::Show && watched->isWidgetType() && !event->spontaneous()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow())
            place(widget);
    }
    return QObject::eventFilter(watched, event);
}
