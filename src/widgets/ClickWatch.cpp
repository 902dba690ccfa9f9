/*
 * Filters the watched widget's events, remembers a left press and emits clicked() when the release
 * falls inside the widget; the events themselves still go on to it.
 */
#include "widgets/ClickWatch.h"

#include <QMouseEvent>
#include <QWidget>

ClickWatch::ClickWatch(QWidget* watched) : QObject(watched), m_watched(watched) {
    watched->installEventFilter(this);
}

bool ClickWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_watched)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_pressed = true;
        break;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !m_pressed)
            break;
        m_pressed = false;
        // The widget that took the press also gets a release made outside it, so the position
        // decides.
        if (m_watched->rect().contains(mouse->position().toPoint()))
            Q_EMIT clicked();
        break;
    }
    case QEvent::Hide:
        // A press cut short by hiding must not pair with a later release.
        m_pressed = false;
        break;
    default:
        break;
    }
    return false;
}
