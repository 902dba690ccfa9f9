/*
 * Maps the name of an RTF control word to a ControlWord: an act to carry out and a number that
 * tells apart words sharing an act, such as an alignment, a character or a code page. The first
 * call of lookupControlWord runs makeTable, which has each add function fill in its group of
 * words; later calls only search, and the table does not change again. Names are stored without
 * backslash or numeric parameter, so both must be split off before a lookup.
 */
#include "richtext/RtfControlWords.h"

#include <QFont>
#include <QTextCharFormat>
#include <QTextOption>
#include <unordered_map>

namespace rtf {

namespace {

using Table = std::unordered_map<std::string_view, ControlWord>;

// Some of these names have a counterpart in another group that is not skipped: nonshppict repeats
// the picture of shppict, and nonesttables holds a substitute for readers that cannot nest tables.
// Without their entries here the same content could be taken twice.
void addSkipped(Table& t) {
    // Destinations that hold no text for the reader: document data, page furniture,
    // annotations, notes, bookmarks, index and table-of-contents entries.
    for (const char* name : {"info",
                             "stylesheet",
                             "header",
                             "headerl",
                             "headerr",
                             "headerf",
                             "footer",
                             "footerl",
                             "footerr",
                             "footerf",
                             "footnote",
                             "annotation",
                             "atnid",
                             "atnauthor",
                             "atndate",
                             "atnref",
                             "atnparent",
                             "atnicn",
                             "atntime",
                             "xe",
                             "tc",
                             "tcn",
                             "txe",
                             "rxe",
                             "listtable",
                             "listoverridetable",
                             "revtbl",
                             "rsidtbl",
                             "filetbl",
                             "template",
                             "objdata",
                             "objclass",
                             "objname",
                             "objalias",
                             "objsect",
                             "objtime",
                             "nonshppict",
                             "shpinst",
                             "do",
                             "userprops",
                             "docvar",
                             "datafield",
                             "ftnsep",
                             "ftnsepc",
                             "ftncn",
                             "aftnsep",
                             "aftnsepc",
                             "aftncn",
                             "private",
                             "pgdsctbl",
                             "mmathPr",
                             "blipuid",
                             "generator",
                             "themedata",
                             "colorschememapping",
                             "datastore",
                             "latentstyles",
                             "xmlnstbl",
                             "wgrffmtfilter",
                             "fchars",
                             "lchars",
                             "panose",
                             "falt",
                             "bkmkstart",
                             "bkmkend",
                             "comment",
                             "author",
                             "operator",
                             "title",
                             "subject",
                             "keywords",
                             "doccomm",
                             "company",
                             "category",
                             "manager",
                             "hlinkbase",
                             "background",
                             "formfield",
                             "fname",
                             "keycode",
                             "passwordhash",
                             "htmltag",
                             "mhtmltag",
                             "picprop",
                             "protusertbl",
                             "listpicture",
                             "pgptbl",
                             "ffdeftext",
                             "ffformat",
                             "ffhelptext",
                             "ffstattext",
                             "ffentrymcr",
                             "ffexitmcr",
                             "ffname",
                             "fontemb",
                             "fontfile",
                             "leveltext",
                             "levelnumbers",
                             "listname",
                             "defchp",
                             "defpap",
                             "rdf",
                             "xmlopen",
                             "xmlattrname",
                             "xmlattrvalue",
                             "oldcprops",
                             "oldpprops",
                             "oldtprops",
                             "oldsprops",
                             "dptxbxtext",
                             "sp",
                             "sn",
                             "sv",
                             "nonesttables"})
        t.emplace(name, ControlWord{Act::SkipDest, 0});
}

// Words that can be switched off, such as b and i, need one entry for both uses: RTF writes the
// switch as a parameter, b0 for off, and the parameter is not part of the name.
void addCharacterWords(Table& t) {
    t.emplace("plain", ControlWord{Act::Plain, 0});
    t.emplace("f", ControlWord{Act::Font, 0});
    t.emplace("fs", ControlWord{Act::FontSize, 0});
    t.emplace("b", ControlWord{Act::Bold, 0});
    t.emplace("i", ControlWord{Act::Italic, 0});
    t.emplace("strike", ControlWord{Act::Strike, 0});
    t.emplace("striked", ControlWord{Act::Strike, 0});
    // Qt has no double or thick underline, so uldb and ulth become a single line, and the thick
    // dashed and dotted kinds take the style of their thin forms. The enum value becomes the
    // entry's number: ulthdashd is stored as DashDotLine, which is 4.
    const struct {
        const char* name;
        QTextCharFormat::UnderlineStyle style;
    } underlines[] = {
        {"ul", QTextCharFormat::SingleUnderline},
        {"ulw", QTextCharFormat::SingleUnderline},
        {"uldb", QTextCharFormat::SingleUnderline},
        {"ulth", QTextCharFormat::SingleUnderline},
        {"uld", QTextCharFormat::DotLine},
        {"ulthd", QTextCharFormat::DotLine},
        {"uldash", QTextCharFormat::DashUnderline},
        {"ulldash", QTextCharFormat::DashUnderline},
        {"ulthdash", QTextCharFormat::DashUnderline},
        {"ulthldash", QTextCharFormat::DashUnderline},
        {"uldashd", QTextCharFormat::DashDotLine},
        {"ulthdashd", QTextCharFormat::DashDotLine},
        {"uldashdd", QTextCharFormat::DashDotDotLine},
        {"ulthdashdd", QTextCharFormat::DashDotDotLine},
        {"ulwave", QTextCharFormat::WaveUnderline},
        {"ulhwave", QTextCharFormat::WaveUnderline},
        {"ululdbwave", QTextCharFormat::WaveUnderline},
    };
    for (const auto& u : underlines)
        t.emplace(u.name, ControlWord{Act::Underline, int(u.style)});
    t.emplace("ulnone", ControlWord{Act::UnderlineNone, 0});
    t.emplace("ulc", ControlWord{Act::UnderlineColour, 0});
    t.emplace("super", ControlWord{Act::Super, 0});
    t.emplace("sub", ControlWord{Act::Sub, 0});
    t.emplace("nosupersub", ControlWord{Act::NoSuperSub, 0});
    t.emplace("cf", ControlWord{Act::Foreground, 0});
    t.emplace("cb", ControlWord{Act::Background, 0});
    t.emplace("highlight", ControlWord{Act::Background, 0});
    t.emplace("chcbpat", ControlWord{Act::Background, 0});
    t.emplace("v", ControlWord{Act::Hidden, 0});
    t.emplace("caps", ControlWord{Act::Caps, 0});
    t.emplace("scaps", ControlWord{Act::SmallCaps, 0});
}

// Alignment and tab kind words carry a Qt enum value as their number; measures such as li or sb
// have 0 here because RTF gives their size as a parameter.
void addParagraphWords(Table& t) {
    t.emplace("pard", ControlWord{Act::ParagraphDefaults, 0});
    t.emplace("ql", ControlWord{Act::Align, int(Qt::AlignLeft)});
    t.emplace("qc", ControlWord{Act::Align, int(Qt::AlignHCenter)});
    t.emplace("qr", ControlWord{Act::Align, int(Qt::AlignRight)});
    t.emplace("qj", ControlWord{Act::Align, int(Qt::AlignJustify)});
    t.emplace("qd", ControlWord{Act::Align, int(Qt::AlignJustify)});
    t.emplace("li", ControlWord{Act::LeftIndent, 0});
    t.emplace("lin", ControlWord{Act::LeftIndent, 0});
    t.emplace("ri", ControlWord{Act::RightIndent, 0});
    t.emplace("rin", ControlWord{Act::RightIndent, 0});
    t.emplace("fi", ControlWord{Act::FirstIndent, 0});
    t.emplace("sb", ControlWord{Act::SpaceBefore, 0});
    t.emplace("sa", ControlWord{Act::SpaceAfter, 0});
    // slmult says how the number of sl is to be read, as a distance or as a multiple of a line, so
    // the two are separate acts whose values have to be combined.
    t.emplace("sl", ControlWord{Act::LineSpacing, 0});
    t.emplace("slmult", ControlWord{Act::LineMultiple, 0});
    // RTF writes the kind before the position it applies to, as in \tqr\tx2000, so a TabKind has
    // to be remembered until the next TabStop. A left tab has no entry: it is the kind meant when
    // no such word precedes tx.
    t.emplace("tqr", ControlWord{Act::TabKind, int(QTextOption::RightTab)});
    t.emplace("tqc", ControlWord{Act::TabKind, int(QTextOption::CenterTab)});
    t.emplace("tqdec", ControlWord{Act::TabKind, int(QTextOption::DelimiterTab)});
    t.emplace("tx", ControlWord{Act::TabStop, 0});
    t.emplace("tb", ControlWord{Act::TabStop, 0});
    t.emplace("intbl", ControlWord{Act::InTable, 0});
    t.emplace("itap", ControlWord{Act::NestLevel, 0});
    t.emplace("pagebb", ControlWord{Act::PageBreakBefore, 0});
}

// Words that stand for one character. line and lbr give U+2028, which breaks the line without
// starting a new block and which LinkRules::isSeparator counts as the end of a word.
void addTextWords(Table& t) {
    const struct {
        const char* name;
        char16_t ch;
    } chars[] = {
        {"tab", u'\t'},        {"line", 0x2028},    {"lbr", 0x2028},     {"emdash", 0x2014},
        {"endash", 0x2013},    {"emspace", 0x2003}, {"enspace", 0x2002}, {"qmspace", 0x2005},
        {"bullet", 0x2022},    {"lquote", 0x2018},  {"rquote", 0x2019},  {"ldblquote", 0x201C},
        {"rdblquote", 0x201D}, {"zwj", 0x200D},     {"zwnj", 0x200C},    {"zwbo", 0x200B},
        {"ltrmark", 0x200E},   {"rtlmark", 0x200F},
    };
    for (const auto& c : chars)
        t.emplace(c.name, ControlWord{Act::Char, int(c.ch)});
    // Section and column breaks have no act of their own and end the paragraph like par.
    for (const char* name : {"par", "sect", "column"})
        t.emplace(name, ControlWord{Act::ParagraphEnd, 0});
    t.emplace("page", ControlWord{Act::PageBreak, 0});
    t.emplace("chftn", ControlWord{Act::FootnoteMark, 0});
}

// RTF writes a cell's properties before the cellx that closes its definition, so the merge, border
// and background acts describe the cell whose right edge is still to come.
void addTableWords(Table& t) {
    t.emplace("trowd", ControlWord{Act::RowDefaults, 0});
    t.emplace("cellx", ControlWord{Act::CellRight, 0});
    t.emplace("cell", ControlWord{Act::CellEnd, 0});
    t.emplace("nestcell", ControlWord{Act::NestedCellEnd, 0});
    t.emplace("row", ControlWord{Act::RowEnd, 0});
    t.emplace("nestrow", ControlWord{Act::NestedRowEnd, 0});
    t.emplace("trleft", ControlWord{Act::RowLeft, 0});
    t.emplace("trgaph", ControlWord{Act::RowGap, 0});
    t.emplace("clmgf", ControlWord{Act::CellMergeFirst, 0});
    t.emplace("clmrg", ControlWord{Act::CellMerge, 0});
    t.emplace("clvmgf", ControlWord{Act::CellVMergeFirst, 0});
    t.emplace("clvmrg", ControlWord{Act::CellVMerge, 0});
    // The side is not recorded: CellDef has a single border flag, so all four words give the same
    // act.
    for (const char* name : {"clbrdrt", "clbrdrb", "clbrdrl", "clbrdrr"})
        t.emplace(name, ControlWord{Act::CellBorder, 0});
    // A border word alone does not prove that a line is drawn: RTF may follow it with one of
    // these, as in \clbrdrt\brdrnone, to say there is none.
    t.emplace("brdrnone", ControlWord{Act::BorderNone, 0});
    t.emplace("brdrnil", ControlWord{Act::BorderNone, 0});
    t.emplace("clcbpat", ControlWord{Act::CellBackground, 0});
}

void addPictureWords(Table& t) {
    // PNG is 1 and JPEG 2; the metafile and bitmap words below share 0 and cannot be told apart
    // from their entries.
    t.emplace("pngblip", ControlWord{Act::PictureKind, 1});
    t.emplace("jpegblip", ControlWord{Act::PictureKind, 2});
    for (const char* name :
         {"emfblip", "wmetafile", "macpict", "dibitmap", "wbitmap", "pmmetafile", "wbmbitspixel"})
        t.emplace(name, ControlWord{Act::PictureKind, 0});
    t.emplace("picw", ControlWord{Act::PictureWidth, 0});
    t.emplace("pich", ControlWord{Act::PictureHeight, 0});
    // Goal sizes are in twips, 1440 to the inch, so a picwgoal of 1440 asks for one inch before
    // the percentages of the scale words are applied.
    t.emplace("picwgoal", ControlWord{Act::PictureGoalWidth, 0});
    t.emplace("pichgoal", ControlWord{Act::PictureGoalHeight, 0});
    t.emplace("picscalex", ControlWord{Act::PictureScaleX, 0});
    t.emplace("picscaley", ControlWord{Act::PictureScaleY, 0});
}

void addDocumentWords(Table& t) {
    t.emplace("fonttbl", ControlWord{Act::FontTable, 0});
    t.emplace("colortbl", ControlWord{Act::ColourTable, 0});
    t.emplace("field", ControlWord{Act::Field, 0});
    // fldinst holds a field's instruction, such as HYPERLINK and its target, and fldrslt the text
    // to show for it. Separate acts keep the instruction from being read as text.
    t.emplace("fldinst", ControlWord{Act::FieldInst, 0});
    t.emplace("fldrslt", ControlWord{Act::FieldResult, 0});
    t.emplace("pict", ControlWord{Act::Picture, 0});
    // In RTF, ud sits inside upr and result inside object, and both outer words have the act
    // DropText below. A text act for the inner words brings back just the part meant for the
    // reader; for upr that is the Unicode copy, so the text is not doubled.
    for (const char* name : {"shppict", "ud", "result", "shprslt"})
        t.emplace(name, ControlWord{Act::TextDest, 0});
    t.emplace("listtext", ControlWord{Act::ListText, 0});
    t.emplace("pntext", ControlWord{Act::ListText, 0});
    t.emplace("pn", ControlWord{Act::Numbering, 0});
    // The number marks the side: 0 for text before the paragraph number, 1 for text after it.
    t.emplace("pntxtb", ControlWord{Act::NumberingText, 0});
    t.emplace("pntxta", ControlWord{Act::NumberingText, 1});
    t.emplace("pnlvlblt", ControlWord{Act::NumberingBullet, 0});
    t.emplace("pnf", ControlWord{Act::NumberingFont, 0});
    t.emplace("upr", ControlWord{Act::DropText, 0});
    t.emplace("object", ControlWord{Act::DropText, 0});
    t.emplace("nesttableprops", ControlWord{Act::NestTableProps, 0});
    t.emplace("ansi", ControlWord{Act::CodePage, 1252});
    t.emplace("mac", ControlWord{Act::CodePage, 10000});
    t.emplace("pc", ControlWord{Act::CodePage, 437});
    t.emplace("pca", ControlWord{Act::CodePage, 850});
    // The page is in the word's parameter, so this 0 is not a page number, unlike the values of
    // the four words above.
    t.emplace("ansicpg", ControlWord{Act::CodePage, 0});
    t.emplace("deff", ControlWord{Act::DefaultFont, 0});
    t.emplace("deftab", ControlWord{Act::DefaultTab, 0});
    t.emplace("uc", ControlWord{Act::UnicodeSkip, 0});
    t.emplace("u", ControlWord{Act::Unicode, 0});
    t.emplace("fcharset", ControlWord{Act::FontCharset, 0});
    t.emplace("cpg", ControlWord{Act::FontCodePage, 0});
    t.emplace("fnil", ControlWord{Act::FontFamily, int(QFont::AnyStyle)});
    t.emplace("froman", ControlWord{Act::FontFamily, int(QFont::Serif)});
    // SansSerif has the value 0 in QFont, so a 0 in a FontFamily entry is a real choice and not a
    // sign that nothing was set.
    t.emplace("fswiss", ControlWord{Act::FontFamily, int(QFont::SansSerif)});
    t.emplace("fmodern", ControlWord{Act::FontFamily, int(QFont::TypeWriter)});
    t.emplace("fscript", ControlWord{Act::FontFamily, int(QFont::Cursive)});
    t.emplace("fdecor", ControlWord{Act::FontFamily, int(QFont::Decorative)});
    t.emplace("ftech", ControlWord{Act::FontFamily, int(QFont::AnyStyle)});
    t.emplace("fbidi", ControlWord{Act::FontFamily, int(QFont::AnyStyle)});
    t.emplace("red", ControlWord{Act::Red, 0});
    t.emplace("green", ControlWord{Act::Green, 0});
    t.emplace("blue", ControlWord{Act::Blue, 0});
}

// emplace keeps an entry that is already there, so a name listed in two groups would keep the act
// of the group added first, with addSkipped ahead of the rest. The keys are views and not copies,
// so names must be string literals or otherwise live as long as the table.
Table makeTable() {
    Table t;
    addSkipped(t);
    addCharacterWords(t);
    addParagraphWords(t);
    addTextWords(t);
    addTableWords(t);
    addPictureWords(t);
    addDocumentWords(t);
    return t;
}

} // namespace

ControlWord lookupControlWord(std::string_view name) {
    // Built once, on the first call; other threads arriving meanwhile wait until it is complete.
    static const Table table = makeTable();
    const auto it = table.find(name);
    // An unknown word gives a default ControlWord and not an error, since RTF expects readers to
    // pass over words they do not know.
    return it == table.end() ? ControlWord{} : it->second;
}

} // namespace rtf
