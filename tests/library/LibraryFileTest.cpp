#include "library/LibraryFile.h"

#include "support/LibraryFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using fixture::Library;
using fixture::view;

namespace {

// The loader's reader of the header and index, through blocks of several sizes: the entries
// scanIndex finds in the whole file, the same layout, and the file left open at the body,
// wherever the index end or a record falls against the blocks' ends. A block made ready ahead
// keeps the size it was given (an empty one gets the reader's own) and reads the same.
TEST(LibraryHead, ReadsTheIndexBlockByBlockAsAWholeFileScanDoes) {
    Library lib;
    for (int i = 0; i < 40; ++i)
        lib.entry(("Položka číslo " + std::to_string(i)).c_str(),
                  ("A" + std::to_string(100 + i)).c_str(), i % 3 ? ' ' : '*');
    lib.text("A100", "text");
    const QByteArray bytes = lib.bytes();
    const LibraryLayout layout = findLibraryLayout(view(bytes)).value();
    std::vector<std::string> expected;
    const auto record = [](std::vector<std::string>& out) {
        return [&out](const IndexEntryView& e) {
            out.push_back(std::string(e.name) + '|' + std::string(e.code.data(), 4) + e.flag +
                          std::to_string(e.offset));
        };
    };
    scanIndex(view(bytes), layout, record(expected));
    QTemporaryDir dir;
    Library::writeFile(dir.filePath("a.vex"), bytes);
    for (std::size_t blockSize : {std::size_t(64), std::size_t(65), std::size_t(100),
                                  std::size_t(511), std::size_t(2) << 20, std::size_t(0)}) {
        SCOPED_TRACE(blockSize);
        ReadBlock block(blockSize);
        if (blockSize % 2 == 0) {
            ASSERT_TRUE(prepareReadBlock(block));
            EXPECT_EQ(block.size(), blockSize ? blockSize : std::size_t(2) << 20);
        }
        std::vector<std::string> seen;
        auto head = readLibraryHead(dir.filePath("a.vex"), block, record(seen));
        ASSERT_TRUE(head.ok()) << head.error().message;
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(head.value().layout.indexBegin, layout.indexBegin);
        EXPECT_EQ(head.value().layout.bodyBegin, layout.bodyBegin);
        EXPECT_EQ(head.value().end.stop, IndexStop::IndexEnd);
        EXPECT_EQ(head.value().fileSize, std::uint64_t(bytes.size()));
        EXPECT_GE(head.value().fd, 0);
    }
}

// A block smaller than an index record's tail still reads the index: the record cut by the
// block's end needs room at the block's start (here the header is a lone end marker, so even
// a block of one byte holds it).
TEST(LibraryHead, BlocksSmallerThanARecordStillReadTheIndex) {
    const QByteArray whole = Library().entry("Alfa", "A001").entry("Beta", "B002", '*').bytes();
    const QByteArray bytes = whole.mid(whole.indexOf('\x04'));
    QTemporaryDir dir;
    Library::writeFile(dir.filePath("a.vex"), bytes);
    for (std::size_t blockSize : {std::size_t(1), std::size_t(5), std::size_t(10)}) {
        SCOPED_TRACE(blockSize);
        ReadBlock block(blockSize);
        std::vector<std::string> seen;
        auto head = readLibraryHead(dir.filePath("a.vex"), block, [&](const IndexEntryView& e) {
            seen.push_back(std::string(e.name) + '|' + std::string(e.code.data(), 4));
        });
        ASSERT_TRUE(head.ok()) << head.error().message;
        EXPECT_EQ(seen, (std::vector<std::string>{"Alfa|A001", "Beta|B002"}));
        EXPECT_EQ(head.value().end.stop, IndexStop::IndexEnd);
    }
}

TEST(LibraryHead, ALongNameStopsTheScanButTheIndexEndIsStillFound) {
    Library lib;
    lib.entry("Krátké", "A001").entry(std::string(60, 'x').c_str(), "A002").entry("Po", "A003");
    lib.text("A001", "text");
    QByteArray bytes = lib.bytes();
    // One more name byte than any writer would store.
    const qsizetype secondRecord = bytes.indexOf('\x1C', bytes.indexOf('\x1C') + 11);
    bytes.insert(secondRecord, bytes.at(secondRecord - 1));
    QTemporaryDir dir;
    Library::writeFile(dir.filePath("a.vex"), bytes);
    ReadBlock block(64);
    int entries = 0;
    auto head =
        readLibraryHead(dir.filePath("a.vex"), block, [&](const IndexEntryView&) { ++entries; });
    ASSERT_TRUE(head.ok());
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(head.value().end.stop, IndexStop::NameTooLong);
    EXPECT_EQ(head.value().layout.bodyBegin, findLibraryLayout(view(bytes)).value().bodyBegin);
}

TEST(LibraryHead, RefusesAMalformedFileAsTheLayoutReaderDoes) {
    const QByteArray good = Library().entry("A", "A001").text("A001", "x").bytes();
    QByteArray feBeforeHeaderEnd = good;
    feBeforeHeaderEnd.insert(3, '\xFE');
    QByteArray noHeaderEnd = good;
    noHeaderEnd.remove(noHeaderEnd.indexOf('\x04'), 1);
    const auto ignore = [](const IndexEntryView&) {};
    for (const QByteArray& bytes :
         {QByteArray(), good.left(good.indexOf('\xFE')), feBeforeHeaderEnd, noHeaderEnd}) {
        QTemporaryDir dir;
        Library::writeFile(dir.filePath("a.vex"), bytes);
        ReadBlock block;
        const auto head = readLibraryHead(dir.filePath("a.vex"), block, ignore);
        const auto expected = findLibraryLayout(view(bytes));
        ASSERT_FALSE(head.ok());
        EXPECT_EQ(head.error().offset, expected.error().offset) << expected.error().message;
        EXPECT_EQ(head.error().message, expected.error().message);
    }
    ReadBlock block;
    EXPECT_EQ(readLibraryHead("/nonexistent/a.vex", block, ignore).error().offset, -1);
    QTemporaryDir dir;
    EXPECT_EQ(readLibraryHead(dir.path(), block, ignore).error().offset, -1)
        << "a folder is no library";
}

} // namespace
