#pragma once

#include <QObject>

// Marks the moments a user waits between, when tracing is on: each key press as the program
// receives it, and each finished paint of the lists and the text view (the moment their new
// content is on screen).
class WaitTracer : public QObject {
public:
    static void installIfTracing();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
