/*
 * Feeds small libraries built in memory to the info, list and show commands and compares their
 * output with exact text. Each test writes the bytes to a Scratch folder and calls the command
 * through run(). The counts, the listing and the shown texts all start from the one library that
 * everyFlag() builds, so a change there has to be carried into the expected strings of several
 * tests. The last test damages valid files at chosen markers and expects info and list to report
 * the same fault.
 */
#include "InfoCommand.h"
#include "ListCommand.h"
#include "ShowCommand.h"
#include "VexlibRun.h"
#include "support/LibraryFixture.h"
#include "viewer/ItemRenderer.h"

#include <gtest/gtest.h>

using fixture::Library;
using fixture::stored;
using vexlibtest::run;
using vexlibtest::Scratch;

namespace {

// Eight entries, one for each flag used here. Leaving out the two hidden ones, N and n, gives the
// 6 that info calls listed; leaving out the jump entry ! as well gives its 5 items. T and t both
// count as top.
Library everyFlag() {
    Library lib;
    lib.entry("Úvod", "A000", 'T')
        .entry("Tip", "A009", 't')
        .entry("Nová", "A001", '*')
        .entry("Změněná", "A002", '+')
        .entry("Skok", "A001", '!')
        .entry("Skrytá", "A003", 'N')
        .entry("skrytá", "A004", 'n')
        .entry("   ", "A005", ' ');
    // A001 has two texts, one on each side of the separator. Both count and the separator does
    // not, which makes the 4 texts info reports.
    lib.text("A000", "uvod")
        .text("A001", "nový")
        .text("A002", "x")
        .separator()
        .text("A001", "starý");
    return lib;
}

// Finds the value of one key in the output of info. The newline put before both strings ties the
// match to the start of a line, so a key cannot match inside another line. For "picture: 2" as the
// first line, k has 10 characters and is found at 0, so the value begins at 9 in the string
// without the added newline.
std::string value(const std::string& info, const std::string& key) {
    const std::string k = "\n" + key + ": ";
    const std::size_t at = ("\n" + info).find(k);
    if (at == std::string::npos)
        return "<missing>";
    const std::size_t begin = at + k.size() - 1;
    // If the last line has no newline, find() gives npos and substr() simply runs to the end.
    return info.substr(begin, info.find('\n', begin) - begin);
}

TEST(InfoCommand, PrintsHeaderAndCountsInOrder) {
    Scratch dir;
    const QByteArray bytes = everyFlag().bytes();
    dir.write("a.vex", bytes);
    const auto r = run(infoCommand, {dir.path("a.vex")});
    ASSERT_EQ(r.status, 0) << r.err;
    // The body is everything after the first 0xFE, the index end marker. This holds as long as no
    // header or index byte before it is 0xFE.
    const auto bodyBytes = bytes.size() - bytes.indexOf('\xFE') - 1;
    EXPECT_EQ(r.out, "version: 1.0\ndate: 12/2026\nname: Cheaty\ncount: 3\npicture: 1\n"
                     "entries: 8\nlisted: 6\nitems: 5\nnew: 1\nsupplemented: 1\njump: 1\n"
                     "top: 2\nhidden: 2\nbody-bytes: " +
                         std::to_string(bodyBytes) + "\ntexts: 4\n");
}

TEST(InfoCommand, EdgesOfTheFormat) {
    const struct {
        const char* what;
        Library lib;
        const char* key;
        const char* expected;
    } cases[] = {
        {"empty index", Library().text("A001", "x"), "entries", "0"},
        {"empty index, body still read", Library().text("A001", "x"), "texts", "1"},
        {"two picture bytes: the last counts",
         [] {
             Library l;
             l.src.pictureField = "12";
             return l;
         }(),
         "picture", "2"},
        {"header in UTF-8",
         [] {
             Library l;
             l.src.libraryName = fixture::cp("Návody");
             return l;
         }(),
         "name", "Návody"},
        {"a code twice is two texts", Library().text("A001", "a").text("A001", "b"), "texts", "2"},
    };
    for (const auto& c : cases) {
        Scratch dir;
        dir.write("a.vex", c.lib.bytes());
        const auto r = run(infoCommand, {dir.path("a.vex")});
        ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
        EXPECT_EQ(value(r.out, c.key), c.expected) << c.what;
    }
}

// Unlike the listed count of info, the listing leaves nothing out: hidden and jump entries and the
// blank name are printed as they stand.
TEST(ListCommand, EveryEntryInFileOrderHiddenIncluded) {
    Scratch dir;
    dir.write("a.vex", everyFlag().bytes());
    const auto r = run(listCommand, {dir.path("a.vex")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "T\tA000\tÚvod\nt\tA009\tTip\n*\tA001\tNová\n+\tA002\tZměněná\n"
                     "!\tA001\tSkok\nN\tA003\tSkrytá\nn\tA004\tskrytá\n \tA005\t   \n");
}

// A006 begins with {\rtf and is printed as stored, while plain texts are wrapped in the header,
// colour table and text group of the viewer. The A001 text has no line break and five filler
// characters before a body, as A007 has, so its document comes out empty. The digit 3 in A007 is
// shown as tip 1.
TEST(ShowCommand, PrintsWhatTheViewerShowsForACode) {
    Scratch dir;
    Library lib = everyFlag();
    lib.text("A006", "{\\rtf1 nové}")
        .text("A007", "Hra\x16\x17\x18Vantrel#CZ#akční#3\r\n~~~~~\\cf1 zelený\\par");
    dir.write("a.vex", lib.bytes());
    const struct {
        const char* code;
        std::string out;
    } cases[] = {
        {"A001", std::string(ItemRenderer::PlainHeader) +
                     std::string(ItemRenderer::PlainColourTable) +
                     std::string(ItemRenderer::PlainTextGroup) + "}}"},
        {"A006", "{\\rtf1 nové}"},
        {"A007", "maker: Vantrel\nnote: CZ\ntype: akční\ntip: 1\n\n" +
                     std::string(ItemRenderer::PlainHeader) +
                     std::string(ItemRenderer::PlainColourTable) +
                     std::string(ItemRenderer::PlainTextGroup) + "\\cf1 zelený\\par}}"},
    };
    for (const auto& c : cases) {
        const auto shown = run(showCommand, {dir.path("a.vex"), c.code});
        EXPECT_EQ(shown.status, 0) << shown.err;
        EXPECT_EQ(shown.out, c.out) << c.code;
    }

    // A003 stands in the index as a hidden entry but has no text, so being listed is not enough
    // for show.
    const auto missing = run(showCommand, {dir.path("a.vex"), "A003"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("no text has the code A003"), std::string::npos) << missing.err;
}

// Every reader stops at the end of a cut file and says which marker is missing, and where.
TEST(InspectCommands, RefuseAFileCutShortOrWithABrokenIndex) {
    const QByteArray whole = Library().entry("Hra", "A001").text("A001", "x").bytes();
    // 0x04 closes the picture number and the index begins right after it; the last 0x03 before it
    // closes the item count. Cutting just before a marker leaves its field unfinished.
    const int fifthField = whole.indexOf('\x04');
    QByteArray longName = whole;
    // The 61 letters land at the start of the first entry name. That name begins at fifthField +
    // 1, so its 61st character, the first one over the limit, is at fifthField + 61, the offset
    // the message must give.
    longName.insert(fifthField + 1, stored(std::string(61, 'x').c_str()));
    QByteArray cutRecord = Library().text("A001", "x").bytes();
    // The length is passed because the bytes contain zeros, where a plain C string would end. Four
    // bytes before the index end cannot hold a tail of 11.
    cutRecord.insert(cutRecord.indexOf('\xFE'), QByteArray("\x1C\0\0\0", 4));
    const struct {
        const char* what;
        QByteArray bytes;
        std::string expected;
    } cases[] = {
        {"in the magic", whole.left(5), "offset 0: file ends inside the magic"},
        {"in the item count", whole.left(whole.lastIndexOf('\x03', fifthField)),
         "file ends inside the item count"},
        {"in the picture number", whole.left(fifthField), "inside the picture number"},
        {"in the index", whole.left(whole.indexOf('\xFE')), "no 0xFE index end marker"},
        {"empty file", QByteArray(), "offset 0: file ends inside the magic"},
        {"a name of 61 characters", longName,
         "offset " + std::to_string(fifthField + 61) + ": an item name runs past 60"},
        {"a tail cut by the index end", cutRecord, "11-byte tail"},
    };
    for (const auto& c : cases) {
        Scratch dir;
        dir.write("cut.vex", c.bytes);
        // The list in braces needs one common type, so both commands must keep the same signature.
        for (auto command : {infoCommand, listCommand}) {
            const auto r = run(command, {dir.path("cut.vex")});
            EXPECT_EQ(r.status, 1) << c.what;
            EXPECT_NE(r.err.find("cut.vex: "), std::string::npos) << c.what << ": " << r.err;
            EXPECT_NE(r.err.find(c.expected), std::string::npos) << c.what << ": " << r.err;
        }
    }
}

} // namespace
