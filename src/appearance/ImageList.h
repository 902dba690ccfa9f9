#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <future>
#include <vector>

// A numbered picture store shared by every window (the main menu's picture lists): panels,
// frames and button faces address their pictures by number. A skin replaces all of them at once;
// widgets listen to changed() and repaint. Pictures given as files are decoded when first asked
// for, so a start-up pays only for the pictures its first screen shows.
class ImageList : public QObject {
    Q_OBJECT
public:
    explicit ImageList(int count, QObject* parent = nullptr);

    int count() const { return int(m_slots.size()); }
    // A null image for a number outside the list or a slot never filled.
    QImage image(int index) const;
    void setImage(int index, const QImage& image);
    void replaceAll(std::vector<QImage> images);
    // Each slot's picture read from its file (a resource path) when first asked for.
    void replaceAllFromFiles(std::vector<QString> paths);
    // Starts reading a slot's picture file on another thread, for a picture the first screen
    // will ask for while this one still has other work to do.
    void prefetch(int index);

Q_SIGNALS:
    void changed();

private:
    struct Slot {
        QImage image;
        QString file;                // still to be read, when not empty
        std::future<QImage> reading; // the file being read by prefetch
    };
    void setAside(Slot& slot) const;

    mutable std::vector<Slot> m_slots;
    mutable std::vector<std::future<QImage>> m_abandoned; // readers overtaken, still running
};
