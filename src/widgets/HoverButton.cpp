/*
 * Keeps one hovered flag, set on enter and cleared on leave or hide, which derived buttons read
 * through isHovered() when painting. Changes go through setHovered(), which repaints only if the
 * value differs. Enter is turned into click(); Space is left to QAbstractButton.
 */
#include "widgets/HoverButton.h"

#include <QKeyEvent>

HoverButton::HoverButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void HoverButton::setHint(const QString& hint) {
    setToolTip(hint);
    setAccessibleDescription(hint);
}

void HoverButton::setHovered(bool hovered) {
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    update();
}

void HoverButton::enterEvent(QEnterEvent* event) {
    setHovered(true);
    QAbstractButton::enterEvent(event);
}

void HoverButton::leaveEvent(QEvent* event) {
    setHovered(false);
    QAbstractButton::leaveEvent(event);
}

void HoverButton::hideEvent(QHideEvent* event) {
    // A window hidden under the pointer gets no leave event; it must not come back lit.
    setHovered(false);
    QAbstractButton::hideEvent(event);
}

void HoverButton::keyPressEvent(QKeyEvent* event) {
    // A held Enter clicks once: its repeats go to the base class instead.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
