#include "library/LibraryText.h"
#include "support/LibraryFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <unistd.h>

namespace {

constexpr std::size_t kBlock = std::size_t(1) << 20; // the walk's block size

// A decoded body held in memory and in an open file behind a header.
struct Body {
    QTemporaryDir dir;
    QString path;
    LibraryText memory, file;
    QByteArray head = QByteArray("HEAD\xFE", 5);

    explicit Body(std::string_view decoded) {
        const QByteArray stored = fixture::storedBytes(decoded);
        memory = LibraryText::inMemory(head + stored, std::size_t(head.size()));
        path = dir.filePath(QStringLiteral("body.vex"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(head + stored);
        f.close();
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        file = LibraryText::fromOpenFile(fd, std::uint64_t(head.size()),
                                         std::uint64_t(head.size() + stored.size()));
    }
};

struct Walked {
    std::uint64_t at = 0; // where the walk said the record begins
    std::string record;
};

// The record the walk gives each code, wanting each code's first marker only.
std::map<std::string, Walked> walkAt(const LibraryText& text,
                                     const std::vector<std::string>& codes) {
    std::map<std::string, Walked> records;
    std::set<std::string> pending(codes.begin(), codes.end());
    text.walkRecordsAt([&](std::string_view code) { return pending.erase(std::string(code)) > 0; },
                       [&](std::uint64_t at, std::string_view code, std::string_view record) {
                           records.emplace(code, Walked{at, std::string(record)});
                           return true;
                       });
    return records;
}

std::map<std::string, std::string> walk(const LibraryText& text,
                                        const std::vector<std::string>& codes) {
    std::map<std::string, std::string> records;
    for (auto& [code, w] : walkAt(text, codes))
        records.emplace(code, std::move(w.record));
    return records;
}

// The walk's record of each code is record()'s, and so is recordAt() at the place the walk
// gave, or at any other place (searched for then).
void expectSameAsRecord(const LibraryText& text, const std::vector<std::string>& codes,
                        const char* which) {
    const auto walked = walkAt(text, codes);
    const std::string body = text.decodedBody();
    for (const std::string& code : codes) {
        const auto record = text.record(code);
        const auto it = walked.find(code);
        ASSERT_EQ(it != walked.end(), record.has_value()) << which << " " << code;
        if (!record)
            continue;
        EXPECT_EQ(it->second.record, *record) << which << " " << code;
        EXPECT_EQ(body.substr(std::size_t(it->second.at), it->second.record.size()), *record)
            << which << " " << code;
        EXPECT_EQ(text.recordAt(it->second.at, code), record) << which << " " << code;
        for (const std::uint64_t wrong : {it->second.at + 1, std::uint64_t(0), ~std::uint64_t(0)})
            EXPECT_EQ(text.recordAt(wrong, code), record) << which << " " << code << " " << wrong;
    }
}

// Each code's walked record is the one the viewer reads: the first marker wins, wherever it
// stands (inside another record too), and a record the body's end cuts off ends there.
TEST(RecordWalk, GivesEveryCodeTheRecordTheViewerReads) {
    const std::string body = std::string(" ") + "[A001]first [A002] mentioned\xFA" +
                             "[A002]own text of A002\xFA" + "[A003]new\xFA" + "\xFF" +
                             "[A003]old\xFA" + "[A0[A004]nested bracket\xFA" + "[A005]no end";
    const Body b(body);
    const std::vector<std::string> codes{"A001", "A002", "A003", "A004", "A005", "A006"};
    expectSameAsRecord(b.memory, codes, "memory");
    expectSameAsRecord(b.file, codes, "file");
    const auto walked = walk(b.memory, codes);
    EXPECT_EQ(walked.at("A002"), "[A002] mentioned\xFA");
    EXPECT_EQ(walked.at("A003"), "[A003]new\xFA");
    EXPECT_EQ(walked.at("A005"), "[A005]no end");
    EXPECT_FALSE(walked.count("A006"));
}

// Markers and item ends on either side of the walk's block boundary.
TEST(RecordWalk, MarkersAcrossTheBlockBoundary) {
    for (int shift = -7; shift <= 2; ++shift) {
        // The second record's "[" lands at body offset kBlock + shift.
        const std::size_t fill = kBlock + std::size_t(shift) - 8;
        const std::string body =
            " [A001]" + std::string(fill, 'x') + "\xFA[A002]second\xFA[A003]third";
        ASSERT_EQ(body.find("[A002]"), kBlock + std::size_t(shift));
        const Body b(body);
        expectSameAsRecord(b.file, {"A001", "A002", "A003"}, "file");
        const auto walked = walk(b.memory, {"A002", "A003"});
        EXPECT_EQ(walked.at("A002"), "[A002]second\xFA") << shift;
        EXPECT_EQ(walked.at("A003"), "[A003]third") << shift;
    }
}

// A library file cut short behind the program's back: the walk reads what is there and ends.
TEST(RecordWalk, AFileCutShortEndsTheWalkEarly) {
    const std::string body = " [A001]" + std::string(3 * kBlock, 'a') + "\xFA[A002]b\xFA";
    const Body b(body);
    const LibraryText copy = b.file.independentCopy();
    ASSERT_EQ(::truncate(QFile::encodeName(b.path).constData(), b.head.size() + 1000), 0);
    for (const LibraryText* text : {&b.file, &copy}) {
        const auto walked = walk(*text, {"A001", "A002"});
        ASSERT_EQ(walked.count("A001"), 1u);
        EXPECT_EQ(walked.at("A001").size(), 999u);
        EXPECT_FALSE(walked.count("A002"));
    }
}

TEST(RecordWalk, StopsWhenAskedAndReportsProgress) {
    const Body b(" [A001]a\xFA[A002]b\xFA" + std::string(3 * kBlock, 'z'));
    int taken = 0;
    EXPECT_FALSE(b.file.walkRecords([](std::string_view) { return true; },
                                    [&](std::string_view, std::string_view) {
                                        ++taken;
                                        return false;
                                    }));
    EXPECT_EQ(taken, 1);
    std::vector<std::uint64_t> done;
    EXPECT_TRUE(b.memory.walkRecords([](std::string_view) { return false; },
                                     [](std::string_view, std::string_view) { return true; },
                                     [&](std::uint64_t at, std::uint64_t total) {
                                         EXPECT_EQ(total, b.memory.storedSize());
                                         done.push_back(at);
                                         return true;
                                     }));
    ASSERT_FALSE(done.empty());
    EXPECT_EQ(done.back(), b.memory.storedSize());
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
}

} // namespace
