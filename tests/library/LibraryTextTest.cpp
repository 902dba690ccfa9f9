#include "library/LibraryText.h"

#include "support/LibraryFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using fixture::cp;

namespace {

// The same stored body held both ways: in memory, and in an open file behind a header.
struct Bodies {
    QTemporaryDir dir;
    LibraryText memory, file;

    explicit Bodies(const QByteArray& stored) {
        const QByteArray head("HEAD\xFE", 5);
        memory = LibraryText::inMemory(head + stored, std::size_t(head.size()));
        const QString path = dir.filePath(QStringLiteral("body.vex"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(head + stored);
        f.close();
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        file = LibraryText::fromOpenFile(fd, std::uint64_t(head.size()),
                                         std::uint64_t(head.size() + stored.size()));
    }
    QString path() const { return dir.filePath(QStringLiteral("body.vex")); }
};

TEST(LibraryText, FindsTheFirstRecordOfACodeInItsStoredForm) {
    const std::string body = " [A001]" + cp("první") + "\xFA[B002]{\\rtf1 b}\xFA\xFF[A001]" +
                             cp("starší") + "\xFA[C003]bez konce";
    Bodies b(fixture::storedBytes(body));
    const struct {
        const char* code;
        std::optional<std::string> record;
    } cases[] = {
        {"A001", "[A001]" + cp("první") + "\xFA"},
        {"B002", std::string("[B002]{\\rtf1 b}\xFA")},
        {"C003", std::string("[C003]bez konce")},
        {"a001", std::nullopt}, // codes are compared exactly
        {"D004", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(b.memory.record(c.code), c.record) << c.code;
        EXPECT_EQ(b.file.record(c.code), c.record) << c.code;
    }
    EXPECT_EQ(b.memory.decodedBody(), body);
    EXPECT_EQ(b.file.decodedBody(), body);
}

TEST(LibraryText, RecordsAcrossTheBlocksOfTheFile) {
    // "[Z999]" split by the end of the first 1 MiB block, and a record longer than a block.
    const std::size_t block = std::size_t(1) << 20;
    for (std::size_t split : {1, 3, 5}) {
        std::string body = " [A001]" + std::string(block - 7 - split, 'x') + '\xFA';
        body += "[Z999]" + std::string(block + 100, 'y') + '\xFA' + "[Q000]q\xFA";
        Bodies b(fixture::storedBytes(body));
        const std::string z = "[Z999]" + std::string(block + 100, 'y') + '\xFA';
        EXPECT_EQ(b.file.record("Z999"), z) << split;
        EXPECT_EQ(b.memory.record("Z999"), z) << split;
        EXPECT_EQ(b.file.record("Q000"), std::string("[Q000]q\xFA")) << split;
    }
}

TEST(LibraryText, EitherStoredFormOfTheOneSharedCharacterMatches) {
    // 0x01 has two stored bytes, 0x00 and 0xBF; a record written with either is found.
    QByteArray stored = fixture::storedBytes("[X") + '\xBF' + fixture::storedBytes("1Y]a\xFA");
    Bodies b(stored);
    const std::string code = std::string("X") + '\x01' + "1Y";
    EXPECT_EQ(b.memory.record(code), "[" + code + "]a\xFA");
    EXPECT_EQ(b.file.record(code), "[" + code + "]a\xFA");
}

TEST(LibraryText, AFileChangedBehindItsBackNeverFaults) {
    const std::string body = " [A001]alfa\xFA[B002]beta\xFA";
    {
        Bodies b(fixture::storedBytes(body));
        // Replaced by a new file, as an update does: the loaded library reads as it was.
        QFile::remove(b.path());
        fixture::Library::writeFile(b.path(), "VEX-DATA\x03 something else");
        EXPECT_EQ(b.file.record("B002"), std::string("[B002]beta\xFA"));
    }
    {
        Bodies b(fixture::storedBytes(body));
        // Cut short in place: records past the cut end early or are gone.
        ASSERT_TRUE(QFile::resize(b.path(), 5 + 10));
        EXPECT_EQ(b.file.record("A001"), std::string("[A001]alf"));
        EXPECT_EQ(b.file.record("B002"), std::nullopt);
        ASSERT_TRUE(QFile::resize(b.path(), 0));
        EXPECT_EQ(b.file.record("B002"), std::nullopt);
        EXPECT_EQ(b.file.decodedBody(), "");
    }
}

} // namespace
