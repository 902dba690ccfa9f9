#include "appearance/ImageList.h"

#include "runtime/ThreadPriority.h"

#include <chrono>
#include <system_error>

ImageList::ImageList(int count, QObject* parent) : QObject(parent), m_slots(std::size_t(count)) {}

QImage ImageList::image(int index) const {
    if (index < 0 || index >= count())
        return {};
    Slot& slot = m_slots[std::size_t(index)];
    if (slot.reading.valid()) {
        // The reader runs at idle priority and may get no core on a busy machine: after a
        // moment the picture is read here instead, and the reader left to finish on its own.
        if (slot.reading.wait_for(std::chrono::milliseconds(5)) == std::future_status::ready) {
            slot.image = slot.reading.get();
            slot.file.clear();
        } else {
            setAside(slot);
        }
    }
    if (!slot.file.isEmpty()) {
        slot.image = QImage(slot.file);
        slot.file.clear();
    }
    return slot.image;
}

void ImageList::prefetch(int index) {
    if (index < 0 || index >= count())
        return;
    Slot& slot = m_slots[std::size_t(index)];
    if (slot.file.isEmpty() || slot.reading.valid())
        return;
    try {
        slot.reading = std::async(std::launch::async, [file = slot.file] {
            ThreadPriority::yieldToInterface();
            return QImage(file);
        });
    } catch (const std::system_error&) {
        // No thread to spare: the picture is read when it is first drawn, as without prefetch.
    }
}

// A reader still running would hold up whoever dropped its future (a future of std::async
// waits in its destructor): it is kept until done, and those done are let go.
void ImageList::setAside(Slot& slot) const {
    if (!slot.reading.valid())
        return;
    std::erase_if(m_abandoned, [](const std::future<QImage>& f) {
        return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    m_abandoned.push_back(std::move(slot.reading));
}

void ImageList::setImage(int index, const QImage& image) {
    if (index < 0 || index >= count())
        return;
    Slot& slot = m_slots[std::size_t(index)];
    setAside(slot);
    slot = Slot{image, {}, {}};
    Q_EMIT changed();
}

void ImageList::replaceAll(std::vector<QImage> images) {
    images.resize(m_slots.size());
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        setAside(m_slots[i]);
        m_slots[i] = Slot{std::move(images[i]), {}, {}};
    }
    Q_EMIT changed();
}

void ImageList::replaceAllFromFiles(std::vector<QString> paths) {
    paths.resize(m_slots.size());
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        setAside(m_slots[i]);
        m_slots[i] = Slot{QImage(), std::move(paths[i]), {}};
    }
    Q_EMIT changed();
}
