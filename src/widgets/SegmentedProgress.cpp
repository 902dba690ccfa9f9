/*
 * Shows a value from 0 to 100 as a row of separate bars. setValue() clamps the value and repaints
 * at once if it changed, while changes of look wait for the next ordinary paint. paintEvent()
 * turns the value into a number of lit bars, places each with barRect() and asks litColour() for
 * the lit ones.
 */
#include "widgets/SegmentedProgress.h"

#include <QPainter>
#include <algorithm>

SegmentedProgress::SegmentedProgress(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(sizeHint());
}

void SegmentedProgress::setValue(int value) {
    value = std::clamp(value, 0, 100);
    if (value == m_value)
        return;
    m_value = value;
    repaintNow();
}

void SegmentedProgress::stepBy(int amount) {
    // setValue() does the clamping, so 95 stepped by 10 ends at 100.
    setValue(m_value + amount);
}

void SegmentedProgress::setBarCount(int count) {
    m_barCount = std::max(1, count);
    update();
}

int SegmentedProgress::litBarCount() const {
    // Rounds down: with 25 bars, 3 lights none, 4 lights one and 50 lights twelve. The last bar
    // lights only at 100.
    return m_value * m_barCount / 100;
}

void SegmentedProgress::setSpacing(int horizontal, int vertical) {
    m_spaceX = std::max(0, horizontal);
    m_spaceY = std::max(0, vertical);
    update();
}

void SegmentedProgress::setBarColour(const QColor& colour) {
    m_barColour = colour;
    update();
}

void SegmentedProgress::setSmallBarColour(const QColor& colour) {
    m_smallBarColour = colour;
    update();
}

void SegmentedProgress::setBackgroundColour(const QColor& colour) {
    m_background = colour;
    update();
}

void SegmentedProgress::setColourQuery(ColourQuery query) {
    m_query = std::move(query);
    update();
}

// The query is called during painting, for each lit bar on each paint, so it should be quick and
// must not repaint the widget itself.
QColor SegmentedProgress::litColour(int barNumber) const {
    if (m_query) {
        if (std::optional<QColor> answer = m_query(barNumber))
            return *answer;
    }
    return m_smallBarColour;
}

void SegmentedProgress::repaintNow() {
    // repaint() draws before it returns; a hidden widget has nothing to draw on yet.
    if (isVisible())
        repaint();
    else
        update();
}

QRect SegmentedProgress::inside() const {
    return rect().adjusted(1, 1, -1, -1);
}

QRectF SegmentedProgress::barRect(int barNumber) const {
    // Spacing before the first bar and after the last, so the pitch is (width - space) / count.
    const QRect in = inside();
    // At 179 by 17 with the default spacing, the inside is 177 wide and the pitch (177 - 2) / 25 =
    // 7: bars 5 wide, the first at x = 3. Fractions are kept, so other widths don't pile up a
    // rounding error towards the right.
    const double pitch = double(in.width() - m_spaceX) / m_barCount;
    const double left = in.left() + m_spaceX + barNumber * pitch;
    return QRectF(left, in.top() + m_spaceY, pitch - m_spaceX, in.height() - 2 * m_spaceY);
}

void SegmentedProgress::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect all = rect();
    painter.fillRect(all, m_background);

    // Lowered bevel: shade above and left, light below and right.
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(all.topLeft(), all.topRight());
    painter.drawLine(all.topLeft(), all.bottomLeft());
    painter.setPen(Qt::white);
    // Both light lines start one pixel in, leaving the shared corners to the shade.
    painter.drawLine(all.bottomLeft() + QPoint(1, 0), all.bottomRight());
    painter.drawLine(all.topRight() + QPoint(0, 1), all.bottomRight());

    QColor trace = m_barColour;
    // Mostly transparent, so the trace blends with the background, which must be filled first.
    trace.setAlpha(40);
    const int lit = litBarCount();
    for (int n = 0; n < m_barCount; ++n)
        painter.fillRect(barRect(n), n < lit ? litColour(n) : trace);
}
