#pragma once

#include <QImage>
#include <QPointer>

class ImageList;
class QWidget;

// A picture taken by number from a shared list, for a widget that shows it: the widget is
// repainted whenever the list changes (a skin replaces all pictures at once).
class PictureSource {
public:
    explicit PictureSource(QWidget* owner) : m_owner(owner) {}
    ~PictureSource();
    PictureSource(const PictureSource&) = delete;
    PictureSource& operator=(const PictureSource&) = delete;

    // Each returns whether anything changed.
    bool setList(ImageList* list);
    bool setIndex(int index);

    ImageList* list() const;
    int index() const { return m_index; }
    // A null image without a list or for a number outside it.
    QImage image() const;

private:
    QWidget* m_owner;
    QPointer<ImageList> m_list;
    int m_index = -1;
    QMetaObject::Connection m_changed;
};
