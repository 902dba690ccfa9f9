/*
 * Turns Markdown into RTF in one pass. md4c walks the text and calls back for each block, span and
 * run of text, and a Writer answers by appending RTF to a single string, so the output order is
 * the callback order. The Writer keeps what RTF needs between callbacks: the open lists and quotes
 * that set the indent, whether a paragraph or cell group is open, and the current table's columns.
 * Input is checked as UTF-8 before parsing, and the finished document is taken from the Writer
 * once, after parsing succeeds.
 */
#include "MarkdownRtf.h"

#include "RtfText.h"
#include "TextConversion.h"

#include <QString>
#include <cstdlib>
#include <cstring>
#include <md4c.h>
#include <vector>

namespace {

constexpr std::string_view Header =
    "{\\rtf1\\ansi\\ansicpg1250\\uc1\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}"
    "{\\f1\\fmodern\\fcharset238\\fprq1 Courier New CE;}}\r\n"
    "{\\colortbl;\\red0\\green211\\blue211;\\red0\\green150\\blue150;}\r\n";
constexpr int ListIndent = 360;  // twips a list level
constexpr int QuoteIndent = 567; // twips a block quote
constexpr int TableWidth = 8000; // twips, within the viewer's text width

// One level of open list; `next` is the number the next numbered item gets, and bulleted lists
// leave it alone.
struct List {
    bool ordered = false;
    unsigned next = 1;
};

// Each enter callback that opens an RTF group relies on its leave callback to close it, so the two
// switches must be changed together.
class Writer {
public:
    // Closes the group Header opened and moves the text out, so it is the last call a Writer can
    // take.
    std::string take() {
        m_out += "}";
        return std::move(m_out);
    }

    int enterBlock(MD_BLOCKTYPE type, void* detail);
    int leaveBlock(MD_BLOCKTYPE type, void* detail);
    int enterSpan(MD_SPANTYPE type, void* detail);
    int leaveSpan(MD_SPANTYPE type, void* detail);
    int text(MD_TEXTTYPE type, std::string_view text);

private:
    // Two lists inside one quote give 2 * 360 + 567 = 1287 twips.
    int indent() const { return int(m_lists.size()) * ListIndent + m_quotes * QuoteIndent; }
    // A paragraph of the given properties; inside a list item, its first paragraph carries
    // the item's mark.
    void openParagraph(const std::string& properties);
    void closeParagraph();
    void listMark(const MD_BLOCK_LI_DETAIL& item);
    void tableRow();
    void writeText(std::string_view utf8);
    void entity(std::string_view entity);

    std::string m_out{Header};
    std::vector<List> m_lists;
    int m_quotes = 0;
    // Set while a paragraph's or cell's group is open; it lets closeParagraph() be called freely
    // without writing a second closing brace.
    bool m_open = false;
    std::string m_pendingMark; // the mark of a list item whose first paragraph is not open yet
    bool m_inTable = false;
    bool m_headerCell = false;
    unsigned m_columns = 0;
    // One alignment word a column, set again by each cell as it is entered.
    std::vector<std::string> m_cellAlign;
    unsigned m_cell = 0;
    // Inside a code or HTML block, where a line end becomes \par instead of a space.
    bool m_code = false;
};

void Writer::openParagraph(const std::string& properties) {
    // Cell text opens its own group after \intbl, and only once until m_open is reset; the column
    // index is held to the last column.
    if (m_inTable) {
        if (!m_open)
            m_out += "\\pard\\intbl" + m_cellAlign[std::min<std::size_t>(m_cell, m_columns - 1)] +
                     (m_headerCell ? "{\\b " : "{");
        m_open = true;
        return;
    }
    // Paragraph groups never nest, so one still open ends here, for instance an item's text before
    // a code block in the same item.
    closeParagraph();
    std::string own = "\\li" + std::to_string(indent()) + properties;
    if (!m_pendingMark.empty())
        // The mark hangs in the indent, and its tab goes to where the text begins.
        own += "\\fi-" + std::to_string(ListIndent) + "\\tx" + std::to_string(indent());
    m_out += "{\\pard" + own + "\\f0\\fs20 ";
    if (!m_pendingMark.empty()) {
        m_out += m_pendingMark + "\\tab ";
        m_pendingMark.clear();
    }
    m_open = true;
}

// Does nothing inside a table, because a cell's group must end with \cell rather than \par.
void Writer::closeParagraph() {
    if (!m_open || m_inTable)
        return;
    m_out += "\\par}\r\n";
    m_open = false;
}

// Only stores the mark; the next openParagraph() writes it. A task box takes the place of a number
// and does not advance the count, and a list starting at 3 marks its items "3.", "4." and so on.
void Writer::listMark(const MD_BLOCK_LI_DETAIL& item) {
    List& list = m_lists.back();
    std::string mark;
    if (item.is_task)
        mark = item.task_mark == ' ' ? "\\u9744?" : "\\u9746?"; // a box, empty or crossed
    else if (list.ordered)
        mark = std::to_string(list.next++) + ".";
    else
        mark = "\\'95"; // the bullet of code page 1250
    m_pendingMark = mark;
}

// Writes the row definition, which must come before the row's cells. \cellx gives each cell's
// right edge, not its width: three unindented columns of 8000 / 3 = 2666 twips end at 2666, 5332
// and 7998. Above eight columns the 1000 twip minimum wins and the table grows past TableWidth.
void Writer::tableRow() {
    m_out += "\\trowd\\trgaph60\\trleft" + std::to_string(indent());
    const unsigned width = m_columns ? std::max(1000u, unsigned(TableWidth) / m_columns) : 1000u;
    for (unsigned c = 1; c <= m_columns; ++c)
        m_out += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                 "\\clbrdrr\\brdrs\\brdrw10\\cellx" +
                 std::to_string(indent() + int(c * width));
    m_out += "\r\n";
    m_cell = 0;
}

int Writer::enterBlock(MD_BLOCKTYPE type, void* detail) {
    switch (type) {
    case MD_BLOCK_DOC:
        break;
    case MD_BLOCK_QUOTE:
        closeParagraph();
        ++m_quotes;
        break;
    case MD_BLOCK_UL:
    case MD_BLOCK_OL:
        closeParagraph();
        m_pendingMark.clear();
        m_lists.push_back(
            {type == MD_BLOCK_OL,
             type == MD_BLOCK_OL ? static_cast<MD_BLOCK_OL_DETAIL*>(detail)->start : 1u});
        break;
    case MD_BLOCK_LI:
        closeParagraph();
        listMark(*static_cast<MD_BLOCK_LI_DETAIL*>(detail));
        // A tight list's item holds its text without a paragraph of its own.
        openParagraph("\\sa40");
        break;
    case MD_BLOCK_HR:
        openParagraph("\\qc\\sa120");
        m_out += "*\\~\\~*\\~\\~*";
        closeParagraph();
        break;
    case MD_BLOCK_H: {
        static const char* const sizes[] = {"\\sb240\\sa120\\b\\fs32", "\\sb200\\sa100\\b\\fs28",
                                            "\\sb160\\sa80\\b\\fs24", "\\sb120\\sa60\\b\\fs20"};
        // Levels 5 and 6 share the fourth size: min(6, 4) - 1 = 3.
        const unsigned level = static_cast<MD_BLOCK_H_DETAIL*>(detail)->level;
        openParagraph("");
        // The sizes follow the font number, which the paragraph set last.
        m_out += sizes[std::min(level, 4u) - 1];
        m_out += ' ';
        break;
    }
    case MD_BLOCK_CODE:
        openParagraph("\\sa0");
        m_out += "\\f1\\fs18 ";
        m_code = true;
        break;
    // Raw HTML is shown as its source text in the code font, not interpreted.
    case MD_BLOCK_HTML:
        openParagraph("\\sa120");
        m_out += "\\f1\\fs18 ";
        m_code = true;
        break;
    // A loose list wraps an item's text in a paragraph, but the item has already opened one.
    // Output still ending in the mark's tab means nothing has been written after it, so the text
    // goes there; a second paragraph in the item fails that test and opens its own.
    case MD_BLOCK_P:
        if (m_inTable)
            break;
        // The first paragraph of a list item goes on the line its mark opened.
        if (m_open && !m_lists.empty() && m_out.ends_with("\\tab "))
            break;
        openParagraph(m_lists.empty() ? (m_quotes ? "\\sa120\\cf2" : "\\sa120")
                                      : (m_quotes ? "\\sa40\\cf2" : "\\sa40"));
        break;
    case MD_BLOCK_TABLE: {
        closeParagraph();
        m_columns = static_cast<MD_BLOCK_TABLE_DETAIL*>(detail)->col_count;
        // At least one element, so the lookup in openParagraph() has something to read even with
        // no columns.
        m_cellAlign.assign(std::max(1u, m_columns), "\\ql");
        break;
    }
    case MD_BLOCK_THEAD:
    case MD_BLOCK_TBODY:
        break;
    case MD_BLOCK_TR:
        // The row definition comes first; m_inTable then makes openParagraph() write cells until
        // the row is left.
        tableRow();
        m_inTable = true;
        break;
    case MD_BLOCK_TH:
    case MD_BLOCK_TD: {
        // Indexed by md4c's MD_ALIGN values in their order: default, left, center, right.
        static const char* const aligns[] = {"\\ql", "\\ql", "\\qc", "\\qr"};
        if (m_cell < m_cellAlign.size())
            m_cellAlign[m_cell] = aligns[static_cast<MD_BLOCK_TD_DETAIL*>(detail)->align];
        m_headerCell = type == MD_BLOCK_TH;
        // Makes openParagraph() start a new group for this cell rather than take the last one as
        // still open.
        m_open = false;
        openParagraph("");
        break;
    }
    }
    // Zero tells md4c to go on; any other value from a callback would stop the parse.
    return 0;
}

int Writer::leaveBlock(MD_BLOCKTYPE type, void*) {
    switch (type) {
    case MD_BLOCK_QUOTE:
        closeParagraph();
        --m_quotes;
        break;
    case MD_BLOCK_UL:
    case MD_BLOCK_OL:
        closeParagraph();
        m_lists.pop_back();
        break;
    // Harmless when the paragraph is already closed, as after a loose item whose inner paragraph
    // ended first.
    case MD_BLOCK_LI:
    case MD_BLOCK_H:
    case MD_BLOCK_P:
        closeParagraph();
        break;
    // Each code line ends in \par, and closeParagraph() writes one more. Dropping the last avoids
    // an empty line: "a" and its line end become "a\par", are cut back to "a", then closed with
    // "\par}".
    case MD_BLOCK_CODE:
    case MD_BLOCK_HTML:
        // The last line's end closes the block.
        if (m_out.ends_with("\\par\r\n"))
            m_out.resize(m_out.size() - std::strlen("\\par\r\n"));
        m_code = false;
        closeParagraph();
        break;
    case MD_BLOCK_TH:
    case MD_BLOCK_TD:
        m_out += "}\\cell ";
        m_open = false;
        ++m_cell;
        break;
    case MD_BLOCK_TR:
        m_out += "\\row\r\n";
        m_inTable = false;
        break;
    case MD_BLOCK_TABLE:
        // Resets the paragraph properties, so that \intbl does not carry over to the text after
        // the table.
        m_out += "\\pard\r\n";
        break;
    default:
        break;
    }
    return 0;
}

int Writer::enterSpan(MD_SPANTYPE type, void* detail) {
    switch (type) {
    case MD_SPAN_EM:
        m_out += "{\\i ";
        break;
    case MD_SPAN_STRONG:
        m_out += "{\\b ";
        break;
    case MD_SPAN_DEL:
        m_out += "{\\strike ";
        break;
    case MD_SPAN_U:
        m_out += "{\\ul ";
        break;
    case MD_SPAN_CODE:
        m_out += "{\\f1\\fs18 ";
        break;
    case MD_SPAN_A: {
        const MD_ATTRIBUTE& href = static_cast<MD_SPAN_A_DETAIL*>(detail)->href;
        std::string target;
        // Quotes end the field's argument, so they are written as the web writes them.
        for (const char c : std::string_view(href.text, href.size)) {
            if (c == '"')
                target += "%22";
            else
                target += c;
        }
        // Three groups are left open here: the field, its result and the formatted link text.
        // leaveSpan() closes all three. appendRtfText() escapes backslashes and braces in the
        // target.
        m_out += "{\\field{\\*\\fldinst{HYPERLINK \"";
        appendRtfText(m_out, QString::fromUtf8(target.data(), qsizetype(target.size())));
        m_out += "\"}}{\\fldrslt{\\ul\\cf1 ";
        break;
    }
    // No picture is embedded; the alternative text is shown in italics between brackets.
    case MD_SPAN_IMG:
        m_out += "{\\i [";
        break;
    default:
        // An unstyled group keeps the braces balanced, since leaveSpan() closes one for every
        // other span type.
        m_out += "{";
        break;
    }
    return 0;
}

int Writer::leaveSpan(MD_SPANTYPE type, void*) {
    if (type == MD_SPAN_A)
        m_out += "}}}";
    else if (type == MD_SPAN_IMG)
        m_out += "]}";
    else
        m_out += "}";
    return 0;
}

void Writer::writeText(std::string_view utf8) {
    appendRtfText(m_out, QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

// Writes the character an entity stands for, from the short table of names or from its decimal or
// hexadecimal number.
void Writer::entity(std::string_view e) {
    static const std::pair<std::string_view, char32_t> named[] = {
        {"&amp;", '&'},      {"&lt;", '<'},       {"&gt;", '>'},       {"&quot;", '"'},
        {"&apos;", '\''},    {"&nbsp;", 0xA0},    {"&copy;", 0xA9},    {"&reg;", 0xAE},
        {"&ndash;", 0x2013}, {"&mdash;", 0x2014}, {"&hellip;", 0x2026}};
    char32_t ch = 0;
    for (const auto& [name, value] : named) {
        if (e == name)
            ch = value;
    }
    // strtoul stops at the semicolon: "&#8212;" is read from "8212;" in base 10 and "&#x2014;"
    // from "2014;" in base 16, both giving 0x2014.
    if (ch == 0 && e.size() > 3 && e[1] == '#') {
        const bool hex = e[2] == 'x' || e[2] == 'X';
        ch = char32_t(
            std::strtoul(std::string(e.substr(hex ? 3 : 2)).c_str(), nullptr, hex ? 16 : 10));
    }
    // Zero, values past the Unicode range and lone surrogates are not characters, so they too fall
    // back to the source text.
    if (ch == 0 || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
        writeText(e); // an entity we do not know is shown as written
        return;
    }
    appendRtfText(m_out, QString::fromUcs4(&ch, 1));
}

int Writer::text(MD_TEXTTYPE type, std::string_view text) {
    switch (type) {
    case MD_TEXT_NULLCHAR:
        // U+FFFD, the replacement character, in UTF-8.
        writeText("\xEF\xBF\xBD");
        break;
    case MD_TEXT_BR:
        m_out += m_code ? "\\par\r\n" : "\\line ";
        break;
    case MD_TEXT_SOFTBR:
        m_out += m_code ? "\\par\r\n" : " ";
        break;
    case MD_TEXT_ENTITY:
        entity(text);
        break;
    default: {
        // Code keeps its lines and tabs.
        std::size_t from = 0;
        // Runs one step past the end so that the last piece is written too. The breaks must be
        // replaced here because appendRtfText() drops control characters: "a", tab, "b" becomes
        // "a\tab b".
        for (std::size_t i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i] != '\n' && text[i] != '\t')
                continue;
            writeText(text.substr(from, i - from));
            if (i < text.size())
                m_out += text[i] == '\t' ? "\\tab " : (m_code ? "\\par\r\n" : " ");
            from = i + 1;
        }
        break;
    }
    }
    return 0;
}

// The userdata is the Writer whose address markdownToRtf() hands to md_parse.
Writer& writerOf(void* userdata) {
    return *static_cast<Writer*>(userdata);
}

} // namespace

Result<std::string> markdownToRtf(std::string_view utf8) {
    if (utf8.starts_with("\xEF\xBB\xBF"))
        utf8.remove_prefix(3);
    if (const auto bad = firstNonUtf8(utf8))
        return FormatError{std::int64_t(*bad), "not valid UTF-8"};
    // Value initialization leaves the callbacks not assigned below null.
    MD_PARSER parser{};
    parser.abi_version = 0;
    parser.flags = MD_DIALECT_GITHUB;
    parser.enter_block = [](MD_BLOCKTYPE t, void* d, void* u) {
        return writerOf(u).enterBlock(t, d);
    };
    parser.leave_block = [](MD_BLOCKTYPE t, void* d, void* u) {
        return writerOf(u).leaveBlock(t, d);
    };
    parser.enter_span = [](MD_SPANTYPE t, void* d, void* u) { return writerOf(u).enterSpan(t, d); };
    parser.leave_span = [](MD_SPANTYPE t, void* d, void* u) { return writerOf(u).leaveSpan(t, d); };
    parser.text = [](MD_TEXTTYPE t, const MD_CHAR* text, MD_SIZE size, void* u) {
        return writerOf(u).text(t, std::string_view(text, size));
    };
    Writer writer;
    if (md_parse(utf8.data(), MD_SIZE(utf8.size()), &parser, &writer) != 0)
        return FormatError{-1, "the Markdown text could not be read"};
    return writer.take();
}
