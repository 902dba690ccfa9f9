#include "richtext/RtfDocumentBuilder.h"

#include "richtext/RtfTableGrid.h"

#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

namespace rtf {

namespace {

// Comparing two formats makes Qt compute each one's hash and keep it with the format. Every
// insertion copies its format and looks the copy up by that hash, so formats hashed once here
// are not hashed again for every run of text.
void hashFormats(const std::vector<QTextCharFormat>& formats) {
    QTextCharFormat other;
    other.setFontItalic(true);
    for (const QTextCharFormat& f : formats)
        (void)(f == other);
}

} // namespace

void RtfDocumentBuilder::build(QTextDocument& document) {
    // Read documents are only shown; an undo history would cost a third of the build.
    document.setUndoRedoEnabled(false);
    document.clear();
    for (const Picture& p : m_content.pictures)
        document.addResource(QTextDocument::ImageResource, QUrl(p.name), p.image);
    QTextOption option = document.defaultTextOption();
    option.setTabStopDistance(m_content.defaultTab);
    document.setDefaultTextOption(option);
    hashFormats(m_content.charFormats);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    writeBlocks(cursor, m_content.blocks);
    cursor.endEditBlock();
}

void RtfDocumentBuilder::writeBlocks(QTextCursor& cursor, const std::vector<Block>& blocks) {
    // The cursor starts in an empty block (a new document, a new cell, or the block Qt keeps
    // after a table), which the first paragraph takes over.
    bool reuse = true;
    for (const Block& b : blocks) {
        if (const auto* p = std::get_if<Paragraph>(&b)) {
            writeParagraph(cursor, *p, reuse);
            reuse = false;
        } else {
            writeTable(cursor, *std::get<std::unique_ptr<Table>>(b));
            reuse = true;
        }
    }
}

void RtfDocumentBuilder::writeParagraph(QTextCursor& cursor, const Paragraph& p, bool reuseBlock) {
    const QTextBlockFormat& bf = m_content.blockFormats[std::size_t(p.blockFormat)];
    const QTextCharFormat first =
        p.spans.empty() ? QTextCharFormat() : m_content.charFormats[std::size_t(p.spans[0].format)];
    if (reuseBlock) {
        cursor.setBlockFormat(bf);
        // Merged, not set: in a table cell this format also holds the cell's spans.
        cursor.mergeBlockCharFormat(first);
    } else {
        cursor.insertBlock(bf, first);
    }
    qsizetype at = 0;
    for (const Span& s : p.spans) {
        // The cursor copies the text into the document: a view of the paragraph will do.
        const QString run = QString::fromRawData(p.text.constData() + at, s.length);
        cursor.insertText(run, m_content.charFormats[std::size_t(s.format)]);
        at += s.length;
    }
}

void RtfDocumentBuilder::writeTable(QTextCursor& cursor, const Table& table) {
    const RtfTableGrid grid(table);
    if (qint64(grid.rows()) * grid.columns() > maxTableCells) {
        writeTableAsLines(cursor, table, true);
        return;
    }
    QTextTableFormat tf;
    tf.setCellSpacing(0);
    tf.setCellPadding(3);
    tf.setBorderCollapse(true);
    tf.setBorder(grid.hasBorders() ? 1 : 0);
    tf.setBorderBrush(QColor(128, 128, 128));
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    if (!table.rows.empty() && table.rows.front().left > 0)
        tf.setLeftMargin(table.rows.front().left * m_dpi / 1440.0);
    if (!grid.columnWidths().empty()) {
        QList<QTextLength> widths;
        for (int w : grid.columnWidths())
            widths.append(QTextLength(QTextLength::FixedLength, w * m_dpi / 1440.0));
        tf.setColumnWidthConstraints(widths);
    }
    QTextTable* t = cursor.insertTable(grid.rows(), grid.columns(), tf);
    for (const RtfTableGrid::Placed& p : grid.cells()) {
        if (p.rowSpan > 1 || p.columnSpan > 1)
            t->mergeCells(p.row, p.column, p.rowSpan, p.columnSpan);
    }
    for (const RtfTableGrid::Placed& p : grid.cells()) {
        QTextTableCell cell = t->cellAt(p.row, p.column);
        if (p.background >= 0 && p.background < int(m_content.colours.size()) &&
            m_content.colours[std::size_t(p.background)].isValid()) {
            QTextTableCellFormat cf = cell.format().toTableCellFormat();
            cf.setBackground(m_content.colours[std::size_t(p.background)]);
            cell.setFormat(cf);
        }
        QTextCursor c = cell.firstCursorPosition();
        bool first = true;
        for (const Cell* merged : p.cells) {
            if (merged->blocks.empty())
                continue;
            if (!first)
                c.insertBlock();
            writeBlocks(c, merged->blocks);
            first = false;
        }
    }
    cursor.setPosition(t->lastPosition() + 1);
}

void RtfDocumentBuilder::writeTableAsLines(QTextCursor& cursor, const Table& table,
                                           bool reuseBlock) {
    for (const Row& row : table.rows) {
        Paragraph line;
        line.blockFormat = 0;
        for (const Cell& cell : row.cells) {
            if (!line.text.isEmpty()) {
                line.text += u'\t';
                if (!line.spans.empty())
                    ++line.spans.back().length;
            }
            for (const Block& b : cell.blocks) {
                if (const auto* p = std::get_if<Paragraph>(&b)) {
                    line.text += p->text;
                    line.spans.insert(line.spans.end(), p->spans.begin(), p->spans.end());
                    line.blockFormat = p->blockFormat;
                }
            }
        }
        if (line.spans.empty() && !line.text.isEmpty())
            line.text.clear();
        writeParagraph(cursor, line, reuseBlock);
        reuseBlock = false;
    }
}

} // namespace rtf
