#include "library/LibraryFile.h"

#include "library/DecodedText.h"
#include "library/FileBytes.h"
#include "support/LibraryFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using fixture::Library;
using fixture::stored;
using fixture::view;

namespace {

constexpr int kBlock = 1 << 20;

// A file whose first FE stands at `indexEnd`: a header, index bytes up to there, a body.
QByteArray withIndexEndAt(int indexEnd) {
    QByteArray file = Library().bytes();
    file.truncate(file.indexOf('\x04') + 1);
    file += QByteArray(indexEnd - file.size(), stored("x")[0]);
    return file + '\xFE' + stored(" [A001]Žluťoučký kůň") + '\xFA' + QByteArray(kBlock, '\x41');
}

// Reading with the body decoded on the way gives what reading and then decoding gives.
TEST(LibraryFile, MatchesReadingThenDecoding) {
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"small library", Library().entry("Hra", "A001").text("A001", "ďábel").bytes()},
        {"empty body", Library().bytes().left(Library().bytes().indexOf('\xFE') + 1)},
        {"index end last in the first block", withIndexEndAt(kBlock - 1)},
        {"index end first in the second block", withIndexEndAt(kBlock)},
        {"index end inside the second block", withIndexEndAt(kBlock + 5)},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.vex");
        Library::writeFile(path, c.bytes);
        auto read = readLibraryFile(path);
        ASSERT_TRUE(read.ok()) << c.what << ": " << read.error().message;
        const auto layout = findLibraryLayout(view(c.bytes)).value();
        EXPECT_EQ(read.value().layout.bodyBegin, layout.bodyBegin) << c.what;
        EXPECT_EQ(read.value().layout.indexBegin, layout.indexBegin) << c.what;
        EXPECT_TRUE(read.value().view().substr(0, layout.bodyBegin) ==
                    view(c.bytes).substr(0, layout.bodyBegin))
            << c.what;
        const DecodedText expected = DecodedText::fromFile(c.bytes, layout.bodyBegin);
        EXPECT_TRUE(read.value().takeBody().view() == expected.view()) << c.what;
    }
}

TEST(LibraryFile, RefusesAMalformedFileAsTheLayoutReaderDoes) {
    const QByteArray good = Library().text("A001", "x").bytes();
    QByteArray feBeforeHeaderEnd = good;
    feBeforeHeaderEnd.insert(3, '\xFE');
    QByteArray noHeaderEnd = good;
    noHeaderEnd.remove(noHeaderEnd.indexOf('\x04'), 1);
    for (const QByteArray& bytes :
         {QByteArray(), good.left(good.indexOf('\xFE')), feBeforeHeaderEnd, noHeaderEnd}) {
        QTemporaryDir dir;
        Library::writeFile(dir.filePath("a.vex"), bytes);
        const auto read = readLibraryFile(dir.filePath("a.vex"));
        const auto expected = findLibraryLayout(view(bytes));
        ASSERT_FALSE(read.ok());
        ASSERT_FALSE(expected.ok());
        EXPECT_EQ(read.error().offset, expected.error().offset) << expected.error().message;
        EXPECT_EQ(read.error().message, expected.error().message);
    }
    EXPECT_EQ(readLibraryFile("/nonexistent/a.vex").error().offset, -1);
}

} // namespace
