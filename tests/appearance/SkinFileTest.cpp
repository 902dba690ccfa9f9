/*
 * Tests a skin file from its bytes up: a container of numbered PNG pictures, a 0xFF byte, then a
 * settings text. Helpers build containers and PNGs byte by byte, so that a test can name the exact
 * offset at which reading must fail. Whole files go through SkinFile::readPictures and
 * SkinFile::settingsText, whose text SkinSettings::read turns into colours, switches and names.
 * Tests of single PNG chunks wrap one picture, numbered 7, in a container and pass it through
 * PictureContainer::read and decode. The last tests drive FullScreenDisplay with a backend that
 * records its calls and fails at a chosen step.
 */
#include "appearance/FullScreenDisplay.h"
#include "appearance/SkinSettings.h"
#include "support/LibraryFixture.h"
#include "support/SkinFixture.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

using fixture::cp;
using fixture::png;
using fixture::rawContainer;
using fixture::RawRecord;

namespace {

// The view points into the array and does not own its bytes, so the array must outlive it; tests
// therefore keep a file in a variable before reading it.
std::string_view view(const QByteArray& b) {
    // The size is given explicitly because pictures hold zero bytes, at which a view made from the
    // pointer alone would end.
    return {b.constData(), std::size_t(b.size())};
}

// A PNG whose compressed data is noise, so it certainly holds bytes 0xFF.
QByteArray noisePng() {
    QImage image(32, 32, QImage::Format_ARGB32);
    // A fixed start gives the same picture, and so the same test, on each run.
    std::uint32_t state = 12345;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The generator relies on unsigned arithmetic wrapping at 32 bits. The shift below
            // drops its lowest bits, which repeat soonest, and leaves 24 bits of colour, so the
            // alpha stays 0xFF.
            state = state * 1103515245u + 12345u;
            image.setPixel(x, y, 0xFF000000u | (state >> 8));
        }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A small PNG whose header claims another size; the data behind it is not looked at.
QByteArray claimingPng(std::uint32_t width, std::uint32_t height) {
    QByteArray bytes = png({2, 2}, 0xFF00FF00);
    // A PNG keeps its width in bytes 16 to 19 and its height in bytes 20 to 23, highest byte
    // first: 2049 is 0x0801, written as 0, 0, 8, 1. The header's checksum is left as it was.
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = char((width >> (24 - 8 * i)) & 0xFF);
        bytes[20 + i] = char((height >> (24 - 8 * i)) & 0xFF);
    }
    return bytes;
}

} // namespace

TEST(PictureContainer, WrittenPicturesComeBackWithTheirNumbersAndPixels) {
    // The numbers have gaps, so a picture must come back with the number in its record and not
    // with its place in the list.
    fixture::Skin skin;
    skin.picture(0, {640, 480}, 0xFF102030).picture(24, {284, 400}, 0x80FF0000);
    skin.pictures[36] = noisePng();
    const QByteArray file = skin.bytes();
    const auto pictures = SkinFile::readPictures(view(file));
    ASSERT_TRUE(pictures) << pictures.error().message;
    ASSERT_EQ(pictures.value().size(), 3u);
    EXPECT_EQ(pictures.value()[0].number, 0);
    EXPECT_EQ(pictures.value()[1].number, 24);
    EXPECT_EQ(pictures.value()[2].number, 36);
    EXPECT_EQ(pictures.value()[0].image.size(), QSize(640, 480));
    EXPECT_EQ(pictures.value()[1].image.pixel(5, 5), 0x80FF0000u) << "alpha kept";
}

TEST(PictureContainer, DamagedPartsAreRefusedWithWhereTheyGoWrong) {
    const QByteArray good = png({4, 4}, 0xFFFFFFFF);
    const auto len = std::uint32_t(good.size());
    // The signature takes 8 bytes and IHDR 25, so the next chunk starts at 33 and only 7 of its
    // bytes are left.
    QByteArray cut = good.left(40); // the header is whole, the picture data is not
    const QByteArray wide = claimingPng(2049, 10);
    // One such picture is within the limits: 2048 x 2048 is 4 Mi pixels, four make exactly 16 Mi,
    // and the fifth is the one refused. Its real data is that of a 2 x 2 picture, so the sum must
    // be checked from the headers before anything is decoded.
    const QByteArray huge = claimingPng(2048, 2048);
    const auto hugeLen = std::uint32_t(huge.size());
    struct Case {
        const char* what;
        QByteArray bytes;
        // Counted from the start of the container: signature at 0, version at 8, count at 9, first
        // record at 11. A record is its number (2 bytes), its length (4 bytes) and the PNG, so the
        // first record has its length at 13 and its picture at 17.
        std::int64_t offset;
    };
    // A count of 200 is refused at the count itself, since so many records cannot fit; a count of
    // 3 passes that check and fails where the second record should begin, at 11 + 6 + len. Equal
    // numbers are refused like descending ones. The width of a PNG is 16 bytes into it, hence 17 +
    // 16 = 33.
    const Case cases[] = {
        {"the bitmap list's own signature", QByteArray("\x08LMDBML30", 9) + good, 0},
        {"no signature at all", QByteArray("hello"), 0},
        {"an unknown version", rawContainer(0, {}, "BRMSKPIC", 2), 8},
        {"more than 256 pictures", rawContainer(257, {}), 9},
        {"a count the file cannot hold", rawContainer(200, {{1, len, good}}), 9},
        {"a record cut off", rawContainer(3, {{1, len, good}}), 11 + 6 + len},
        {"a length past the end", rawContainer(1, {{1, len + 1, good}}), 17},
        {"a length of zero", rawContainer(1, {{1, 0, QByteArray(4, 'x')}}), 13},
        {"a length over 8 MiB", rawContainer(1, {{1, (8u << 20) + 1, good}}), 13},
        {"a number over 255", rawContainer(1, {{256, len, good}}), 11},
        {"numbers out of order", rawContainer(2, {{5, len, good}, {5, len, good}}), 11 + 6 + len},
        {"a picture that is not PNG", rawContainer(1, {{1, 20, QByteArray(20, 'x')}}), 17},
        {"a picture wider than 2048", rawContainer(1, {{1, std::uint32_t(wide.size()), wide}}), 33},
        {"pictures over 16 Mi pixels together",
         rawContainer(5, {{1, hugeLen, huge},
                          {2, hugeLen, huge},
                          {3, hugeLen, huge},
                          {4, hugeLen, huge},
                          {5, hugeLen, huge}}),
         11 + 4 * (6 + hugeLen) + 6},
        // Where the chunk that runs past the end begins: after the signature and IHDR.
        {"PNG data cut short", rawContainer(1, {{1, 40, cut}}), 17 + 33},
        {"PNG cut after its size", rawContainer(1, {{1, 25, good.left(25)}}), 17 + 24},
        {"no 0xFF after the pictures", rawContainer(1, {{1, len, good}}) + "x[VK]", 17 + len},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto pictures = SkinFile::readPictures(view(c.bytes));
        ASSERT_FALSE(pictures);
        EXPECT_EQ(pictures.error().offset, c.offset) << pictures.error().message;
    }
}

namespace {

// Gives an empty array when the file cannot be opened; the test that uses it asserts that its
// picture is not empty, so a lost data file fails there instead of passing unnoticed.
QByteArray dataFile(const char* name) {
    QFile f(QStringLiteral(BRINDLEMAR_SOURCE_DIR "/tests/appearance/data/") +
            QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The types of a PNG's chunks, in order.
std::vector<std::string> chunkTypes(const QByteArray& png) {
    std::vector<std::string> types;
    // Chunks start after the 8-byte signature, and each takes 12 bytes (length, type, checksum)
    // besides its data: IHDR with 13 bytes leads from 8 to 33. The condition keeps the reads of
    // length and type inside the array; a length that runs past the end just ends the loop.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const auto length = qsizetype(qFromBigEndian<quint32>(png.constData() + at));
        types.push_back(png.mid(at + 4, 4).toStdString());
        at += 12 + length;
    }
    return types;
}

// Pixels alike; the colour space an editor's chunks name is not drawn.
bool samePixels(const QImage& a, const QImage& b) {
    // A null picture has no bits, so two pictures that both failed to load do not count as alike.
    return a.size() == b.size() && a.convertToFormat(QImage::Format_ARGB32).bits() && [&] {
        const QImage x = a.convertToFormat(QImage::Format_ARGB32);
        const QImage y = b.convertToFormat(QImage::Format_ARGB32);
        // Both copies are in a format of 4 bytes a pixel, so the rows can be compared as plain
        // memory.
        for (int row = 0; row < x.height(); ++row)
            if (std::memcmp(x.constScanLine(row), y.constScanLine(row), 4 * x.width()))
                return false;
        return true;
    }();
}

QImage decodedAlone(const QByteArray& png) {
    // The container is a named variable so that its bytes outlive the view through both calls
    // below.
    const QByteArray container = rawContainer(1, {{7, std::uint32_t(png.size()), png}});
    // The result of read() is used unchecked: the container itself must be well formed, which it
    // is here whatever the PNG holds. A picture that decode() refuses becomes a null image, which
    // callers see as a failure.
    auto decoded =
        PictureContainer::decode(PictureContainer::read(view(container)).value().records);
    return decoded ? decoded.value().front().image : QImage();
}

// The zlib data of `bytes` without the length qCompress puts first.
QByteArray zlibOf(const QByteArray& bytes) {
    // Image data in a PNG is a bare zlib stream, to which Qt's extra length does not belong.
    return qCompress(bytes, 9).mid(4);
}

} // namespace

// Image editors write chromaticity, gamma, background, times, text, profiles and Exif; none of
// it changes what is drawn, so it is skipped, and compressed text or profiles are never
// inflated however far they would.
TEST(PictureContainer, ChunksAPictureDoesNotNeedAreSkippedUnread) {
    const QByteArray good = png({4, 4}, 0xFF336699);
    // zTXt and iCCP share this layout: a name, a zero byte, the compression method 0, then the
    // compressed data. The length 9 is given because the literal holds zeros, so one array serves
    // both chunk types.
    const QByteArray bomb = QByteArray("Comment\0\0", 9) + fixture::rowsThenZeros({}, 1024);
    std::vector<std::string> ours; // what our own writer adds (the pixel size)
    ASSERT_TRUE(PictureContainer::neededChunks(view(good), &ours));
    // Skipped chunks are reported in file order. Our writer's own come before the image data and
    // ahead of an inserted chunk, so they go to the front of the expected list.
    const auto plus = [&](std::vector<std::string> more) {
        more.insert(more.begin(), ours.begin(), ours.end());
        return more;
    };
    struct Case {
        const char* what;
        QByteArray png;
        std::vector<std::string> skipped;
        QByteArray same; // a file of the same pixels, or the picture itself when it is empty
    };
    const Case cases[] = {
        {"ImageMagick's gradient (gAMA, cHRM, bKGD, tIME, tEXt)",
         dataFile("imagemagick-gradient-64x48.png"),
         {"gAMA", "cHRM", "bKGD", "tIME", "tEXt", "tEXt"},
         {}},
        {"ImageMagick with an ICC profile",
         dataFile("imagemagick-icc-profile-52x50.png"),
         {"iCCP", "cHRM", "bKGD", "tIME", "tEXt", "tEXt", "tEXt"},
         {}},
        {"compressed text that inflates to a gigabyte", fixture::withChunk(good, "zTXt", bomb),
         plus({"zTXt"}), good},
        {"a compressed profile of the same", fixture::withChunk(good, "iCCP", bomb), plus({"iCCP"}),
         good},
        {"international text and Exif after the image data",
         fixture::withChunk(
             fixture::withChunk(good, "iTXt", QByteArray("Title\0\0\0\0x", 10), "IEND"), "eXIf",
             QByteArray("MM\0*", 4), "IEND"),
         plus({"iTXt", "eXIf"}), good},
        {"an ancillary chunk nobody knows", fixture::withChunk(good, "prVt", "private"),
         plus({"prVt"}), good},
        {"256 skipped chunks in all",
         [&] {
             QByteArray p = good;
             // Fills up to exactly 256 skipped chunks, the most that is accepted: if the writer
             // adds one itself, 255 are inserted. The next test shows that one more is refused.
             for (std::size_t i = ours.size(); i < 256; ++i)
                 p = fixture::withChunk(p, "pHYs", QByteArray(9, '\1'));
             return p;
         }(),
         plus(std::vector<std::string>(256 - ours.size(), "pHYs")), good},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.png.isEmpty());
        std::vector<std::string> skipped;
        // The result is a PNG again, rebuilt from the chunks needed for drawing, while the types
        // left out are collected in the list.
        const auto needed = PictureContainer::neededChunks(view(c.png), &skipped);
        ASSERT_TRUE(needed) << needed.error().message;
        EXPECT_EQ(skipped, c.skipped);
        for (const std::string& type : chunkTypes(needed.value()))
            EXPECT_TRUE(type == "IHDR" || type == "PLTE" || type == "tRNS" || type == "IDAT" ||
                        type == "IEND")
                << type;
        QImage expected;
        // Qt's own loader gives the expected pixels. For the altered pictures it is handed the
        // plain one, so the chunks that inflate to a gigabyte never reach it.
        expected.loadFromData(c.same.isEmpty() ? c.png : c.same, "PNG");
        const QImage shown = decodedAlone(c.png);
        ASSERT_FALSE(shown.isNull());
        EXPECT_TRUE(samePixels(shown, expected)) << "the same pixels as the whole file gives";
        // What was kept must itself pass the check, so dropping chunks may not break their order
        // or their data.
        EXPECT_TRUE(PictureContainer::neededChunks(view(needed.value()))) << "and it reads again";
    }
}

// Refused is only what is really wrong: a chunk a decoder must understand, broken order or
// data, a limit passed, and image data that goes on past the picture's rows.
TEST(PictureContainer, PicturesAreRefusedOnlyForWhatIsWrong) {
    const QByteArray good = png({4, 4}, 0xFF336699);
    // A chunk begins with its length, 4 bytes before its type, hence the step back; the same holds
    // for IEND.
    const qsizetype firstIdat = good.indexOf("IDAT") - 4;
    const qsizetype iend = good.indexOf("IEND") - 4;
    // 4 rows of 1 + 32 bytes make 132, so the case that cuts them to 100 ends inside the last row.
    const QByteArray rows4x4(4 * (1 + 4 * 8), '\0'); // 16-bit RGBA, filter byte 0
    std::vector<std::string> skipped;
    ASSERT_TRUE(PictureContainer::neededChunks(view(good), &skipped));
    // The limit of 256 counts these too, so the place of the first chunk too many depends on them.
    const std::size_t skippedByOurWriter = skipped.size();
    // The chunks are joined first and inserted once. A pHYs chunk takes 12 + 9 = 21 bytes and an
    // empty IDAT 12; the offsets of the two limit cases are multiples of these.
    const auto repeated = [&](const char* type, int n, const char* before) {
        QByteArray chunks;
        for (int i = 0; i < n; ++i)
            chunks += fixture::chunk(type, QByteArray(type == QByteArray("IDAT") ? 0 : 9, '\1'));
        const qsizetype at = good.indexOf(before) - 4;
        return good.left(at) + chunks + good.mid(at);
    };
    struct Case {
        const char* what;
        QByteArray png;
        std::int64_t offset; // in the PNG
        const char* says;
    };
    // An unknown type is reported at the type, 4 bytes into the chunk, the other chunk faults at
    // the chunk's start. For the limit of 8192, suppose the picture has 4 chunks: 3 stand before
    // IEND, 8189 of the inserted ones still fit, and the next begins at iend + 8189 * 12. Faults
    // in the inflated data are reported at the first IDAT, byte 33. The 32832 bytes are 64 rows of
    // 1 + 64 * 8.
    const Case cases[] = {
        {"a critical chunk nobody knows", fixture::withChunk(good, "ABCD", "x"), firstIdat + 4,
         "decoder must understand"},
        {"a type of no letters", fixture::withChunk(good, "\x01\x02\x03\x04", "x"), firstIdat + 4,
         "of unknown type"},
        {"a second header", fixture::withChunk(good, "IHDR", good.mid(16, 13)), firstIdat,
         "second IHDR"},
        {"image data split by other chunks",
         fixture::withChunk(fixture::withChunk(good, "tEXt", "ab", "IEND"), "IDAT",
                            zlibOf(QByteArray(10, '\0')), "IEND"),
         iend + 14, "split"},
        {"more compressed image data than 4 x 4 pixels could need",
         fixture::withChunk(good, "IDAT", QByteArray(4000, '\0'), "IEND"), iend, "more image data"},
        {"no IEND", good.left(good.size() - 12), good.size() - 12, "no IEND"},
        {"257 chunks a picture does not need", repeated("pHYs", 257, "IDAT"),
         firstIdat + qsizetype(256 - skippedByOurWriter) * 21, "more than 256"},
        {"8192 chunks and one more", repeated("IDAT", 8190, "IEND"),
         iend + qsizetype(8193 - chunkTypes(good).size()) * 12, "more than 8192"},
        {"rows, then a megabyte of zeros in the same stream", fixture::bombPng({64, 64}, 1), 33,
         "inflates past the picture's 32832 bytes of rows"},
        {"rows cut short", fixture::rawPng({4, 4}, 16, 6, false, zlibOf(rows4x4.left(100))), 33,
         "ends before"},
        {"image data that is not zlib", fixture::rawPng({4, 4}, 16, 6, false, QByteArray(50, 'x')),
         33, "damaged image data"},
        {"an interlaced picture with one byte too many",
         fixture::rawPng({5, 3}, 8, 2, true, zlibOf(QByteArray(52 + 1, '\0'))), 33,
         "inflates past the picture's 52 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same fault is looked for twice: checkPng() counts from the start of the PNG,
        // decode() from the start of the container, where the only picture begins at 17.
        const auto size = PictureContainer::checkPng(view(c.png));
        const QByteArray container = rawContainer(1, {{7, std::uint32_t(c.png.size()), c.png}});
        const auto decoded =
            PictureContainer::decode(PictureContainer::read(view(container)).value().records);
        ASSERT_FALSE(size);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(size.error().offset, c.offset) << size.error().message;
        EXPECT_NE(size.error().message.find(c.says), std::string::npos) << size.error().message;
        EXPECT_NE(decoded.error().message.find("picture 7"), std::string::npos);
        EXPECT_EQ(decoded.error().offset, 17 + c.offset) << "the offset in the container";
    }
}

// What the rows of an interlaced picture inflate to: each of the seven passes' rows, each with
// its filter byte; a pass with no pixels has no rows at all.
TEST(PictureContainer, InterlacedPicturesInflateToTheirPassesRows) {
    struct Case {
        QSize size;
        int depth, colourType;
        // The sum over the passes, 52 for the 5 x 3 picture. A row is rounded up to whole bytes,
        // so at one bit a pixel even a single pixel takes a byte besides the filter byte.
        int rows; // bytes
    };
    const Case cases[] = {
        {{1, 1}, 8, 2, 1 + 3}, // only the first pass has a pixel
        // Passes 1 to 7 by rows x (filter byte + pixels); the third has no rows.
        {{5, 3}, 8, 2, 1 * 4 + 1 * 4 + 0 + 1 * 4 + 1 * 10 + 2 * 7 + 1 * 16},
        {{8, 8}, 1, 0, 1 * 2 + 1 * 2 + 1 * 2 + 2 * 2 + 2 * 2 + 4 * 2 + 4 * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width());
        // The exact length must pass, and one byte more or less must not: a miscounted pass would
        // therefore show in one of the three.
        const QByteArray exact =
            fixture::rawPng(c.size, c.depth, c.colourType, true, zlibOf(QByteArray(c.rows, '\0')));
        const QByteArray more = fixture::rawPng(c.size, c.depth, c.colourType, true,
                                                zlibOf(QByteArray(c.rows + 1, '\0')));
        const QByteArray less = fixture::rawPng(c.size, c.depth, c.colourType, true,
                                                zlibOf(QByteArray(c.rows - 1, '\0')));
        EXPECT_TRUE(PictureContainer::checkPng(view(exact)));
        EXPECT_EQ(decodedAlone(exact).size(), c.size) << "the decoder agrees";
        EXPECT_FALSE(PictureContainer::checkPng(view(more)));
        EXPECT_FALSE(PictureContainer::checkPng(view(less)));
    }
}

TEST(PictureContainer, EveryTruncationIsRefusedWithinTheFile) {
    fixture::Skin skin;
    skin.picture(1, {3, 3}, 0xFF0000FF).picture(2, {5, 1}, 0xFFFFFFFF);
    // The container alone, without separator and settings: a file cut within its settings would
    // still have all its pictures, and reading them would rightly succeed.
    const auto container = PictureContainer::write(skin.records());
    ASSERT_TRUE(container);
    const QByteArray whole = container.value();
    for (qsizetype n = 0; n < whole.size(); ++n) {
        const QByteArray part = whole.left(n);
        const auto pictures = SkinFile::readPictures(view(part));
        ASSERT_FALSE(pictures) << n;
        // An error must not point past the bytes that are there, not even for the empty file,
        // where the offset can only be 0.
        EXPECT_LE(pictures.error().offset, n);
    }
    // The last picture may end the data; if something follows, it must begin with 0xFF, as the
    // damaged cases above show.
    EXPECT_TRUE(SkinFile::readPictures(view(whole))) << "and the whole of it is fine";
}

TEST(PictureContainer, TheWriterRefusesWhatTheReaderWould) {
    const QByteArray good = png({1, 1}, 0xFF000000);
    const std::string_view g = view(good);
    // Numbers must rise from record to record, and the writer does not sort them for the caller.
    const std::vector<PictureContainer::Record> outOfOrder = {{3, g, 0}, {2, g, 0}};
    EXPECT_FALSE(PictureContainer::write(outOfOrder));
    EXPECT_FALSE(PictureContainer::write({{256, g, 0}}));
    EXPECT_FALSE(PictureContainer::write({{1, "not a png", 0}}));
    // A 0xFF in the settings would be taken for the separator on reading, and the text before it
    // would be lost; so the writer refuses it.
    EXPECT_FALSE(SkinFile::write({{1, g, 0}}, "[VK]\nP1jmeno=a\xFF"));
    EXPECT_TRUE(SkinFile::write({}, "")) << "a skin may have no pictures";
}

TEST(SkinFile, TheSettingsTextIsWhatFollowsTheLastFF) {
    EXPECT_EQ(SkinFile::settingsText("pictures\xFF[VK]\nA=1"), "[VK]\nA=1");
    // The literal is split because a hexadecimal escape takes in all hex digits that follow, and b
    // and c are such digits.
    EXPECT_EQ(SkinFile::settingsText("a\xFF"
                                     "b\xFF"
                                     "c"),
              "c");
    EXPECT_EQ(SkinFile::settingsText("no separator"), "");
    EXPECT_EQ(SkinFile::settingsText("\xFF[VK]"), "") << "the first byte is not searched";
    EXPECT_EQ(SkinFile::settingsText("x\xFF"), "");
    EXPECT_EQ(SkinFile::settingsText(""), "");
}

TEST(SkinFile, AByteFFInsideThePicturesLeavesTheSettingsAlone) {
    fixture::Skin skin;
    skin.pictures[5] = noisePng();
    skin.settings = "[VK]\r\nLBtext=0x0000FF\r\n";
    const QByteArray file = skin.bytes();
    // The settings hold no 0xFF, so the last one in the file is the separator.
    const qsizetype separator = file.lastIndexOf('\xFF');
    // Without a 0xFF among the pictures the test would prove nothing, since the first and the last
    // one would then be the same.
    ASSERT_GT(file.left(separator).count('\xFF'), 0) << "the picture holds 0xFF itself";
    EXPECT_EQ(SkinFile::settingsText(view(file)), skin.settings);
    EXPECT_TRUE(SkinFile::readPictures(view(file)));
    EXPECT_EQ(SkinSettings::read(SkinFile::settingsText(view(file))).colours[ColourScheme::LBtext],
              0x0000FFu);
}

TEST(SkinSettings, KeysAndTheirDefaults) {
    struct Case {
        const char* what;
        const char* text; // UTF-8; converted to code page 1250
        ColourScheme::Key colour;
        // Red is in the lowest byte, so 0x0000FF and 255 are both pure red. A key that is missing,
        // in another section or not a number gives white, 0xFFFFFF.
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"an empty text makes every colour white", "", ColourScheme::F1polo2, 0xFFFFFF},
        {"a missing key is white, not its start-up value", "[VK]\nLBpozadi=0",
         ColourScheme::LBpodtext, 0xFFFFFF},
        {"hexadecimal 0x0000FF is red", "[VK]\nLBtext=0x0000FF", ColourScheme::LBtext, 255},
        {"decimal 255 is the same red", "[VK]\nLBtext=255", ColourScheme::LBtext, 0x0000FF},
        {"section and key in any case", "[vk]\nlbPOZADI=0x102030", ColourScheme::LBpozadi,
         0x102030},
        {"a word is not a number", "[VK]\nF1rok=silver", ColourScheme::F1rok, 0xFFFFFF},
        {"keys of another section do not count", "[Jiné]\nF1rok=1\n[VK]\n", ColourScheme::F1rok,
         0xFFFFFF},
        {"the last colour read too", "[VK]\r\nF2infdata=0x00FFFF\r\n", ColourScheme::F2infdata,
         0x00FFFF},
        {"0xFFFFFFFF keeps all its bits", "[VK]\nTLtext=0xFFFFFFFF", ColourScheme::TLtext,
         0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The text goes through code page 1250 first, as a skin file holds it; the section with an
        // accented name would otherwise be other bytes.
        EXPECT_EQ(SkinSettings::read(cp(c.text)).colours[std::size_t(c.colour)], c.expected);
    }
}

TEST(SkinSettings, PictureButtonKeysAndNames) {
    const SkinSettings none = SkinSettings::read("");
    // A switch that is missing counts as on. Pictures and buttons are numbered from 1, as in their
    // keys, while the names are stored from 0: name n is at n - 1.
    for (int i = 1; i <= 7; ++i)
        EXPECT_TRUE(none.picture(i)) << i;
    for (int i = 1; i <= 11; ++i)
        EXPECT_TRUE(none.button(i)) << i;
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(none.backgroundNames[std::size_t(n - 1)],
                  cp((std::to_string(n) + ". pozadí").c_str()));

    // Here 0 and 0x0 both switch off. A name left out keeps its numbered default, but a name that
    // is present and empty replaces it.
    const SkinSettings s =
        SkinSettings::read(cp("[VK]\nIM1=0\nIM7=2\nBT6=0\nBT11=0x0\nP3jmeno=Třetí\nP5jmeno=\n"));
    EXPECT_FALSE(s.picture(1));
    EXPECT_TRUE(s.picture(7)) << "any nonzero value";
    EXPECT_FALSE(s.button(6));
    EXPECT_FALSE(s.button(11));
    EXPECT_TRUE(s.button(5));
    EXPECT_EQ(s.backgroundNames[2], cp("Třetí"));
    EXPECT_EQ(s.backgroundNames[4], "") << "an empty value is a name too";
    EXPECT_EQ(s.backgroundNames[0], cp("1. pozadí"));
}

namespace {

// Fails the step of the given number (3 to 7, as the set-up counts them) with `code`.
class FailingDisplay : public DisplayBackend {
public:
    FailingDisplay(int failingStep, std::uint32_t code) : m_step(failingStep), m_code(code) {}
    // The calls in order with their arguments, the failing one included, so a test can compare the
    // whole course at once.
    std::vector<std::string> calls;

    std::uint32_t create() override { return step(3, "create"); }
    std::uint32_t setCooperativeLevel(QWidget*, std::uint32_t flags) override {
        return step(4, "level " + std::to_string(flags));
    }
    std::uint32_t setDisplayMode(int w, int h, int bpp) override {
        return step(5, "mode " + std::to_string(w) + "x" + std::to_string(h) + "x" +
                           std::to_string(bpp));
    }
    std::uint32_t createSurface(const SurfaceDescription& d) override {
        return step(6, "surface " + std::to_string(d.size) + " " + std::to_string(d.validMembers) +
                           " " + std::to_string(d.caps) + " " + std::to_string(d.backBufferCount));
    }
    std::uint32_t getAttachedSurface(std::uint32_t caps) override {
        return step(7, "attached " + std::to_string(caps));
    }
    void releaseSurface() override { calls.push_back("release surface"); }
    void releaseDisplay() override { calls.push_back("release display"); }

private:
    // The call is noted before the result is chosen, so a failed step appears in the list too. A
    // step number that no call has, such as 8, makes all of them succeed.
    std::uint32_t step(int n, std::string call) {
        calls.push_back(std::move(call));
        return n == m_step ? m_code : 0;
    }
    int m_step;
    std::uint32_t m_code;
};

} // namespace

TEST(FullScreenDisplay, StepsInOrderStopAtTheFirstFailureAndReleaseWhatWasMade) {
    const std::vector<std::string> all = {"create", "level 17", "mode 640x480x16",
                                          "surface 108 33 536 1", "attached 4"};
    // Steps 3 to 7 fail in turn; 8 is the run without a failure.
    for (int failing = 3; failing <= 8; ++failing) {
        SCOPED_TRACE(failing);
        FailingDisplay backend(failing, 0x88760091);
        FullScreenDisplay display(backend);
        const std::uint32_t code = display.enter(nullptr);
        EXPECT_EQ(code, failing <= 7 ? 0x88760091u : 0u);
        // The failing call is counted too: failing at 3 leaves one call, at 7 all five. The run
        // without failure gives 6, which is cut to the five there are.
        const std::size_t made = std::size_t(std::min(failing, 8) - 2);
        EXPECT_EQ(backend.calls, std::vector<std::string>(
                                     all.begin(), all.begin() + long(std::min(made, all.size()))));
        // A failed enter() leaves what it had made for release() to take down. The display exists
        // once step 3 has succeeded and the surface once step 6 has, so a failure at 7 leaves
        // both.
        EXPECT_EQ(display.hasDisplay(), failing > 3);
        EXPECT_EQ(display.hasSurface(), failing > 6);
        // From here on the list holds just the releases, which must come in reverse order: the
        // surface before the display it was made from.
        backend.calls.clear();
        display.release();
        std::vector<std::string> released;
        if (failing > 6)
            released.push_back("release surface");
        if (failing > 3)
            released.push_back("release display");
        EXPECT_EQ(backend.calls, released);
        EXPECT_FALSE(display.hasDisplay());
        // The list is not cleared before this, so another release would show as an extra entry.
        display.release();
        EXPECT_EQ(backend.calls, released) << "a second release does nothing";
    }
}

TEST(FullScreenDisplay, TheFailureTextHasEightLowercaseHexDigits) {
    EXPECT_EQ(FullScreenDisplay::failureText(0x887600AB),
              QStringLiteral("Direct Draw Init Failed (887600ab)\n"));
    // A small code is filled up with zeros to eight digits.
    EXPECT_EQ(FullScreenDisplay::failureText(0x11),
              QStringLiteral("Direct Draw Init Failed (00000011)\n"));
}
