/*
 * Draws a caption on a filled face from the state that HoverButton and QAbstractButton keep:
 * hovered, down, enabled and focused. The colour setters only store and repaint.
 */
#include "widgets/FlatTextButton.h"

#include <QKeyEvent>
#include <QPainter>

FlatTextButton::FlatTextButton(QWidget* parent) : HoverButton(parent) {
    // Qt no longer clears the background, so paintEvent() has to fill the whole rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

FlatTextButton::FlatTextButton(const QString& caption, QWidget* parent) : FlatTextButton(parent) {
    setText(caption);
}

void FlatTextButton::setFaceColour(const QColor& colour) {
    m_face = colour;
    update();
}

void FlatTextButton::setTextColour(const QColor& colour) {
    m_text = colour;
    update();
}

void FlatTextButton::setHoverTextColour(const QColor& colour) {
    m_hoverText = colour;
    update();
}

QSize FlatTextButton::sizeHint() const {
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
    // Eight pixels left and right, four above and below: a 60 by 14 caption asks for 76 by 22.
    return text + QSize(16, 8);
}

void FlatTextButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_face);
    QColor ink = isHovered() || isDown() ? m_hoverText : m_text;
    if (!isEnabled())
        ink.setAlpha(110);
    painter.setPen(ink);
    painter.setFont(font());
    // The caption sinks by a pixel while pressed: the only sign of a press on a flat face.
    const QRect textRect = isDown() ? rect().translated(1, 1) : rect();
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, text());
    if (hasFocus()) {
        QColor outline = ink;
        outline.setAlpha(120);
        painter.setPen(QPen(outline, 1, Qt::DotLine));
        // drawRect() with a one pixel pen covers one pixel more than the width and height, so -3
        // matches the two pixel margin opposite.
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}
