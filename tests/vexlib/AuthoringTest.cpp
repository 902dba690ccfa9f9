// Item texts as authors write them: RTF from word processors (in their own code page, or as
// LibreOffice writes it), Markdown and plain text, packed and read back as the viewer reads them.
#include "GrepCommand.h"
#include "PackCommand.h"
#include "SearchCommand.h"
#include "ShowCommand.h"
#include "UnpackCommand.h"
#include "VexlibRun.h"
#include "library/DecodedText.h"
#include "library/LibraryFormat.h"
#include "richtext/RtfPlainText.h"
#include "richtext/RtfReader.h"
#include "support/LibraryFixture.h"
#include "viewer/ItemRenderer.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <functional>
#include <gtest/gtest.h>

using vexlibtest::run;
using vexlibtest::Scratch;

namespace {

// The path is taken from the source tree's tests directory, compiled in as BRINDLEMAR_SOURCE_DIR,
// so a relative path may climb out of it with "../". A file that cannot be opened gives an empty
// array and no failure of its own, so a test has to check what it got.
QByteArray dataFile(const QString& relative) {
    QFile f(QStringLiteral(BRINDLEMAR_SOURCE_DIR "/tests/") + relative);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A library of one text of the given kind and file content, packed.
struct Packed {
    // Holds src/ and a.vex. The tests unpack into out/ and pack again as b.vex in the same
    // directory, next to the library they compare with.
    Scratch dir;
    vexlibtest::Run result;
    // The packed bytes, read once after the run. shown() and rtfItem() work on these and not on
    // the disk, so they need a run that succeeded.
    QByteArray file;

    // The extra lines are put after the last line of the [[text]] table, so they become keys of
    // that text. They must be whole TOML lines that end with a newline, as in "maker = \"A\"\n".
    Packed(const char* kind, const QByteArray& content, const std::string& extra = {}) {
        dir.write("src/library.toml",
                  std::string("[library]\nversion = \"1\"\ndate = \"1/2027\"\nname = \"Zkouška\"\n"
                              "picture = \"1\"\n[[entry]]\nname = \"Položka\"\ncode = \"A001\"\n"
                              "[[text]]\ncode = \"A001\"\nkind = \"") +
                      kind + "\"\nfile = \"item\"\n" + extra);
        dir.write("src/item", content);
        // A refused pack is not a failure here. The result is kept, so tests of refusals can look
        // at its status and message, and the others must assert ok() before they read the item.
        result = run(packCommand, {dir.path("src"), "-o", dir.path("a.vex")});
        file = dir.read("a.vex");
    }
    bool ok() const { return result.status == 0; }
    // The document the viewer loads for the item, read as the viewer reads it.
    std::unique_ptr<QTextDocument> shown() const {
        const std::string_view bytes(file.constData(), std::size_t(file.size()));
        // The body starts where the layout says the header and the list end. value() takes it for
        // granted that the layout was found, which is why ok() has to be checked first.
        const DecodedText body =
            DecodedText::fromFile(file, findLibraryLayout(bytes).value().bodyBegin);
        const auto item = ItemRenderer::renderItem(body.view(), "A001");
        auto doc = std::make_unique<QTextDocument>();
        // An item that is not found leaves the document empty instead of giving a null pointer, so
        // the text checks that follow fail with something to read.
        if (item)
            RtfReader().read(item->document, *doc);
        return doc;
    }
    bool rtfItem() const {
        const std::string_view bytes(file.constData(), std::size_t(file.size()));
        const DecodedText body =
            DecodedText::fromFile(file, findLibraryLayout(bytes).value().bodyBegin);
        // The item is dereferenced without a check: A001 is the one code the constructor writes,
        // so it is there once the pack succeeded.
        return ItemRenderer::itemBody(body.view(), "A001")->rtfItem;
    }
};

// The text as lines, without the end of the last one.
QString plainText(const QTextDocument& doc) {
    // Just one newline is removed. A text that ends with an empty line keeps that line: "a\n\n"
    // becomes "a\n".
    QString text = RtfPlainText::fromDocument(doc);
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

// The format of the run that holds the first occurrence of text.
QTextCharFormat formatOf(const QTextDocument& doc, const QString& text) {
    // The search ignores case, as QTextDocument::find does by default, and stops at the first
    // match from the start. The text to look for must therefore stand first in the document where
    // its format is wanted.
    QTextCursor found = doc.find(text);
    // The empty format of a text that is not found has no properties: its point size is 0 and it
    // is neither bold nor an anchor.
    if (found.isNull())
        return {};
    // charFormat() describes the character before the cursor. One step past the start of the match
    // makes that the first character found; at the start itself it could be the last character of
    // the run before.
    found.setPosition(found.selectionStart() + 1);
    return found.charFormat();
}

// A match does not cross paragraphs, so the block at the end of the selection is the one the text
// stands in. The invalid block for a missing text has a default format, with a left margin of 0.
QTextBlock blockOf(const QTextDocument& doc, const QString& text) {
    const QTextCursor found = doc.find(text);
    return found.isNull() ? QTextBlock() : found.block();
}

QTextTable* firstTable(const QTextDocument& doc) {
    // Only frames directly in the root frame are looked at, so a table inside a cell of another
    // table is not found. The table belongs to the document and must not be used after it.
    for (QTextFrame* f : doc.rootFrame()->childFrames()) {
        if (auto* t = qobject_cast<QTextTable*>(f))
            return t;
    }
    return nullptr;
}

// Rows and columns count from 0, and the heading row of a table is row 0. Should a cell hold
// several paragraphs, selectedText() joins them with U+2029 and not with a newline.
QString cellText(QTextTable* t, int row, int column) {
    const QTextTableCell cell = t->cellAt(row, column);
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return c.selectedText();
}

QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

// A document that is not UTF-8 is taken as the bytes it is: what the viewer shows from the
// library is what it shows reading the file itself, in the code page the document declares.
TEST(WordProcessorRtf, RawBytesInTheDocumentsOwnCodePageShowAsWritten) {
    // Two bytes of GBK ("\xB0\xFA", a trail byte that ends records) in a font that says so.
    const QByteArray gbk("{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 \xcb\xce\xcc\xe5;}}"
                         "\\f0 \xb0\xfa\xd6\xd0\\par}");
    // rtf is the file's own bytes and shows is the text expected from them, compared without the
    // white space around it.
    struct Case {
        const char* what;
        QByteArray rtf;
        QString shows;
    };
    // The second case ends with the bytes 0xFA and 0xFF, which are letters in code page 1252 but
    // cannot stand raw in a library text. The first takes its expected text from a UTF-8 file
    // beside the RTF, and the last has Qt decode the GBK bytes.
    const Case cases[] = {
        {"code page 1250, as older Czech tools wrote it",
         dataFile(QStringLiteral("rtf/data/cz-cp1250-raw.rtf")),
         QString::fromUtf8(dataFile(QStringLiteral("rtf/data/cz-cp1250-raw.txt"))).trimmed()},
        {"code page 1252 with its own letters",
         QByteArray("{\\rtf1\\ansi\\ansicpg1252 Caf\xe9 cr\xe8me \xfa\xff\\par}"),
         u("Café crème úÿ")},
        {"GBK, whose second byte is 0xFA", gbk,
         QStringDecoder("GBK").decode(QByteArray("\xb0\xfa\xd6\xd0"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this check a data file that could not be read would go on as an empty document.
        ASSERT_FALSE(c.rtf.isEmpty());
        Packed p("rtf", c.rtf);
        ASSERT_TRUE(p.ok()) << p.result.err;
        ASSERT_TRUE(p.rtfItem());
        const auto shown = p.shown();
        EXPECT_EQ(plainText(*shown).trimmed(), c.shows);
        // The same bytes read without a library are the second measure. The expected text shows
        // that the letters are right, and this shows that packing changed nothing, down to the
        // white space trimmed above.
        QTextDocument direct;
        RtfReader().read(std::string_view(c.rtf.constData(), std::size_t(c.rtf.size())), direct);
        EXPECT_EQ(plainText(*shown), plainText(direct)) << "as the file itself reads";
        // unpack gives a document of another code page back in its own bytes, and a Czech
        // one in UTF-8; either packs back to the same library.
        ASSERT_EQ(run(unpackCommand, {p.dir.path("a.vex"), "-o", p.dir.path("out")}).status, 0);
        // unpack names the file after the item's code and puts it under texts/, with the ending of
        // its kind.
        const QByteArray unpacked = p.dir.read("out/texts/A001.rtf");
        if (c.rtf.contains("ansicpg1250")) {
            EXPECT_TRUE(unpacked.isValidUtf8());
        } else {
            // The two bytes a library text cannot hold come back as the RTF escapes they were
            // stored as, and the rest is unchanged. The GBK bytes B0 FA D6 D0 come back as B0, the
            // four characters \'fa, then D6 D0.
            EXPECT_EQ(unpacked,
                      QByteArray(c.rtf).replace("\xfa", "\\'fa").replace("\xff", "\\'ff"));
        }
        ASSERT_EQ(run(packCommand, {p.dir.path("out"), "-o", p.dir.path("b.vex")}).status, 0);
        // The escapes from the first pack must pass through the second as they are. Were they
        // escaped again, the two files would differ.
        EXPECT_EQ(p.dir.read("b.vex"), p.file);
    }
}

TEST(WordProcessorRtf, BytesALibraryCannotHoldAreRefusedWithTheirOffset) {
    struct Case {
        const char* what;
        QByteArray rtf;
        std::int64_t offset;
        const char* says;
    };
    // The raw 0xE8 followed by "a" is not valid UTF-8, so these documents are taken as bytes in
    // their own code page. Each case then puts its bad byte a known distance after this head.
    const QByteArray head("{\\rtf1\\ansi\\ansicpg1250 \xe8");
    // The "a" stands at head.size(), so a byte right after it is at head.size() + 1. In the third
    // case "{\*\x\bin3 " takes 11 bytes and "a" one more, which puts 0xFA at head.size() + 12. It
    // cannot become an escape there, because \bin3 counts three raw bytes. The literal is split
    // after \xfa so that the "b" is not read as part of the hex number.
    const Case cases[] = {
        {"a NUL byte", head + QByteArray("a\0b}", 4), head.size() + 1,
         "byte 0x00 cannot be stored"},
        {"the bytes of an information block", head + "a\x16\x17\x18}", head.size() + 1,
         "byte 0x16 cannot be stored"},
        {"a record end in binary data",
         head + "{\\*\\x\\bin3 a\xfa"
                "b}}",
         head.size() + 12, "byte 0xFA in \\bin data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Packed p("rtf", c.rtf);
        EXPECT_EQ(p.result.status, 1);
        // The offset counts bytes from the start of the item's file and not from the start of the
        // library.
        EXPECT_NE(p.result.err.find("item: offset " + std::to_string(c.offset) + ": " + c.says),
                  std::string::npos)
            << p.result.err;
        // A refused item must not leave a library behind, not even a partial one.
        EXPECT_FALSE(p.dir.exists("a.vex"));
    }
}

// LibreOffice Writer's own RTF: 7-bit with \u and \'hh escapes, styles, list text, tables and
// HYPERLINK fields.
TEST(WordProcessorRtf, LibreOfficeDocumentsShowTheirHeadingsEmphasisListsTablesAndLinks) {
    Packed p("rtf", dataFile(QStringLiteral("data/libreoffice/navod.rtf")));
    ASSERT_TRUE(p.ok()) << p.result.err;
    const auto doc = p.shown();
    const QString text = plainText(*doc);
    const QTextCharFormat heading = formatOf(*doc, u("Žluťoučký kůň: návod"));
    // This run of ordinary text is the measure for the headings: their sizes are compared with it,
    // so the test does not depend on the exact sizes in the document. It must itself be neither
    // bold nor italic.
    const QTextCharFormat body = formatOf(*doc, u("ďábelské ódy"));
    EXPECT_EQ(heading.fontWeight(), QFont::Bold);
    EXPECT_GT(heading.fontPointSize(), body.fontPointSize());
    EXPECT_GT(formatOf(*doc, u("Postup")).fontPointSize(), body.fontPointSize());
    EXPECT_EQ(formatOf(*doc, u("žluťoučký kůň")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatOf(*doc, u("úpěl")).fontItalic());
    EXPECT_FALSE(body.fontItalic());
    EXPECT_NE(body.fontWeight(), QFont::Bold);
    // Bullets and numbers are part of the text, each followed by a tab, and so they can be checked
    // as plain characters.
    EXPECT_TRUE(text.contains(u("•\tPrvní krok: seber klíč"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u("1.\tJedna"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u("2.\tDvě"))) << text.toStdString();
    QTextTable* table = firstTable(*doc);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(cellText(table, 0, 0), u("Úroveň"));
    EXPECT_EQ(cellText(table, 1, 1), u("ŘEHOŘ"));
    // The address comes from the field's instruction, while the search goes by the words the
    // reader sees.
    EXPECT_EQ(formatOf(*doc, u("stránce návodu")).anchorHref(), u("https://example.com/navod"));
    EXPECT_EQ(formatOf(*doc, u("autorovi")).anchorHref(), u("mailto:autor@example.com"));
    EXPECT_EQ(formatOf(*doc, u("Tmavě modrý")).foreground().color(), QColor(0, 0, 128));
    EXPECT_EQ(formatOf(*doc, u("Příliš")).foreground().color(), QColor(0, 0, 0))
        << "the document's black, as written";

    // The second document has braces and a backslash as ordinary characters. They are RTF syntax,
    // so they must have been escaped in the file and come back as themselves.
    Packed plain("rtf", dataFile(QStringLiteral("data/libreoffice/prosty.rtf")));
    ASSERT_TRUE(plain.ok()) << plain.result.err;
    EXPECT_TRUE(plainText(*plain.shown()).contains(u("s {závorkami} a \\zpětným lomítkem.")));
}

// One element of Markdown, what it becomes, and how to tell.
struct MarkdownCase {
    // Names the case in the trace of a failure.
    const char* element;
    const char* markdown;
    // Gets the document after it went through the library. It returns void, which ASSERT_ macros
    // need, and a failed ASSERT_ leaves only this check, so the next case still runs.
    std::function<void(const QTextDocument&)> check;
};

TEST(Markdown, EveryElementBecomesTheRichTextItStandsFor) {
    const auto bold = [](const QTextCharFormat& f) { return f.fontWeight() == QFont::Bold; };
    // Compares the first family only and wants the exact name. A run with no family gives an empty
    // string here, not an error.
    const auto courier = [](const QTextCharFormat& f) {
        return f.fontFamilies().toStringList().value(0) == u("Courier New CE");
    };
    // The checks capture the two helpers above by reference, so the table has to stay inside this
    // test. Each entry is a document of its own, which keeps searches for short texts such as "x"
    // or "b " unambiguous.
    const MarkdownCase cases[] = {
        {"headings, larger the higher", "# Jedna\n\n## Dvě\n\n### Tři\n\n#### Čtyři\n\nText",
         [&](const QTextDocument& d) {
             const qreal sizes[] = {
                 formatOf(d, u("Jedna")).fontPointSize(), formatOf(d, u("Dvě")).fontPointSize(),
                 formatOf(d, u("Tři")).fontPointSize(), formatOf(d, u("Čtyři")).fontPointSize()};
             EXPECT_GT(sizes[0], sizes[1]);
             EXPECT_GT(sizes[1], sizes[2]);
             EXPECT_GT(sizes[2], sizes[3]);
             // The fourth level may be as small as the text, so greater or equal is enough here.
             // Bold is what still sets it apart, and the loop below checks that for each level.
             EXPECT_GE(sizes[3], formatOf(d, u("Text")).fontPointSize());
             for (const char* h : {"Jedna", "Dvě", "Tři", "Čtyři"})
                 EXPECT_TRUE(bold(formatOf(d, u(h)))) << h;
             EXPECT_FALSE(bold(formatOf(d, u("Text"))));
         }},
        {"paragraphs, their lines joined", "První řádek\ndruhý řádek.\n\nDalší odstavec.",
         [](const QTextDocument& d) {
             // A single line end inside a paragraph becomes a space, and an empty line starts a
             // new paragraph.
             EXPECT_EQ(plainText(d), u("První řádek druhý řádek.\nDalší odstavec."));
             EXPECT_EQ(formatOf(d, u("První")).fontFamilies().toStringList().value(0), u("Arial"));
         }},
        {"bold", "a **tučně** b __také__",
         [&](const QTextDocument& d) {
             EXPECT_TRUE(bold(formatOf(d, u("tučně"))));
             EXPECT_TRUE(bold(formatOf(d, u("také"))));
             // "b " stands between the two bold runs, so this shows that the first one ends where
             // its asterisks do.
             EXPECT_FALSE(bold(formatOf(d, u("b "))));
         }},
        {"italic", "a *kurzíva* b _také_",
         [](const QTextDocument& d) {
             EXPECT_TRUE(formatOf(d, u("kurzíva")).fontItalic());
             EXPECT_TRUE(formatOf(d, u("také")).fontItalic());
             EXPECT_FALSE(formatOf(d, u("b ")).fontItalic());
         }},
        {"code spans in the plain layout's Courier", "Napiš `give {all} \\x` a hotovo",
         [&](const QTextDocument& d) {
             // Braces and the backslash are syntax in the RTF the item becomes, so this also shows
             // that they were escaped on the way in.
             EXPECT_TRUE(courier(formatOf(d, u("give {all} \\x"))));
             EXPECT_EQ(formatOf(d, u("give")).fontPointSize(), 9);
             EXPECT_FALSE(courier(formatOf(d, u("hotovo"))));
         }},
        {"code blocks keep their lines, spaces and tabs",
         "```\nint main() {\n    return 0;\t// ok\n}\n```\n\nPo kódu",
         [&](const QTextDocument& d) {
             // The four spaces and the tab must come through as characters. Joining the lines, as
             // in a paragraph, would break this comparison.
             EXPECT_TRUE(plainText(d).startsWith(u("int main() {\n    return 0;\t// ok\n}\n")))
                 << plainText(d).toStdString();
             EXPECT_TRUE(courier(formatOf(d, u("return"))));
             EXPECT_FALSE(courier(formatOf(d, u("Po kódu"))));
         }},
        {"indented code blocks too", "Text\n\n    skok 1\n    skok 2\n",
         [&](const QTextDocument& d) {
             EXPECT_TRUE(plainText(d).endsWith(u("skok 1\nskok 2"))) << plainText(d).toStdString();
             EXPECT_TRUE(courier(formatOf(d, u("skok 2"))));
         }},
        {"bulleted lists", "- jedna\n- dvě\n",
         [](const QTextDocument& d) {
             EXPECT_EQ(plainText(d), u("•\tjedna\n•\tdvě"));
             // The margin makes it a list to the eye as well, since the bullet and the tab are
             // only text.
             EXPECT_GT(blockOf(d, u("jedna")).blockFormat().leftMargin(), 0);
         }},
        {"numbered lists from their first number", "3. tři\n4. čtyři\n",
         [](const QTextDocument& d) { EXPECT_EQ(plainText(d), u("3.\ttři\n4.\tčtyři")); }},
        {"nested lists further in", "- venku\n  - uvnitř\n- zase venku\n",
         [](const QTextDocument& d) {
             // The text has the same bullet at both levels, so nesting can only be told by the
             // margin compared next.
             EXPECT_EQ(plainText(d), u("•\tvenku\n•\tuvnitř\n•\tzase venku"));
             EXPECT_GT(blockOf(d, u("uvnitř")).blockFormat().leftMargin(),
                       blockOf(d, u("venku")).blockFormat().leftMargin());
         }},
        {"loose lists with paragraphs of their own", "- první\n\n  pokračování\n\n- druhá\n",
         [](const QTextDocument& d) {
             // The second paragraph of an item gets no bullet of its own, and the item after it
             // does.
             EXPECT_EQ(plainText(d), u("•\tprvní\npokračování\n•\tdruhá"));
             EXPECT_EQ(blockOf(d, u("pokračování")).blockFormat().leftMargin(),
                       blockOf(d, u("první")).blockFormat().leftMargin())
                 << "under the item's text";
         }},
        {"task lists", "- [x] hotovo\n- [ ] zbývá\n",
         [](const QTextDocument& d) { EXPECT_EQ(plainText(d), u("☒\thotovo\n☐\tzbývá")); }},
        {"block quotes indented", "Text\n\n> Citát *tady*\n",
         [](const QTextDocument& d) {
             EXPECT_GT(blockOf(d, u("Citát")).blockFormat().leftMargin(),
                       blockOf(d, u("Text")).blockFormat().leftMargin());
             EXPECT_TRUE(formatOf(d, u("tady")).fontItalic());
         }},
        {"links become the viewer's links", "Viz [návod](https://example.com/n?a=1&b=\"2\") teď",
         [](const QTextDocument& d) {
             const QTextCharFormat f = formatOf(d, u("návod"));
             EXPECT_TRUE(f.isAnchor());
             // The double quotes in the address come out as %22, while "?", "=" and "&" stay as
             // they were written.
             EXPECT_EQ(f.anchorHref(), u("https://example.com/n?a=1&b=%222%22"));
             EXPECT_TRUE(f.fontUnderline());
             EXPECT_FALSE(formatOf(d, u("teď")).isAnchor());
         }},
        {"autolinks and addresses", "<https://a.example> a www.b.example a c@d.example",
         [](const QTextDocument& d) {
             EXPECT_EQ(formatOf(d, u("https://a.example")).anchorHref(), u("https://a.example"));
             EXPECT_EQ(formatOf(d, u("www.b.example")).anchorHref(), u("http://www.b.example"));
             EXPECT_EQ(formatOf(d, u("c@d.example")).anchorHref(), u("mailto:c@d.example"));
         }},
        {"tables, with their header, cells and alignment",
         "| Úroveň | Heslo |\n|:------:|------:|\n| 1 | ŘEHOŘ |\n| 2 | *x* |\n",
         [&](const QTextDocument& d) {
             QTextTable* t = firstTable(d);
             ASSERT_NE(t, nullptr);
             // The line of dashes and colons sets the alignment and is not a row, so the header
             // and two lines of cells make 3.
             EXPECT_EQ(t->rows(), 3);
             EXPECT_EQ(t->columns(), 2);
             EXPECT_EQ(cellText(t, 0, 1), u("Heslo"));
             EXPECT_EQ(cellText(t, 1, 1), u("ŘEHOŘ"));
             EXPECT_TRUE(bold(formatOf(d, u("Úroveň"))));
             EXPECT_FALSE(bold(formatOf(d, u("ŘEHOŘ"))));
             EXPECT_TRUE(formatOf(d, u("x")).fontItalic());
             // The mask leaves only the horizontal part of the alignment, so a vertical flag
             // cannot upset the comparison. "------:" puts the second column on the right.
             EXPECT_EQ(blockOf(d, u("ŘEHOŘ")).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                       Qt::AlignRight);
             EXPECT_EQ(t->format().border(), 1) << "cells drawn";
         }},
        {"strikethrough", "a ~~pryč~~ b",
         [](const QTextDocument& d) { EXPECT_TRUE(formatOf(d, u("pryč")).fontStrikeOut()); }},
        {"hard line breaks", "první  \ndruhý\\\ntřetí",
         [](const QTextDocument& d) { EXPECT_EQ(plainText(d), u("první\ndruhý\ntřetí")); }},
        {"entities and escapes", "&amp; &lt;b&gt; &#382; \\*ne\\* &copy;",
         [](const QTextDocument& d) { EXPECT_EQ(plainText(d), u("& <b> ž *ne* ©")); }},
        {"letters a library holds as escapes, and beyond the code page", "úterý˙ € Ω 😀",
         [](const QTextDocument& d) { EXPECT_EQ(plainText(d), u("úterý˙ € Ω 😀")); }},
        {"a horizontal rule between paragraphs", "nahoře\n\n---\n\ndole",
         [](const QTextDocument& d) { EXPECT_EQ(d.blockCount(), 3); }},
        {"colours left to the viewer", "prostý text",
         [](const QTextDocument& d) {
             // The property itself must be missing. A text with black set would look alike on a
             // white page but would not follow the viewer's own colour.
             EXPECT_FALSE(formatOf(d, u("prostý")).hasProperty(QTextFormat::ForegroundBrush));
         }},
    };
    for (const MarkdownCase& c : cases) {
        SCOPED_TRACE(c.element);
        Packed p("markdown", QByteArray(c.markdown));
        ASSERT_TRUE(p.ok()) << p.result.err;
        EXPECT_TRUE(p.rtfItem()) << "a Markdown text is an RTF item";
        // The document lives until the end of this statement only, so a check must not keep
        // pointers into it.
        c.check(*p.shown());
    }
}

TEST(Markdown, WhatIsNotUtf8IsRefusedWithItsOffset) {
    // "# Nadpis" is 8 bytes and the two line ends make 10. "P" is at offset 10, and 0xF8, which
    // cannot begin a UTF-8 character, is at 11. Unlike RTF, Markdown declares no code page to fall
    // back on.
    Packed p("markdown", QByteArray("# Nadpis\n\nP\xf8\xedli\x9a"));
    EXPECT_EQ(p.result.status, 1);
    EXPECT_NE(p.result.err.find("item: offset 11: not valid UTF-8"), std::string::npos)
        << p.result.err;
    Packed info("markdown", QByteArray("x"), "maker = \"A\"\n");
    EXPECT_EQ(info.result.status, 1);
    EXPECT_NE(info.result.err.find("only a plain or text item has maker"), std::string::npos);
}

// A plain text is shown exactly as it stands, in the plain item layout.
TEST(PlainText, IsShownAsItStandsInThePlainLayout) {
    // The text mixes \r\n and \n, has a tab, leading spaces and an empty line, and holds braces
    // and "\par", which would be markup if they were not escaped.
    const QByteArray text("Kód {give} \\par nic\r\n\tOdsazený tabem\n  dvě mezery\n\n"
                          "úterý˙ € Ω\n");
    Packed p("text", text, "heading = \"Položka\"\nmaker = \"Vantrel\"\ntip = \"3\"\n");
    ASSERT_TRUE(p.ok()) << p.result.err;
    EXPECT_FALSE(p.rtfItem()) << "a plain item";
    const auto doc = p.shown();
    // Both kinds of line end come back as one newline, and "\par" stays four characters of text.
    // The last line end is the one plainText() removes.
    EXPECT_EQ(plainText(*doc),
              u("Kód {give} \\par nic\n\tOdsazený tabem\n  dvě mezery\n\núterý˙ € Ω"));
    const QTextCharFormat f = formatOf(*doc, u("give"));
    EXPECT_EQ(f.fontFamilies().toStringList().value(0), u("Courier New CE"));
    EXPECT_EQ(f.fontPointSize(), 9);
    EXPECT_EQ(f.foreground().color(), QColor(210, 210, 210)) << "the plain layout's grey";
    // The maker is kept in the item's information and not in the shown document, so the body is
    // read again here. The fields left out of the manifest, such as note, come back empty.
    const std::string_view bytes(p.file.constData(), std::size_t(p.file.size()));
    const DecodedText body =
        DecodedText::fromFile(p.file, findLibraryLayout(bytes).value().bodyBegin);
    EXPECT_EQ(ItemRenderer::readItemInfo(body.view(), "A001"),
              (ItemRenderer::ItemInfo{"Vantrel", "", "", 1}));

    // "ok" and the line end take offsets 0 to 2, so the byte 0xFF is at 3.
    Packed bad("text", QByteArray("ok\n\xff"));
    EXPECT_EQ(bad.result.status, 1);
    EXPECT_NE(bad.result.err.find("item: offset 3: not valid UTF-8"), std::string::npos)
        << bad.result.err;
}

// show prints the document the viewer loads, grep and search find the words, and unpack gives the
// texts back as the RTF and plain texts they became, which pack again to the same library.
TEST(MarkdownAndPlainText, GoThroughShowGrepAndUnpackLikeAnyItem) {
    Scratch dir;
    dir.write("src/library.toml",
              std::string("[library]\nversion = \"1\"\ndate = \"1/2027\"\nname = \"Zkouška\"\n"
                          "picture = \"1\"\n[[entry]]\nname = \"Md\"\ncode = \"A001\"\n"
                          "[[entry]]\nname = \"Txt\"\ncode = \"A002\"\n"
                          "[[text]]\ncode = \"A001\"\nkind = \"markdown\"\nfile = \"a.md\"\n"
                          "[[text]]\ncode = \"A002\"\nkind = \"text\"\nfile = \"b.txt\"\n"));
    dir.write("src/a.md", std::string("# Žluťoučký kůň\n\n**Heslo:** ŘEHOŘ\n"));
    dir.write("src/b.txt", std::string("Heslo {IDDQD}\nŘehoř\n"));
    ASSERT_EQ(run(packCommand, {dir.path("src"), "-o", dir.path("a.vex")}).status, 0);
    const auto shown = run(showCommand, {dir.path("a.vex"), "A001"});
    EXPECT_EQ(shown.status, 0);
    EXPECT_TRUE(shown.out.starts_with("{\\rtf1\\ansi\\ansicpg1250")) << shown.out;
    // The command prints UTF-8 although the document it prints declares code page 1250. The
    // letters therefore match the UTF-8 literal here.
    EXPECT_NE(shown.out.find("{\\b Heslo:} ŘEHOŘ"), std::string::npos) << shown.out;
    const auto grep = run(grepCommand, {dir.path("a.vex"), "rehor"});
    // One unaccented lower-case word finds both ŘEHOŘ and Řehoř, so the match ignores case and
    // accents. The lines follow the order of the items.
    EXPECT_EQ(grep.out, "A001\t1\tMd\nA002\t1\tTxt\n");
    EXPECT_EQ(run(grepCommand, {dir.path("a.vex"), "iddqd"}).out, "A002\t1\tTxt\n");

    // The program's search, through its kept index, in a folder of its own.
    Scratch folder;
    QTemporaryDir cache;
    const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
    // The index is kept under the user's cache directory. Pointing it to a temporary one keeps the
    // run from reading or changing the real cache, and the result does not depend on earlier runs.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    folder.write("cheaty.vex", dir.read("a.vex"));
    const auto searched = run(searchCommand, {"-C", folder.path(), "heslo"});
    // Put back straight after the search, before the checks, because the variable belongs to the
    // whole process and later tests would see it. If it was not set before, it is now empty, which
    // the XDG rules treat as not set.
    qputenv("XDG_CACHE_HOME", oldCache);
    EXPECT_EQ(searched.status, 0) << searched.err;
    // With a folder to search, the file's name comes first on the line, before the columns grep
    // prints.
    EXPECT_NE(searched.out.find("cheaty.vex\tA001\t1\tMd\n"), std::string::npos) << searched.out;
    EXPECT_NE(searched.out.find("cheaty.vex\tA002\t1\tTxt\n"), std::string::npos) << searched.out;

    ASSERT_EQ(run(unpackCommand, {dir.path("a.vex"), "-o", dir.path("out")}).status, 0);
    const QByteArray manifest = dir.read("out/library.toml");
    // The kinds in the manifest have changed: Markdown comes back as rtf and text as plain,
    // because a library stores only what they became.
    EXPECT_TRUE(manifest.contains("kind = \"rtf\"\nfile = \"texts/A001.rtf\""))
        << manifest.toStdString();
    EXPECT_TRUE(manifest.contains("kind = \"plain\"\nfile = \"texts/A002.txt\""));
    // The braces are escaped, the line end between the lines is now "\par\r\n", and the one at the
    // end of the file is gone.
    EXPECT_EQ(dir.read("out/texts/A002.txt").toStdString(), "Heslo \\{IDDQD\\}\\par\r\nŘehoř");
    ASSERT_EQ(run(packCommand, {dir.path("out"), "-o", dir.path("b.vex")}).status, 0);
    EXPECT_EQ(dir.read("b.vex"), dir.read("a.vex"));
}

// The manual's example, as it stands between its fences, packs and shows what it says.
TEST(Markdown, TheManualsExampleShowsAsTheManualSays) {
    const QByteArray manual = dataFile(QStringLiteral("../tools/vexlib/README.md"));
    // The opening fence with its line end is 13 bytes: 4 backticks, "markdown" and the newline.
    // Were the fence missing, indexOf() would give -1 and the wrong piece would be cut out, which
    // the check of the first heading catches.
    const qsizetype from = manual.indexOf("````markdown\n") + 13;
    // The added 1 keeps the newline in front of the closing fence, so the example ends with a
    // complete line.
    const QByteArray example = manual.mid(from, manual.indexOf("\n````", from) - from + 1);
    ASSERT_TRUE(example.startsWith("# Abyss Runner")) << example.toStdString();
    Packed p("markdown", example);
    ASSERT_TRUE(p.ok()) << p.result.err;
    const auto doc = p.shown();
    EXPECT_EQ(formatOf(*doc, u("Abyss Runner")).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf(*doc, u("červený klíč")).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf(*doc, u("IDDQD {all}")).fontFamilies().toStringList().value(0),
              u("Courier New CE"));
    EXPECT_TRUE(plainText(*doc).contains(u("1.\tskoč na bednu")));
    EXPECT_TRUE(plainText(*doc).contains(u("give weapons\ngive ammo 200")));
    ASSERT_NE(firstTable(*doc), nullptr);
    // Row 0 is the header, so this is the second cell of the second row below it.
    EXPECT_EQ(cellText(firstTable(*doc), 2, 1), u("ďábel"));
    EXPECT_EQ(formatOf(*doc, u("stránkách autora")).anchorHref(), u("https://example.com/abyss"));
    EXPECT_EQ(formatOf(*doc, u("www.example.com")).anchorHref(), u("http://www.example.com"));
}
