#pragma once

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

// A progress bar of small separate bars in a lowered bevel on a dark ground. The value (0 to
// 100) lights that share of the small bars from the left. Each lit small bar takes the colour
// its owner gives for its number, or the small-bar colour when the owner gives none; the unlit
// ones show as a faint trace of the bar colour, so the scale can be read when empty.
class SegmentedProgress : public QWidget {
    Q_OBJECT
public:
    using ColourQuery = std::function<std::optional<QColor>(int barNumber)>;

    explicit SegmentedProgress(QWidget* parent = nullptr);

    void setValue(int value); // held within 0..100; shows at once
    int value() const { return m_value; }
    void stepBy(int amount);
    void setBarCount(int count); // 25 by default
    int barCount() const { return m_barCount; }
    int litBarCount() const;
    void setSpacing(int horizontal, int vertical); // 2 and 1 by default
    void setBarColour(const QColor& colour);
    QColor barColour() const { return m_barColour; }
    void setSmallBarColour(const QColor& colour);
    QColor smallBarColour() const { return m_smallBarColour; }
    void setBackgroundColour(const QColor& colour);
    QColor backgroundColour() const { return m_background; }
    void setColourQuery(ColourQuery query);

    // The colour a lit bar of this number is drawn in.
    QColor litColour(int barNumber) const;
    // Where bar n lies, in logical pixels.
    QRectF barRect(int barNumber) const;
    // Paints now, without waiting for the event loop: owners move the bar during blocking work.
    void repaintNow();

    QSize sizeHint() const override { return {179, 17}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect inside() const; // within the bevel

    int m_value = 0;
    int m_barCount = 25;
    int m_spaceX = 2;
    int m_spaceY = 1;
    QColor m_barColour = Qt::green;
    QColor m_smallBarColour = Qt::red;
    QColor m_background = Qt::black;
    ColourQuery m_query;
};
