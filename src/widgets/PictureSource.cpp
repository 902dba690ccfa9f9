/*
 * Holds the list and number behind a picture widget: the setters leave repainting to their caller,
 * while the list's changed signal repaints the owner directly.
 */
#include "widgets/PictureSource.h"

#include "appearance/ImageList.h"

#include <QWidget>

PictureSource::~PictureSource() {
    QObject::disconnect(m_changed);
}

bool PictureSource::setList(ImageList* list) {
    if (list == m_list)
        return false;
    // Otherwise the owner would go on repainting for the old list.
    QObject::disconnect(m_changed);
    m_list = list;
    if (list)
        m_changed =
            QObject::connect(list, &ImageList::changed, m_owner, qOverload<>(&QWidget::update));
    return true;
}

bool PictureSource::setIndex(int index) {
    if (index == m_index)
        return false;
    m_index = index;
    return true;
}

ImageList* PictureSource::list() const {
    return m_list;
}

QImage PictureSource::image() const {
    return m_list ? m_list->image(m_index) : QImage();
}
