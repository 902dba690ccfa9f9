/*
 * Paints a plain colour, then one picture fetched from m_source at each paint, and reports mouse
 * presses and moves as signals. The picture is not kept here, so a changed list shows at the next
 * repaint, which PictureSource asks for.
 */
#include "widgets/PicturePanel.h"

#include <QMouseEvent>
#include <QPainter>

PicturePanel::PicturePanel(QWidget* parent) : QWidget(parent) {
    // Qt need not clear the widget first, because paintEvent fills the exposed area; without that
    // fill, stale pixels would stay.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a button held are reported too.
    setMouseTracking(true);
    resize(640, 480);
}

PicturePanel::PicturePanel(ImageList* list, int pictureIndex, QWidget* parent)
    : PicturePanel(parent) {
    setImageList(list);
    setPictureIndex(pictureIndex);
}

void PicturePanel::setImageList(ImageList* list) {
    if (m_source.setList(list))
        update();
}

ImageList* PicturePanel::imageList() const {
    return m_source.list();
}

void PicturePanel::setPictureIndex(int index) {
    if (m_source.setIndex(index))
        update();
}

void PicturePanel::setBackgroundColour(const QColor& colour) {
    m_background = colour;
    update();
}

void PicturePanel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), m_background);
    const QImage picture = m_source.image();
    if (picture.isNull())
        return;
    // Pictures are made for one device pixel per logical pixel; scale them smoothly elsewhere.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), picture.size()), picture);
}

void PicturePanel::mousePressEvent(QMouseEvent* event) {
    Q_EMIT mousePressed(event->position().toPoint(), event->button(), event->buttons());
    // Accepted, so the event does not go on to the parent widget.
    event->accept();
}

void PicturePanel::mouseMoveEvent(QMouseEvent* event) {
    Q_EMIT mouseMoved(event->position().toPoint());
    event->accept();
}
