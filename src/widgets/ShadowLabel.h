#pragma once

#include <QColor>
#include <QWidget>

// A one-line label drawn over a one-pixel shadow below and to the right of its text. Bold and
// underline come with the font. It sizes itself to its text unless told not to; until it is
// first polished (shown or asked for its size hint) it waits, so that a window that is never
// opened measures no text.
class ShadowLabel : public QWidget {
    Q_OBJECT
public:
    explicit ShadowLabel(QWidget* parent = nullptr);
    explicit ShadowLabel(const QString& text, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    void setColour(const QColor& colour);
    QColor colour() const { return m_colour; }
    void setShadowColour(const QColor& colour);
    QColor shadowColour() const { return m_shadow; }
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAutoSize(bool autoSize);
    bool autoSize() const { return m_autoSize; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void textGeometryChanged();

    QString m_text;
    QColor m_colour = Qt::white;
    QColor m_shadow = Qt::black;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_autoSize = true;
};
