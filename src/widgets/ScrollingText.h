#pragma once

#include <QBasicTimer>
#include <QColor>
#include <QWidget>

// One line of text moving from right to left, a step at a time; once the text has left on the
// left it comes in again from the right edge. start() on a running line changes nothing, so a
// window may call it on every paint.
class ScrollingText : public QWidget {
    Q_OBJECT
public:
    explicit ScrollingText(QWidget* parent = nullptr);

    void setText(const QString& text); // starts again from the right edge
    QString text() const { return m_text; }
    void setTextColour(const QColor& colour);
    QColor textColour() const { return m_textColour; }
    void setBackgroundColour(const QColor& colour);
    QColor backgroundColour() const { return m_background; }
    void setInterval(int milliseconds); // 50 by default
    int interval() const { return m_interval; }
    void setStepSize(int pixels); // logical pixels per step, 1 by default
    int stepSize() const { return m_stepSize; }

    void start();
    void stop(); // the text stays where it is
    bool isRunning() const { return m_timer.isActive(); }
    // One step, as the timer makes it.
    void step();
    // Left edge of the text in logical pixels.
    int textPosition() const;
    int textWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeAtRightEdge();

    QString m_text;
    QColor m_textColour = Qt::yellow;
    QColor m_background = Qt::black;
    int m_interval = 50;
    int m_stepSize = 1;
    // Until the first step the text waits just beyond the right edge, wherever that ends up.
    bool m_placed = false;
    int m_x = 0;
    mutable int m_textWidth = -1;
    QBasicTimer m_timer;
};
