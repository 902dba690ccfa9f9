#include "widgets/PicturePanel.h"

#include "appearance/ImageList.h"

#include <QMouseEvent>
#include <QPainter>

PicturePanel::PicturePanel(QWidget* parent) : QWidget(parent) {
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
    if (list == m_list)
        return;
    disconnect(m_listChanged);
    m_list = list;
    if (list)
        m_listChanged = connect(list, &ImageList::changed, this, qOverload<>(&QWidget::update));
    update();
}

ImageList* PicturePanel::imageList() const {
    return m_list;
}

void PicturePanel::setPictureIndex(int index) {
    if (index == m_index)
        return;
    m_index = index;
    update();
}

void PicturePanel::setBackgroundColour(const QColor& colour) {
    m_background = colour;
    update();
}

void PicturePanel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), m_background);
    if (!m_list)
        return;
    const QImage picture = m_list->image(m_index);
    if (picture.isNull())
        return;
    // Pictures are made for one device pixel per logical pixel; scale them smoothly elsewhere.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), picture.size()), picture);
}

void PicturePanel::mousePressEvent(QMouseEvent* event) {
    Q_EMIT mousePressed(event->position().toPoint(), event->button(), event->buttons());
    event->accept();
}

void PicturePanel::mouseMoveEvent(QMouseEvent* event) {
    Q_EMIT mouseMoved(event->position().toPoint());
    event->accept();
}
