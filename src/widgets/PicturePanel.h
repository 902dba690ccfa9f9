#pragma once

#include "widgets/PictureSource.h"

#include <QColor>
#include <QWidget>

class ImageList;

// A window's back panel: one picture of a shared list at its top-left corner, unscaled, on a
// plain colour. The window's controls are its children. Mouse presses and moves are reported so
// that a window can react to clicks on its background.
class PicturePanel : public QWidget {
    Q_OBJECT
public:
    explicit PicturePanel(QWidget* parent = nullptr); // 640 × 480, black, no picture
    PicturePanel(ImageList* list, int pictureIndex, QWidget* parent = nullptr);

    void setImageList(ImageList* list);
    ImageList* imageList() const;
    void setPictureIndex(int index); // a number outside the list shows the colour alone
    int pictureIndex() const { return m_source.index(); }
    void setBackgroundColour(const QColor& colour);
    QColor backgroundColour() const { return m_background; }

Q_SIGNALS:
    void mousePressed(const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons held);
    void mouseMoved(const QPoint& pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    PictureSource m_source{this};
    QColor m_background = Qt::black;
};
