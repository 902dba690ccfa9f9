/*
 * Flattens a QTextDocument into plain text: paragraphs become lines, and a table row becomes one
 * line with tabs between its cells. The walk starts at the root frame and is mutually recursive,
 * since a cell may hold further frames or tables. Results gather in a string list supplied by the
 * caller, and only the last step joins and trims them.
 */
#include "richtext/RtfPlainText.h"

#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {

QString blockText(const QTextBlock& block) {
    QString text = block.text();
    text.remove(QChar(QChar::ObjectReplacementCharacter));
    text.replace(QChar(QChar::LineSeparator), u'\n');
    return text;
}

void appendFrame(const QTextFrame* frame, QStringList& lines, bool inCell);

QString cellText(const QTextTableCell& cell) {
    QStringList parts;
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        if (it.currentFrame())
            appendFrame(it.currentFrame(), parts, true);
        else if (it.currentBlock().isValid())
            parts.append(blockText(it.currentBlock()));
    }
    // A null QString compares equal to an empty one, so this drops blank paragraphs too and the
    // join leaves no doubled spaces for them.
    parts.removeAll(QString());
    QString text = parts.join(u' ');
    // Newlines and tabs separate rows and cells in the output, so neither may survive inside a
    // cell. This also flattens the tabs of a nested table.
    text.replace(u'\n', u' ');
    text.replace(u'\t', u' ');
    return text;
}

void appendTable(const QTextTable* table, QStringList& lines) {
    for (int r = 0; r < table->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // cellAt returns the same merged cell for each position it covers. Only its top-left
            // position matches, so a cell spanning columns 0 and 1 is written once, at column 0.
            if (cell.row() == r && cell.column() == c)
                cells.append(cellText(cell));
        }
        lines.append(cells.join(u'\t'));
    }
}

void appendFrame(const QTextFrame* frame, QStringList& lines, bool inCell) {
    bool afterTable = false;
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame* child = it.currentFrame()) {
            if (const auto* table = qobject_cast<const QTextTable*>(child)) {
                if (inCell) {
                    QStringList rows;
                    appendTable(table, rows);
                    lines.append(rows.join(u' '));
                } else {
                    appendTable(table, lines);
                }
                afterTable = true;
            } else {
                appendFrame(child, lines, inCell);
                afterTable = false;
            }
            continue;
        }
        const QTextBlock block = it.currentBlock();
        const QString text = blockText(block);
        // Qt keeps an empty block after every table; it is not a paragraph of the document.
        if (!(afterTable && text.isEmpty()))
            lines.append(text);
        // Only the first block after a table can be skipped; later empty ones are kept as blank
        // lines.
        afterTable = false;
    }
}

} // namespace

namespace RtfPlainText {

QString fromDocument(const QTextDocument& document) {
    QStringList lines;
    appendFrame(document.rootFrame(), lines, false);
    // Qt begins a document that starts with a table with an empty block, and ends every
    // document with a block; neither is a paragraph of the document.
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    while (!lines.isEmpty() && lines.front().isEmpty())
        lines.removeFirst();
    // Without this an empty document would yield a lone newline.
    if (lines.isEmpty())
        return {};
    return lines.join(u'\n') + u'\n';
}

} // namespace RtfPlainText
