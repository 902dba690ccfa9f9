#pragma once

#include <QBasicTimer>
#include <QColor>
#include <QStringList>
#include <QWidget>
#include <vector>

// Lines of text, centred one below the other, moving upwards one pixel a step over whatever
// lies beneath. A pass starts with the first line just below the bottom edge and lasts a fixed
// number of steps; then the lines start again from below. Within a line, text between "<b>"
// and "</b>" is bold. Each line is drawn over a shadow, and a sunken line runs along the bottom.
class ScrollingLines : public QWidget {
    Q_OBJECT
public:
    struct Run {
        QString text;
        bool bold = false;
        bool operator==(const Run&) const = default;
    };
    // A line cut into its plain and bold parts, the marks left out.
    static std::vector<Run> runs(const QString& line);

    explicit ScrollingLines(QWidget* parent = nullptr);

    void setLines(const QStringList& lines);
    QStringList lines() const { return m_lines; }
    void setTextColour(const QColor& colour);
    QColor textColour() const { return m_textColour; }
    void setShadowColour(const QColor& colour);
    void setShadowDepth(int pixels); // 2 by default
    int shadowDepth() const { return m_shadowDepth; }
    void setInterval(int milliseconds); // 50 by default
    int interval() const { return m_interval; }
    void setSteps(int steps); // steps in a pass, 666 by default
    int steps() const { return m_steps; }

    void start();   // goes on from where the lines are; changes nothing while running
    void stop();    // the lines stay where they are
    void restart(); // back to the start of a pass, and running
    bool isRunning() const { return m_timer.isActive(); }
    // One step, as the timer makes it.
    void step();
    int stepInPass() const { return m_step; }

    int lineHeight() const;
    // The top of line i now, in the widget's coordinates.
    int lineTop(int i) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void paintLine(QPainter& painter, const QString& line, int top);

    QStringList m_lines;
    QColor m_textColour = Qt::white;
    QColor m_shadowColour = Qt::black;
    int m_shadowDepth = 2;
    int m_interval = 50;
    int m_steps = 666;
    int m_step = 0;
    QBasicTimer m_timer;
};
