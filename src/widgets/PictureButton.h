#pragma once

#include "widgets/HoverButton.h"
#include "widgets/PictureSource.h"

class ImageList;

// A button that is only its picture: a normal face and a face for when the pointer is over it,
// each taken by number from a shared list, drawn with their transparency. It takes the keyboard
// focus by Tab only, so that a click leaves the focus where it was; Space and Enter press it,
// and a faint outline shows the focus.
class PictureButton : public HoverButton {
    Q_OBJECT
public:
    enum class Face { Normal, Hover };

    explicit PictureButton(QWidget* parent = nullptr);

    // Both faces from one list.
    void setFaces(ImageList* list, int normalIndex, int hoverIndex);
    // One face, from any list; a hover face left unset shows the normal face.
    void setFace(Face face, ImageList* list, int index);

    QImage faceImage(Face face) const;

    // Transparent (the default): the face's see-through parts show what lies beneath;
    // opaque: the face is drawn on black.
    void setTransparent(bool transparent);
    bool isTransparent() const { return m_transparent; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void mouseMoved(const QPoint& pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    PictureSource& source(Face face) { return face == Face::Normal ? m_normal : m_hover; }

    PictureSource m_normal{this};
    PictureSource m_hover{this};
    bool m_transparent = true;
};
