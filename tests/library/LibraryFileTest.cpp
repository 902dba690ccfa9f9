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

// The loader's reader of the header and index: the stored bytes through the first FE, the same
// layout, and the file left open at the body; wherever the FE falls among its growing reads.
TEST(LibraryHead, ReadsThroughTheIndexEndAndKeepsTheFileOpen) {
    for (int indexEnd : {40, 64 * 1024 - 1, 64 * 1024, 64 * 1024 + 1, 192 * 1024, kBlock + 5}) {
        const QByteArray bytes = withIndexEndAt(indexEnd);
        QTemporaryDir dir;
        Library::writeFile(dir.filePath("a.vex"), bytes);
        auto head = readLibraryHead(dir.filePath("a.vex"));
        ASSERT_TRUE(head.ok()) << indexEnd << ": " << head.error().message;
        EXPECT_EQ(head.value().view(), view(bytes).substr(0, std::size_t(indexEnd + 1)))
            << indexEnd;
        EXPECT_EQ(head.value().layout.bodyBegin, std::size_t(indexEnd + 1));
        EXPECT_EQ(head.value().fileSize, std::uint64_t(bytes.size()));
        EXPECT_GE(head.value().fd, 0);
    }
}

TEST(LibraryHead, RefusesAMalformedFileAsTheLayoutReaderDoes) {
    const QByteArray good = Library().text("A001", "x").bytes();
    for (const QByteArray& bytes : {QByteArray(), good.left(good.indexOf('\xFE'))}) {
        QTemporaryDir dir;
        Library::writeFile(dir.filePath("a.vex"), bytes);
        const auto head = readLibraryHead(dir.filePath("a.vex"));
        const auto expected = findLibraryLayout(view(bytes));
        ASSERT_FALSE(head.ok());
        EXPECT_EQ(head.error().offset, expected.error().offset) << expected.error().message;
        EXPECT_EQ(head.error().message, expected.error().message);
    }
    EXPECT_EQ(readLibraryHead("/nonexistent/a.vex").error().offset, -1);
    QTemporaryDir dir;
    EXPECT_EQ(readLibraryHead(dir.path()).error().offset, -1) << "a folder is no library";
}

} // namespace
