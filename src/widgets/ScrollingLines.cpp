/*
 * Paints centred lines that climb the widget as a step counter grows. The timer calls step(),
 * which advances the counter and asks for a repaint; paintEvent() then works out each line's place
 * from the counter and the current height, so no positions are stored. Visible lines are cut into
 * plain and bold runs as they are painted. No background is filled here.
 */
#include "widgets/ScrollingLines.h"

#include <QPainter>
#include <QTimerEvent>

namespace {

const QString boldOn = QStringLiteral("<b>");
const QString boldOff = QStringLiteral("</b>");

QFont boldened(QFont font, bool bold) {
    font.setBold(bold);
    return font;
}

} // namespace

// Looks only for the mark that would change the current state, so "a<b>b</b>c" gives plain "a",
// bold "b", plain "c". A "</b>" in plain text, or a second "<b>" within bold, stays as text; an
// unclosed "<b>" makes the rest bold. Empty runs are dropped, so an empty line gives none.
std::vector<ScrollingLines::Run> ScrollingLines::runs(const QString& line) {
    std::vector<Run> out;
    bool bold = false;
    qsizetype from = 0;
    while (from <= line.size()) {
        const QString& mark = bold ? boldOff : boldOn;
        const qsizetype at = line.indexOf(mark, from);
        const qsizetype end = at < 0 ? line.size() : at;
        if (end > from)
            out.push_back({line.mid(from, end - from), bold});
        if (at < 0)
            break;
        from = at + mark.size();
        bold = !bold;
    }
    return out;
}

ScrollingLines::ScrollingLines(QWidget* parent) : QWidget(parent) {}

void ScrollingLines::setLines(const QStringList& lines) {
    m_lines = lines;
    update();
}

void ScrollingLines::setTextColour(const QColor& colour) {
    m_textColour = colour;
    update();
}

void ScrollingLines::setShadowColour(const QColor& colour) {
    m_shadowColour = colour;
    update();
}

void ScrollingLines::setShadowDepth(int pixels) {
    m_shadowDepth = std::max(0, pixels);
    update();
}

void ScrollingLines::setInterval(int milliseconds) {
    m_interval = std::max(1, milliseconds);
    // A running timer keeps its old interval until started again; a stopped one must stay stopped.
    if (m_timer.isActive())
        m_timer.start(m_interval, Qt::PreciseTimer, this);
}

void ScrollingLines::setSteps(int steps) {
    m_steps = std::max(1, steps);
    // Keeps m_step within 0..m_steps - 1, which step() and lineTop() build on.
    if (m_step >= m_steps)
        m_step = 0;
}

void ScrollingLines::start() {
    if (!m_timer.isActive())
        m_timer.start(m_interval, Qt::PreciseTimer, this);
}

void ScrollingLines::stop() {
    m_timer.stop();
}

void ScrollingLines::restart() {
    m_step = 0;
    update();
    // start() does nothing on a running timer, so stopping first gives the new pass a full first
    // interval.
    stop();
    start();
}

void ScrollingLines::step() {
    m_step = (m_step + 1) % m_steps;
    update();
}

int ScrollingLines::lineHeight() const {
    // Measured in bold for every line, so the spacing doesn't depend on which lines have bold
    // parts.
    return QFontMetrics(boldened(font(), true)).lineSpacing();
}

int ScrollingLines::lineTop(int i) const {
    return height() - m_step + i * lineHeight();
}

void ScrollingLines::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int h = lineHeight();
    for (int i = 0; i < m_lines.size(); ++i) {
        const int top = lineTop(int(i));
        // The shadow reaches below the line's own height, so a line is skipped only when its
        // shadow has left too.
        if (top + h + m_shadowDepth > 0 && top < height())
            paintLine(painter, m_lines.at(i), top);
    }
    // The sunken line along the bottom edge.
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, height() - 2, width() - 1, height() - 2);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}

void ScrollingLines::paintLine(QPainter& painter, const QString& line, int top) {
    const std::vector<Run> parts = runs(line);
    int width = 0;
    // Each run is measured in the font it is drawn in; otherwise a line with bold parts would sit
    // off centre.
    for (const Run& r : parts)
        width += QFontMetrics(boldened(font(), r.bold)).horizontalAdvance(r.text);
    int x = (this->width() - width) / 2;
    // One baseline for all runs keeps plain and bold text level.
    const int baseline = top + QFontMetrics(boldened(font(), true)).ascent();
    for (const Run& r : parts) {
        const QFont f = boldened(font(), r.bold);
        painter.setFont(f);
        painter.setPen(m_shadowColour);
        painter.drawText(x + m_shadowDepth, baseline + m_shadowDepth, r.text);
        painter.setPen(m_textColour);
        painter.drawText(x, baseline, r.text);
        x += QFontMetrics(f).horizontalAdvance(r.text);
    }
}

void ScrollingLines::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_timer.timerId())
        step();
    else
        QWidget::timerEvent(event);
}
