/*
 * Draws one line of text twice, first in the shadow colour one pixel down and to the right, then
 * in the text colour on top. Changes of text, font or auto-sizing go through textGeometryChanged,
 * which tells the layout, resizes a polished label and repaints; colour and alignment need only
 * the repaint.
 */
#include "widgets/ShadowLabel.h"

#include <QEvent>
#include <QPainter>

ShadowLabel::ShadowLabel(QWidget* parent) : QWidget(parent) {}

ShadowLabel::ShadowLabel(const QString& text, QWidget* parent) : ShadowLabel(parent) {
    setText(text);
}

void ShadowLabel::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    textGeometryChanged();
}

void ShadowLabel::setColour(const QColor& colour) {
    m_colour = colour;
    update();
}

void ShadowLabel::setShadowColour(const QColor& colour) {
    m_shadow = colour;
    update();
}

void ShadowLabel::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

void ShadowLabel::setAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    textGeometryChanged();
}

QSize ShadowLabel::sizeHint() const {
    // One pixel more each way for the shadow.
    return fontMetrics().size(Qt::TextSingleLine, m_text) + QSize(1, 1);
}

void ShadowLabel::textGeometryChanged() {
    updateGeometry();
    if (m_autoSize && testAttribute(Qt::WA_WState_Polished))
        resize(sizeHint());
    update();
}

bool ShadowLabel::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // Catches up on the resize that textGeometryChanged leaves out before polishing. The base
    // class runs first, so the style is applied before the text is measured.
    if (event->type() == QEvent::Polish && m_autoSize)
        resize(sizeHint());
    return handled;
}

void ShadowLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    // In a 41 by 17 label both copies get 40 by 16 pixels, so the shifted shadow still ends inside
    // the widget.
    const QRect textRect = rect().adjusted(0, 0, -1, -1);
    const int flags = int(m_alignment) | Qt::TextSingleLine;
    painter.setPen(m_shadow);
    painter.drawText(textRect.translated(1, 1), flags, m_text);
    painter.setPen(m_colour);
    painter.drawText(textRect, flags, m_text);
}

void ShadowLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        textGeometryChanged();
    QWidget::changeEvent(event);
}
