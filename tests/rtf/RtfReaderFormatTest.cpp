// How the reader formats what it reads: the item document's fonts and colours, character and
// paragraph formatting, table grids, pictures and links; plus our own Czech documents, checked
// exactly, and hostile input that must still give a document.
#include "RtfTestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

using rtftest::formatAt;
using rtftest::itemDocument;
using rtftest::read;

TEST(ItemDocument, PlainBodyIsLightGreyCourierNinePoints) {
    const auto doc = read(itemDocument("Ahoj\\par"));
    // formatAt() takes the format of the text it is given, so the tests in this file give each run
    // a word of its own.
    const QTextCharFormat f = formatAt(*doc, QStringLiteral("Ahoj"));
    EXPECT_EQ(f.foreground().color(), QColor(210, 210, 210));
    EXPECT_EQ(f.fontPointSize(), 9.0);
    // front() on an empty list is undefined, so this has to be an assertion that stops the test.
    ASSERT_FALSE(f.fontFamilies().toStringList().isEmpty());
    EXPECT_EQ(f.fontFamilies().toStringList().front(), QStringLiteral("Courier New CE"));
    // The Windows face resolves to an installed fixed-pitch font.
    EXPECT_TRUE(QFontInfo(f.font()).fixedPitch()) << QFontInfo(f.font()).family().toStdString();
}

TEST(ItemDocument, EachColourIndexGivesItsColour) {
    // The groups put the old colour back when they close, while the bare \cf3 lasts until \cf0. Of
    // the two spaces after \cf0 the first only ends the control word and the second is text.
    const auto doc = read(itemDocument(
        "c0 {\\cf1 c1} {\\cf2 c2} {\\cf3 c3} {\\cf4 c4} {\\cf5 c5} {\\cf6 c6} \\cf3 yellow\\cf0  "
        "back\\par"));
    const struct {
        const char* word;
        QColor colour;
    } expected[] = {
        {"c0", QColor(210, 210, 210)},   {"c1", QColor(0, 255, 0)},
        {"c2", QColor(0, 211, 211)},     {"c3", QColor(255, 255, 0)},
        {"c4", QColor(255, 255, 255)},   {"c5", QColor(0, 150, 150)},
        {"c6", QColor(255, 0, 0)},       {"yellow", QColor(255, 255, 0)},
        {"back", QColor(210, 210, 210)},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(formatAt(*doc, QString::fromLatin1(e.word)).foreground().color(), e.colour)
            << e.word;
    }
}

TEST(ItemDocument, CzechThroughHexAndUnicode) {
    const auto doc = read(itemDocument("\\'9elu\\'9dou\\'e8k\\'fd \\u345?\\u367?\\par"));
    EXPECT_EQ(RtfPlainText::fromDocument(*doc), QStringLiteral("žluťoučký řů\n"));
    // The expected distance is 1029 twips at 1440 to the inch and 96 pixels to the inch, which
    // makes 68.6 pixels.
    EXPECT_EQ(doc->defaultTextOption().tabStopDistance(), 1029 * 96 / 1440.0);
}

TEST(CharacterFormat, ControlWordsSetTheirProperty) {
    // Each run is in a group of its own, so no property leaks into the next. The colour table
    // begins with an empty entry, number 0, which makes the red of 200 number 2, the one used by
    // \cb2 and \highlight2.
    const auto doc =
        read("{\\rtf1{\\colortbl;\\red1\\green2\\blue3;\\red200\\green0\\blue0;}"
             "{\\b bold}{\\i ital}{\\ul under}{\\uld dots}{\\ul\\ulnone none}{\\strike gone}"
             "{\\super up}{\\super\\nosupersub mid}{\\sub down}{\\cb2 back}{\\highlight2 mark}"
             "{\\b\\i\\plain plain}{\\caps caps}{\\fs40 big}{\\b\\b0 unbold}}");
    const auto at = [&doc](const char* w) { return formatAt(*doc, QString::fromLatin1(w)); };
    EXPECT_EQ(at("bold").fontWeight(), QFont::Bold);
    EXPECT_TRUE(at("ital").fontItalic());
    EXPECT_EQ(at("under").underlineStyle(), QTextCharFormat::SingleUnderline);
    EXPECT_EQ(at("dots").underlineStyle(), QTextCharFormat::DotLine);
    EXPECT_EQ(at("none").underlineStyle(), QTextCharFormat::NoUnderline);
    EXPECT_TRUE(at("gone").fontStrikeOut());
    EXPECT_EQ(at("up").verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(at("mid").verticalAlignment(), QTextCharFormat::AlignNormal);
    EXPECT_EQ(at("down").verticalAlignment(), QTextCharFormat::AlignSubScript);
    EXPECT_EQ(at("back").background().color(), QColor(200, 0, 0));
    EXPECT_EQ(at("mark").background().color(), QColor(200, 0, 0));
    EXPECT_NE(at("plain").fontWeight(), QFont::Bold);
    EXPECT_FALSE(at("plain").fontItalic());
    // \plain goes back to the default size, 24 half-points or 12 points. \fs counts in half-points
    // too, so \fs40 is 20 points.
    EXPECT_EQ(at("plain").fontPointSize(), 12.0);
    EXPECT_EQ(at("caps").fontCapitalization(), QFont::AllUppercase);
    EXPECT_EQ(at("big").fontPointSize(), 20.0);
    EXPECT_NE(at("unbold").fontWeight(), QFont::Bold);
}

// \cf0 points to the empty first entry of the colour table, which names no colour, so the one from
// the options is used. \cf1 has its own colour and ignores the option.
TEST(CharacterFormat, AutoColourUsesTheDefaultColour) {
    RtfReadOptions options;
    options.defaultColour = QColor(192, 192, 192);
    const auto doc =
        read("{\\rtf1{\\colortbl;\\red9\\green9\\blue9;}\\cf0 auto \\cf1 set}", options);
    EXPECT_EQ(formatAt(*doc, QStringLiteral("auto")).foreground().color(), QColor(192, 192, 192));
    EXPECT_EQ(formatAt(*doc, QStringLiteral("set")).foreground().color(), QColor(9, 9, 9));
}

TEST(CharacterFormat, AdoptHookSeesEveryFormatOnce) {
    int calls = 0;
    RtfReadOptions options;
    // Each call tags its format with the call's number, so the document shows afterwards whether
    // the format returned by the hook was really the one used.
    options.adoptFormat = [&calls](const QTextCharFormat& f) {
        ++calls;
        QTextCharFormat tagged = f;
        tagged.setProperty(QTextFormat::UserProperty, calls);
        return tagged;
    };
    const auto doc = read("{\\rtf1 a{\\b b}a{\\b b}a}", options);
    // There are five runs but only two different formats, so the hook runs twice. The plain format
    // comes first and the bold one second, hence the tag 2 on "b".
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(formatAt(*doc, QStringLiteral("b")).intProperty(QTextFormat::UserProperty), 2);
}

TEST(ParagraphFormat, ControlWordsSetTheBlockFormat) {
    // Every paragraph starts with \pard, which resets the one before it; the last has nothing else
    // and shows that the indents and tabs are gone.
    const auto doc = read("{\\rtf1 \\pard\\qc centre\\par\\pard\\qr right\\par\\pard\\qj just\\par"
                          "\\pard\\li1440\\ri720\\fi-720\\sb240\\sa120 indent\\par"
                          "\\pard\\sl-360 exact\\par\\pard\\sl360\\slmult1 half\\par"
                          "\\pard\\tx720\\tqr\\tx2880 tabs\\par\\pard plain\\par}");
    const auto block = [&doc](const char* w) {
        return doc->find(QString::fromLatin1(w)).block().blockFormat();
    };
    EXPECT_EQ(block("centre").alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(block("right").alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(block("just").alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    const QTextBlockFormat indent = block("indent");
    // Lengths are in twips, 15 to a pixel: 1440 / 15 = 96, 720 / 15 = 48, 240 / 15 = 16.
    EXPECT_EQ(indent.leftMargin(), 96.0);
    EXPECT_EQ(indent.rightMargin(), 48.0);
    EXPECT_EQ(indent.textIndent(), -48.0);
    EXPECT_EQ(indent.topMargin(), 16.0);
    EXPECT_EQ(indent.bottomMargin(), 8.0);
    // A negative \sl is an exact height: 360 / 15 = 24 pixels. With \slmult1 the value is a
    // multiple of 240, a single line, so 360 gives 150 percent.
    EXPECT_EQ(block("exact").lineHeightType(), int(QTextBlockFormat::FixedHeight));
    EXPECT_EQ(block("exact").lineHeight(), 24.0);
    EXPECT_EQ(block("half").lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    EXPECT_EQ(block("half").lineHeight(), 150.0);
    const QList<QTextOption::Tab> tabs = block("tabs").tabPositions();
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_EQ(tabs[0].position, 48.0);
    EXPECT_EQ(tabs[1].position, 192.0);
    // \tqr applies to the next \tx only, so the stop at 2880 twips is right-aligned.
    EXPECT_EQ(tabs[1].type, QTextOption::RightTab);
    EXPECT_EQ(block("plain").leftMargin(), 0.0);
    EXPECT_TRUE(block("plain").tabPositions().isEmpty());
}

TEST(ParagraphFormat, PageBreakStartsTheNextParagraphOnANewPage) {
    // \page ends the paragraph as well as the page, so "two" gets a block of its own that carries
    // the break, and "one" stays as it was.
    const auto doc = read("{\\rtf1 one\\page two\\par}");
    EXPECT_EQ(doc->find(QStringLiteral("two")).block().blockFormat().pageBreakPolicy(),
              QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_EQ(doc->find(QStringLiteral("one")).block().blockFormat().pageBreakPolicy(),
              QTextFormat::PageBreak_Auto);
}

// Looks only at the frames directly under the root, so a nested table is not returned. The result
// is null when there is no table and otherwise belongs to the document, which must outlive it.
QTextTable* firstTable(const QTextDocument& doc) {
    for (QTextFrame* f : doc.rootFrame()->childFrames()) {
        if (auto* t = qobject_cast<QTextTable*>(f))
            return t;
    }
    return nullptr;
}

TEST(TableGrid, CellTextLandsInItsCell) {
    // The second row has no \trowd of its own and takes over the cell edges of the first.
    const auto doc = read("{\\rtf1\\trowd\\cellx1440\\cellx2880\\intbl {\\b a}\\cell b\\cell\\row"
                          "\\intbl c\\cell d\\cell\\row}");
    QTextTable* t = firstTable(*doc);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows(), 2);
    EXPECT_EQ(t->columns(), 2);
    const QTextTableCell c = t->cellAt(1, 1);
    // The cursor from find() stands at the end of the match, one past the cell's first position
    // for a single letter.
    EXPECT_EQ(doc->find(QStringLiteral("d")).position(), c.firstPosition() + 1);
    EXPECT_EQ(formatAt(*doc, QStringLiteral("a")).fontWeight(), QFont::Bold);
    const auto widths = t->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    EXPECT_EQ(widths[0].rawValue(), 96.0);
}

TEST(TableGrid, MergedCellsSpanTheGrid) {
    // \clmgf and \clmrg join cells across, \clvmgf and \clvmrg join them down. The cells merged
    // away are still written, empty, in the input, but must leave no extra tab in the plain text.
    const auto doc = read(
        "{\\rtf1"
        "\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\cellx3000\\intbl wide\\cell\\cell "
        "x\\cell\\row"
        "\\trowd\\clvmgf\\cellx1000\\cellx2000\\cellx3000\\intbl tall\\cell y\\cell z\\cell\\row"
        "\\trowd\\clvmrg\\cellx1000\\cellx2000\\cellx3000\\intbl \\cell v\\cell w\\cell\\row}");
    QTextTable* t = firstTable(*doc);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->rows(), 3);
    ASSERT_EQ(t->columns(), 3);
    EXPECT_EQ(t->cellAt(0, 0).columnSpan(), 2);
    EXPECT_EQ(t->cellAt(1, 0).rowSpan(), 2);
    EXPECT_EQ(RtfPlainText::fromDocument(*doc), QStringLiteral("wide\tx\ntall\ty\tz\nv\tw\n"));
}

TEST(TableGrid, RowsWithDifferentEdgesShareOneGrid) {
    // The edges of both rows together are 1000, 2000 and 4000, giving three columns. The first
    // row's cell up to 2000 covers two of them and its second cell one; in the second row it is
    // the other way round.
    const auto doc = read("{\\rtf1\\trowd\\cellx2000\\cellx4000\\intbl a\\cell b\\cell\\row"
                          "\\trowd\\cellx1000\\cellx4000\\intbl c\\cell d\\cell\\row}");
    QTextTable* t = firstTable(*doc);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->columns(), 3);
    EXPECT_EQ(t->cellAt(0, 0).columnSpan(), 2);
    EXPECT_EQ(t->cellAt(0, 2).columnSpan(), 1);
    EXPECT_EQ(t->cellAt(1, 0).columnSpan(), 1);
    EXPECT_EQ(t->cellAt(1, 1).columnSpan(), 2);
}

// Makes a real PNG in memory and returns it as hex digits, the form in which \pict carries its
// data. The size passed in is the pixel size the reader should find.
std::string pngHex(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toHex().toStdString();
}

// Goes through the blocks in document order and returns the first image fragment's format. Without
// a picture the format is empty, so callers test its name.
QTextImageFormat firstImage(const QTextDocument& doc) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                return it.fragment().charFormat().toImageFormat();
        }
    }
    return {};
}

TEST(Pictures, PngIsShownAtItsGoalSizeScaled) {
    const auto doc = read("{\\rtf1 a{\\pict\\pngblip\\picw4\\pich3\\picwgoal1440\\pichgoal720"
                          "\\picscalex50\\picscaley200 " +
                          pngHex({4, 3}) + "}b}");
    const QTextImageFormat img = firstImage(*doc);
    ASSERT_FALSE(img.name().isEmpty());
    // The goal size is 1440 by 720 twips, or 96 by 48 pixels. Scaled by 50 and 200 percent it
    // becomes 48 by 96, while the stored image keeps its own 4 by 3 pixels.
    EXPECT_EQ(img.width(), 48.0);
    EXPECT_EQ(img.height(), 96.0);
    const QVariant res = doc->resource(QTextDocument::ImageResource, QUrl(img.name()));
    EXPECT_EQ(res.value<QImage>().size(), QSize(4, 3));
    EXPECT_EQ(RtfPlainText::fromDocument(*doc), QStringLiteral("ab\n"));
}

TEST(Pictures, BinaryPngWithoutGoalUsesItsPixels) {
    QByteArray png = QByteArray::fromHex(QByteArray::fromStdString(pngHex({5, 2})));
    // \bin gives the number of raw bytes that follow the single space, so the count must be that
    // of the decoded PNG and not of its hex digits. Braces and backslashes among those bytes are
    // data.
    const std::string rtf = "{\\rtf1 {\\pict\\pngblip\\bin" + std::to_string(png.size()) + " " +
                            rtftest::view(png) + "}}";
    // The document is a temporary that is gone after this statement; the format is returned by
    // value and stays usable.
    const QTextImageFormat img = firstImage(*read(rtf));
    ASSERT_FALSE(img.name().isEmpty());
    EXPECT_EQ(img.width(), 5.0);
    EXPECT_EQ(img.height(), 2.0);
}

TEST(Pictures, OtherKindsAndBrokenDataAreSkipped) {
    // A metafile and four bytes that are no PNG. Both groups must vanish whole, without their
    // digits turning up in the text.
    const auto doc = read("{\\rtf1 a{\\pict\\wmetafile8 0102030405}b{\\pict\\pngblip 0badc0de}c}");
    EXPECT_TRUE(firstImage(*doc).name().isEmpty());
    EXPECT_EQ(RtfPlainText::fromDocument(*doc), QStringLiteral("abc\n"));
}

TEST(Links, HyperlinkFieldCarriesItsAddress) {
    const auto doc =
        read("{\\rtf1 {\\field{\\*\\fldinst {HYPERLINK \"http://www.a.cz/x\" \\\\o "
             "\"tip\"}}{\\fldrslt {\\ul link}}} plain "
             "{\\field{\\*\\fldinst HYPERLINK \\\\l \"kapitola\"}{\\fldrslt inside}}}");
    const QTextCharFormat link = formatAt(*doc, QStringLiteral("link"));
    EXPECT_TRUE(link.isAnchor());
    EXPECT_EQ(link.anchorHref(), QStringLiteral("http://www.a.cz/x"));
    EXPECT_FALSE(formatAt(*doc, QStringLiteral("plain")).isAnchor());
    EXPECT_EQ(formatAt(*doc, QStringLiteral("inside")).anchorHref(), QStringLiteral("#kapitola"));
}

// The parameter is a base name: the .rtf file of that name is the input and the .txt file the
// expected text in UTF-8.
class CzechDocument : public testing::TestWithParam<const char*> {};

// A file that cannot be opened gives an empty array, the same as an empty file, so callers assert
// that they got something.
QByteArray dataFile(const QString& name) {
    QFile f(QStringLiteral(BRINDLEMAR_SOURCE_DIR "/tests/rtf/data/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_P(CzechDocument, ReadsExactly) {
    const QString name = QString::fromLatin1(GetParam());
    const QByteArray rtf = dataFile(name + QStringLiteral(".rtf"));
    const QByteArray expected = dataFile(name + QStringLiteral(".txt"));
    // Without these two checks a missing pair of files could compare an empty result with an empty
    // expectation.
    ASSERT_FALSE(rtf.isEmpty());
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(rtftest::plain(rtftest::view(rtf)), QString::fromUtf8(expected));
}

INSTANTIATE_TEST_SUITE_P(Data, CzechDocument,
                         testing::Values("cz-cp1250-raw", "cz-hex-escapes", "cz-unicode-uc",
                                         "cz-table", "cz-hyperlink", "cz-cyrillic-font"));

TEST(CzechDocumentDetail, HyperlinkAndTableKeepTheirStructure) {
    // The bytes are a temporary that lives until the end of the statement, long enough for read()
    // to parse them.
    const auto link = read(rtftest::view(dataFile(QStringLiteral("cz-hyperlink.rtf"))));
    EXPECT_EQ(formatAt(*link, QStringLiteral("naše")).anchorHref(),
              QStringLiteral("http://www.example.cz/hry"));
    const auto table = read(rtftest::view(dataFile(QStringLiteral("cz-table.rtf"))));
    QTextTable* t = firstTable(*table);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows(), 3);
    EXPECT_EQ(t->cellAt(0, 0).columnSpan(), 2);
    EXPECT_EQ(t->format().border(), 1.0);
}

// Hostile input still gives a document, with the text that could be recovered.
TEST(HostileInput, DeepNestingKeepsTheText) {
    // The 100000 open groups go far beyond ordinary documents. A reader that called itself once
    // for each brace could run out of stack, so the depth must be handled without losing the text
    // inside or after.
    const std::string rtf =
        "{\\rtf1 " + std::string(100000, '{') + "deep" + std::string(100000, '}') + " after}";
    EXPECT_EQ(rtftest::plain(rtf), QStringLiteral("deep after\n"));
}

TEST(HostileInput, UnclosedDeepNesting) {
    // None of the groups is closed, not even the outermost, so the end of the input has to finish
    // the paragraph.
    const std::string rtf = "{\\rtf1 " + std::string(100000, '{') + "x";
    EXPECT_EQ(rtftest::plain(rtf), QStringLiteral("x\n"));
}

// Counts the tables on the deepest path below the frame. Other frames are walked through but add
// nothing, so a table inside a table gives 2 and a document without tables 0.
int tableDepth(const QTextFrame* frame) {
    int deepest = 0;
    for (const QTextFrame* child : frame->childFrames())
        deepest =
            std::max(deepest, tableDepth(child) + (qobject_cast<const QTextTable*>(child) ? 1 : 0));
    return deepest;
}

TEST(HostileInput, TableNestingIsLimited) {
    // Each level of nesting doubles the layout's work, so the depth is capped.
    const auto doc = read("{\\rtf1\\trowd\\cellx1000\\intbl\\itap80 x\\nestcell\\nestrow}");
    EXPECT_EQ(tableDepth(doc->rootFrame()), 6);
    EXPECT_EQ(RtfPlainText::fromDocument(*doc), QStringLiteral("x\n"));
}

TEST(HostileInput, ThousandsOfCellsInOneRow) {
    std::string rtf = "{\\rtf1\\trowd\\cellx100";
    // Only one cell edge is defined for 5000 cells, so nearly all of them are without a width of
    // their own.
    for (int i = 0; i < 5000; ++i)
        rtf += "\\intbl c\\cell";
    rtf += "\\row}";
    const auto doc = read(rtf);
    QTextTable* t = firstTable(*doc);
    ASSERT_NE(t, nullptr);
    // The table must stay within 64 columns, yet the text of the cells beyond that is kept: every
    // one of the 5000 letters is counted.
    EXPECT_LE(t->columns(), 64);
    EXPECT_EQ(RtfPlainText::fromDocument(*doc).count(u'c'), 5000);
}

TEST(HostileInput, HugePictureHeaderIsRefused) {
    // A PNG header claiming 100000 x 100000 pixels, with no data behind it.
    const std::string header = "89504e470d0a1a0a0000000d49484452000186a0000186a00806000000";
    const auto doc = read("{\\rtf1 {\\pict\\pngblip " + header + "}x}");
    // The picture is dropped on the strength of its header, and the text after its group is still
    // read.
    EXPECT_TRUE(firstImage(*doc).name().isEmpty());
    EXPECT_EQ(RtfPlainText::fromDocument(*doc), QStringLiteral("x\n"));
}

TEST(HostileInput, TruncatedAtEveryByteNeverFails) {
    // Kept as a string of its own, because the array returned by dataFile() is gone after this
    // statement while the loop goes on reading the bytes.
    const std::string full = rtftest::view(dataFile(QStringLiteral("cz-table.rtf")));
    ASSERT_FALSE(full.empty());
    // Both ends are included: n = 0 is empty input and n = size() the whole document. The cuts in
    // between fall inside control words, groups and table rows.
    for (std::size_t n = 0; n <= full.size(); ++n) {
        const auto doc = read(std::string_view(full).substr(0, n));
        // Qt counts the closing paragraph separator, so even an empty document has one character.
        // The check is therefore that a usable document came back, not that it holds text.
        EXPECT_NE(doc->characterCount(), 0) << n;
    }
}

} // namespace
