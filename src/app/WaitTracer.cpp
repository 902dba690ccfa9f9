#include "app/WaitTracer.h"

#include "runtime/Trace.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTimer>
#include <QWidget>

void WaitTracer::installIfTracing() {
    if (Trace::enabled())
        qApp->installEventFilter(new WaitTracer);
}

namespace {

// "TForm1/ListBox1" for the viewport of a window's scroll area, or nothing.
QByteArray viewName(QObject* watched) {
    auto* w = qobject_cast<QWidget*>(watched);
    auto* area = w ? qobject_cast<QAbstractScrollArea*>(w->parentWidget()) : nullptr;
    if (!area || area->viewport() != w || area->objectName().isEmpty())
        return {};
    return area->window()->objectName().toLatin1() + '/' + area->objectName().toLatin1();
}

} // namespace

bool WaitTracer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow() == false) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat())
            Trace::mark("key", QKeySequence(key->key()).toString().toLatin1().constData());
    } else if (event->type() == QEvent::Paint) {
        const QByteArray name = viewName(watched);
        // The paint finishes and reaches the screen before the next turn of the event loop.
        if (!name.isEmpty())
            QTimer::singleShot(0, [name] { Trace::mark("painted", name.constData()); });
    }
    return false;
}
