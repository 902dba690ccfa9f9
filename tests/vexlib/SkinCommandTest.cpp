/*
 * Runs the skin command inside the test process through `run`, with its pack, unpack and info
 * forms, and checks exit status, messages and the files left behind. Each test works in a
 * `Scratch` folder of its own, where `writeFolder` lays down a skin folder that packs; a test then
 * adds or replaces single files to get the case it wants. The skin one call writes is the input of
 * the next, so the order of calls within a test matters. Bad input is expected to give status 1
 * and a wrong command line status 2.
 */
#include "SkinCommand.h"

#include "VexlibRun.h"
#include "support/LibraryFixture.h"
#include "support/SkinFixture.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <sys/stat.h>

using vexlibtest::run;
using vexlibtest::Scratch;

namespace {

// The text has CRLF line ends, a comment line and letters outside ASCII, all of which must survive
// packing and unpacking byte for byte. Changing a value here also changes what the info test
// expects.
const char* const Settings = "; Zkouška\r\n[VK]\r\nLBpozadi=0x0000FF\r\nIM1=0\r\nBT6=0\r\n"
                             "P1jmeno=Žluťoučký kůň\r\nP5jmeno=úplněk\r\n";

// A skin folder: skin.ini in UTF-8 and three pictures, one numbered past 99.
void writeFolder(const Scratch& dir, const std::string& folder) {
    dir.write(folder + "/skin.ini", std::string(Settings));
    dir.write(folder + "/00.png", fixture::png({640, 480}, 0xFF000000));
    dir.write(folder + "/24.png", fixture::png({284, 400}, 0x80FF8000));
    dir.write(folder + "/123.png", fixture::png({7, 3}, 0xFFFFFFFF));
    // There to be passed over: the round trip checks that it does not come out of the packed skin.
    dir.write(folder + "/notes.txt", std::string("not a picture"));
}

} // namespace

TEST(SkinCommand, PackUnpackAndPackAgainGiveTheSameBytes) {
    Scratch dir;
    writeFolder(dir, "src");
    vexlibtest::Run packed = run(skinCommand, {"pack", dir.path("src"), "-o", dir.path("a.vsk")});
    ASSERT_EQ(packed.status, 0) << packed.err;
    const QByteArray skin = dir.read("a.vsk");
    EXPECT_TRUE(skin.startsWith("BRMSKPIC"));
    // Matching the very end of the file also shows that nothing follows the settings.
    EXPECT_TRUE(skin.endsWith(QByteArray::fromStdString("\xFF" + fixture::cp(Settings))))
        << "the settings text in code page 1250 after one 0xFF";

    vexlibtest::Run unpacked =
        run(skinCommand, {"unpack", dir.path("a.vsk"), "-o", dir.path("out")});
    ASSERT_EQ(unpacked.status, 0) << unpacked.err;
    // The settings went into the skin in code page 1250, so equal bytes here mean that the way
    // back to UTF-8 loses nothing, line ends included.
    EXPECT_EQ(dir.read("out/skin.ini"), dir.read("src/skin.ini"));
    EXPECT_EQ(dir.read("out/24.png"), dir.read("src/24.png"));
    EXPECT_EQ(dir.read("out/123.png"), dir.read("src/123.png"));
    EXPECT_FALSE(dir.exists("out/notes.txt"));

    // The unpacked folder has no notes.txt, so equal skins also show that this file left no trace
    // in the first one.
    ASSERT_EQ(run(skinCommand, {"pack", dir.path("out"), "-o", dir.path("b.vsk")}).status, 0);
    EXPECT_EQ(dir.read("b.vsk"), skin);
}

TEST(SkinCommand, InfoListsPicturesColoursKeysAndNames) {
    Scratch dir;
    writeFolder(dir, "src");
    ASSERT_EQ(run(skinCommand, {"pack", dir.path("src"), "-o", dir.path("a.vsk")}).status, 0);
    vexlibtest::Run info = run(skinCommand, {"info", dir.path("a.vsk")});
    ASSERT_EQ(info.status, 0) << info.err;
    // A colour's low byte is its red: 0x0000FF in the settings is listed as #ff0000. LBtext,
    // F2infdata, IM2, BT11 and P2jmeno are not in the settings, so their lines show defaults. The
    // count is of the pictures present, 3, whatever the highest number. Each string ends in a
    // newline so that a longer value cannot match.
    for (const char* line :
         {"pictures: 3\n", "picture 0: 640 x 480\n", "picture 24: 284 x 400\n",
          "picture 123: 7 x 3\n", "LBpozadi: #ff0000\n", "LBtext: #ffffff\n",
          "F2infdata: #ffffff\n", "IM1: 0\n", "IM2: 1\n", "BT6: 0\n", "BT11: 1\n",
          "P1jmeno: Žluťoučký kůň\n", "P2jmeno: 2. pozadí\n", "P5jmeno: úplněk\n"})
        EXPECT_NE(info.out.find(line), std::string::npos) << line;
}

TEST(SkinCommand, WhatCannotBePackedOrUnpackedIsRefusedNamingTheFile) {
    Scratch dir;
    writeFolder(dir, "ok");
    writeFolder(dir, "dot");
    // A 0xFF byte divides the settings text from what stands before it, so a letter that turns
    // into one cannot be stored.
    dir.write("dot/skin.ini", std::string("[VK]\nP1jmeno=a˙b\n")); // U+02D9 is byte 0xFF
    writeFolder(dir, "latin");
    dir.write("latin/skin.ini", std::string("[VK]\nP1jmeno=€ ok\nP2jmeno=ł ok\nP3jmeno=ñ\n"));
    writeFolder(dir, "big");
    dir.write("big/300.png", fixture::png({1, 1}, 0xFF000000));
    writeFolder(dir, "twice");
    // Same number as 24.png: names are compared by their value, not their spelling.
    dir.write("twice/024.png", fixture::png({1, 1}, 0xFF000000));
    writeFolder(dir, "notpng");
    dir.write("notpng/05.png", std::string("GIF89a"));
    dir.write("noini/01.png", fixture::png({1, 1}, 0xFF000000));
    writeFolder(dir, "critical");
    // The capital first letter of QUUX marks the chunk as critical in PNG. The signature takes 8
    // bytes and the IHDR chunk 25, so the next chunk starts at 33 and its type, which the message
    // points at, at 37.
    dir.write("critical/24.png",
              fixture::withChunk(fixture::png({284, 400}, 0x80FF8000), "QUUX", "x"));
    writeFolder(dir, "bomb");
    // The limit in the message is 480 rows of one filter byte and 640 pixels of 8 bytes: 480 *
    // 5121 = 2458080.
    dir.write("bomb/25.png", fixture::bombPng({640, 480}, 256));
    const struct {
        const char* folder;
        const char* says;
    } cases[] = {
        {"dot", "line 2: U+02D9 becomes byte 0xFF"},
        {"latin", "line 4: character U+F1"},
        {"big", "300.png: picture numbers go from 0 to 255"},
        {"twice", "a second file for picture 24"},
        {"notpng", "05.png: offset 0: not a PNG file"},
        {"noini", "skin.ini: cannot open"},
        {"critical", "24.png: offset 37: PNG chunk QUUX is one a decoder must understand"},
        {"bomb", "25.png: offset 33: image data inflates past the picture's 2458080 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        vexlibtest::Run r = run(skinCommand, {"pack", dir.path(c.folder), "-o", dir.path("x.vsk")});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // All cases share this output name and none removes it, so a file left by one would fail
        // those after it too.
        EXPECT_FALSE(dir.exists("x.vsk"));
    }

    ASSERT_EQ(run(skinCommand, {"pack", dir.path("ok"), "-o", dir.path("ok.vsk")}).status, 0);
    QByteArray twoSeparators = dir.read("ok.vsk");
    // The skin already holds its one separator, so this adds a second one after the settings.
    twoSeparators.append("\xFF"
                         "more");
    dir.write("two.vsk", twoSeparators);
    dir.write("cut.vsk", dir.read("ok.vsk").left(200));
    const struct {
        const char* file;
        const char* says;
    } broken[] = {{"two.vsk", "a second byte 0xFF in the settings text"},
                  {"cut.vsk", "runs past the end"},
                  {"none.vsk", "cannot open"}};
    // none.vsk is never written. Both commands that read a skin must give the same reason.
    for (const auto& b : broken) {
        SCOPED_TRACE(b.file);
        for (const char* command : {"unpack", "info"}) {
            vexlibtest::Run r =
                std::string(command) == "info"
                    ? run(skinCommand, {"info", dir.path(b.file)})
                    : run(skinCommand, {"unpack", dir.path(b.file), "-o", dir.path("u")});
            EXPECT_EQ(r.status, 1) << command;
            EXPECT_NE(r.err.find(b.says), std::string::npos) << r.err;
        }
    }
    EXPECT_EQ(run(skinCommand, {"pack", dir.path("ok")}).status, 2) << "usage";
    EXPECT_EQ(run(skinCommand, {"repaint", dir.path("ok.vsk")}).status, 2);
}

// The program reads a colour or key that is not a whole number as its default; pack says so,
// and the example of the manual packs without a word.
TEST(SkinCommand, PackWarnsAboutValuesThatAreNoWholeNumbers) {
    Scratch dir;
    writeFolder(dir, "commented");
    // A semicolon after a value does not start a comment: it belongs to the value, which is then
    // no whole number. The decimal 255 is one, and a name may hold a semicolon, so neither is
    // warned about.
    dir.write("commented/skin.ini", std::string("[VK]\nLBpozadi=0x040A1A ; dark\nLBtext=255\n"
                                                "IM2=zero\nBT6=0 ; opaque\nP1jmeno=A ; B\n"));
    vexlibtest::Run r = run(skinCommand, {"pack", dir.path("commented"), "-o", dir.path("c.vsk")});
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* key :
         {"LBpozadi = \"0x040A1A ; dark\"", "IM2 = \"zero\"", "BT6 = \"0 ; opaque\""})
        EXPECT_NE(r.err.find(std::string("warning: ") + key), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("LBtext"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("P1jmeno"), std::string::npos) << "names are text" << r.err;

    // The manual's skin.ini, as it stands between its ```ini fences.
    QFile manual(QStringLiteral(BRINDLEMAR_SOURCE_DIR "/tools/vexlib/README.md"));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    const QByteArray text = manual.readAll();
    // 7 is the length of the opening fence with its newline. Were the fence missing, `from` would
    // be 6 and the check for [VK] below would stop the test.
    const qsizetype from = text.indexOf("```ini\n") + 7;
    const QByteArray example = text.mid(from, text.indexOf("```", from) - from);
    ASSERT_TRUE(example.startsWith("[VK]")) << example.toStdString();
    writeFolder(dir, "manual");
    dir.write("manual/skin.ini", example.toStdString());
    r = run(skinCommand, {"pack", dir.path("manual"), "-o", dir.path("m.vsk")});
    EXPECT_EQ(r.status, 0);
    // Empty output rules out notes about the pictures as well as warnings about values.
    EXPECT_EQ(r.err, "");
    vexlibtest::Run info = run(skinCommand, {"info", dir.path("m.vsk")});
    for (const char* line : {"LBpozadi: #1a0a04\n", "LBtext: #bee6ff\n", "IM1: 1\n", "BT6: 0\n",
                             "P1jmeno: Žhavé uhlíky\n"})
        EXPECT_NE(info.out.find(line), std::string::npos) << line << info.out;
}

namespace {

// Gives an empty array when the file cannot be opened, so the caller has to check for that.
QByteArray dataFile(const char* name) {
    QFile f(QStringLiteral(BRINDLEMAR_SOURCE_DIR "/tests/appearance/data/") +
            QString::fromLatin1(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Pictures saved by ImageMagick carry gamma, chromaticity, background, time, text and profiles;
// pack keeps only the chunks the program needs and says what it left out.
TEST(SkinCommand, PicturesFromImageEditorsPackWithOnlyTheChunksTheProgramNeeds) {
    Scratch dir;
    writeFolder(dir, "src");
    const QByteArray gradient = dataFile("imagemagick-gradient-640x480.png");
    const QByteArray profiled = dataFile("imagemagick-icc-profile-52x50.png");
    ASSERT_FALSE(gradient.isEmpty());
    dir.write("src/25.png", gradient);
    dir.write("src/14.png", profiled);
    vexlibtest::Run packed = run(skinCommand, {"pack", dir.path("src"), "-o", dir.path("a.vsk")});
    ASSERT_EQ(packed.status, 0) << packed.err;
    // A chunk type is named once, however often it occurs; the number after it tells how many
    // there were.
    EXPECT_NE(packed.err.find("14.png: note: left out the chunks iCCP, cHRM, bKGD, tIME, tEXt (3)"),
              std::string::npos)
        << packed.err;
    EXPECT_NE(packed.err.find("25.png: note: left out the chunks gAMA, cHRM, bKGD, tEXt (2)"),
              std::string::npos)
        << packed.err;
    EXPECT_EQ(packed.err.find("00.png"), std::string::npos) << "nothing to leave out there";

    ASSERT_EQ(run(skinCommand, {"unpack", dir.path("a.vsk"), "-o", dir.path("out")}).status, 0);
    const QByteArray stored = dir.read("out/25.png");
    for (const char* type : {"gAMA", "cHRM", "bKGD", "tEXt"})
        EXPECT_EQ(stored.indexOf(type), -1) << type;
    EXPECT_LT(stored.size(), gradient.size());
    // Both are brought to one format, as the two may load differently. Row 470 of 480 is near the
    // end of the image data, so the rows before it must have come through as well.
    EXPECT_EQ(QImage::fromData(stored).convertToFormat(QImage::Format_ARGB32).pixel(10, 470),
              QImage::fromData(gradient).convertToFormat(QImage::Format_ARGB32).pixel(10, 470));
    vexlibtest::Run again = run(skinCommand, {"pack", dir.path("out"), "-o", dir.path("b.vsk")});
    ASSERT_EQ(again.status, 0);
    EXPECT_EQ(again.err, "") << "nothing more to leave out";
    EXPECT_EQ(dir.read("b.vsk"), dir.read("a.vsk"));
    vexlibtest::Run info = run(skinCommand, {"info", dir.path("a.vsk")});
    EXPECT_NE(info.out.find("picture 25: 640 x 480\n"), std::string::npos) << info.out;
}

// vexlib reads a skin as the program does: a regular file of at most 64 MB. It never writes one
// the program would refuse.
TEST(SkinCommand, SkinsAreReadAndWrittenWithinTheProgramsLimits) {
    Scratch dir;
    writeFolder(dir, "ok");
    ASSERT_EQ(run(skinCommand, {"pack", dir.path("ok"), "-o", dir.path("ok.vsk")}).status, 0);
    {
        // Starts as a good skin, so that only its size can be the reason to refuse it. The block
        // closes the file before the command reads it. 3 << 30 does not fit an int, hence the
        // qint64.
        QFile sparse(QString::fromStdString(dir.path("sparse.vsk")));
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        sparse.write(dir.read("ok.vsk"));
        ASSERT_TRUE(sparse.resize(qint64(3) << 30)); // nothing is written
    }
    // The link's target decides, not the link; reading this one would never reach an end.
    ASSERT_TRUE(
        QFile::link(QStringLiteral("/dev/zero"), QString::fromStdString(dir.path("z.vsk"))));
    // Nobody writes to this pipe, so a plain blocking open for reading would hang the test instead
    // of failing it.
    ASSERT_EQ(::mkfifo(dir.path("pipe.vsk").c_str(), 0600), 0);
    // Built by the fixture because pack refuses such a picture.
    fixture::Skin bomb;
    bomb.settings = "[VK]\n";
    bomb.pictures[25] = fixture::bombPng({640, 480}, 1024);
    dir.write("bomb.vsk", bomb.bytes());
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"sparse.vsk", "larger than 64 MB"},
        {"z.vsk", "not a regular file"},
        {"pipe.vsk", "not a regular file"},
        {"bomb.vsk", "picture 25: image data inflates past the picture's 2458080 bytes of rows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        for (const bool info : {true, false}) {
            vexlibtest::Run r =
                info ? run(skinCommand, {"info", dir.path(c.file)})
                     : run(skinCommand, {"unpack", dir.path(c.file), "-o", dir.path("u")});
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        }
    }

    // Nine pictures of 8 MB each: every one within its own limit, the skin past 64 MB.
    writeFolder(dir, "heavy");
    // 1000 rows of one filter byte and 1000 pixels of 8 bytes make 8001000 bytes, and nine such
    // pictures 72009000.
    const QByteArray rows(1000 * (1 + 1000 * 8), '\0');
    // qCompress puts a 4-byte length before the zlib stream; a PNG holds the stream alone, so the
    // length is cut off.
    const QByteArray stored = qCompress(rows, 0).mid(4); // deflate's stored blocks: no smaller
    for (int n = 1; n <= 9; ++n)
        dir.write("heavy/" + std::to_string(n) + ".png",
                  fixture::rawPng({1000, 1000}, 16, 6, false, stored));
    vexlibtest::Run heavy =
        run(skinCommand, {"pack", dir.path("heavy"), "-o", dir.path("heavy.vsk")});
    EXPECT_EQ(heavy.status, 1);
    EXPECT_NE(heavy.err.find("the program reads skins only up to 64 MB"), std::string::npos)
        << heavy.err;
    EXPECT_FALSE(dir.exists("heavy.vsk"));
}
