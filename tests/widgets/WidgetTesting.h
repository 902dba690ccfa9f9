#pragma once

// Small helpers shared by the widget tests: solid test pictures, pixels read back from a
// widget's own painting, and a counter of the paints a widget really receives.

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QWidget>

namespace widgettest {

inline QImage solid(QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// The widget as it paints now, one pixel per logical pixel.
inline QImage shot(QWidget& widget) {
    QImage image = widget.grab().toImage();
    return image.convertToFormat(QImage::Format_ARGB32);
}

inline QColor pixel(QWidget& widget, QPoint at) {
    return shot(widget).pixelColor(at);
}

inline int countColour(const QImage& image, QColor colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour;
    }
    return n;
}

// Text drawn without antialiasing, so that every text pixel has exactly the text's colour.
inline QFont crispFont(int pixelSize, bool bold = false) {
    QFont font;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Counts paint events that reach a widget through the event loop.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

} // namespace widgettest
