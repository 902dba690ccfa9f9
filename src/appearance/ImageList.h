#pragma once

#include <QImage>
#include <QObject>
#include <vector>

// A numbered picture store shared by every window (the main menu's picture lists): panels,
// frames and button faces address their pictures by number. A skin replaces all of them at once;
// widgets listen to changed() and repaint.
class ImageList : public QObject {
    Q_OBJECT
public:
    explicit ImageList(int count, QObject* parent = nullptr);

    int count() const { return int(m_images.size()); }
    // A null image for a number outside the list or a slot never filled.
    QImage image(int index) const;
    void setImage(int index, const QImage& image);
    void replaceAll(std::vector<QImage> images);

Q_SIGNALS:
    void changed();

private:
    std::vector<QImage> m_images;
};
