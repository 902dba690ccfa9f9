// Drawing never needs a thread the process might not be able to make. Every thread this
// process starts is counted by standing in for pthread_create, which Qt's thread pool calls.
#include "widgets/DrawingThreads.h"

#include "appearance/ImageList.h"
#include "widgets/PicturePanel.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QThreadPool>
#include <atomic>
#include <dlfcn.h>
#include <functional>
#include <gtest/gtest.h>
#include <pthread.h>

namespace {

std::atomic<int> threadsStarted{0};

} // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*run)(void*), void* argument) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    threadsStarted.fetch_add(1);
    return real(thread, attributes, run, argument);
}

namespace {

QImage picture(QImage::Format format) {
    QImage image(640, 480, format);
    image.fill(QColor(20, 40, 200, 180));
    return image;
}

// The drawing a window of the program does, each on pictures large enough for Qt to share the
// work out among threads.
const struct {
    const char* what;
    std::function<void()> draw;
} drawing[] = {
    {"a picture panel with a picture that has an alpha channel",
     [] {
         ImageList list(2);
         list.setImage(1, picture(QImage::Format_ARGB32));
         PicturePanel panel(&list, 1);
         (void)panel.grab();
     }},
    {"a picture through a clip of several rectangles",
     [] {
         QImage target = picture(QImage::Format_RGB32);
         QPainter p(&target);
         p.setClipRegion(QRegion(0, 0, 100, 100) + QRegion(200, 200, 300, 200));
         p.drawImage(QPoint(0, 0), picture(QImage::Format_ARGB32_Premultiplied));
     }},
    {"a picture scaled smoothly",
     [] {
         QImage target = picture(QImage::Format_ARGB32_Premultiplied);
         QPainter p(&target);
         p.setRenderHint(QPainter::SmoothPixmapTransform);
         p.drawImage(QRect(0, 0, 320, 240), picture(QImage::Format_ARGB32_Premultiplied));
     }},
    {"a picture converted and scaled",
     [] {
         (void)picture(QImage::Format_ARGB32_Premultiplied)
             .convertToFormat(QImage::Format_RGB16)
             .scaled(1280, 960, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
     }},
};

// First in the file: on a pool that has made no thread yet.
TEST(DrawingThreads, OnceReservedDrawingStartsNoThread) {
    const int before = threadsStarted.load();
    const int kept = DrawingThreads::reserve();
    EXPECT_GE(kept, 1);
    EXPECT_LE(kept, DrawingThreads::kMaximum);
    EXPECT_EQ(threadsStarted.load() - before, kept) << "the threads are started at once";
    EXPECT_EQ(QThreadPool::globalInstance()->maxThreadCount(), kept);
    for (int round = 0; round < 3; ++round) {
        for (const auto& d : drawing) {
            SCOPED_TRACE(d.what);
            const int started = threadsStarted.load();
            d.draw();
            EXPECT_EQ(threadsStarted.load(), started);
        }
    }
}

TEST(DrawingThreads, WithoutThemDrawingLargePicturesStartsThreads) {
    // ctest runs each test in a process of its own; run after the other, the pool is set.
    if (QThreadPool::globalInstance()->expiryTimeout() < 0)
        GTEST_SKIP() << "the threads are reserved already in this process";
    const int before = threadsStarted.load();
    for (const auto& d : drawing)
        d.draw();
    EXPECT_GT(threadsStarted.load(), before) << "this Qt draws such pictures on its own threads";
}

} // namespace
