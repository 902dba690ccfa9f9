/*
 * Checks that skin files are read, refused and written by the same rules, and that full-screen
 * set-up stops and cleans up properly. The container tests build bytes with the fixture helpers,
 * valid or damaged on purpose, and compare the offset of each refusal with one worked out from the
 * layout. The settings tests take the text behind the last 0xFF and look at the colours, switches
 * and names read from it. The display tests drive the real set-up against a recording backend that
 * fails at a chosen step, so the order of calls can be compared as plain strings.
 */
#include "appearance/FullScreenDisplay.h"
#include "appearance/SkinSettings.h"
#include "support/LibraryFixture.h"
#include "support/SkinFixture.h"

#include <QBuffer>
#include <gtest/gtest.h>

using fixture::cp;
using fixture::png;
using fixture::rawContainer;
using fixture::RawRecord;

namespace {

// The view owns nothing, so the array must outlive it. The size is passed along because container
// and PNG bytes include zeros, at which a plain C string would end.
std::string_view view(const QByteArray& b) {
    return {b.constData(), std::size_t(b.size())};
}

// A PNG whose compressed data is noise, so it certainly holds bytes 0xFF.
QByteArray noisePng() {
    QImage image(32, 32, QImage::Format_ARGB32);
    // A fixed start value gives the same picture on every run, so a failure can be repeated.
    std::uint32_t state = 12345;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            state = state * 1103515245u + 12345u;
            // The shift leaves 24 bits, which fill red, green and blue; the alpha byte comes from
            // the constant alone, so every pixel is opaque.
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
    // In a PNG the 8-byte signature and the length and type of IHDR, 4 bytes each, come first, so
    // the width is at 16 and the height at 20, high byte first. 2049 is 0x00000801 and becomes 00
    // 00 08 01. The checksum of IHDR is not recomputed, so such a picture only serves checks that
    // stop at the size.
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = char((width >> (24 - 8 * i)) & 0xFF);
        bytes[20 + i] = char((height >> (24 - 8 * i)) & 0xFF);
    }
    return bytes;
}

} // namespace

TEST(PictureContainer, WrittenPicturesComeBackWithTheirNumbersAndPixels) {
    fixture::Skin skin;
    skin.picture(0, {640, 480}, 0xFF102030).picture(24, {284, 400}, 0x80FF0000);
    // The noise brings 0xFF bytes into the container, so the pictures come back only if they are
    // delimited by their stored lengths and not by a search for the separator.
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
    QByteArray cut = good.left(40); // the header is whole, the picture data is not
    const QByteArray wide = claimingPng(2049, 10);
    // 2048 x 2048 is 4 Mi pixels, within the limit for one side. Four of them make exactly 16 Mi,
    // which is still allowed, so the case below is refused at the data of the fifth.
    const QByteArray huge = claimingPng(2048, 2048);
    const auto hugeLen = std::uint32_t(huge.size());
    struct Case {
        const char* what;
        QByteArray bytes;
        std::int64_t offset;
    };
    // The offsets follow the layout: 8 bytes of signature, the version at 8, the count in two
    // bytes at 9, and records from 11. A record is a two-byte number, a four-byte length (at 13 in
    // the first) and the PNG (at 17). A second record thus starts at 11 + 6 + len. The width of a
    // first picture lies at 17 + 16 = 33, which is where a picture that is too wide is reported.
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

// Compressed text can inflate to gigabytes while a picture is decoded: a picture holds only the
// chunks it needs, and no more image data than its size can use, or it is refused unread.
TEST(PictureContainer, PicturesHoldOnlyTheChunksTheyNeed) {
    const QByteArray good = png({4, 4}, 0xFF336699);
    // The search finds the chunk's type; its length field, where the chunk begins, is 4 bytes
    // earlier. A chunk put in front of the image data starts here, and a refused type is reported
    // at its type field, hence the + 4 in the cases.
    const qsizetype firstIdat = good.indexOf("IDAT") - 4;
    // The length is given because the literal holds zero bytes: 7 letters, 2 zeros and 8 bytes of
    // data make 17.
    const QByteArray text("Comment\0\0\x78\x9c\x03\x00\x00\x00\x00\x01", 17);
    struct Case {
        const char* what;
        QByteArray png;
        bool accepted;
        std::int64_t offset; // in the PNG, of a refusal
        const char* says;
    };
    // For scale: at four bytes per pixel and one filter byte per row, 4 x 4 pixels unpack to 4 *
    // (1 + 16) = 68 bytes, far below the 4000 added. An IEND chunk has no data and takes 12 bytes
    // (length, type, checksum), so cutting 12 removes just that chunk.
    const Case cases[] = {
        {"compressed text", fixture::withChunk(good, "zTXt", text), false, firstIdat + 4, "zTXt"},
        {"plain text", fixture::withChunk(good, "tEXt", "Title\0x"), false, firstIdat + 4, "tEXt"},
        {"a colour profile", fixture::withChunk(good, "iCCP", text), false, firstIdat + 4, "iCCP"},
        {"a time", fixture::withChunk(good, "tIME", QByteArray(7, '\1')), false, firstIdat + 4,
         "tIME"},
        {"a type of no letters", fixture::withChunk(good, "\x01\x02\x03\x04", "x"), false,
         firstIdat + 4, "of unknown type"},
        {"gamma, sRGB and pixel size",
         fixture::withChunk(fixture::withChunk(good, "gAMA", QByteArray("\0\0\xb1\x8f", 4)), "sRGB",
                            QByteArray(1, '\0')),
         true, 0, ""},
        {"more image data than 4 x 4 pixels need",
         fixture::withChunk(good, "IDAT", QByteArray(4000, '\0'), "IEND"), false,
         good.indexOf("IEND") - 4, "more image data"},
        {"no IEND", good.left(good.size() - 12), false, good.size() - 12, "no IEND"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto size = PictureContainer::checkPng(view(c.png));
        const QByteArray container = rawContainer(1, {{7, std::uint32_t(c.png.size()), c.png}});
        // The framing of the container is right in all cases, so read() has to succeed even for a
        // bad picture; the refusal is expected from decode().
        const auto decoded =
            PictureContainer::decode(PictureContainer::read(view(container)).value().records);
        ASSERT_EQ(bool(size), c.accepted) << (size ? "" : size.error().message);
        EXPECT_EQ(bool(decoded), c.accepted);
        if (c.accepted)
            continue;
        EXPECT_EQ(size.error().offset, c.offset);
        EXPECT_NE(size.error().message.find(c.says), std::string::npos) << size.error().message;
        EXPECT_NE(decoded.error().message.find("picture 7"), std::string::npos);
        // checkPng() counts from the start of the PNG, decode() from the start of the container.
        // The difference is the 11-byte header plus the 6 bytes in front of the record's picture.
        EXPECT_EQ(decoded.error().offset, 17 + c.offset) << "the offset in the container";
    }
}

TEST(PictureContainer, EveryTruncationIsRefusedWithinTheFile) {
    fixture::Skin skin;
    skin.picture(1, {3, 3}, 0xFF0000FF).picture(2, {5, 1}, 0xFFFFFFFF);
    const auto container = PictureContainer::write(skin.records());
    ASSERT_TRUE(container);
    const QByteArray whole = container.value();
    for (qsizetype n = 0; n < whole.size(); ++n) {
        const QByteArray part = whole.left(n);
        const auto pictures = SkinFile::readPictures(view(part));
        ASSERT_FALSE(pictures) << n;
        // The offset may equal n, just past the last byte, where the missing data would have been.
        // For the empty file it can therefore only be 0.
        EXPECT_LE(pictures.error().offset, n);
    }
    EXPECT_TRUE(SkinFile::readPictures(view(whole))) << "and the whole of it is fine";
}

// Each input breaks one rule: numbers must rise, stay below 256 and belong to PNG data, and the
// settings text must not contain 0xFF. With the last 0xFF taken as the separator, the text ending
// in it here would be read back as empty.
TEST(PictureContainer, TheWriterRefusesWhatTheReaderWould) {
    const QByteArray good = png({1, 1}, 0xFF000000);
    const std::string_view g = view(good);
    const std::vector<PictureContainer::Record> outOfOrder = {{3, g, 0}, {2, g, 0}};
    EXPECT_FALSE(PictureContainer::write(outOfOrder));
    EXPECT_FALSE(PictureContainer::write({{256, g, 0}}));
    EXPECT_FALSE(PictureContainer::write({{1, "not a png", 0}}));
    EXPECT_FALSE(SkinFile::write({{1, g, 0}}, "[VK]\nP1jmeno=a\xFF"));
    EXPECT_TRUE(SkinFile::write({}, "")) << "a skin may have no pictures";
}

TEST(SkinFile, TheSettingsTextIsWhatFollowsTheLastFF) {
    EXPECT_EQ(SkinFile::settingsText("pictures\xFF[VK]\nA=1"), "[VK]\nA=1");
    // The literal is split because a hex escape takes in all hex digits that follow it: b and c
    // would otherwise become part of the number.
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
    const qsizetype separator = file.lastIndexOf('\xFF');
    // Without a 0xFF in front of the separator, a search for the first one would pass as well and
    // the test would show nothing.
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
        std::uint32_t expected;
    };
    // Colours have red in the low byte, the reverse of QRgb, so 0x0000FF is red and 0x00FFFF
    // yellow. A value that cannot be read as a number gives the same white as a missing key.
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
        EXPECT_EQ(SkinSettings::read(cp(c.text)).colours[std::size_t(c.colour)], c.expected);
    }
}

TEST(SkinSettings, PictureButtonKeysAndNames) {
    // With no text, every picture and button is switched on and the five backgrounds have numbered
    // names. The names are kept in code page 1250, so the expected ones go through cp() too.
    const SkinSettings none = SkinSettings::read("");
    for (int i = 1; i <= 7; ++i)
        EXPECT_TRUE(none.picture(i)) << i;
    for (int i = 1; i <= 11; ++i)
        EXPECT_TRUE(none.button(i)) << i;
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(none.backgroundNames[std::size_t(n - 1)],
                  cp((std::to_string(n) + ". pozadí").c_str()));

    // Keys count from 1 and the vector of names from 0, so P3jmeno ends up at index 2. BT5 and
    // P1jmeno are left out on purpose, to show that their neighbours' values do not touch the
    // defaults.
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
    // The call is noted before the result is chosen, so the failing call is in the list as well. A
    // step number that no call uses makes everything succeed.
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
    // 8 is one past the last step, so that round runs with no failure.
    for (int failing = 3; failing <= 8; ++failing) {
        SCOPED_TRACE(failing);
        FailingDisplay backend(failing, 0x88760091);
        FullScreenDisplay display(backend);
        const std::uint32_t code = display.enter(nullptr);
        EXPECT_EQ(code, failing <= 7 ? 0x88760091u : 0u);
        // Steps count from 3, so a failure at 3 leaves one call and at 7 all five. The round
        // without a failure gives 6, which the std::min below cuts to the size of the list.
        const std::size_t made = std::size_t(std::min(failing, 8) - 2);
        EXPECT_EQ(backend.calls, std::vector<std::string>(
                                     all.begin(), all.begin() + long(std::min(made, all.size()))));
        // A step's object exists only once a later step is reached: the display is made in step 3
        // and the surface in step 6. A failure at 7 therefore still leaves a surface to release.
        EXPECT_EQ(display.hasDisplay(), failing > 3);
        EXPECT_EQ(display.hasSurface(), failing > 6);
        // Up to here the list held exactly the set-up calls, so enter() releases nothing itself
        // after a failure; that is left to release(). Clearing it lets the next comparison see the
        // releases alone.
        backend.calls.clear();
        display.release();
        std::vector<std::string> released;
        // The surface goes before the display it was made from, the reverse of the set-up.
        if (failing > 6)
            released.push_back("release surface");
        if (failing > 3)
            released.push_back("release display");
        EXPECT_EQ(backend.calls, released);
        EXPECT_FALSE(display.hasDisplay());
        display.release();
        EXPECT_EQ(backend.calls, released) << "a second release does nothing";
    }
}

// A small code is padded with zeros to the full width, and the text ends in a line break that is
// part of the comparison.
TEST(FullScreenDisplay, TheFailureTextHasEightLowercaseHexDigits) {
    EXPECT_EQ(FullScreenDisplay::failureText(0x887600AB),
              QStringLiteral("Direct Draw Init Failed (887600ab)\n"));
    EXPECT_EQ(FullScreenDisplay::failureText(0x11),
              QStringLiteral("Direct Draw Init Failed (00000011)\n"));
}
