#pragma once

#include <QImage>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <memory>
#include <variant>
#include <vector>

// What the parser makes of a document before it becomes a QTextDocument: paragraphs and tables
// in reading order. Tables are collected whole because a row's cell boundaries may come after
// its text; the grid can only be drawn once every row is known.
namespace rtf {

// A span of a paragraph's text in one character format (index into Content::charFormats).
struct Span {
    qsizetype length = 0;
    int format = 0;
};

struct Paragraph {
    QString text; // an image is one U+FFFC with an image format
    std::vector<Span> spans;
    int blockFormat = 0;
};

struct Table;
using Block = std::variant<Paragraph, std::unique_ptr<Table>>;

struct Cell {
    std::vector<Block> blocks;
};

// One \cellx with the cell properties written before it.
struct CellDef {
    int right = 0; // twips from the row's left edge
    bool mergeFirst = false, merged = false;
    bool vmergeFirst = false, vmerged = false;
    bool border = false;
    int background = -1; // colour table index
};

struct Row {
    std::vector<CellDef> defs;
    std::vector<Cell> cells;
    int left = 0; // \trleft
    int gap = 0;  // \trgaph: half the space between cells
};

struct Table {
    std::vector<Row> rows;
};

struct Picture {
    QString name;
    QImage image;
};

struct Content {
    std::vector<Block> blocks;
    std::vector<QTextCharFormat> charFormats;
    std::vector<QTextBlockFormat> blockFormats;
    std::vector<Picture> pictures;
    std::vector<QColor> colours; // the colour table; invalid entries are "auto"
    double defaultTab = 0;       // pixels
};

} // namespace rtf
