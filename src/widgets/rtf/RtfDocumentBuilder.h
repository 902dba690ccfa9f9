#pragma once

#include "widgets/rtf/RtfContent.h"

#include <QTextCursor>

class QTextDocument;

namespace rtf {

// Writes parsed content into a QTextDocument through one cursor, in reading order. Text is
// handed to the cursor in as few insertions as the formats allow: each insertion costs Qt about
// as much as copying a few thousand characters, so consecutive paragraphs of one block format go
// in together with their paragraph separators when the format at the break does not change.
class RtfDocumentBuilder {
public:
    RtfDocumentBuilder(const Content& content, qreal dpi) : m_content(content), m_dpi(dpi) {}

    void build(QTextDocument& document);

    // Tables with more cells than this are written as lines of tab-separated cells, which
    // the layout handles at any size.
    static constexpr qint64 maxTableCells = 20000;

private:
    static constexpr int noFormat = -1; // the empty format of a paragraph without text

    void writeBlocks(QTextCursor& cursor, const std::vector<Block>& blocks);
    void writeParagraph(QTextCursor& cursor, const Paragraph& p, bool reuseBlock);
    void writeTable(QTextCursor& cursor, const Table& table);
    void writeTableAsLines(QTextCursor& cursor, const Table& table, bool reuseBlock);
    void append(QTextCursor& cursor, QStringView text, int format);
    void flush(QTextCursor& cursor);
    const QTextCharFormat& charFormat(int format) const;

    const Content& m_content;
    qreal m_dpi;
    QString m_pending;
    int m_pendingFormat = noFormat;
    // The block format the cursor's block has, as an index of the content's, or -1 when unknown.
    int m_blockFormat = -1;
};

} // namespace rtf
