/*
 * Moves one line of text leftwards over a filled background. The timer calls step(), which shifts
 * the left edge and sends the text back to the right once it is wholly out of view. The text's
 * width, needed both for that test and for painting, is kept until the text or font changes.
 */
#include "widgets/ScrollingText.h"

#include <QEvent>
#include <QPainter>
#include <QTimerEvent>

ScrollingText::ScrollingText(QWidget* parent) : QWidget(parent) {
    // Qt doesn't clear the background before painting, so paintEvent() has to fill the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ScrollingText::setText(const QString& text) {
    m_text = text;
    // A negative width means not yet measured; textWidth() measures at the next need.
    m_textWidth = -1;
    m_placed = false;
    update();
}

void ScrollingText::setTextColour(const QColor& colour) {
    m_textColour = colour;
    update();
}

void ScrollingText::setBackgroundColour(const QColor& colour) {
    m_background = colour;
    update();
}

void ScrollingText::setInterval(int milliseconds) {
    m_interval = std::max(1, milliseconds);
    if (m_timer.isActive())
        m_timer.start(m_interval, this);
}

void ScrollingText::setStepSize(int pixels) {
    m_stepSize = std::max(1, pixels);
}

void ScrollingText::start() {
    if (!m_timer.isActive())
        m_timer.start(m_interval, this);
}

void ScrollingText::stop() {
    m_timer.stop();
}

int ScrollingText::textPosition() const {
    // Before the first step this follows the current width, so a resize can't leave the waiting
    // text in view.
    return m_placed ? m_x : width();
}

// Measured once per text and font: measuring a long line on every step of the timer would
// keep a core busy for as long as the line runs.
int ScrollingText::textWidth() const {
    if (m_textWidth < 0)
        m_textWidth = fontMetrics().horizontalAdvance(m_text);
    return m_textWidth;
}

void ScrollingText::placeAtRightEdge() {
    m_x = width();
    m_placed = true;
}

void ScrollingText::step() {
    if (!m_placed)
        placeAtRightEdge();
    m_x -= m_stepSize;
    // In a widget 200 wide, text 80 wide moving by 3 still shows a pixel at x = -79; the next step
    // gives -82, and it goes back to 200.
    if (m_x + textWidth() <= 0)
        placeAtRightEdge();
    update();
}

void ScrollingText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    painter.setFont(font());
    painter.setPen(m_textColour);
    // drawText() clips to this rectangle, so it is one pixel wider than the measured text.
    const QRect line(textPosition(), 0, textWidth() + 1, height());
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}

void ScrollingText::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_timer.timerId())
        step();
    else
        QWidget::timerEvent(event);
}

void ScrollingText::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // The kept width belongs to the old font and would make the text wrap round too early or
        // too late.
        m_textWidth = -1;
        update();
    }
    QWidget::changeEvent(event);
}
