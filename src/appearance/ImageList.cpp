#include "appearance/ImageList.h"

ImageList::ImageList(int count, QObject* parent) : QObject(parent), m_images(std::size_t(count)) {}

QImage ImageList::image(int index) const {
    if (index < 0 || index >= count())
        return {};
    return m_images[std::size_t(index)];
}

void ImageList::setImage(int index, const QImage& image) {
    if (index < 0 || index >= count())
        return;
    m_images[std::size_t(index)] = image;
    Q_EMIT changed();
}

void ImageList::replaceAll(std::vector<QImage> images) {
    images.resize(m_images.size());
    m_images = std::move(images);
    Q_EMIT changed();
}
