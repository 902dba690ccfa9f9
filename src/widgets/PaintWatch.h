#pragma once

// Calls back once a widget has been painted: for work that should wait until what the user
// asked for is on the screen. Lives as the widget's child and goes after the call.

#include <QObject>
#include <functional>

class QWidget;

class PaintWatch : public QObject {
    Q_OBJECT
public:
    static void afterNextPaint(QWidget* widget, std::function<void()> then);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PaintWatch(QWidget* widget, std::function<void()> then);
    std::function<void()> m_then;
};
