#pragma once

#include <QLabel>

// A label that a window uses as a link (a click opens something), usable without a mouse:
// reached by Tab, pressed with Enter or Space, underlined while it has the focus, and announced
// to assistive tools as a link whose description says what it opens. The window keeps its own
// mouse handling and connects `activated` to the same handler.
class LinkText : public QLabel {
    Q_OBJECT
public:
    explicit LinkText(QWidget* parent = nullptr);

    void activate() { Q_EMIT activated(); }

Q_SIGNALS:
    void activated();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void setUnderlined(bool underlined);
};
