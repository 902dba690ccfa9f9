#pragma once

// Makes a window the active one, as a click on it would, and waits until it is: until then the
// user's keys and shortcuts go elsewhere. QTest::qWaitForWindowActive does not do, since a window
// counts as active while a window standing over it has the keyboard, and without a window
// manager a dialog just closed may hold it a moment longer.

#include <QApplication>
#include <QTest>
#include <QWidget>

inline bool activateAndWait(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 10000);
}
