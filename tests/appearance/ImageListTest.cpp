// The shared picture list reads pictures given as files when first asked for, or ahead of
// time on another thread; either way the picture is the file's, and replacing the list while a
// picture is being read leaves the new pictures.

#include "appearance/ImageList.h"

#include "appearance/BuiltInPictures.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <atomic>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

TEST(ImageList, APictureReadAheadIsTheOneReadWhenFirstAskedFor) {
    const std::vector<QString> files = BuiltInPictures::sharedList1Files();
    ImageList lazy(int(files.size())), ahead(int(files.size()));
    lazy.replaceAllFromFiles(files);
    ahead.replaceAllFromFiles(files);
    for (int i : {25, 24, -1, 99, 25})
        ahead.prefetch(i);
    for (int i : {24, 25}) {
        SCOPED_TRACE(i);
        const QImage expected = lazy.image(i);
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(ahead.image(i), expected);
        EXPECT_EQ(ahead.image(i), expected) << "asked again";
    }
}

// A reader that has not finished when the picture is wanted (here: a picture slow to decode,
// on a busy machine: a reader that gets no core) is not waited for; the picture is read at
// once and the same, and the list still goes cleanly.
TEST(ImageList, APictureWantedBeforeItsReaderIsDoneIsReadAtOnce) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("big.png"));
    QImage big(3000, 2000, QImage::Format_RGB32);
    for (int y = 0; y < big.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(big.scanLine(y));
        for (int x = 0; x < big.width(); ++x)
            line[x] = qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256);
    }
    ASSERT_TRUE(big.save(file, "PNG"));
    for (int round = 0; round < 3; ++round) {
        ImageList list(2);
        list.replaceAllFromFiles({file, file});
        list.prefetch(0);
        list.prefetch(1);
        EXPECT_EQ(list.image(0), big);
        EXPECT_EQ(list.image(1), big);
    }
}

TEST(ImageList, ReplacingThePicturesWhileOneIsReadAheadKeepsTheNewOnes) {
    const std::vector<QString> files = BuiltInPictures::sharedList1Files();
    ImageList list(int(files.size()));
    list.replaceAllFromFiles(files);
    list.prefetch(25);
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    QSignalSpy changed(&list, &ImageList::changed);
    list.replaceAll(std::vector<QImage>(std::size_t(list.count()), red));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(list.image(25), red);
    list.prefetch(25); // nothing left to read: the picture is in memory
    EXPECT_EQ(list.image(25), red);
}

// A picture read ahead that does not finish (here: its file is a pipe nobody writes to) never
// holds up the interface thread when its slot is given a new picture; the slot then holds
// the new picture (none for a file that does not exist).
TEST(ImageList, ReplacingASlotDoesNotWaitForItsReader) {
    const struct {
        std::function<void(ImageList&)> replace;
        QSize expected;
    } cases[] = {
        {[](ImageList& l) { l.setImage(0, QImage(2, 2, QImage::Format_RGB32)); }, QSize(2, 2)},
        {[](ImageList& l) { l.replaceAll({QImage(3, 2, QImage::Format_RGB32)}); }, QSize(3, 2)},
        {[](ImageList& l) { l.replaceAllFromFiles({QStringLiteral(":/none.png")}); }, QSize(0, 0)},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        QTemporaryDir dir;
        const QByteArray pipe = QFile::encodeName(dir.filePath(QStringLiteral("slow.png")));
        ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
        enum { Waiting, ReaderIn, NoReader };
        std::atomic<int> reader{Waiting};
        std::atomic<bool> replaced{false};
        bool timedOut = false;
        // A writer's open that does not wait succeeds only once the reader has the pipe open;
        // held open, it keeps the reader waiting for bytes until the replacement returned, or
        // some seconds at most, so a failure cannot hang.
        std::thread writer([&] {
            int fd = -1;
            for (int i = 0; i < 3000 && fd < 0; ++i) {
                fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
                if (fd < 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            reader = fd >= 0 ? ReaderIn : NoReader;
            for (int i = 0; i < 500 && !replaced; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            timedOut = !replaced;
            if (fd >= 0)
                ::close(fd);
        });
        {
            ImageList list(1);
            list.replaceAllFromFiles({QString::fromLocal8Bit(pipe)});
            list.prefetch(0);
            while (reader == Waiting) // the reader runs at idle priority: leave it the core
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EXPECT_EQ(reader, ReaderIn) << "the reader never opened the pipe";
            cases[k].replace(list);
            replaced = true;
            EXPECT_EQ(list.image(0).size(), cases[k].expected);
            EXPECT_EQ(list.image(0).isNull(), cases[k].expected.isEmpty());
        }
        writer.join();
        EXPECT_FALSE(timedOut) << "the replacement waited for the reader";
    }
}

} // namespace
