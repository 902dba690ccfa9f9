#pragma once

#include <QAbstractButton>

// What the program's picture and text buttons share: a hand cursor, a lit look while the
// pointer is over them, focus by Tab only (so a click leaves the focus where it was), Space or
// Enter to press them, and a hint that is both the tooltip and the accessible description. A
// text button's caption is its accessible name; a picture button needs one set.
class HoverButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit HoverButton(QWidget* parent = nullptr);

    void setHint(const QString& hint);
    bool isHovered() const { return m_hovered; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setHovered(bool hovered);

    bool m_hovered = false;
};
