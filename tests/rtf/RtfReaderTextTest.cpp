// What text the reader makes of RTF: characters, code pages, destinations, fields, lists and
// broken input, each case checked through the plain-text export.
#include "RtfTestSupport.h"

#include <gtest/gtest.h>

namespace {

// One row is one test: the RTF goes through the reader into a text document, and the plain-text
// export of that must equal text exactly. Rows are filled by position, so the order of the fields
// matters.
struct Case {
    const char* name;
    // Filled from a literal, which ends at its first NUL; a row with a NUL byte would need a
    // string built with its length. Bytes above 0x7F pass through unchanged.
    std::string rtf;
    // The whole export, including the line break that ends the last paragraph even where the RTF
    // has no final \par.
    QString text;
};

// GoogleTest finds this by the namespace of Case and uses it to show the parameter of a failed
// row; without it the struct would be dumped as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ReaderText : public testing::TestWithParam<Case> {};

TEST_P(ReaderText, GivesTheExpectedPlainText) {
    // This covers the reader and the exporter together, so a mismatch may come from either of
    // them.
    EXPECT_EQ(rtftest::plain(GetParam().rtf), GetParam().text);
}

const Case characterCases[] = {
    {"paragraphs", "{\\rtf1 one\\par two\\par}", QStringLiteral("one\ntwo\n")},
    {"last paragraph without par", "{\\rtf1 one\\par two}", QStringLiteral("one\ntwo\n")},
    {"line ends in the source are not breaks", "{\\rtf1 one\r\ntwo\\par}",
     QStringLiteral("onetwo\n")},
    {"line break inside a paragraph", "{\\rtf1 a\\line b\\par}", QStringLiteral("a\nb\n")},
    {"tab", "{\\rtf1 a\\tab b}", QStringLiteral("a\tb\n")},
    {"sect and page end paragraphs", "{\\rtf1 a\\sect b\\page c}", QStringLiteral("a\nb\nc\n")},
    {"escaped braces and backslash", "{\\rtf1 \\{x\\}\\\\}", QStringLiteral("{x}\\\n")},
    {"special characters",
     "{\\rtf1 a\\~b\\_c\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}",
     QStringLiteral("a\u00A0b\u2011c\u2014\u2013\u2022\u2018\u2019\u201C\u201D\n")},
    {"optional hyphen is kept in the text", "{\\rtf1 ab\\-cd}", QStringLiteral("ab\u00ADcd\n")},
    {"unknown words are ignored", "{\\rtf1 \\foo12 a\\bar b}", QStringLiteral("ab\n")},
    {"delimiting space belongs to the word", "{\\rtf1 \\b  bold}", QStringLiteral(" bold\n")},
    {"hidden text is not shown", "{\\rtf1 a{\\v hidden}b\\v c\\v0 d}", QStringLiteral("abd\n")},
};
// No name generator is given, so tests are numbered by position: the first row is
// Characters/ReaderText.GivesTheExpectedPlainText/0. Inserting a row renumbers those after it,
// which matters to a test filter.
INSTANTIATE_TEST_SUITE_P(Characters, ReaderText, testing::ValuesIn(characterCases));

const Case unicodeCases[] = {
    {"u with one fallback character", "{\\rtf1 \\u268?ech}", QStringLiteral("Čech\n")},
    {"uc0 has no fallback", "{\\rtf1\\uc0 \\u268 ech}", QStringLiteral("Čech\n")},
    {"uc2 skips two characters", "{\\rtf1\\uc2 \\u268 ??ech}", QStringLiteral("Čech\n")},
    {"hex escape as fallback", "{\\rtf1\\ansicpg1250 \\u269\\'e8ek}", QStringLiteral("ček\n")},
    {"two hex escapes as fallback of uc2", "{\\rtf1\\uc2 \\u30000\\'82\\'a0x}",
     QStringLiteral("\u7530x\n")},
    {"negative value", "{\\rtf1 \\u-3913?}", QString(QChar(0xF0B7)) + u'\n'},
    {"surrogate pair", "{\\rtf1 \\u-10179?\\u-8704?}", QStringLiteral("\U0001F600\n")},
    {"uc is restored at the group end", "{\\rtf1 {\\uc2 \\u268 ??}\\u268?x}",
     QStringLiteral("ČČx\n")},
    {"a group end stops the skipping", "{\\rtf1\\uc3 {\\u268 ?}x}", QStringLiteral("Čx\n")},
    {"malformed hex counts as the fallback", "{\\rtf1 x\\u345\\'3?x\\par}",
     QStringLiteral("xřx\n")},
};
INSTANTIATE_TEST_SUITE_P(Unicode, ReaderText, testing::ValuesIn(unicodeCases));

// A \x escape swallows every hex digit after it, so each raw byte ends its piece of the literal.
// Byte E8 is è in 1252 but č under charset 238, which shows that the font wins. For Symbol fonts a
// private-use code stands for its low byte: -4031 is 0xF041, so glyph 41, and the \'41 after it is
// only the fallback. The expected letters there and in the 1251 row are Greek and Cyrillic
// look-alikes of A, so a typed Latin A would fail.
const Case codePageCases[] = {
    {"1250 raw bytes",
     "{\\rtf1\\ansi\\ansicpg1250 \x9e"
     "lu\x9d"
     "ou\xe8"
     "k\xfd}",
     QStringLiteral("žluťoučký\n")},
    {"1250 hex escapes", "{\\rtf1\\ansi\\ansicpg1250 P\\'f8\\'edli\\'9e}",
     QStringLiteral("Příliž\n")},
    {"1252 is the default", "{\\rtf1\\ansi caf\\'e9}", QStringLiteral("café\n")},
    {"a font's charset overrides ansicpg",
     "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset238 Arial CE;}}\\f0 \\'e8}",
     QStringLiteral("č\n")},
    {"charset 204 is Cyrillic",
     "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f1\\fcharset204 Arial Cyr;}}\\f1 \\'cf\\'f0\\'e8}",
     QStringLiteral("При\n")},
    {"1257", "{\\rtf1\\ansi\\ansicpg1257 \\'e0\\'f0}", QStringLiteral("ąš\n")},
    {"1251", "{\\rtf1\\ansi\\ansicpg1251 \\'c0}", QStringLiteral("А\n")},
    {"Mac Roman", "{\\rtf1\\mac \\'8e}", QStringLiteral("é\n")},
    {"Shift-JIS pairs stay whole", "{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'93\\'fa}",
     QStringLiteral("あ日\n")},
    {"GBK through a charset",
     "{\\rtf1{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0 \\'d6\\'d0\\'ce\\'c4}",
     QStringLiteral("中文\n")},
    {"Korean", "{\\rtf1\\ansicpg949 \\'c7\\'d1}", QStringLiteral("한\n")},
    {"Big5", "{\\rtf1\\ansicpg950 \\'a4\\'a4}", QStringLiteral("中\n")},
    {"symbol font glyphs", "{\\rtf1{\\fonttbl{\\f2\\fcharset2 Symbol;}}\\f2 abg\\'b7\\'e5}",
     QStringLiteral("αβγ•∑\n")},
    {"symbol glyph written as private-use Unicode",
     "{\\rtf1{\\fonttbl{\\f2\\fcharset2 Symbol;}}\\f2 \\u-3913?}", QStringLiteral("•\n")},
    {"symbol font defined again in the Unicode font table",
     "{\\rtf1{\\upr{\\fonttbl{\\f3\\fcharset2 Symbol;}}{\\*\\ud{\\fonttbl{\\f3\\fcharset2 "
     "Symbol;}}}}\\f3 \\u-4031\\'41}",
     QStringLiteral("Α\n")},
    {"Zapf Dingbats", "{\\rtf1{\\fonttbl{\\f1\\fcharset2 Zapf Dingbats;}}\\f1 A\\'a8}",
     QStringLiteral("✡♣\n")},
    {"Wingdings bullet", "{\\rtf1{\\fonttbl{\\f3\\fcharset2 Wingdings;}}\\f3 \\'a7}",
     QStringLiteral("▪\n")},
};
INSTANTIATE_TEST_SUITE_P(CodePages, ReaderText, testing::ValuesIn(codePageCases));

// \bin3 takes the three bytes }{} after its space as data, and the next brace closes the group;
// counting braces instead would lose the b. The \chftn inside a note must not advance the number,
// or the second mark in the text would be 3. An unknown group is dropped only when \* introduces
// it.
const Case destinationCases[] = {
    {"tables of the header give no text",
     "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}{\\stylesheet{\\s1 "
     "Heading;}}{\\info{\\title T}{\\author A}}x}",
     QStringLiteral("x\n")},
    {"page furniture and notes are left out",
     "{\\rtf1{\\header H}{\\footer F}a{\\footnote note}b{\\*\\bkmkstart m}c}",
     QStringLiteral("abc\n")},
    {"footnote marks are numbered, the notes left out",
     "{\\rtf1 a{\\super\\chftn}{\\footnote {\\super\\chftn} note}b{\\super\\chftn}{\\footnote "
     "x}}",
     QStringLiteral("a1b2\n")},
    {"unknown starred destination is skipped", "{\\rtf1 a{\\*\\unknown {nested} text}b}",
     QStringLiteral("ab\n")},
    {"unknown plain destination shows its text", "{\\rtf1 a{\\unknown b}c}",
     QStringLiteral("abc\n")},
    {"bin inside a skipped destination may hold braces", "{\\rtf1 a{\\*\\foo\\bin3 }{}}b}",
     QStringLiteral("ab\n")},
    {"bin in text is skipped by count", "{\\rtf1 a\\bin2 xyb}", QStringLiteral("ab\n")},
    {"bin past the end", "{\\rtf1 a\\bin999 xy", QStringLiteral("a\n")},
    {"upr shows the Unicode part only", "{\\rtf1 {\\upr{[G]}{\\*\\ud{[\\uc0\\u915]}}}}",
     QStringLiteral("[Γ]\n")},
    {"object shows its result", "{\\rtf1 {\\object{\\*\\objdata 0102}{\\result shown}}}",
     QStringLiteral("shown\n")},
    {"shape fallback shows, drawing data does not",
     "{\\rtf1 {\\shp{\\*\\shpinst{\\sp{\\sn a}{\\sv b}}}{\\shprslt r}}}", QStringLiteral("r\n")},
};
INSTANTIATE_TEST_SUITE_P(Destinations, ReaderText, testing::ValuesIn(destinationCases));

// Four backslashes in the literal are an escaped backslash in RTF, so the field code reads \f
// "Symbol". Its 183 is 0xB7, the Symbol bullet, used because the result is empty. \pnf1 picks the
// font for \pntxtb, here known as a symbol font by name alone. That bullet gets a tab the input
// lacks, but gives way to text already supplied by \pntext.
const Case fieldAndListCases[] = {
    {"hyperlink field shows its result",
     "{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"http://a.cz\"}{\\fldrslt here}} now}",
     QStringLiteral("see here now\n")},
    {"other fields show their result", "{\\rtf1 {\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}}",
     QStringLiteral("7\n")},
    {"symbol field without a result",
     "{\\rtf1 {\\field{\\*\\fldinst SYMBOL 183 \\\\f \"Symbol\" \\\\s 10}{\\fldrslt }}}",
     QStringLiteral("•\n")},
    {"list text shows the bullet",
     "{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}{\\listtext\\f1 \\'b7\\tab}item\\par}",
     QStringLiteral("•\titem\n")},
    {"old-style bullet without its own text",
     "{\\rtf1{\\fonttbl{\\f1 Symbol;}}\\pard{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb \\'b7}}item\\par}",
     QStringLiteral("•\titem\n")},
    {"old-style bullet not doubled by pntext",
     "{\\rtf1{\\pntext 1.\\tab}\\pard{\\*\\pn\\pnlvlblt{\\pntxtb x}}item\\par}",
     QStringLiteral("1.\titem\n")},
};
INSTANTIATE_TEST_SUITE_P(FieldsAndLists, ReaderText, testing::ValuesIn(fieldAndListCases));

// Cells are joined by tabs and rows end in a line break, while paragraphs and nested cells within
// one outer cell are joined by spaces, so the outer row stays on one line. \cellx does not limit
// the cells: one definition with three cells still gives a, b and c. Cells still open at the end
// of input form a row.
const Case tableCases[] = {
    {"cells and rows",
     "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row"
     "\\trowd\\cellx1000\\cellx2000\\intbl c\\cell d\\cell\\row\\pard after}",
     QStringLiteral("a\tb\nc\td\nafter\n")},
    {"row definition after its cells",
     "{\\rtf1\\intbl a\\cell b\\cell{\\trowd\\cellx1000\\cellx2000\\row}}",
     QStringLiteral("a\tb\n")},
    {"cells beyond the definitions are kept",
     "{\\rtf1\\trowd\\cellx1000\\intbl a\\cell b\\cell c\\cell\\row}", QStringLiteral("a\tb\tc\n")},
    {"paragraphs inside a cell", "{\\rtf1\\trowd\\cellx1000\\intbl a\\par b\\cell\\row}",
     QStringLiteral("a b\n")},
    {"missing row end", "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell}",
     QStringLiteral("a\tb\n")},
    {"nested table inside a cell",
     "{\\rtf1\\trowd\\cellx4000\\intbl before\\par\\itap2 x\\nestcell y\\nestcell"
     "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}{\\nonesttables no}"
     "\\itap1 after\\cell\\row}",
     QStringLiteral("before x y after\n")},
};
INSTANTIATE_TEST_SUITE_P(Tables, ReaderText, testing::ValuesIn(tableCases));

const Case brokenCases[] = {
    {"empty input", "", QString()},
    {"not RTF is shown as text", "just text\r\nsecond", QStringLiteral("just text\nsecond\n")},
    {"missing final brace", "{\\rtf1 abc\\par def", QStringLiteral("abc\ndef\n")},
    {"extra closing brace", "{\\rtf1 a}}", QStringLiteral("a\n")},
    {"text after the document is ignored", "{\\rtf1 a}-tail", QStringLiteral("a\n")},
    {"backslash at the very end", "{\\rtf1 a\\", QStringLiteral("a\n")},
    {"hex escape cut off", "{\\rtf1 a\\'", QStringLiteral("a\n")},
    {"huge numbers are clamped", "{\\rtf1\\fs999999999999999 \\li-99999999999 \\u99999999999 ?x}",
     QStringLiteral("\uFFFDx\n")},
};
// A new table needs a line like this with a prefix of its own; without one its rows compile but
// never run.
INSTANTIATE_TEST_SUITE_P(Broken, ReaderText, testing::ValuesIn(brokenCases));

} // namespace
