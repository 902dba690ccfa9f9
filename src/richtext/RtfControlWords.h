#pragma once

#include <cstdint>
#include <string_view>

// What the reader does with each control word it knows. Words not listed are ignored, and an
// unknown destination marked with \* is skipped whole.
namespace rtf {

enum class Act : std::uint8_t {
    Ignore,
    // destinations
    SkipDest,
    FontTable,
    ColourTable,
    Field,
    FieldInst,
    FieldResult,
    Picture,
    TextDest, // a group whose text is shown (\listtext, \pntext, \shppict, \ud, \result)
    DropText, // a group whose text is not shown but whose \ud or \result is (\upr, \object)
    NestTableProps,
    ListText,      // \listtext, \pntext: the number or bullet a paragraph shows
    Numbering,     // \pn: an old-style bullet definition
    NumberingText, // arg: 0 text before the number (\pntxtb), 1 after (\pntxta)
    // document
    CodePage, // arg: code page, or 0 for \ansicpg's parameter
    DefaultFont,
    DefaultTab,
    UnicodeSkip,
    Unicode,
    // font table
    FontCharset,
    FontCodePage,
    FontFamily, // arg: QFont::StyleHint
    // colour table
    Red,
    Green,
    Blue,
    // character
    Plain,
    Font,
    FontSize,
    Bold,
    Italic,
    Strike,
    Underline, // arg: QTextCharFormat::UnderlineStyle
    UnderlineNone,
    UnderlineColour,
    Super,
    Sub,
    NoSuperSub,
    Foreground,
    Background,
    Hidden,
    Caps,
    SmallCaps,
    // paragraph
    ParagraphDefaults,
    Align, // arg: Qt::Alignment
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    LineSpacing,
    LineMultiple,
    TabKind, // arg: QTextOption::TabType
    TabStop,
    InTable,
    NestLevel,
    PageBreakBefore,
    NumberingBullet,
    NumberingFont,
    // text
    Char, // arg: the character
    ParagraphEnd,
    PageBreak,
    FootnoteMark,
    // tables
    RowDefaults,
    CellRight,
    CellEnd,
    NestedCellEnd,
    RowEnd,
    NestedRowEnd,
    RowLeft,
    RowGap,
    CellMergeFirst,
    CellMerge,
    CellVMergeFirst,
    CellVMerge,
    CellBorder,
    BorderNone,
    CellBackground,
    // pictures
    PictureKind, // arg: 1 png, 2 jpeg, 0 a kind we do not show
    PictureWidth,
    PictureHeight,
    PictureGoalWidth,
    PictureGoalHeight,
    PictureScaleX,
    PictureScaleY,
};

struct ControlWord {
    Act act = Act::Ignore;
    int arg = 0;
};

ControlWord lookupControlWord(std::string_view name);

} // namespace rtf
