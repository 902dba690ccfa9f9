/*
 * Builds an old and a new library, has diff make an update from the pair, and has apply write that
 * update into the old file. The update itself names its target file and version, so apply gets no
 * library argument and changes the old file in place, while the new one stays in next/ as the
 * model. Success is judged by what list, show and info print for both files and not by equal
 * bytes, since an updated body keeps old texts behind the new ones.
 */
#include "ApplyCommand.h"
#include "BodyPieces.h"
#include "DiffCommand.h"
#include "InfoCommand.h"
#include "ListCommand.h"
#include "OpenedLibrary.h"
#include "PackCommand.h"
#include "ShowCommand.h"
#include "VexlibRun.h"
#include "library/Cp1250.h"
#include "support/LibraryFixture.h"

#include <QDirIterator>
#include <gtest/gtest.h>
#include <set>

using fixture::Library;
using fixture::stored;
using vexlibtest::run;
using vexlibtest::Scratch;

namespace {

Library oldLibrary() {
    Library lib;
    lib.entry("Alfa", "A001").entry("Beta", "A002").entry("Gama", "A003", '*');
    lib.text("A001", "alfa").text("A002", "beta").text("A003", "gama");
    return lib;
}

// Against oldLibrary, A099 and A004 are new and A001 has a longer text, while A002 and A003 keep
// theirs: 3 of 5 texts to carry. Gama loses its '*' and Alfa gains a '+', which changes entries
// but not texts.
Library newLibrary() {
    Library lib;
    lib.src.libraryVersion = "1.1";
    lib.src.releaseDate = "01/2027";
    lib.entry("Co je nového", "A099", 'T')
        .entry("Alfa", "A001", '+')
        .entry("Beta", "A002")
        .entry("Gama", "A003")
        .entry("Delta", "A004", '*');
    lib.text("A099", "novinky").text("A001", "alfa, doplněno").text("A002", "beta");
    lib.text("A003", "gama").text("A004", "delta");
    return lib;
}

// Every line of `info` but the two that count the body, which an update makes longer.
std::string withoutBody(const std::string& info) {
    std::string out;
    std::size_t pos = 0;
    while (pos < info.size()) {
        const std::size_t end = info.find('\n', pos);
        const std::string line = info.substr(pos, end - pos + 1);
        if (line.rfind("body-bytes:", 0) != 0 && line.rfind("texts:", 0) != 0)
            out += line;
        pos = end + 1;
    }
    return out;
}

// Every code NEW has a text for shows that text in `updated`, and both list alike.
void expectShowsNew(const std::string& updated, const std::string& fresh) {
    auto lib = openLibrary(fresh);
    ASSERT_TRUE(lib) << lib.failure().message;
    // Codes come from the entries and from the texts, as either may exist without the other; the
    // set drops those found in both. For an entry without a text, show must then fail alike on
    // both files.
    std::set<std::string> codes;
    for (const OpenedEntry& e : lib.value().entries)
        codes.insert(e.code);
    const std::string_view body = lib.value().body.view();
    for (const BodyPiece& p : splitBody(body)) {
        if (p.kind == BodyPiece::Kind::Text)
            codes.insert(std::string(p.code(body)));
    }
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        // Codes are kept in code page 1250 as in the library, but command arguments are UTF-8.
        const auto want = run(showCommand, {fresh, Cp1250::toUtf8(code)});
        const auto got = run(showCommand, {updated, Cp1250::toUtf8(code)});
        EXPECT_EQ(got.status, want.status);
        EXPECT_EQ(got.out, want.out);
    }
    EXPECT_EQ(run(listCommand, {updated}).out, run(listCommand, {fresh}).out);
    EXPECT_EQ(withoutBody(run(infoCommand, {updated}).out),
              withoutBody(run(infoCommand, {fresh}).out));
}

TEST(Diff, UpdateCarriesOnlyNewAndChangedTextsAndApplies) {
    Scratch dir;
    dir.write("cheaty.vex", oldLibrary().bytes());
    dir.write("next/cheaty.vex", newLibrary().bytes());
    const auto d = run(diffCommand, {dir.path("cheaty.vex"), dir.path("next/cheaty.vex"), "-o",
                                     dir.path("a.upd")});
    ASSERT_EQ(d.status, 0) << d.err;
    EXPECT_EQ(d.err, "");
    EXPECT_EQ(d.out, dir.path("a.upd") + ": cheaty.vex from 1.0 to 1.1, 3 of 5 texts\n");

    const auto info = run(infoCommand, {dir.path("a.upd")});
    ASSERT_EQ(info.status, 0) << info.err;
    // An update prints its target first and then the fields of the library it brings.
    // "target-version: 1.0" does not contain "version: 1.1", so the search stops at the library's
    // own version line.
    EXPECT_EQ(info.out.substr(0, info.out.find("version: 1.1")),
              "target-version: 1.0\ntarget-file: cheaty.vex\n");
    EXPECT_NE(info.out.find("\ndate: 01/2027\n"), std::string::npos);
    // The update brings the whole new entry list, 5 entries, though only 3 texts travel with it.
    EXPECT_NE(info.out.find("\nentries: 5\n"), std::string::npos);
    EXPECT_NE(info.out.find("\ntop: 1\n"), std::string::npos);
    EXPECT_NE(info.out.find("\ntexts: 3\n"), std::string::npos);

    // Only the update is named; its target-file field leads apply to cheaty.vex.
    const auto a = run(applyCommand, {dir.path("a.upd")});
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, "updated cheaty.vex from 1.0 to 1.1\n");
    expectShowsNew(dir.path("cheaty.vex"), dir.path("next/cheaty.vex"));
    EXPECT_FALSE(dir.exists("pokus.tmp"));
}

TEST(Diff, SameVersionWarnsAndStillWrites) {
    Scratch dir;
    dir.write("cheaty.vex", oldLibrary().bytes());
    Library same = newLibrary();
    // With OLD and NEW both at 1.0, the library still has the version the update asks for after
    // the first apply. With 1.1 here the second apply would be refused.
    same.src.libraryVersion = "1.0";
    dir.write("next/cheaty.vex", same.bytes());
    const auto d = run(diffCommand, {dir.path("cheaty.vex"), dir.path("next/cheaty.vex"), "-o",
                                     dir.path("a.upd")});
    EXPECT_EQ(d.status, 0);
    EXPECT_NE(d.err.find("warning: OLD and NEW have the same version 1.0"), std::string::npos)
        << d.err;
    EXPECT_TRUE(dir.exists("a.upd"));
    // And so it applies twice, putting its texts in front again.
    ASSERT_EQ(run(applyCommand, {dir.path("a.upd")}).status, 0);
    ASSERT_EQ(run(applyCommand, {dir.path("a.upd")}).status, 0);
    expectShowsNew(dir.path("cheaty.vex"), dir.path("next/cheaty.vex"));
}

TEST(Diff, TargetNameAndArguments) {
    Scratch dir;
    dir.write("old.vex", oldLibrary().bytes());
    dir.write("new.vex", newLibrary().bytes());
    const auto ok = run(diffCommand, {dir.path("old.vex"), dir.path("new.vex"), "--target",
                                      "lib05.vex", "-o", dir.path("a.upd")});
    ASSERT_EQ(ok.status, 0) << ok.err;
    EXPECT_NE(run(infoCommand, {dir.path("a.upd")}).out.find("target-file: lib05.vex\n"),
              std::string::npos);
    // Status 2 is for an incomplete command line: no -o, or only one library. Status 1 is for
    // arguments that are read and then refused. The 60 x's are one more than the 59 characters a
    // target name may have.
    const struct {
        Args args;
        int status;
        const char* err;
    } cases[] = {
        {{dir.path("old.vex"), dir.path("new.vex")}, 2, "usage: vexlib diff"},
        {{dir.path("old.vex"), "-o", dir.path("b.upd")}, 2, "usage: vexlib diff"},
        {{dir.path("old.vex"), dir.path("new.vex"), "--target", "../x.vex", "-o",
          dir.path("b.upd")},
         1,
         "not a plain file name"},
        {{dir.path("old.vex"), dir.path("new.vex"), "--target", "pokus.tmp", "-o",
          dir.path("b.upd")},
         1,
         "not a plain file name"},
        {{dir.path("old.vex"), dir.path("new.vex"), "--target", std::string(60, 'x'), "-o",
          dir.path("b.upd")},
         1,
         "at most 59 characters"},
        {{dir.path("missing.vex"), dir.path("new.vex"), "-o", dir.path("b.upd")}, 1, "cannot open"},
    };
    for (const auto& c : cases) {
        const auto r = run(diffCommand, c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    EXPECT_FALSE(dir.exists("b.upd"));
}

// NEW's first text quotes "[A002]": carried alone it would hide A002's own text in front of
// the old one, so the update carries A002 as well.
TEST(Diff, CarriesATextThatACarriedOneWouldHide) {
    Scratch dir;
    Library before;
    before.entry("Alfa", "A001").entry("Beta", "A002");
    before.text("A002", "beta").text("A001", "alfa");
    Library after = before;
    after.src.libraryVersion = "1.1";
    // Only A001 differs from before, yet the count checked below is 2, since A002 has to come
    // along. The leading false marks a text and not a separator.
    after.src.body = {{false, "A002", "beta"}, {false, "A001", "alfa, viz [A002]"}};
    dir.write("cheaty.vex", before.bytes());
    dir.write("next/cheaty.vex", after.bytes());
    ASSERT_EQ(run(diffCommand,
                  {dir.path("cheaty.vex"), dir.path("next/cheaty.vex"), "-o", dir.path("a.upd")})
                  .status,
              0);
    EXPECT_NE(run(infoCommand, {dir.path("a.upd")}).out.find("\ntexts: 2\n"), std::string::npos);
    ASSERT_EQ(run(applyCommand, {dir.path("a.upd")}).status, 0);
    expectShowsNew(dir.path("cheaty.vex"), dir.path("next/cheaty.vex"));
}

TEST(Apply, RefusalGoesToStderrAndChangesNothing) {
    Scratch dir;
    Library other = oldLibrary();
    other.src.libraryVersion = "0.9";
    dir.write("cheaty.vex", oldLibrary().bytes());
    dir.write("next/cheaty.vex", newLibrary().bytes());
    ASSERT_EQ(run(diffCommand,
                  {dir.path("cheaty.vex"), dir.path("next/cheaty.vex"), "-o", dir.path("a.upd")})
                  .status,
              0);
    // The update was made for 1.0. Swapping in a 0.9 library after the diff gives apply a target
    // of the right name and the wrong version.
    dir.write("cheaty.vex", other.bytes());
    const auto r = run(applyCommand, {dir.path("a.upd")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "vexlib: " + dir.path("a.upd") +
                         ": the library \"cheaty.vex\" has version \"0.9\"; this update is only "
                         "for version \"1.0\"\n");
    EXPECT_EQ(dir.read("cheaty.vex"), other.bytes());
    // The marker with its 0x03 takes 9 bytes and "1.0" takes 3, so the file ends at offset 12,
    // just where the byte that closes the version is due.
    dir.write("b.upd", QByteArray("VEX-DATA\x03") + stored("1.0"));
    const auto cut = run(applyCommand, {dir.path("b.upd")});
    EXPECT_EQ(cut.status, 1);
    EXPECT_EQ(cut.err, "vexlib: " + dir.path("b.upd") +
                           ": b.upd at offset 12: the file ends before the 0x03 that ends the "
                           "target version\n");
    EXPECT_EQ(run(applyCommand, {}).status, 2);
}

TEST(Info, UpdateFileThatCannotBeRead) {
    Scratch dir;
    dir.write("a.upd", QByteArray("VEX-DATA\x03") + stored("1.0"));
    const auto r = run(infoCommand, {dir.path("a.upd")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the 0x03 that ends the target version"), std::string::npos) << r.err;
    // A block whose header lacks its end marker: the offset is the update file's.
    dir.write("b.upd", QByteArray("U\x03") + stored("1.0") + "\x03" + stored("a.vex") + "\x03" +
                           stored("1.1") + "\x03");
    // Target version 1.0 and target file a.vex are whole here, so reading gets past them and fails
    // in the block that starts with version 1.1.
    const auto b = run(infoCommand, {dir.path("b.upd")});
    EXPECT_EQ(b.status, 1);
    EXPECT_NE(b.err.find("in the update's block"), std::string::npos) << b.err;
}

// For every demo library: an edited copy, diff, apply; every code then shows the edited text.
TEST(Diff, EveryDemoLibraryUpdatesToAnEditedCopy) {
    QDirIterator demos(QStringLiteral(BRINDLEMAR_SOURCE_DIR "/demo/src"),
                       QDir::Dirs | QDir::NoDotAndDotDot);
    int tried = 0;
    while (demos.hasNext()) {
        const QString src = demos.next();
        if (!QFileInfo::exists(src + "/library.toml"))
            continue;
        const std::string name = QFileInfo(src).fileName().toStdString();
        SCOPED_TRACE(name);
        Scratch dir;
        const std::string oldPath = dir.path(name + ".vex");
        ASSERT_EQ(run(packCommand, {src.toStdString(), "-o", oldPath}).status, 0);
        auto opened = openLibrary(oldPath);
        ASSERT_TRUE(opened);
        const OpenedLibrary& o = opened.value();
        LibrarySource edited;
        edited.libraryVersion = o.header.libraryVersion;
        // The edited copy needs a version unlike the old one. A short one grows, 1.0 to 1.0x; one
        // of four or more characters keeps its length and changes its last, 1.10 to 1.19 or 1.09
        // to 1.08.
        if (edited.libraryVersion.size() < 4)
            edited.libraryVersion += 'x';
        else
            edited.libraryVersion.back() = edited.libraryVersion.back() == '9' ? '8' : '9';
        edited.releaseDate = o.header.releaseDate;
        edited.libraryName = o.header.libraryName;
        edited.itemCountText = o.header.itemCountText;
        edited.pictureField = o.header.pictureField;
        // The new codes start with R where the library's first code does, giving R901 and R902,
        // and with X otherwise. front() needs the library to have an entry.
        const char prefix = o.entries.front().code[0] == 'R' ? 'R' : 'X';
        edited.entries.push_back({"Novinky", std::string(1, prefix) + "901", 'T'});
        // A '*' is cleared from the old entries, so that the added 902 entry is the only one to
        // carry it.
        for (const OpenedEntry& e : o.entries)
            edited.entries.push_back({e.name, e.code, e.flag == '*' ? ' ' : e.flag});
        edited.entries.push_back({"Nová položka", std::string(1, prefix) + "902", '*'});
        const std::string_view body = o.body.view();
        edited.filler = body.empty() ? ' ' : body[0];
        edited.body.push_back({false, std::string(1, prefix) + "901", "{\\rtf1 novinky}"});
        int n = 0;
        // Separators and texts are copied in their order; other pieces are dropped. n counts texts
        // alone, from 0, so n % 3 == 1 edits the second, fifth, eighth and so on, and the rest
        // stay equal for diff to leave out.
        for (const BodyPiece& p : splitBody(body)) {
            if (p.kind == BodyPiece::Kind::Separator)
                edited.body.push_back({true, {}, {}});
            if (p.kind != BodyPiece::Kind::Text)
                continue;
            std::string content(p.content(body));
            if (n++ % 3 == 1)
                content += "\\par Upraveno.";
            edited.body.push_back({false, std::string(p.code(body)), content});
        }
        edited.body.push_back({false, std::string(1, prefix) + "902", "nová"});
        auto bytes = writeLibrary(edited);
        ASSERT_TRUE(bytes) << bytes.error().message;
        dir.write("next/" + name + ".vex", bytes.value());
        const std::string newPath = dir.path("next/" + name + ".vex");
        const auto d = run(diffCommand, {oldPath, newPath, "-o", dir.path(name + ".upd")});
        ASSERT_EQ(d.status, 0) << d.err;
        const auto a = run(applyCommand, {dir.path(name + ".upd")});
        ASSERT_EQ(a.status, 0) << a.err;
        expectShowsNew(oldPath, newPath);
        ++tried;
    }
    // Keeps the test from passing with few or no libraries tried, for instance when the demo
    // folder is not found.
    EXPECT_GE(tried, 7);
}

} // namespace
