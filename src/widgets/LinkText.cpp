#include "widgets/LinkText.h"

#include <QEvent>
#include <QKeyEvent>

LinkText::LinkText(QWidget* parent) : QLabel(parent) {}

bool LinkText::event(QEvent* event) {
    // Reachable by Tab from its first polish on (before it is first shown). A label that takes
    // the focus keeps a whole rich-text document behind its text, which a window that is never
    // opened need not build at start-up.
    if (event->type() == QEvent::Polish)
        setFocusPolicy(Qt::TabFocus);
    return QLabel::event(event);
}

void LinkText::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool press = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    if (!press || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QLabel::keyPressEvent(event);
        return;
    }
    // Taken here, so the window's own Enter (going back, opening an item) does not run.
    event->accept();
    if (!event->isAutoRepeat())
        activate();
}

void LinkText::focusInEvent(QFocusEvent* event) {
    QLabel::focusInEvent(event);
    setUnderlined(true);
}

void LinkText::focusOutEvent(QFocusEvent* event) {
    QLabel::focusOutEvent(event);
    setUnderlined(false);
}

void LinkText::setUnderlined(bool underlined) {
    QFont f = font();
    f.setUnderline(underlined);
    setFont(f);
}
