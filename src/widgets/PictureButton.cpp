/*
 * Paints one of two pictures, normal or hover, by the hover and press state inherited from
 * HoverButton. Each picture is set by a list and an index, and is asked for again through
 * faceImage() whenever the button is measured or painted. Pointer moves are passed on as
 * mouseMoved.
 */
#include "widgets/PictureButton.h"

#include "appearance/ImageList.h"

#include <QKeyEvent>
#include <QPainter>

PictureButton::PictureButton(QWidget* parent) : HoverButton(parent) {
    // Without tracking, moves arrive only while a mouse button is held, and mouseMoved would be
    // silent during plain hovering.
    setMouseTracking(true);
}

void PictureButton::setFaces(ImageList* list, int normalIndex, int hoverIndex) {
    setFace(Face::Normal, list, normalIndex);
    setFace(Face::Hover, list, hoverIndex);
}

void PictureButton::setFace(Face face, ImageList* list, int index) {
    PictureSource& s = source(face);
    s.setList(list);
    s.setIndex(index);
    updateGeometry();
    update();
}

QImage PictureButton::faceImage(Face face) const {
    const QImage image = (face == Face::Normal ? m_normal : m_hover).image();
    // A missing hover picture falls back to the normal one; the call goes one level deep, as
    // Normal does not recurse.
    if (image.isNull() && face == Face::Hover)
        return faceImage(Face::Normal);
    return image;
}

void PictureButton::setTransparent(bool transparent) {
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    update();
}

QSize PictureButton::sizeHint() const {
    const QImage image = faceImage(Face::Normal);
    return image.isNull() ? QSize(16, 16) : image.size();
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage face = faceImage(isHovered() || isDown() ? Face::Hover : Face::Normal);
    if (!face.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRect target(QPoint(0, 0), face.size());
        // Black goes only behind the picture and shows through its transparent parts; a button
        // larger than the picture is not filled beyond it.
        if (!m_transparent)
            painter.fillRect(target, Qt::black);
        painter.drawImage(target, face);
    }
    if (hasFocus()) {
        // Visible on dark and light pictures alike, yet quiet enough to keep the picture's look.
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(255, 255, 255, 110), 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
    }
}

void PictureButton::mouseMoveEvent(QMouseEvent* event) {
    Q_EMIT mouseMoved(event->position().toPoint());
    HoverButton::mouseMoveEvent(event);
}
