/*
 * Packs source directories into libraries and checks the result from three sides: unpacking and
 * packing again must give the same bytes, the viewer's own functions must read the items as
 * intended, and input the format cannot hold must be refused with a message that says where. Most
 * tests start from one valid source, the manifest and text files held by Source, which a test may
 * edit before writing it to a scratch directory. The tests for foreign or damaged libraries build
 * their bytes with the fixture instead, since packing would not produce them.
 */
#include "PackCommand.h"
#include "ShowCommand.h"
#include "UnpackCommand.h"
#include "VexlibRun.h"
#include "library/DecodedText.h"
#include "library/LibraryFormat.h"
#include "support/LibraryFixture.h"
#include "viewer/ItemRenderer.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

using fixture::cp;
using vexlibtest::run;
using vexlibtest::Scratch;

namespace {

// Has the awkward cases on purpose: two entries share A001, two texts share it as well with a
// separator before the second, one name is only spaces, and A002 has no heading or information.
// Edits look for exact pieces of this text, so changing a line here can break them.
const char* const kManifest = R"([library]
kind = "library"
version = "2.0"
date = "1/2027"
name = "Návody"
picture = "7"

[[entry]]
name = "Úvod"
code = "A000"
flag = "T"

[[entry]]
name = "Žluťoučký kůň"
code = "A001"
flag = "*"

[[entry]]
name = "Kůň, jinak"
code = "A001"
flag = "!"

[[entry]]
name = "   "
code = "A002"

[[entry]]
name = "Skrytá"
code = "A003"
flag = "N"

[[text]]
code = "A000"
kind = "rtf"
file = "texts/uvod.rtf"

[[text]]
code = "A001"
kind = "plain"
file = "a001.txt"
heading = "Žluťoučký kůň"
maker = "Vantrel Soft"
note = "CZ"
type = "akční"
tip = "3"

[[text]]
code = "A002"
kind = "plain"
file = "a002.txt"

[[text]]
separator = true

[[text]]
code = "A001"
kind = "plain"
file = "a001-old.txt"
tip = "1"
)";

// "ú" and "˙" are the bytes 0xFA and 0xFF in code page 1250, which must be stored as escapes. The
// capital "Ú" is another byte and stays a letter.
const char* const kRtf = "{\\rtf1\\ansi\\ansicpg1250 Úvod: úžasná hra˙\\par}\n";
// Of the two spaces after \cf0 the first ends the control word and the second is text. Both must
// come back.
const char* const kA001 = "\\cf1 Zelený\\cf0  text, úplně\\par\r\n";

// A source directory with every kind of text; `edit` changes it before it is written.
struct Source {
    std::string manifest = kManifest;
    // The keys are paths inside the source directory and have to match the file values in the
    // manifest.
    std::map<std::string, std::string> files = {{"texts/uvod.rtf", kRtf},
                                                {"a001.txt", kA001},
                                                {"a002.txt", "\\b tučně\\b0"},
                                                {"a001-old.txt", "starý"}};

    void writeTo(const Scratch& dir, const std::string& sub) const {
        dir.write(sub + "/library.toml", manifest);
        for (const auto& [name, text] : files)
            dir.write(sub + "/" + name, text);
    }
    Source& replace(const std::string& from, const std::string& to) {
        // Only the first occurrence is changed, so the searched piece must be long enough to hit
        // the right one. A piece that is not there throws; otherwise the test would go on with an
        // unchanged, valid source.
        const std::size_t at = manifest.find(from);
        if (at == std::string::npos)
            throw std::invalid_argument("not in the manifest: " + from);
        manifest.replace(at, from.size(), to);
        return *this;
    }
};

// Borrows the bytes, so the array has to outlive the view.
std::string_view view(const QByteArray& b) {
    return {b.constData(), std::size_t(b.size())};
}

// value() expects a layout to be there, so this is for files that were packed successfully.
DecodedText bodyOf(const QByteArray& file) {
    return DecodedText::fromFile(file, findLibraryLayout(view(file)).value().bodyBegin);
}

TEST(Pack, UnpackThenPackGivesBackTheSameFile) {
    Scratch dir;
    Source().writeTo(dir, "src");
    // Compares the message and not the status, so a failure shows its reason and a warning would
    // stop the test too.
    ASSERT_EQ(run(packCommand, {dir.path("src"), "-o", dir.path("a.vex")}).err, "");
    const auto unpacked = run(unpackCommand, {dir.path("a.vex"), "-o", dir.path("out")});
    ASSERT_EQ(unpacked.status, 0) << unpacked.err;
    const auto repacked = run(packCommand, {dir.path("out"), "-o", dir.path("b.vex")});
    ASSERT_EQ(repacked.status, 0) << repacked.err;
    // Compared as hex so that a difference can be read in the test's output.
    EXPECT_EQ(dir.read("a.vex").toHex(), dir.read("b.vex").toHex());
    // The texts come back as written, escapes turned back into letters.
    EXPECT_EQ(dir.read("out/texts/A000.rtf").toStdString(), kRtf);
    EXPECT_EQ(dir.read("out/texts/A001.txt").toStdString(), kA001);
    // The second text with a code already used gets "-2" in its file name, so it does not
    // overwrite the first.
    EXPECT_EQ(dir.read("out/texts/A001-2.txt").toStdString(), "starý");
}

TEST(Pack, WritesUAndDotAboveAsRtfEscapes) {
    Scratch dir;
    Source().writeTo(dir, "src");
    run(packCommand, {dir.path("src"), "-o", dir.path("a.vex")});
    const auto shown = run(showCommand, {dir.path("a.vex"), "A000"});
    // show leaves the escapes as they are stored, where unpack turns them back into letters.
    EXPECT_EQ(shown.out, "{\\rtf1\\ansi\\ansicpg1250 Úvod: \\'fažasná hra\\'ff\\par}\n");
}

TEST(Pack, ThePlainItemShowsItsBodyAndInformation) {
    Scratch dir;
    Source().writeTo(dir, "src");
    run(packCommand, {dir.path("src"), "-o", dir.path("a.vex")});
    const DecodedText body = bodyOf(dir.read("a.vex"));
    const auto shown = ItemRenderer::itemBody(body.view(), "A001");
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->rtfItem);
    // The first of the two texts with this code is the one shown, and the heading and the
    // information in front of it are not part of the body.
    EXPECT_EQ(shown->text, cp("\\cf1 Zelený\\cf0  text, \\'faplně\\par\r\n"));
    EXPECT_EQ(ItemRenderer::readItemInfo(body.view(), "A001"),
              (ItemRenderer::ItemInfo{"Vantrel Soft", "CZ", cp("akční"), 1}));
    // No heading and no information: an empty bar.
    EXPECT_EQ(ItemRenderer::readItemInfo(body.view(), "A002"), ItemRenderer::ItemInfo{});
    EXPECT_EQ(ItemRenderer::itemBody(body.view(), "A002")->text, cp("\\b tučně\\b0"));
}

TEST(Pack, CountsListedItemsUnlessTheCountIsGiven) {
    Scratch dir;
    Source().writeTo(dir, "default");
    Source().replace("picture = \"7\"", "picture = \"7\"\ncount = \"120\"").writeTo(dir, "given");
    // Both sources have the same five entries. Without a count the header gets 3, and with one it
    // gets the given 120 unchecked against the list. The second pass writes over the first one's
    // a.vex.
    for (const auto& [sub, count] : {std::pair{"default", "3"}, std::pair{"given", "120"}}) {
        ASSERT_EQ(run(packCommand, {dir.path(sub), "-o", dir.path("a.vex")}).status, 0);
        const QByteArray file = dir.read("a.vex");
        EXPECT_EQ(readLibraryHeader(view(file)).value().itemCountText, count) << sub;
    }
}

// A library written some other way: texts that are neither RTF nor our plain layout come back
// as raw texts, and still pack to the same bytes.
TEST(Pack, UnpackKeepsTextsOfAnyLayout) {
    fixture::Library lib;
    lib.src.pictureField = "12";
    lib.entry("Jiná", "A001").entry("Další", "A002").entry("Třetí", "A003");
    // A001 has a block of information but not in the layout that packing writes, and A003 begins
    // like RTF but holds control bytes, so both must come back as raw files. The two separators at
    // the end have to survive as well.
    lib.text("A001", "Nadpis\r\n12345\x16\x17\x18V#N#T#3 tělo")
        .text("A002", "{\\red nic}")
        .text("A003", "{\\rtf1 \x16\x17\x18}")
        .separator()
        .separator();
    Scratch dir;
    dir.write("a.vex", lib.bytes());
    ASSERT_EQ(run(unpackCommand, {dir.path("a.vex"), "-o", dir.path("out")}).err, "");
    EXPECT_TRUE(dir.exists("out/texts/A001.raw"));
    EXPECT_TRUE(dir.exists("out/texts/A003.raw"));
    const auto r = run(packCommand, {dir.path("out"), "-o", dir.path("b.vex")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lib.bytes().toHex(), dir.read("b.vex").toHex());
}

TEST(Unpack, RefusesABodyItCannotGiveBack) {
    fixture::Library lib;
    // These bytes stand after the end of the last text, so no key leads to them and unpacking
    // would lose them.
    QByteArray stray = lib.text("A001", "x").bytes() + fixture::stored("volné bajty");
    // Here a key opens a text and the file ends before its end byte.
    QByteArray open = fixture::Library().bytes() + fixture::stored("[A001]bez konce");
    for (const auto& [bytes, message] :
         {std::pair{stray, "belong to no"}, std::pair{open, "no 0xFA end byte"}}) {
        Scratch dir;
        dir.write("a.vex", bytes);
        const auto r = run(unpackCommand, {dir.path("a.vex"), "-o", dir.path("out")});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("offset "), std::string::npos) << r.err;
    }
}

struct Refusal {
    const char* what;
    // Makes one change to a valid source, so the refusal can have no other cause.
    std::function<void(Source&)> edit;
    const char* file;    // the file the message names
    const char* message; // part of it
};

// The offsets in the messages count bytes: "tučně" is 7 bytes in UTF-8, so the control byte after
// it is at 7. In "ab€→" the euro sign takes 3 bytes and can be stored, so the arrow is reported at
// 2 + 3 = 5. The length cases go just past their limits, such as a name of 61 characters where 60
// are allowed.
const Refusal kRefusals[] = {
    {"name over 60", [](Source& s) { s.replace("\"Úvod\"", "\"" + std::string(61, 'x') + "\""); },
     "library.toml", "at most 60"},
    {"code of 3", [](Source& s) { s.replace("code = \"A002\"", "code = \"A02\""); }, "library.toml",
     "exactly 4 characters"},
    {"library code with R", [](Source& s) { s.replace("code = \"A002\"", "code = \"R002\""); },
     "library.toml", "never begin with \"R\""},
    {"help code without R", [](Source& s) { s.replace("kind = \"library\"", "kind = \"help\""); },
     "library.toml", "begin with \"R\""},
    {"a marker byte in the header", [](Source& s) { s.replace("Návody", "Návodź"); },
     "library.toml", "'ź' (U+017A) cannot be stored"},
    {"a marker byte in a name", [](Source& s) { s.replace("Skrytá", "Skrytź"); }, "library.toml",
     "cannot be stored"},
    {"no code page 1250 byte", [](Source& s) { s.replace("Skrytá", "Skryt→"); }, "library.toml",
     "has no code page 1250 byte"},
    {"header field over its limit", [](Source& s) { s.replace("2.0", "2.0.1"); }, "library.toml",
     "at most 4"},
    {"picture not a digit", [](Source& s) { s.replace("picture = \"7\"", "picture = \"x\""); },
     "library.toml", "picture must be a digit"},
    {"heading ending with a space",
     [](Source& s) { s.replace("heading = \"Žluťoučký kůň\"", "heading = \"Žluťoučký kůň \""); },
     "library.toml", "heading cannot end with a space"},
    {"\"ú\" in an information field", [](Source& s) { s.replace("akční", "útok"); }, "library.toml",
     "type: character 'ú' (U+00FA) cannot be stored"},
    {"\"#\" in the maker", [](Source& s) { s.replace("Vantrel Soft", "Vantrel#Soft"); },
     "library.toml", "maker cannot hold \"#\""},
    {"note over 4", [](Source& s) { s.replace("\"CZ\"", "\"CZ/SK\""); }, "library.toml",
     "note has 5 characters"},
    {"tip not a digit", [](Source& s) { s.replace("tip = \"3\"", "tip = \"x\""); }, "library.toml",
     "digit"},
    {"heading on an RTF text",
     [](Source& s) {
         // The heading goes in after the first text's file line, which makes it a key of the RTF
         // text A000.
         s.replace("file = \"texts/uvod.rtf\"", "file = \"texts/uvod.rtf\"\nheading = \"x\"");
     },
     "library.toml", "only a plain or text item has heading"},
    {"a misspelt key", [](Source& s) { s.replace("flag = \"T\"", "flags = \"T\""); },
     "library.toml", "unknown key \"flags\""},
    {"not TOML", [](Source& s) { s.replace("[[entry]]", "[[entry]"); }, "library.toml", ""},
    {"missing text file", [](Source& s) { s.files.erase("a002.txt"); }, "a002.txt", "cannot open"},
    {"RTF text without {\\rtf", [](Source& s) { s.files["texts/uvod.rtf"] = "{\\rt"; }, "uvod.rtf",
     "must begin with \"{\\rtf\""},
    {"control byte in a text", [](Source& s) { s.files["a002.txt"] = "tučně\x17"; }, "a002.txt",
     "offset 7: control character U+0017"},
    {"not UTF-8", [](Source& s) { s.files["a002.txt"] = "ab\xFF"; }, "a002.txt",
     "offset 2: not valid UTF-8"},
    {"unstorable character in a text", [](Source& s) { s.files["a002.txt"] = "ab€→"; }, "a002.txt",
     "offset 5: character '→'"},
    {"a key that hides a later text",
     [](Source& s) { s.files["texts/uvod.rtf"] = "{\\rtf1 viz [A001]}"; }, "library.toml",
     "[A001] stands earlier"},
};

TEST(Pack, RefusesWhatTheFormatCannotHold) {
    for (const Refusal& c : kRefusals) {
        // A new source for each case, so that edits do not add up.
        Source source;
        c.edit(source);
        Scratch dir;
        source.writeTo(dir, "src");
        const auto r = run(packCommand, {dir.path("src"), "-o", dir.path("a.vex")});
        EXPECT_EQ(r.status, 1) << c.what;
        // The name is matched with the ": " after it, as the end of the path in the message. A
        // fault in a text must be reported against that text's file and not the manifest.
        EXPECT_NE(r.err.find(std::string(c.file) + ": "), std::string::npos) << c.what << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
        EXPECT_FALSE(dir.exists("a.vex")) << c.what;
    }
}

// Offsets count bytes, also after multibyte characters on the same line.
TEST(Pack, ManifestMessagesPointAtTheValue) {
    // The value "A1" begins at byte 41. Counted in characters it would be 37, because Ž, ť, č and
    // ý take two bytes each, so the two ways of counting cannot be confused.
    const std::string manifest = "entry = [{name = \"Žluťoučký\", code = \"A1\"}]\n[library]\n"
                                 "version = \"1\"\ndate = \"1\"\nname = \"N\"\npicture = \"1\"\n";
    Scratch dir;
    dir.write("src/library.toml", manifest);
    const auto r = run(packCommand, {dir.path("src"), "-o", dir.path("a.vex")});
    // The whole output is compared, so there must be exactly one message, and it numbers entries
    // from 1.
    EXPECT_EQ(r.err, "vexlib: " + dir.path("src/library.toml") + ": offset " +
                         std::to_string(manifest.find("\"A1\"")) +
                         ": entry 1: a code has exactly 4 characters\n");
}

} // namespace
