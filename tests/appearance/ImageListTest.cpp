// The shared picture list reads pictures given as files when first asked for, or ahead of
// time on another thread; either way the picture is the file's, and replacing the list while a
// picture is being read leaves the new pictures.

#include "appearance/ImageList.h"

#include "appearance/BuiltInPictures.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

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

} // namespace
