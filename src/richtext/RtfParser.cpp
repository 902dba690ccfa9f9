/*
 * Builds a Content from the bytes of an RTF document in one pass over its tokens. A stack of
 * groups holds the current destination and the character and paragraph properties; a brace copies
 * the top entry or drops it, so changes end with their group. Text bytes wait in m_bytes until
 * flushBytes decodes them in the font then in force, which has to happen before a control word or
 * brace changes that font. Finished paragraphs go through placeBlock into the document or into the
 * innermost open table's cell, and closing a table moves it into the cell around it.
 */
#include "richtext/RtfParser.h"

#include "richtext/RtfReader.h"

#include <QBuffer>
#include <QFont>
#include <QImageReader>
#include <QTextImageFormat>
#include <algorithm>

namespace rtf {

namespace {

constexpr int maxTwips = 31680; // 22 inches: the widest page Word allows
// Longest side, in pixels, that a picture is shown at; the decoded image itself may be larger.
constexpr int maxPictureSide = 4000;
// Limit on the pixels of a picture, tested before it is decoded: 4096 by 4096 just fits.
constexpr qint64 maxPicturePixels = 16 * 1024 * 1024;

// Keeps the sign, so hanging indents and fixed line heights still work: 100000 becomes 31680 and
// -100000 becomes -31680.
int clampTwips(int v) {
    return std::clamp(v, -maxTwips, maxTwips);
}

// A switch word turns its property on when it has no number or a number other than 0; \b and \b1
// are on, \b0 is off.
bool isOn(bool hasParam, int param) {
    return !hasParam || param != 0;
}

// The result depends on the order of the calls, so the same numbers in different fields tend to
// give different hashes.
std::size_t mix(std::size_t seed, std::size_t v) {
    return seed ^ (v + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// Must list the same words as the cases of enterDestination. onControlWord asks here whether a
// word after \* is a known destination, and sends only these words to enterDestination.
bool isDestination(Act act) {
    switch (act) {
    case Act::SkipDest:
    case Act::FontTable:
    case Act::ColourTable:
    case Act::Field:
    case Act::FieldInst:
    case Act::FieldResult:
    case Act::Picture:
    case Act::TextDest:
    case Act::DropText:
    case Act::NestTableProps:
    case Act::ListText:
    case Act::Numbering:
    case Act::NumberingText:
        return true;
    default:
        return false;
    }
}

// Splits a field instruction into words; quoted words keep their spaces.
QStringList fieldWords(const QString& inst) {
    QStringList words;
    QString word;
    bool quoted = false;
    // Tells an empty quoted word from no word: "" sets it and yields an empty word, while two
    // spaces in a row yield nothing.
    bool any = false;
    for (QChar c : inst) {
        if (c == u'"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && c.isSpace()) {
            if (any)
                words.append(word);
            word.clear();
            any = false;
        } else {
            word.append(c);
            any = true;
        }
    }
    // The last word has no space after it. An unclosed quote simply runs to the end of the
    // instruction.
    if (any)
        words.append(word);
    return words;
}

// The address of a HYPERLINK field: its first plain word, with "#bookmark" for \l.
QString hyperlinkTarget(const QStringList& words) {
    QString url;
    QString bookmark;
    // Word 0 is the field's name, HYPERLINK.
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& w = words[i];
        if (w.startsWith(u'\\') && w.size() == 2) {
            const QChar sw = w[1].toLower();
            // These switches are followed by a word of their own. It is stepped over so that a
            // screen tip, as in \o "tip", is not taken for the address; only the word of \l is
            // kept.
            if ((sw == u'l' || sw == u'o' || sw == u't') && i + 1 < words.size()) {
                if (sw == u'l')
                    bookmark = words[i + 1];
                ++i;
            }
            continue;
        }
        if (url.isEmpty())
            url = w;
    }
    // A link inside the document has no address, only a bookmark: HYPERLINK \l "top" gives "#top".
    if (!bookmark.isEmpty())
        url += u'#' + bookmark;
    return url;
}

// Text of these destinations is the document's own.
bool isBody(RtfParser::Dest d) {
    return d == RtfParser::Dest::Text || d == RtfParser::Dest::NestTableProps;
}

} // namespace

// The four switches are packed into one value, a bit each: bold and strike give 1 + 4 = 5. A field
// added here must also count in the comparison of CharProps, or equal keys could hash differently
// and be stored twice.
std::size_t RtfParser::CharPropsHash::operator()(const CharProps& p) const {
    std::size_t h = std::size_t(p.font);
    for (int v :
         {p.halfPoints, p.fg, p.bg, p.ulColour, p.link, int(p.underline), int(p.vertical),
          int(p.caps), int(p.bold) | int(p.italic) << 1 | int(p.strike) << 2 | int(p.hidden) << 3})
        h = mix(h, std::size_t(v));
    return h;
}

// pendingTabKind is left out, as it describes a tab not yet written; endParagraph and endCell set
// it to 0 before they look a format up.
std::size_t RtfParser::ParaPropsHash::operator()(const ParaProps& p) const {
    std::size_t h = std::size_t(p.align);
    for (int v : {p.li, p.ri, p.fi, p.sb, p.sa, p.sl, p.itap, int(p.slMult), int(p.inTable),
                  int(p.pageBreakBefore)})
        h = mix(h, std::size_t(v));
    // Position and kind share one number: a tab at 720 of kind 2 gives 5762. The factor 8 leaves
    // room for kinds 0 to 7.
    for (const TabStop& t : p.tabs)
        h = mix(h, std::size_t(t.pos * 8 + t.kind));
    return h;
}

RtfParser::RtfParser(const RtfReadOptions& options) : m_options(options) {}

// Meant for one call per object: the content is moved out at the end, while the fonts and the
// format indexes that point into it are not reset.
Content RtfParser::parse(std::string_view bytes) {
    RtfTokenizer tok(bytes);
    // The tokenizer lives on this stack frame; skipCurrentGroup reaches it through m_tok, which is
    // valid only while the loop and the clean-up below run.
    m_tok = &tok;
    // A base group below the document's own braces, which onGroupEnd does not pop, so
    // m_groups.back() exists even for text outside the braces.
    m_groups.assign(1, Group{});
    // One entry more than the deepest table, so that a depth is its own index; depth 1 is the
    // outermost table.
    m_rowDefs.assign(maxTableDepth + 1, RowDefs{});
    m_content.defaultTab = px(720);
    // Without this the loop would stop at the first token before the opening brace, when only the
    // base group is there.
    bool opened = false;
    for (;;) {
        RtfTokenizer::Token t = tok.next();
        if (t.kind == RtfTokenizer::Kind::End)
            break;
        std::string_view text = t.text;
        // The skip may use up just the front of a text token; what is left in text then goes on to
        // onText below.
        if (m_skipFallback > 0 && consumeSkippedFallback(t, text))
            continue;
        switch (t.kind) {
        case RtfTokenizer::Kind::GroupStart:
            onGroupStart();
            opened = true;
            break;
        case RtfTokenizer::Kind::GroupEnd:
            onGroupEnd();
            break;
        case RtfTokenizer::Kind::ControlWord:
            onControlWord(t);
            break;
        case RtfTokenizer::Kind::ControlSymbol:
            onControlSymbol(t.symbol);
            break;
        case RtfTokenizer::Kind::HexByte:
            onHexByte(t);
            break;
        case RtfTokenizer::Kind::Text:
            onText(text);
            break;
        case RtfTokenizer::Kind::Binary:
            onBinary(t.text);
            break;
        case RtfTokenizer::Kind::End:
            break;
        }
        // The document ends with the brace that closes its outermost group.
        if (opened && m_groups.size() == 1 && m_overflowDepth == 0)
            break;
    }
    // When the input stops early, the open groups are closed as if their braces had come, so that
    // a picture, field or bullet still being collected is finished.
    while (m_groups.size() > 1 || m_overflowDepth > 0)
        onGroupEnd();
    // Text after the last paragraph mark becomes a paragraph of its own; an empty rest adds none.
    if (pendingParagraphHasContent())
        endParagraph();
    // An open table reaches m_content only when it is closed, so one that ends the document has to
    // be closed here.
    closeTablesAbove(0);
    m_tok = nullptr;
    return std::move(m_content);
}

bool RtfParser::consumeSkippedFallback(const RtfTokenizer::Token& t, std::string_view& text) {
    switch (t.kind) {
    case RtfTokenizer::Kind::Text: {
        const std::size_t n = std::min(std::size_t(m_skipFallback), text.size());
        text.remove_prefix(n);
        m_skipFallback -= int(n);
        return text.empty();
    }
    // A brace ends the skip even if fewer characters were found than announced; it must still be
    // handled, or the group stack would go out of step.
    case RtfTokenizer::Kind::GroupStart:
    case RtfTokenizer::Kind::GroupEnd:
    case RtfTokenizer::Kind::End:
        m_skipFallback = 0;
        return false;
    default:
        // A hex byte, control word, control symbol or binary block counts as one character.
        --m_skipFallback;
        return true;
    }
}

// ---- groups and destinations

void RtfParser::onGroupStart() {
    // The waiting bytes belong to the outer group and are decoded before the copy is made.
    flushBytes();
    m_star = false;
    // Groups deeper than maxDepth are only counted, which bounds the stack. Words inside them act
    // on the deepest group that was stored.
    if (int(m_groups.size()) >= maxDepth) {
        ++m_overflowDepth;
        return;
    }
    // The new group starts with everything the outer one had, its cached format index included.
    m_groups.push_back(m_groups.back());
}

void RtfParser::onGroupEnd() {
    flushBytes();
    m_star = false;
    // The counted groups are the innermost, so closing braces use them up before a stored group is
    // popped.
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return;
    }
    // A closing brace too many leaves the base group in place.
    if (m_groups.size() <= 1)
        return;
    // The group's index on the stack. enterDestination stored the same number with the field,
    // picture or numbering it began, which tells whose end this is.
    const int depth = int(m_groups.size()) - 1;
    const Group& g = m_groups.back();
    // Finishes an entry that has no ';' before its brace. Calling it again for the same font adds
    // nothing, as its bytes are used up.
    if (g.dest == Dest::FontTable)
        finishFontName();
    // This and the two steps below must come before the pop: they read the group's properties, and
    // a field may still emit text into its destination.
    if (m_pictureDepth == depth)
        endPicture();
    if (m_numbering.depth == depth)
        endNumbering();
    // A loop, because one group may have started more than one field.
    while (!m_fields.empty() && m_fields.back().depth >= depth)
        endField();
    m_groups.pop_back();
}

void RtfParser::skipCurrentGroup() {
    // Outside the document's braces there is no group to skip.
    if (m_groups.size() <= 1 && m_overflowDepth == 0)
        return;
    // The tokenizer runs past the closing brace itself, so no GroupEnd token follows for it and
    // onGroupEnd is called by hand to keep the stack in step.
    m_tok->skipGroup();
    onGroupEnd();
}

bool RtfParser::enterDestination(Act act, int arg) {
    // skipCurrentGroup may pop the group that g refers to, so the cases that call it leave without
    // touching g again.
    Group& g = m_groups.back();
    const int depth = int(m_groups.size()) - 1;
    switch (act) {
    case Act::SkipDest:
        skipCurrentGroup();
        break;
    case Act::FontTable:
        g.dest = Dest::FontTable;
        // No font is being defined until a font word names one.
        m_fontTableCurrent = -1;
        break;
    case Act::ColourTable:
        g.dest = Dest::ColourTable;
        // -1 means the component was not given, which lets finishColour tell an empty entry from
        // black.
        m_red = m_green = m_blue = -1;
        break;
    case Act::Field:
        // Remembers how much had been shown so far; endField compares it to see whether the field
        // brought a result.
        m_fields.push_back(Field{{}, depth, m_emitted});
        break;
    case Act::FieldInst:
        // Instruction text has nowhere to go without a field around it.
        if (m_fields.empty())
            skipCurrentGroup();
        else
            g.dest = Dest::FieldInst;
        break;
    case Act::FieldResult:
        g.dest = Dest::Text;
        // The link goes on this group alone, so it ends with the result's closing brace.
        startFieldResult();
        break;
    case Act::Picture:
        // One picture is collected at a time, and only where text would be shown; the picture of a
        // dropped group, for instance, is skipped.
        if (m_pictureDepth >= 0 || !isBody(g.dest)) {
            skipCurrentGroup();
            break;
        }
        m_picture = PictureData{};
        m_pictureDepth = depth;
        g.dest = Dest::Picture;
        break;
    case Act::TextDest:
        // Inside a dropped group this brings back the destination that held before it. Elsewhere
        // the group keeps the one it inherited, so such a word does not turn other data into text.
        if (g.dest == Dest::DropText)
            g.dest = g.shownDest;
        break;
    case Act::DropText:
        // In nested dropped groups the outermost destination is kept; storing DropText here would
        // leave TextDest nothing to return to.
        if (g.dest != Dest::DropText)
            g.shownDest = g.dest;
        g.dest = Dest::DropText;
        break;
    case Act::NestTableProps:
        g.dest = Dest::NestTableProps;
        break;
    case Act::ListText:
        // The mark's text flows into the paragraph like other text. The flag stops prependBullet
        // from adding a second mark from an old-style definition.
        if (isBody(g.dest))
            m_paraHasListText = true;
        break;
    case Act::Numbering:
        // Definitions do not nest, and one outside the body has no paragraph to mark.
        if (!isBody(g.dest) || m_numbering.depth >= 0) {
            skipCurrentGroup();
            break;
        }
        m_numbering = Numbering{};
        m_numbering.depth = depth;
        g.dest = Dest::Numbering;
        break;
    case Act::NumberingText:
        if (g.dest != Dest::Numbering) {
            skipCurrentGroup();
            break;
        }
        m_numbering.textPart = arg;
        g.dest = Dest::NumberingText;
        break;
    default:
        return false;
    }
    return true;
}

// ---- tokens

void RtfParser::onControlWord(const RtfTokenizer::Token& t) {
    // Bytes read before the word must be decoded with the font and destination from before it.
    flushBytes();
    const ControlWord w = lookupControlWord(t.name);
    // The star concerns only the word right after it. A destination listed in isDestination is
    // entered as usual; any other word makes the whole group be skipped.
    if (m_star) {
        m_star = false;
        if (!isDestination(w.act)) {
            skipCurrentGroup();
            return;
        }
    }
    if (isDestination(w.act)) {
        enterDestination(w.act, w.arg);
        return;
    }
    applyWord(w, t.hasParam, t.param);
}

void RtfParser::onControlSymbol(char symbol) {
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        // Escaped characters join the waiting bytes like plain text, so they do not split a run.
        onText(std::string_view(&symbol, 1));
        break;
    case '~':
        // This and the characters below are given as Unicode and do not pass through the
        // document's code page.
        emitChar(0x00A0);
        break;
    case '-':
        emitChar(0x00AD);
        break;
    case '_':
        emitChar(0x2011);
        break;
    case '\t':
        emitChar(u'\t');
        break;
    // A backslash before a line break means the same as a paragraph mark.
    case '\n':
        flushBytes();
        if (isBody(m_groups.back().dest))
            endParagraph();
        break;
    case '*':
        flushBytes();
        m_star = true;
        break;
    default:
        break;
    }
}

void RtfParser::onHexByte(const RtfTokenizer::Token& t) {
    if (!t.valid)
        return;
    const char c = char(t.byte);
    // Bytes are gathered, not decoded one by one, because a double-byte character may arrive as
    // two tokens: in code page 932, 0x82 and 0xA0 together are one character.
    switch (m_groups.back().dest) {
    case Dest::Text:
    case Dest::NestTableProps:
    case Dest::FieldInst:
        m_bytes.push_back(c);
        break;
    case Dest::FontTable:
        // The lookup comes first because operator[] would create the font and so get round
        // maxFonts.
        if (m_fontTableCurrent >= 0 && m_fonts.count(m_fontTableCurrent))
            m_fonts[m_fontTableCurrent].nameBytes.push_back(c);
        break;
    case Dest::NumberingText:
        (m_numbering.textPart == 0 ? m_numbering.before : m_numbering.after).push_back(c);
        break;
    default:
        break;
    }
}

void RtfParser::onText(std::string_view text) {
    switch (m_groups.back().dest) {
    case Dest::Text:
    case Dest::NestTableProps:
    case Dest::FieldInst:
        m_bytes.append(text);
        break;
    case Dest::FontTable:
        for (char c : text) {
            if (c == ';')
                finishFontName();
            else if (m_fontTableCurrent >= 0 && m_fonts.count(m_fontTableCurrent))
                m_fonts[m_fontTableCurrent].nameBytes.push_back(c);
        }
        break;
    case Dest::ColourTable:
        // The components come as control words; only the ';' that ends an entry matters here.
        for (char c : text) {
            if (c == ';')
                finishColour();
        }
        break;
    case Dest::NumberingText:
        (m_numbering.textPart == 0 ? m_numbering.before : m_numbering.after).append(text);
        break;
    case Dest::Picture:
        // Two hex digits make a byte: 4 then F gives 4 * 16 + 15 = 79. The first digit is kept in
        // nibble between tokens, so a byte may be split by a line break, and characters that are
        // not digits are passed over.
        for (char c : text) {
            const int d = RtfTokenizer::hexValue(c);
            if (d < 0)
                continue;
            if (m_picture.nibble < 0) {
                m_picture.nibble = d;
            } else {
                m_picture.data.push_back(char(m_picture.nibble * 16 + d));
                m_picture.nibble = -1;
            }
        }
        break;
    default:
        break;
    }
}

void RtfParser::onBinary(std::string_view data) {
    flushBytes();
    if (m_groups.back().dest == Dest::Picture)
        m_picture.data.append(data);
}

// ---- control words

void RtfParser::applyWord(ControlWord w, bool hasParam, int param) {
    // Sorts the words that are not destinations by what they act on. Paragraph and table words
    // count only in body text and picture words only in a picture, while character words change
    // the group in whatever destination it has.
    const Dest dest = m_groups.back().dest;
    const bool inBody = isBody(dest);
    switch (w.act) {
    case Act::Ignore:
        break;
    case Act::Plain:
    case Act::Font:
    case Act::FontSize:
    case Act::Bold:
    case Act::Italic:
    case Act::Strike:
    case Act::Underline:
    case Act::UnderlineNone:
    case Act::UnderlineColour:
    case Act::Super:
    case Act::Sub:
    case Act::NoSuperSub:
    case Act::Foreground:
    case Act::Background:
    case Act::Hidden:
    case Act::Caps:
    case Act::SmallCaps:
        // In the font table this word begins a definition instead of choosing a font for text. It
        // also finishes the previous one, for entries without a ';'. With maxFonts reached, a new
        // number gets no entry and its name is dropped.
        if (w.act == Act::Font && dest == Dest::FontTable) {
            finishFontName();
            m_fontTableCurrent = param;
            // A font defined again (as in the Unicode copy of the table) starts afresh.
            if (m_fonts.count(param) || int(m_fonts.size()) < maxFonts)
                m_fonts[param] = Font{};
            break;
        }
        applyCharacterWord(w.act, w.arg, hasParam, param);
        break;
    case Act::ParagraphDefaults:
    case Act::Align:
    case Act::LeftIndent:
    case Act::RightIndent:
    case Act::FirstIndent:
    case Act::SpaceBefore:
    case Act::SpaceAfter:
    case Act::LineSpacing:
    case Act::LineMultiple:
    case Act::TabKind:
    case Act::TabStop:
    case Act::InTable:
    case Act::NestLevel:
    case Act::PageBreakBefore:
        // A missing number counts as 1, so that a page break word or nest level written alone
        // takes effect.
        if (inBody)
            applyParagraphWord(w.act, w.arg, hasParam ? param : 1);
        break;
    case Act::NumberingBullet:
        m_numbering.bullet = true;
        break;
    case Act::NumberingFont:
        m_numbering.font = param;
        break;
    case Act::Char:
        emitChar(char32_t(w.arg));
        break;
    case Act::ParagraphEnd:
        if (inBody)
            endParagraph();
        break;
    case Act::PageBreak:
        if (inBody) {
            // The order matters: endParagraph clears m_pageBreakNext, so the flag for the next
            // paragraph is set after it.
            endParagraph();
            m_pageBreakNext = true;
        }
        break;
    case Act::FootnoteMark:
        // The notes themselves are left out; their marks keep Word's automatic numbers.
        if (inBody)
            emitText(QString::number(++m_footnotes));
        break;
    case Act::Unicode: {
        // The number is often written as a signed 16-bit value: -3913 + 65536 = 61623, which is
        // 0xF0B7. Values below -32768 or beyond the last Unicode character become U+FFFD.
        char32_t ch = char32_t(param < 0 ? param + 65536 : param);
        if (param < -32768 || ch > 0x10FFFF)
            ch = 0xFFFD;
        if (ch != 0)
            emitChar(ch);
        m_skipFallback = m_groups.back().uc;
        break;
    }
    case Act::RowDefaults:
    case Act::CellRight:
    case Act::CellEnd:
    case Act::NestedCellEnd:
    case Act::RowEnd:
    case Act::NestedRowEnd:
    case Act::RowLeft:
    case Act::RowGap:
    case Act::CellMergeFirst:
    case Act::CellMerge:
    case Act::CellVMergeFirst:
    case Act::CellVMerge:
    case Act::CellBorder:
    case Act::BorderNone:
    case Act::CellBackground:
        if (inBody)
            applyTableWord(w.act, param);
        break;
    case Act::PictureKind:
    case Act::PictureWidth:
    case Act::PictureHeight:
    case Act::PictureGoalWidth:
    case Act::PictureGoalHeight:
    case Act::PictureScaleX:
    case Act::PictureScaleY:
        if (dest == Dest::Picture)
            applyPictureWord(w.act, w.arg, param);
        break;
    default:
        applyDocumentWord(w.act, w.arg, hasParam, param);
        break;
    }
    // True only until the next word that comes through here. applyTableWord has already read the
    // old value, so a "no border" word sees whether a border word came just before it.
    m_borderWord = w.act == Act::CellBorder;
}

void RtfParser::applyCharacterWord(Act act, int arg, bool hasParam, int param) {
    // The group's cached format no longer fits its properties; formatFor looks it up again when
    // text comes.
    m_groups.back().format = -1;
    CharProps& c = m_groups.back().chr;
    const bool on = isOn(hasParam, param);
    switch (act) {
    // The link comes from the field around the text, not from a character word, so a reset of the
    // formatting must not end it.
    case Act::Plain: {
        const int link = c.link;
        c = CharProps{};
        c.link = link;
        break;
    }
    case Act::Font:
        c.font = param;
        break;
    case Act::FontSize:
        // Sizes are in half points: 24, the value for a missing or zero size, is 12 points.
        c.halfPoints = (hasParam && param > 0) ? std::min(param, 3276) : 24;
        break;
    case Act::Bold:
        c.bold = on;
        break;
    case Act::Italic:
        c.italic = on;
        break;
    case Act::Strike:
        c.strike = on;
        break;
    case Act::Underline:
        c.underline = on ? std::uint8_t(arg) : 0;
        break;
    case Act::UnderlineNone:
        c.underline = 0;
        break;
    case Act::UnderlineColour:
        c.ulColour = param;
        break;
    case Act::Super:
        c.vertical = on ? 1 : 0;
        break;
    case Act::Sub:
        c.vertical = on ? 2 : 0;
        break;
    case Act::NoSuperSub:
        c.vertical = 0;
        break;
    case Act::Foreground:
        c.fg = param;
        break;
    case Act::Background:
        // Background 0 or no number means none, so the first entry of the colour table is not used
        // as a background.
        c.bg = (hasParam && param > 0) ? param : -1;
        break;
    case Act::Hidden:
        c.hidden = on;
        break;
    case Act::Caps:
        c.caps = on ? 1 : 0;
        break;
    case Act::SmallCaps:
        c.caps = on ? 2 : 0;
        break;
    default:
        break;
    }
}

void RtfParser::applyParagraphWord(Act act, int arg, int param) {
    ParaProps& p = m_groups.back().para;
    switch (act) {
    case Act::ParagraphDefaults:
        // Also clears the tab stops and takes the paragraph out of its table; words after this one
        // must say again that it is in one.
        p = ParaProps{};
        break;
    case Act::Align:
        p.align = arg;
        break;
    case Act::LeftIndent:
        p.li = clampTwips(param);
        break;
    case Act::RightIndent:
        p.ri = clampTwips(param);
        break;
    case Act::FirstIndent:
        p.fi = clampTwips(param);
        break;
    case Act::SpaceBefore:
        p.sb = std::clamp(param, 0, maxTwips);
        break;
    case Act::SpaceAfter:
        p.sa = std::clamp(param, 0, maxTwips);
        break;
    case Act::LineSpacing:
        // The sign is kept because makeBlockFormat reads a negative value as an exact height.
        p.sl = clampTwips(param);
        break;
    case Act::LineMultiple:
        p.slMult = param != 0;
        break;
    case Act::TabKind:
        // The kind is written before its tab stop. It waits here and falls back to 0 after one
        // stop, so it does not spread to the next.
        p.pendingTabKind = arg;
        break;
    case Act::TabStop:
        // Stops beyond maxTabs are dropped, but the waiting kind is still used up.
        if (int(p.tabs.size()) < maxTabs)
            p.tabs.push_back(TabStop{std::clamp(param, 0, maxTwips), p.pendingTabKind});
        p.pendingTabKind = 0;
        break;
    case Act::InTable:
        p.inTable = true;
        break;
    case Act::NestLevel:
        // Level 0 leaves the table. A higher level alone does not enter one, since paragraphDepth
        // counts the level only when inTable is set.
        p.itap = std::clamp(param, 0, maxTableDepth);
        if (p.itap == 0)
            p.inTable = false;
        break;
    case Act::PageBreakBefore:
        p.pageBreakBefore = param != 0;
        break;
    default:
        break;
    }
}

void RtfParser::applyTableWord(Act act, int param) {
    const ParaProps& p = m_groups.back().para;
    const bool inProps = m_groups.back().dest == Dest::NestTableProps;
    // Row properties inside NestTableProps describe a nested row, at depth 2 or more; those
    // outside describe the outermost row, even when the paragraph itself is nested.
    const int defsDepth = inProps ? std::max(2, p.itap) : 1;
    RowDefs& defs = defsFor(defsDepth);
    switch (act) {
    case Act::RowDefaults:
        defs = RowDefs{};
        break;
    case Act::CellRight:
        // The cell words before this one have gathered in pending. The right edge completes the
        // definition, and pending starts afresh so that borders and merges do not pass to the next
        // cell.
        defs.pending.right = clampTwips(param);
        if (int(defs.defs.size()) < maxCellDefs)
            defs.defs.push_back(defs.pending);
        defs.pending = CellDef{};
        break;
    case Act::CellEnd:
        endCell(std::max(1, p.itap));
        break;
    case Act::NestedCellEnd:
        endCell(std::max(2, p.itap));
        break;
    case Act::RowEnd:
        // This word ends a row of the outermost table whatever the nest level is; endRow closes
        // deeper tables first.
        endRow(1);
        break;
    case Act::NestedRowEnd:
        endRow(std::max(2, p.itap));
        break;
    case Act::RowLeft:
        defs.left = clampTwips(param);
        break;
    case Act::RowGap:
        defs.gap = std::clamp(param, 0, 1440);
        break;
    case Act::CellMergeFirst:
        defs.pending.mergeFirst = true;
        break;
    case Act::CellMerge:
        defs.pending.merged = true;
        break;
    case Act::CellVMergeFirst:
        defs.pending.vmergeFirst = true;
        break;
    case Act::CellVMerge:
        defs.pending.vmerged = true;
        break;
    case Act::CellBorder:
        defs.pending.border = true;
        break;
    case Act::BorderNone:
        // "No border" right after a cell border word takes that border back.
        if (m_borderWord)
            defs.pending.border = false;
        break;
    case Act::CellBackground:
        defs.pending.background = param;
        break;
    default:
        break;
    }
}

void RtfParser::applyPictureWord(Act act, int arg, int param) {
    switch (act) {
    case Act::PictureKind:
        m_picture.kind = arg;
        break;
    case Act::PictureWidth:
        m_picture.w = param;
        break;
    case Act::PictureHeight:
        m_picture.h = param;
        break;
    case Act::PictureGoalWidth:
        m_picture.goalW = param;
        break;
    case Act::PictureGoalHeight:
        m_picture.goalH = param;
        break;
    case Act::PictureScaleX:
        m_picture.scaleX = param;
        break;
    case Act::PictureScaleY:
        m_picture.scaleY = param;
        break;
    default:
        break;
    }
}

void RtfParser::applyDocumentWord(Act act, int arg, bool hasParam, int param) {
    switch (act) {
    case Act::CodePage:
        // Some words stand for a fixed code page in arg; with arg 0 the number written after the
        // word is used.
        if (arg != 0)
            m_docCodePage = arg;
        else if (hasParam && param > 0)
            m_docCodePage = param;
        break;
    case Act::DefaultFont:
        m_defaultFont = param;
        break;
    case Act::DefaultTab:
        if (param > 0)
            m_content.defaultTab = px(std::min(param, maxTwips));
        break;
    case Act::UnicodeSkip:
        // The cap keeps a large count from swallowing real text after each Unicode character.
        m_groups.back().uc = std::clamp(param, 0, 8);
        break;
    case Act::FontCharset:
    case Act::FontCodePage:
    case Act::FontFamily:
        // Acts on the font being defined. Charset and code page both set codePage, so the later
        // one wins; 0 leaves the choice to the document's code page.
        if (m_groups.back().dest == Dest::FontTable && m_fonts.count(m_fontTableCurrent)) {
            Font& f = m_fonts[m_fontTableCurrent];
            if (act == Act::FontCharset) {
                f.charset = param;
                f.codePage = RtfCodePages::forCharset(param);
            } else if (act == Act::FontCodePage) {
                f.codePage = param;
            } else {
                f.hint = arg;
            }
        }
        break;
    case Act::Red:
        m_red = std::clamp(param, 0, 255);
        break;
    case Act::Green:
        m_green = std::clamp(param, 0, 255);
        break;
    case Act::Blue:
        m_blue = std::clamp(param, 0, 255);
        break;
    default:
        break;
    }
}

// ---- text

int RtfParser::currentCodePage() const {
    // Text with no font of its own uses the default font. A font that is unknown or has code page
    // 0 leaves the choice to the document's.
    const CharProps& c = m_groups.back().chr;
    const auto it = m_fonts.find(c.font >= 0 ? c.font : m_defaultFont);
    if (it != m_fonts.end() && it->second.codePage != 0)
        return it->second.codePage;
    return m_docCodePage;
}

RtfCodePages::Glyphs RtfParser::currentGlyphs() const {
    const CharProps& c = m_groups.back().chr;
    const auto it = m_fonts.find(c.font >= 0 ? c.font : m_defaultFont);
    return it == m_fonts.end() ? RtfCodePages::Glyphs::None : it->second.glyphs;
}

void RtfParser::flushBytes() {
    if (m_bytes.empty())
        return;
    // Decodes with the font of the current group, so callers run it before they change that font,
    // switch destination or add text that must come after these bytes. m_decoded is kept between
    // calls to save allocations.
    m_codePages.decode(m_bytes, currentCodePage(), currentGlyphs(), m_decoded);
    m_bytes.clear();
    emitText(m_decoded);
}

void RtfParser::emitChar(char32_t ch) {
    flushBytes();
    // Symbol fonts written as Unicode use the private-use page F0xx for their glyph numbers.
    const auto glyphs = currentGlyphs();
    // A bullet written as 0xF0B7 becomes the byte 0xB7, which the font's glyph table then maps to
    // the character it draws.
    if (glyphs != RtfCodePages::Glyphs::None && ch >= 0xF020 && ch <= 0xF0FF) {
        const char byte = char(ch - 0xF000);
        emitText(m_codePages.decode(std::string_view(&byte, 1), 0, glyphs));
        return;
    }
    emitText(QString::fromUcs4(&ch, 1));
}

void RtfParser::emitText(QStringView text) {
    if (text.isEmpty())
        return;
    Group& g = m_groups.back();
    switch (g.dest) {
    case Dest::Text:
    case Dest::NestTableProps: {
        // Hidden text adds neither to the paragraph nor to m_emitted.
        if (g.chr.hidden)
            return;
        const int format = formatFor(g);
        // Text in the same format extends the last span. The span lengths must add up to the
        // length of the text, because the builder cuts the text by them.
        if (!m_para.spans.empty() && m_para.spans.back().format == format)
            m_para.spans.back().length += text.size();
        else
            m_para.spans.push_back(Span{text.size(), format});
        m_para.text += text;
        m_emitted += text.size();
        break;
    }
    case Dest::FieldInst:
        if (!m_fields.empty())
            m_fields.back().inst += text;
        break;
    case Dest::FontTable:
        if (m_fonts.count(m_fontTableCurrent))
            m_fonts[m_fontTableCurrent].name += text;
        break;
    default:
        break;
    }
}

int RtfParser::formatFor(Group& group) {
    // The index is found once per group and kept until a character word or a link resets it to -1.
    if (group.format < 0)
        group.format = formatFor(group.chr);
    return group.format;
}

int RtfParser::formatFor(const CharProps& props) {
    // Runs often return to the format just used, and comparing the properties is cheaper than
    // hashing them.
    if (m_lastFormat >= 0 && props == m_lastProps)
        return m_lastFormat;
    auto it = m_formatIndex.find(props);
    if (it == m_formatIndex.end()) {
        // Built when text first needs it, from the fonts and colours read by then; a later change
        // to those tables does not alter it. Formats are only appended, so indexes already in
        // spans stay right.
        QTextCharFormat f = makeCharFormat(props);
        if (m_options.adoptFormat)
            f = m_options.adoptFormat(f);
        m_content.charFormats.push_back(f);
        it = m_formatIndex.emplace(props, int(m_content.charFormats.size()) - 1).first;
    }
    m_lastProps = props;
    m_lastFormat = it->second;
    return it->second;
}

// Paragraphs with equal properties share one format. Callers clear pendingTabKind first.
int RtfParser::blockFormatFor(const ParaProps& props) {
    auto it = m_blockIndex.find(props);
    if (it == m_blockIndex.end()) {
        m_content.blockFormats.push_back(makeBlockFormat(props));
        it = m_blockIndex.emplace(props, int(m_content.blockFormats.size()) - 1).first;
    }
    return it->second;
}

QTextCharFormat RtfParser::makeCharFormat(const CharProps& p) const {
    QTextCharFormat f;
    const auto font = m_fonts.find(p.font >= 0 ? p.font : m_defaultFont);
    // A font that is unknown or has no name sets no family.
    if (font != m_fonts.end() && !font->second.name.isEmpty()) {
        f.setFontFamilies(QStringList{font->second.name});
        if (font->second.hint != QFont::AnyStyle)
            f.setFontStyleHint(QFont::StyleHint(font->second.hint));
    }
    f.setFontPointSize(p.halfPoints / 2.0);
    if (p.bold)
        f.setFontWeight(QFont::Bold);
    if (p.italic)
        f.setFontItalic(true);
    if (p.strike)
        f.setFontStrikeOut(true);
    if (p.underline != 0)
        f.setUnderlineStyle(QTextCharFormat::UnderlineStyle(p.underline));
    // An index out of range, such as -1 for none, gives an invalid colour, just as an "auto" entry
    // does; the tests below treat both as no colour.
    const auto colour = [this](int i) {
        return i >= 0 && i < int(m_content.colours.size()) ? m_content.colours[std::size_t(i)]
                                                           : QColor();
    };
    if (p.underline != 0 && colour(p.ulColour).isValid())
        f.setUnderlineColor(colour(p.ulColour));
    if (p.vertical != 0)
        f.setVerticalAlignment(p.vertical == 1 ? QTextCharFormat::AlignSuperScript
                                               : QTextCharFormat::AlignSubScript);
    if (p.caps != 0)
        f.setFontCapitalization(p.caps == 1 ? QFont::AllUppercase : QFont::SmallCaps);
    const QColor fg = colour(p.fg).isValid() ? colour(p.fg) : m_options.defaultColour;
    // Only a colour the document names is recorded and passed to the documentColour hook, along
    // with the run's background, which may be invalid. Text without one takes the default colour
    // unchanged.
    if (colour(p.fg).isValid()) {
        f.setProperty(documentColourProperty, fg);
        f.setForeground(m_options.documentColour ? m_options.documentColour(fg, colour(p.bg)) : fg);
    } else if (fg.isValid()) {
        f.setForeground(fg);
    }
    if (colour(p.bg).isValid())
        f.setBackground(colour(p.bg));
    if (p.link >= 0 && p.link < int(m_links.size())) {
        f.setAnchor(true);
        f.setAnchorHref(m_links[std::size_t(p.link)]);
    }
    return f;
}

double RtfParser::px(int twips) const {
    // There are 1440 twips to an inch: 720 at 96 dpi is 48 pixels.
    return twips * m_options.dpi / 1440.0;
}

QTextBlockFormat RtfParser::makeBlockFormat(const ParaProps& p) const {
    QTextBlockFormat b;
    if (p.align != 0)
        b.setAlignment(Qt::Alignment(p.align));
    // A negative left indent counts as 0, since text is not moved out past the page's edge.
    const int li = std::max(0, p.li);
    if (li != 0)
        b.setLeftMargin(px(li));
    if (p.ri > 0)
        b.setRightMargin(px(p.ri));
    // A hanging first line may reach back only as far as the left margin: with li 360, an fi of
    // -720 is cut to -360.
    if (p.fi != 0)
        b.setTextIndent(px(std::max(p.fi, -li)));
    if (p.sb != 0)
        b.setTopMargin(px(p.sb));
    if (p.sa != 0)
        b.setBottomMargin(px(p.sa));
    // As a multiple, 240 is single spacing, so 360 gives 150 percent. Otherwise a positive value
    // is a minimum height and a negative one an exact height; 0 leaves the line height alone.
    if (p.sl > 0 && p.slMult)
        b.setLineHeight(p.sl * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else if (p.sl > 0)
        b.setLineHeight(px(p.sl), QTextBlockFormat::MinimumHeight);
    else if (p.sl < 0)
        b.setLineHeight(px(-p.sl), QTextBlockFormat::FixedHeight);
    if (!p.tabs.empty()) {
        QList<QTextOption::Tab> tabs;
        for (const TabStop& t : p.tabs)
            tabs.append(QTextOption::Tab(px(t.pos), QTextOption::TabType(t.kind)));
        b.setTabPositions(tabs);
    }
    if (p.pageBreakBefore)
        b.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return b;
}

// ---- paragraphs and tables

bool RtfParser::pendingParagraphHasContent() const {
    // A picture counts, being one character of the text. Bytes still in m_bytes do not, so flush
    // them before asking.
    return !m_para.text.isEmpty();
}

int RtfParser::paragraphDepth() const {
    // 0 outside tables. In a table the depth is at least 1, even where no nest level was given.
    const ParaProps& p = m_groups.back().para;
    return p.inTable ? std::max(1, p.itap) : 0;
}

RtfParser::RowDefs& RtfParser::defsFor(int depth) {
    return m_rowDefs[std::size_t(std::clamp(depth, 0, maxTableDepth))];
}

void RtfParser::endParagraph() {
    flushBytes();
    // A copy, so that a page break meant for this paragraph does not stay with the group and
    // repeat on those after it.
    ParaProps props = m_groups.back().para;
    props.pageBreakBefore = props.pageBreakBefore || m_pageBreakNext;
    m_pageBreakNext = false;
    props.pendingTabKind = 0;
    Paragraph p = std::move(m_para);
    m_para = Paragraph{};
    prependBullet(p);
    p.blockFormat = blockFormatFor(props);
    // An empty paragraph is placed too, as a blank line. One at a lower depth than the last closes
    // the tables above it.
    placeBlock(Block(std::move(p)), paragraphDepth());
}

void RtfParser::prependBullet(Paragraph& p) {
    if (!m_paraBullet.isEmpty() && !m_paraHasListText) {
        const QString bullet = m_paraBullet + u'\t';
        // The mark takes the look of the paragraph's first text, or of the current group when
        // there is none.
        const int format = p.spans.empty() ? formatFor(m_groups.back()) : p.spans[0].format;
        p.text.prepend(bullet);
        // The added span keeps the span lengths equal to the text, which has grown by the bullet
        // and its tab.
        p.spans.insert(p.spans.begin(), Span{bullet.size(), format});
    }
    // A bullet serves one paragraph, whether it was used or not.
    m_paraBullet.clear();
    m_paraHasListText = false;
}

void RtfParser::endCell(int depth) {
    flushBytes();
    depth = std::min(depth, maxTableDepth);
    ParaProps props = m_groups.back().para;
    props.inTable = true;
    props.pendingTabKind = 0;
    Paragraph p = std::move(m_para);
    m_para = Paragraph{};
    prependBullet(p);
    p.blockFormat = blockFormatFor(props);
    // Places a paragraph even when it is empty, so each cell holds at least one. This also opens
    // the tables down to depth, without which the index below would be out of range.
    placeBlock(Block(std::move(p)), depth);
    OpenTable& t = m_tables[std::size_t(depth - 1)];
    t.row.cells.push_back(std::move(t.cell));
    t.cell = Cell{};
}

void RtfParser::endRow(int depth) {
    flushBytes();
    depth = std::min(depth, maxTableDepth);
    // Text after the last cell mark becomes a cell of this row.
    if (pendingParagraphHasContent())
        endCell(depth);
    // No table is open this deep, so there is no row to end.
    if (int(m_tables.size()) < depth)
        return;
    // Nested tables have to land in the current cell before that cell is moved into the row.
    closeTablesAbove(depth);
    OpenTable& t = m_tables[std::size_t(depth - 1)];
    if (!t.cell.blocks.empty()) {
        t.row.cells.push_back(std::move(t.cell));
        t.cell = Cell{};
    }
    finishRow(t, depth);
}

void RtfParser::finishRow(OpenTable& open, int depth) {
    // A row end with no cells before it adds no row.
    if (open.row.cells.empty())
        return;
    // The definitions are read only now, so they may be written before or after the cells' text.
    // They are copied, not moved: a row that gives none of its own uses those of the row before.
    const RowDefs& defs = defsFor(depth);
    open.row.defs = defs.defs;
    open.row.left = defs.left;
    open.row.gap = defs.gap;
    open.table->rows.push_back(std::move(open.row));
    open.row = Row{};
}

void RtfParser::placeBlock(Block block, int depth) {
    // Closing comes first, so an inner table that has ended goes into its outer cell ahead of this
    // block and reading order is kept.
    closeTablesAbove(depth);
    openTablesTo(depth);
    if (depth == 0)
        m_content.blocks.push_back(std::move(block));
    else
        m_tables[std::size_t(depth - 1)].cell.blocks.push_back(std::move(block));
}

void RtfParser::openTablesTo(int depth) {
    while (int(m_tables.size()) < depth)
        m_tables.emplace_back();
}

void RtfParser::closeTablesAbove(int depth) {
    while (int(m_tables.size()) > depth) {
        OpenTable open = std::move(m_tables.back());
        m_tables.pop_back();
        // The depth the table had before it was popped: with three open, two remain and the level
        // is 3.
        const int level = int(m_tables.size()) + 1;
        // A cell and row left unfinished are kept, since a table may end without its last row
        // mark.
        if (!open.cell.blocks.empty())
            open.row.cells.push_back(std::move(open.cell));
        finishRow(open, level);
        if (open.table->rows.empty())
            continue;
        Block b(std::move(open.table));
        // A nested table becomes a block of the cell around it; the outermost one goes into the
        // document.
        if (m_tables.empty())
            m_content.blocks.push_back(std::move(b));
        else
            m_tables.back().cell.blocks.push_back(std::move(b));
    }
}

// ---- fonts, colours, fields, pictures

void RtfParser::finishFontName() {
    const auto it = m_fonts.find(m_fontTableCurrent);
    if (it == m_fonts.end())
        return;
    Font& f = it->second;
    if (!f.nameBytes.empty()) {
        // The symbol code page describes glyphs, not the letters of the font's own name, so the
        // name is read in the document's code page.
        const int cp = f.codePage != 0 && f.codePage != RtfCodePages::symbolCodePage
                           ? f.codePage
                           : m_docCodePage;
        f.name += m_codePages.decode(f.nameBytes, cp);
        f.nameBytes.clear();
    }
    f.name = f.name.trimmed();
    // Set last, because the choice depends on the finished, trimmed name.
    f.glyphs = RtfCodePages::glyphsFor(f.charset, f.name);
}

void RtfParser::finishColour() {
    QColor c;
    // If one component was given, the missing ones are 0: red 255 alone is (255, 0, 0). With none
    // given the colour stays invalid, meaning "auto", but it is stored all the same because text
    // refers to colours by position.
    if (m_red >= 0 || m_green >= 0 || m_blue >= 0)
        c = QColor(std::max(m_red, 0), std::max(m_green, 0), std::max(m_blue, 0));
    if (int(m_content.colours.size()) < maxColours)
        m_content.colours.push_back(c);
    m_red = m_green = m_blue = -1;
}

void RtfParser::startFieldResult() {
    if (m_fields.empty())
        return;
    // The instruction has to be read before its result for the link to be known here.
    const QStringList words = fieldWords(m_fields.back().inst);
    if (words.isEmpty() || words.front().compare(u"HYPERLINK", Qt::CaseInsensitive) != 0)
        return;
    const QString target = hyperlinkTarget(words);
    if (target.isEmpty())
        return;
    m_links.push_back(target);
    // Groups inside the result copy this index, so the link covers them too.
    m_groups.back().chr.link = int(m_links.size()) - 1;
    m_groups.back().format = -1;
}

void RtfParser::endField() {
    const Field f = std::move(m_fields.back());
    m_fields.pop_back();
    // Text or a picture has appeared since the field began, so its result is already in the
    // paragraph.
    if (m_emitted != f.emittedAtStart)
        return;
    // A SYMBOL field whose result was not written: show the symbol it names.
    const QStringList words = fieldWords(f.inst);
    if (words.size() < 2 || words.front().compare(u"SYMBOL", Qt::CaseInsensitive) != 0)
        return;
    bool ok = false;
    // The code may be decimal or hex: 183 and 0xB7 name the same character.
    const int code = words[1].toInt(&ok, words[1].startsWith(u"0x") ? 16 : 10);
    if (!ok || code <= 0 || code > 0xFFFF)
        return;
    QString face;
    bool unicode = false;
    for (qsizetype i = 2; i < words.size(); ++i) {
        if (words[i].compare(u"\\f", Qt::CaseInsensitive) == 0 && i + 1 < words.size())
            face = words[++i];
        else if (words[i].compare(u"\\u", Qt::CaseInsensitive) == 0)
            unicode = true;
    }
    if (unicode || code > 0xFF) {
        emitChar(char32_t(code));
        return;
    }
    const char byte = char(code);
    const auto glyphs = RtfCodePages::glyphsFor(face.isEmpty() ? 0 : 2, face);
    emitText(m_codePages.decode(std::string_view(&byte, 1), m_docCodePage, glyphs));
}

void RtfParser::endNumbering() {
    const Numbering n = std::move(m_numbering);
    m_numbering = Numbering{};
    // Only bullets are kept; a numbered definition leaves the paragraph without a mark from here.
    if (!n.bullet)
        return;
    const auto font = m_fonts.find(n.font);
    const bool known = font != m_fonts.end();
    const int cp = known && font->second.codePage != 0 ? font->second.codePage : m_docCodePage;
    const auto glyphs = known ? font->second.glyphs : RtfCodePages::Glyphs::None;
    // Waits until the paragraph ends, when prependBullet puts it in front of the text.
    m_paraBullet =
        m_codePages.decode(n.before, cp, glyphs) + m_codePages.decode(n.after, cp, glyphs);
}

void RtfParser::endPicture() {
    // Reset before the early returns, so that a picture which is not shown does not block the next
    // one.
    m_pictureDepth = -1;
    PictureData pic = std::move(m_picture);
    m_picture = PictureData{};
    const Group& g = m_groups.back();
    if ((pic.kind != 1 && pic.kind != 2) || pic.data.empty() || g.chr.hidden)
        return;
    QByteArray bytes(pic.data.data(), qsizetype(pic.data.size()));
    // The buffer reads from bytes without copying them, so bytes must outlive the reader.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, pic.kind == 1 ? "png" : "jpeg");
    // The size is asked for before decoding, so an oversized picture costs no memory for its
    // pixels. One whose size can't be told is left out.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > 16384 || size.height() > 16384 ||
        qint64(size.width()) * size.height() > maxPicturePixels)
        return;
    const QImage image = reader.read();
    if (image.isNull())
        return;
    // The wanted size in twips comes first, then the stated size taken as pixels, then the image's
    // own.
    double w = pic.goalW > 0 ? px(pic.goalW) : (pic.w > 0 ? pic.w : image.width());
    double h = pic.goalH > 0 ? px(pic.goalH) : (pic.h > 0 ? pic.h : image.height());
    // The scale is in percent: a goal of 1440 at 96 dpi is 96 pixels, and a scale of 50 makes it
    // 48. Each side ends between 1 and maxPictureSide.
    w = std::clamp(w * std::clamp(pic.scaleX, 1, 1000) / 100.0, 1.0, double(maxPictureSide));
    h = std::clamp(h * std::clamp(pic.scaleY, 1, 1000) / 100.0, 1.0, double(maxPictureSide));

    // The count of pictures so far makes the name unique within the document; the builder
    // registers the image under it.
    const QString name = QStringLiteral("rtf-image-%1").arg(m_content.pictures.size());
    m_content.pictures.push_back(Picture{name, image});
    QTextImageFormat f;
    f.merge(makeCharFormat(g.chr));
    f.setName(name);
    f.setWidth(w);
    f.setHeight(h);
    QTextCharFormat adopted = m_options.adoptFormat ? m_options.adoptFormat(f) : f;
    // Not entered in m_formatIndex: the format carries this picture's name and size, so no other
    // run may share it.
    m_content.charFormats.push_back(adopted);
    m_para.spans.push_back(Span{1, int(m_content.charFormats.size()) - 1});
    m_para.text += QChar(QChar::ObjectReplacementCharacter);
    ++m_emitted;
    m_lastFormat = -1;
}

} // namespace rtf
