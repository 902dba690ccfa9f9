#pragma once

// A click at a point of a window, given to whatever lies on top there, as the window system
// routes it: QTest on its own hands a click to the widget it is told, even under another.

#include <QTest>
#include <QWidget>

inline void clickAt(QWidget* window, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* target = window->childAt(at);
    if (!target)
        target = window;
    QTest::mouseClick(target, button, {}, target->mapFrom(window, at));
}
