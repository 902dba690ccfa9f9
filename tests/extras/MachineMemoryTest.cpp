/*
 * Checks how the machine's memory size goes from a meminfo text to a number of kilobytes and on to
 * the shown text. The first test feeds texts straight to the parser, the second feeds numbers to
 * the formatter, and the last goes through a real file in a temporary folder. An absent value is
 * std::nullopt, so an unusable entry cannot be taken for zero.
 */
#include "extras/MachineMemory.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(MachineMemory, TotalFromTheMeminfoText) {
    const struct {
        const char* what;
        const char* text;
        std::optional<std::uint64_t> kilobytes;
    } cases[] = {
        {"as the kernel writes it",
         "MemTotal:       24683580 kB\nMemFree:        22821012 kB\nMemAvailable:   23600000 kB\n",
         24683580},
        {"not the first line", "MemFree: 5 kB\nMemTotal: 65535 kB\n", 65535},
        {"without a line end", "MemTotal: 1024 kB", 1024},
        {"missing", "MemFree: 5 kB\n", std::nullopt},
        {"empty", "", std::nullopt},
        {"not a number", "MemTotal: lots kB\n", std::nullopt},
        {"signed", "MemTotal: -5 kB\n", std::nullopt},
        {"another unit", "MemTotal: 64 MB\n", std::nullopt},
        {"too large", "MemTotal: 99999999999999999999999 kB\n", std::nullopt},
        {"a longer key", "MemTotalX: 5 kB\n", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MachineMemory::totalKilobytes(QByteArrayView(c.text)), c.kilobytes) << c.what;
}

TEST(MachineMemory, TextRoundsUpToTheNextMegabyte) {
    // The result is the whole megabytes plus one, even for an exact multiple: 65535 / 1024 gives
    // 63, so 64 is shown, while 65536 / 1024 gives 64, so 65 is shown.
    const struct {
        std::uint64_t kilobytes;
        const char* text;
    } cases[] = {{0, "1 MB RAM"},      {1023, "1 MB RAM"},
                 {1024, "2 MB RAM"},   {65535, "64 MB RAM"}, // a little short of 64 MB
                 {65536, "65 MB RAM"}, {24683580, "24106 MB RAM"}};
    for (const auto& c : cases)
        EXPECT_EQ(MachineMemory::ramText(c.kilobytes), QString::fromLatin1(c.text)) << c.kilobytes;
}

TEST(MachineMemory, ReadsTheFileOrSaysItCannot) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("meminfo"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("MemTotal:        2048 kB\n");
    // Closing flushes the text to disk before it is read back by its path.
    f.close();
    EXPECT_EQ(MachineMemory::readTotalKilobytes(path), 2048u);
    EXPECT_EQ(MachineMemory::readTotalKilobytes(dir.filePath(QStringLiteral("none"))),
              std::nullopt);
}
