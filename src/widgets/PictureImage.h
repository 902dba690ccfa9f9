#pragma once

#include "widgets/PictureSource.h"

#include <QImage>
#include <QWidget>

class ImageList;

// A picture control: a picture of a shared list, or an image of its own, drawn with its
// transparency over whatever lies beneath. Unscaled at the top-left unless stretched.
class PictureImage : public QWidget {
    Q_OBJECT
public:
    explicit PictureImage(QWidget* parent = nullptr);
    PictureImage(ImageList* list, int pictureIndex, QWidget* parent = nullptr);

    void setImageList(ImageList* list);
    ImageList* imageList() const;
    void setPictureIndex(int index);
    int pictureIndex() const { return m_source.index(); }
    // An image of its own takes the place of the list's picture; a null image gives it back.
    void setImage(const QImage& image);
    // The same, from a picture file (a resource) read when it is first drawn.
    void setImageFile(const QString& file);
    // What is drawn now: the own image, else the list's picture (null when there is none).
    QImage currentImage() const;
    void setStretch(bool stretch); // off: drawn at its own size
    bool stretch() const { return m_stretch; }
    // Transparent (the default): the picture's see-through parts show what lies beneath.
    // Opaque: the picture is drawn on black, so nothing beneath shows through it.
    void setTransparent(bool transparent);
    bool isTransparent() const { return m_transparent; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void mousePressed(const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons held);
    void mouseMoved(const QPoint& pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    PictureSource m_source{this};
    mutable QImage m_own;
    mutable QString m_ownFile;
    bool m_stretch = false;
    bool m_transparent = true;
};
