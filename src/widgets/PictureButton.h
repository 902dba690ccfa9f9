#pragma once

#include <QAbstractButton>
#include <QPointer>

class ImageList;

// A button that is only its picture: a normal face and a face for when the pointer is over it,
// each taken by number from a shared list, drawn with their transparency. It takes the keyboard
// focus by Tab only, so that a click leaves the focus where it was; Space and Enter press it,
// and a faint outline shows the focus.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Face { Normal, Hover };

    explicit PictureButton(QWidget* parent = nullptr);

    // Both faces from one list.
    void setFaces(ImageList* list, int normalIndex, int hoverIndex);
    // One face, from any list; a hover face left unset shows the normal face.
    void setFace(Face face, ImageList* list, int index);
    // The hint is shown as the tooltip and serves as the accessible name.
    void setHint(const QString& hint);

    bool isHovered() const { return m_hovered; }
    QImage faceImage(Face face) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void mouseMoved(const QPoint& pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct Source {
        QPointer<ImageList> list;
        int index = -1;
        QMetaObject::Connection changed;
    };
    Source& source(Face face) { return face == Face::Normal ? m_normal : m_hover; }
    void setHovered(bool hovered);

    Source m_normal;
    Source m_hover;
    bool m_hovered = false;
};
