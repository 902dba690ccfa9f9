#pragma once

#include "richtext/RtfCodePages.h"
#include "richtext/RtfContent.h"
#include "richtext/RtfControlWords.h"
#include "richtext/RtfTokenizer.h"

#include <QHash>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct RtfReadOptions;

namespace rtf {

// Turns RTF tokens into Content. Group state (character and paragraph properties, the
// destination, \uc) is pushed at "{" and restored at "}"; tables are collected per nesting
// level until a paragraph outside them ends.
class RtfParser {
public:
    explicit RtfParser(const RtfReadOptions& options);
    Content parse(std::string_view bytes);

    static constexpr int maxDepth = 512;
    static constexpr int maxFonts = 4096;
    static constexpr int maxColours = 4096;
    static constexpr int maxTabs = 64;
    static constexpr int maxCellDefs = 128;
    // Qt lays out each nesting level of tables twice over, so deeper nesting costs time
    // doubling per level; real documents nest two or three tables deep.
    static constexpr int maxTableDepth = 6;

    enum class Dest : std::uint8_t {
        Text,
        FontTable,
        ColourTable,
        FieldInst,
        Picture,
        DropText,
        NestTableProps,
        Numbering,
        NumberingText,
    };

    struct CharProps {
        int font = -1;
        int halfPoints = 24;
        int fg = -1, bg = -1, ulColour = -1;
        int link = -1;
        std::uint8_t underline = 0;
        std::uint8_t vertical = 0; // 1 super, 2 sub
        std::uint8_t caps = 0;     // 1 all, 2 small
        bool bold = false, italic = false, strike = false, hidden = false;
        bool operator==(const CharProps&) const = default;
    };

    struct TabStop {
        int pos = 0;
        int kind = 0;
        bool operator==(const TabStop&) const = default;
    };

    struct ParaProps {
        std::vector<TabStop> tabs;
        int align = 0;
        int li = 0, ri = 0, fi = 0, sb = 0, sa = 0, sl = 0;
        int itap = 1;
        int pendingTabKind = 0;
        bool slMult = false;
        bool inTable = false;
        bool pageBreakBefore = false;
        bool operator==(const ParaProps&) const = default;
    };

    struct Group {
        CharProps chr;
        ParaProps para;
        Dest dest = Dest::Text;
        Dest shownDest = Dest::Text; // what \ud or \result turn a DropText group back into
        int uc = 1;
        // The character format of chr once looked up; -1 after chr changed. Groups inherit
        // it, so a group that only holds text needs no lookup of its own.
        int format = -1;
    };

private:
    struct Font {
        QString name;
        std::string nameBytes;
        int charset = -1;
        int codePage = 0;
        int hint = 0;
        RtfCodePages::Glyphs glyphs = RtfCodePages::Glyphs::None;
    };

    struct Field {
        QString inst;
        int depth = 0;
        qsizetype emittedAtStart = 0;
    };

    struct PictureData {
        std::string data;
        int kind = 0;
        int w = 0, h = 0, goalW = 0, goalH = 0, scaleX = 100, scaleY = 100;
        int nibble = -1;
    };

    // An old-style bullet (\pn): shown before the paragraph unless it has its own \pntext.
    struct Numbering {
        std::string before, after;
        int font = -1;
        bool bullet = false;
        int depth = -1;
        int textPart = 0;
    };

    struct OpenTable {
        std::unique_ptr<Table> table = std::make_unique<Table>();
        Row row;
        Cell cell;
    };

    struct RowDefs {
        std::vector<CellDef> defs;
        CellDef pending;
        int left = 0;
        int gap = 0;
    };

    struct CharPropsHash {
        std::size_t operator()(const CharProps& p) const;
    };
    struct ParaPropsHash {
        std::size_t operator()(const ParaProps& p) const;
    };

    // tokens
    void onGroupStart();
    void onGroupEnd();
    void onControlWord(const RtfTokenizer::Token& t);
    void onControlSymbol(char symbol);
    void onHexByte(const RtfTokenizer::Token& t);
    void onText(std::string_view text);
    void onBinary(std::string_view data);
    bool consumeSkippedFallback(const RtfTokenizer::Token& t, std::string_view& text);

    // destinations and words
    bool enterDestination(Act act, int arg);
    void skipCurrentGroup();
    void applyWord(ControlWord w, bool hasParam, int param);
    void applyCharacterWord(Act act, int arg, bool hasParam, int param);
    void applyParagraphWord(Act act, int arg, int param);
    void applyTableWord(Act act, int param);
    void applyDocumentWord(Act act, int arg, bool hasParam, int param);
    void applyPictureWord(Act act, int arg, int param);

    // text
    void flushBytes();
    void emitText(QStringView text);
    void emitChar(char32_t ch);
    int currentCodePage() const;
    RtfCodePages::Glyphs currentGlyphs() const;
    int formatFor(Group& group);
    int formatFor(const CharProps& props);
    int blockFormatFor(const ParaProps& props);
    QTextCharFormat makeCharFormat(const CharProps& props) const;
    QTextBlockFormat makeBlockFormat(const ParaProps& props) const;

    // paragraphs and tables
    void endParagraph();
    void endCell(int depth);
    void endRow(int depth);
    void placeBlock(Block block, int depth);
    void openTablesTo(int depth);
    void closeTablesAbove(int depth);
    void finishRow(OpenTable& open, int depth);
    bool pendingParagraphHasContent() const;
    int paragraphDepth() const;
    RowDefs& defsFor(int depth);

    // fonts, colours, fields, pictures
    void finishFontName();
    void finishColour();
    void endField();
    void startFieldResult();
    void endPicture();
    void endNumbering();
    void prependBullet(Paragraph& p);
    double px(int twips) const;

    const RtfReadOptions& m_options;
    Content m_content;
    RtfTokenizer* m_tok = nullptr;
    std::vector<Group> m_groups;
    int m_overflowDepth = 0;
    bool m_star = false;
    int m_skipFallback = 0;

    RtfCodePages m_codePages;
    int m_docCodePage = 1252;
    int m_defaultFont = -1;
    std::string m_bytes;
    QString m_decoded;

    std::map<int, Font> m_fonts;
    int m_fontTableCurrent = -1;
    int m_red = -1, m_green = -1, m_blue = -1;

    std::vector<Field> m_fields;
    std::vector<QString> m_links;
    qsizetype m_emitted = 0;
    PictureData m_picture;
    int m_pictureDepth = -1;

    Numbering m_numbering;
    QString m_paraBullet;
    bool m_paraHasListText = false;
    Paragraph m_para;
    bool m_pageBreakNext = false;
    int m_footnotes = 0;
    std::vector<OpenTable> m_tables;
    std::vector<RowDefs> m_rowDefs;

    std::unordered_map<CharProps, int, CharPropsHash> m_formatIndex;
    CharProps m_lastProps;
    int m_lastFormat = -1;
    std::unordered_map<ParaProps, int, ParaPropsHash> m_blockIndex;
    bool m_borderWord = false;
};

} // namespace rtf
