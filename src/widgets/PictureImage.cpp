/*
 * Draws either an image of the control's own or a picture fetched through m_source, and reports
 * mouse presses and moves as signals. The setters store a value and ask for a repaint; painting
 * and measuring both go through currentImage(), which settles what is shown and reads a waiting
 * file.
 */
#include "widgets/PictureImage.h"

#include "appearance/ImageList.h"

#include <QMouseEvent>
#include <QPainter>

PictureImage::PictureImage(QWidget* parent) : QWidget(parent) {
    // Lets mouseMoved be emitted with no button held.
    setMouseTracking(true);
}

PictureImage::PictureImage(ImageList* list, int pictureIndex, QWidget* parent)
    : PictureImage(parent) {
    setImageList(list);
    setPictureIndex(pictureIndex);
}

void PictureImage::setImageList(ImageList* list) {
    if (!m_source.setList(list))
        return;
    updateGeometry();
    update();
}

ImageList* PictureImage::imageList() const {
    return m_source.list();
}

void PictureImage::setPictureIndex(int index) {
    if (!m_source.setIndex(index))
        return;
    updateGeometry();
    update();
}

void PictureImage::setImage(const QImage& image) {
    m_own = image;
    // A file name still waiting would replace this image at the next currentImage().
    m_ownFile.clear();
    updateGeometry();
    update();
}

void PictureImage::setImageFile(const QString& file) {
    m_own = QImage();
    m_ownFile = file;
    updateGeometry();
    update();
}

QImage PictureImage::currentImage() const {
    // The name is cleared after one try, so a file that cannot be read is not tried again and the
    // list's picture shows instead.
    if (!m_ownFile.isEmpty()) {
        m_own = QImage(m_ownFile);
        m_ownFile.clear();
    }
    if (!m_own.isNull())
        return m_own;
    return m_source.image();
}

void PictureImage::setStretch(bool stretch) {
    // The size hint stays that of the picture, stretched or not, so the layout is not told.
    m_stretch = stretch;
    update();
}

void PictureImage::setTransparent(bool transparent) {
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    update();
}

QSize PictureImage::sizeHint() const {
    const QImage image = currentImage();
    return image.isNull() ? QSize(0, 0) : image.size();
}

void PictureImage::paintEvent(QPaintEvent*) {
    const QImage image = currentImage();
    if (image.isNull())
        return;
    QPainter painter(this);
    // Pictures are made for one device pixel per logical pixel.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect target = m_stretch ? rect() : QRect(QPoint(0, 0), image.size());
    if (!m_transparent)
        painter.fillRect(target, Qt::black);
    painter.drawImage(target, image);
}

void PictureImage::mousePressEvent(QMouseEvent* event) {
    Q_EMIT mousePressed(event->position().toPoint(), event->button(), event->buttons());
    event->accept();
}

void PictureImage::mouseMoveEvent(QMouseEvent* event) {
    Q_EMIT mouseMoved(event->position().toPoint());
    event->accept();
}
