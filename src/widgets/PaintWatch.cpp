/*
 * Filters a widget's events for its next paint, then runs the callback from a zero timer and
 * deletes itself. If the widget goes first, the watch goes with it and the callback is not run.
 */
#include "widgets/PaintWatch.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

PaintWatch::PaintWatch(QWidget* widget, std::function<void()> then)
    : QObject(widget), m_then(std::move(then)) {
    widget->installEventFilter(this);
}

void PaintWatch::afterNextPaint(QWidget* widget, std::function<void()> then) {
    new PaintWatch(widget, std::move(then));
}

bool PaintWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && m_then) {
        watched->removeEventFilter(this);
        // The paint reaches the screen before the next turn of the event loop.
        QTimer::singleShot(0, this, [this, then = std::move(m_then)] {
            deleteLater();
            then();
        });
        // A moved-from std::function has unspecified content; null makes the test above fail from
        // now on.
        m_then = nullptr;
    }
    return false;
}
