#pragma once

#include "richtext/RtfContent.h"

#include <QTextCursor>

class QTextDocument;

namespace rtf {

// Writes parsed content into a QTextDocument through one cursor, in reading order.
class RtfDocumentBuilder {
public:
    RtfDocumentBuilder(const Content& content, qreal dpi) : m_content(content), m_dpi(dpi) {}

    void build(QTextDocument& document);

    // Tables with more cells than this are written as lines of tab-separated cells, which
    // the layout handles at any size.
    static constexpr qint64 maxTableCells = 20000;

private:
    void writeBlocks(QTextCursor& cursor, const std::vector<Block>& blocks);
    void writeParagraph(QTextCursor& cursor, const Paragraph& p, bool reuseBlock);
    void writeTable(QTextCursor& cursor, const Table& table);
    void writeTableAsLines(QTextCursor& cursor, const Table& table, bool reuseBlock);

    const Content& m_content;
    qreal m_dpi;
};

} // namespace rtf
