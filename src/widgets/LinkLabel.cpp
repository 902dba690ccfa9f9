/*
 * Draws one line of text and opens its address by mouse, key or slot, in each case through open().
 * A click needs a left press and a left release inside the label, paired by m_pressed. The text
 * has one current colour, which open() overwrites with the visited one.
 */
#include "widgets/LinkLabel.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

LinkLabel::LinkLabel(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

LinkLabel::LinkLabel(const QString& caption, const QUrl& url, QWidget* parent) : LinkLabel(parent) {
    setText(caption);
    setUrl(url);
}

void LinkLabel::setText(const QString& caption) {
    m_text = caption;
    updateGeometry();
    update();
}

void LinkLabel::setUrl(const QUrl& url) {
    // The address is not drawn, so nothing needs repainting; the colour also stays as it is,
    // visited or not.
    m_url = url;
}

void LinkLabel::setColour(const QColor& colour) {
    m_colour = colour;
    update();
}

void LinkLabel::setVisitedColour(const QColor& colour) {
    m_visited = colour;
}

void LinkLabel::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

void LinkLabel::setHint(const QString& hint) {
    setToolTip(hint);
    setAccessibleDescription(hint);
}

QSize LinkLabel::sizeHint() const {
    return fontMetrics().size(Qt::TextSingleLine, m_text);
}

void LinkLabel::open() {
    // What the handler makes of the address is not ours to report.
    QDesktopServices::openUrl(m_url);
    setColour(m_visited);
    Q_EMIT opened(m_url);
}

void LinkLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(m_colour);
    painter.drawText(rect(), int(m_alignment) | Qt::TextSingleLine, m_text);
    if (hasFocus()) {
        QColor outline = m_colour;
        outline.setAlpha(120);
        painter.setPen(QPen(outline, 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    // Assigned, not just set: pressing another button while the left one is held cancels the
    // click.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        open();
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Repeats of a held key open nothing but are still accepted, so they do not reach the
        // parent.
        if (!event->isAutoRepeat())
            open();
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
