#pragma once

#include "widgets/HoverButton.h"

#include <QColor>

// A flat text button: its caption on a plain face, the text taking another colour while the
// pointer is over it. Reached by Tab only, so a click leaves the focus where it was; Space and
// Enter press it.
class FlatTextButton : public HoverButton {
    Q_OBJECT
public:
    explicit FlatTextButton(QWidget* parent = nullptr);
    explicit FlatTextButton(const QString& caption, QWidget* parent = nullptr);

    void setFaceColour(const QColor& colour);
    QColor faceColour() const { return m_face; }
    void setTextColour(const QColor& colour);
    QColor textColour() const { return m_text; }
    void setHoverTextColour(const QColor& colour);
    QColor hoverTextColour() const { return m_hoverText; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_face = Qt::black;
    QColor m_text = QColor(192, 192, 192);
    QColor m_hoverText = Qt::yellow;
};
