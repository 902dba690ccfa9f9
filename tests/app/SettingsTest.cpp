/*
 * Pins down how the ini reader and writer treat a user's file, and which program settings are read
 * from it and written back. The IniDocument tests work on bytes in memory and check matching,
 * number parsing and edits that leave other lines alone. The AppSettings tests go round the whole
 * path: document to fields with readFrom, fields back into a document with writeTo, then bytes or
 * a saved file. Expected texts are compared byte for byte, so line ends and key order count.
 */
#include "app/AppSettings.h"
#include "inifile/IniDocument.h"
#include "support/LibraryFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using fixture::cp;

namespace {

// Literals here are UTF-8, but the document works on the encoding that cp produces, so file
// contents and expected bytes both pass through this.
QByteArray cpBytes(const char* utf8) {
    return QByteArray::fromStdString(cp(utf8));
}

TEST(IniDocument, MatchesNamesWithoutRegardToCase) {
    const auto ini = IniDocument::fromBytes(cpBytes("[NASTAVENÍ]\r\nPOZADÍ = 3\r\n"));
    EXPECT_EQ(ini.readInt(cp("nastavení"), cp("pozadí"), 1), 3);
    EXPECT_EQ(ini.readInt(cp("Nastavení"), cp("Pozadí"), 1), 3);
    EXPECT_EQ(ini.readInt(cp("Nastaveni"), cp("Pozadí"), 1), 1) << "í is not i";
}

// The fallback 7 is no valid result of any row, so a 7 shows that the text was refused.
// Hexadecimal wraps to 32 bits, so 0xFFFFFFFF is -1, while a decimal too large for an int falls
// back. One sign is accepted, two are not.
TEST(IniDocument, ReadsIntegersOrFallsBack) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"12", 12},   {"-3", -3},         {"0x1", 1},   {"0X1f", 31}, {"0xFFFFFFFF", -1},
        {"0x", 7},    {"word", 7},        {"12abc", 7}, {"", 7},      {"1.5", 7},
        {" 42 ", 42}, {"99999999999", 7}, {"0xG", 7},   {"+5", 5},    {"+-5", 7},
        {"-+5", 7},   {"++5", 7},         {"--5", 7},   {"0x-1", 7},
    };
    for (const auto& c : cases) {
        const auto ini = IniDocument::fromBytes(QByteArray("[s]\nk=") + c.text + "\n");
        EXPECT_EQ(ini.readInt("s", "k", 7), c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(IniDocument().readInt("s", "k", 7), 7);
}

// Even j, which stands only in the second [s], is not found: a repeated section is ignored whole,
// not merged.
TEST(IniDocument, FirstSectionAndKeyWin) {
    const auto ini = IniDocument::fromBytes("[s]\nk=1\nk=2\n[s]\nk=3\nj=4\n");
    EXPECT_EQ(ini.readInt("s", "k", 0), 1);
    EXPECT_EQ(ini.readInt("s", "j", 0), 0);
}

// The replaced line takes the new spelling of its key, a new key goes to the end of its section,
// and a new section to the end of the file. The unterminated last line gains a CRLF before
// anything follows it.
TEST(IniDocument, WritingAKeyKeepsEveryOtherLine) {
    const QByteArray original =
        "; mine\r\n[Other]\r\nx = keep me\r\n\r\n[S]\r\nk=1\r\n; note\r\nm=2";
    auto ini = IniDocument::fromBytes(original);
    ini.setValue("s", "K", "9");
    ini.setValue("S", "new", "v");
    ini.setValue("Third", "a", "b");
    EXPECT_EQ(ini.toBytes(), QByteArray("; mine\r\n[Other]\r\nx = keep me\r\n\r\n[S]\r\nK=9\r\n"
                                        "; note\r\nm=2\r\nnew=v\r\n[Third]\r\na=b\r\n"));
    // Without edits, even the missing final line end is kept.
    EXPECT_EQ(IniDocument::fromBytes(original).toBytes(), original);
}

TEST(AppSettings, DefaultsWithoutAFileAndTheFourKeysWrittenInOrder) {
    QTemporaryDir dir;
    const QString path = dir.filePath("brindlemar.ini");
    // Nothing has been saved at this path yet, so loading gives an empty document and each field
    // its default.
    AppSettings s = AppSettings::readFrom(IniDocument::load(path));
    EXPECT_EQ(s.backgroundIndex, 1);
    EXPECT_EQ(s.showHints, 1);
    EXPECT_EQ(s.infoBar, 1);
    EXPECT_EQ(s.autoScroll, 0);
    EXPECT_EQ(s.fullScreen, 0);
    EXPECT_EQ(s.fullScreenNextStart, 0);
    EXPECT_TRUE(s.skinFile.isEmpty());
    EXPECT_EQ(s.readOnChoice, 1);

    IniDocument ini = IniDocument::load(path);
    s.writeTo(ini);
    QString error;
    ASSERT_TRUE(ini.save(path, &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), cpBytes("[Nastavení]\nPozadí=1\nNápověda=1\nFullscreen=0\nSkin=\n"));
}

TEST(AppSettings, ReadsWhatTheUserWroteAndWritesBackOnlyFourKeys) {
    const QByteArray file = cpBytes("[Nastavení]\nNápověda=2\nInfobar=0\nScrolling=rychle\n"
                                    "Fullscreen=0x1\nSkin=modry.vsk\nRead=0\nPozadí=4\n");
    AppSettings s = AppSettings::readFrom(IniDocument::fromBytes(file));
    EXPECT_EQ(s.showHints, 2);
    EXPECT_EQ(s.infoBar, 0);
    EXPECT_EQ(s.autoScroll, 0) << "a word reads as the default";
    EXPECT_EQ(s.fullScreen, 1);
    EXPECT_EQ(s.fullScreenNextStart, 1);
    EXPECT_EQ(s.skinFile, QStringLiteral("modry.vsk"));
    EXPECT_EQ(s.readOnChoice, 0);
    EXPECT_EQ(s.backgroundIndex, 4);

    // The key is written from fullScreenNextStart, not from fullScreen, which still holds 1 here
    // while the file gets 0.
    s.fullScreenNextStart = 0;
    s.skinFile.clear();
    auto ini = IniDocument::fromBytes(file);
    s.writeTo(ini);
    // Scrolling keeps its unreadable word although it was read as 0, because writeTo leaves that
    // key alone. The four written keys stay at their old places in the file.
    EXPECT_EQ(ini.toBytes(), cpBytes("[Nastavení]\nNápověda=2\nInfobar=0\nScrolling=rychle\n"
                                     "Fullscreen=0\nSkin=\nRead=0\nPozadí=4\n"));
}

TEST(IniDocument, SaveReportsAPathItCannotWrite) {
    QTemporaryDir dir;
    // A directory standing where the file should be: nothing can replace it.
    ASSERT_TRUE(QDir(dir.path()).mkdir("brindlemar.ini"));
    auto ini = IniDocument::fromBytes("[s]\nk=1\n");
    QString error;
    EXPECT_FALSE(ini.save(dir.filePath("brindlemar.ini"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(dir.filePath("brindlemar.ini")).isDir());
}

} // namespace
