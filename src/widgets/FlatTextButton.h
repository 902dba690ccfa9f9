#pragma once

#include <QAbstractButton>
#include <QColor>

// A flat text button: its caption on a plain face, the text taking another colour while the
// pointer is over it. Reached by Tab only, so a click leaves the focus where it was; Space and
// Enter press it.
class FlatTextButton : public QAbstractButton {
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
    // The hint is shown as the tooltip and serves as the accessible name.
    void setHint(const QString& hint);

    bool isHovered() const { return m_hovered; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setHovered(bool hovered);

    QColor m_face = Qt::black;
    QColor m_text = QColor(192, 192, 192);
    QColor m_hoverText = Qt::yellow;
    bool m_hovered = false;
};
