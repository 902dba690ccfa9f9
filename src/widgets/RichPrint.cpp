/*
 * Prints a RichView's document on paper. formatPages() must run first: it clones the document,
 * gives the clone colours for white paper, lays it out to the paper's size and counts the pages.
 * print() and printPages() then draw from that clone and refuse when there is none or it has no
 * pages. Layout is in the view's logical pixels and m_scale turns them into printer pixels, so the
 * printer's resolution and page layout must stay the same between formatting and printing.
 */
#include "widgets/RichPrint.h"

#include "richtext/RtfReader.h"
#include "widgets/RichView.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <vector>

RichPrint::RichPrint() = default;
RichPrint::~RichPrint() = default;

// The area inside the margins, in printer pixels from the paper's corner. At 600 dpi a 20 mm
// margin is 20 / 25.4 * 600, rounded to 472 pixels. It counts from the full sheet, which matches
// the painter's origin only while full-page mode is on.
QRect RichPrint::printArea(const QPrinter& printer) const {
    const qreal dpi = printer.resolution();
    const QRect paper = printer.pageLayout().fullRectPixels(printer.resolution());
    const auto px = [dpi](qreal mm) { return qRound(mm / 25.4 * dpi); };
    return paper.adjusted(px(m_marginsMm.left()), px(m_marginsMm.top()), -px(m_marginsMm.right()),
                          -px(m_marginsMm.bottom()));
}

int RichPrint::formatPages(QPrinter& printer) {
    // Cleared first, so that an early return leaves nothing of an earlier run to print.
    m_pages = 0;
    m_document.reset();
    if (!m_source)
        return 0;
    printer.setFullPage(true);
    m_document.reset(m_source->document()->clone());
    // The document's own margin would otherwise be added to the paper margins.
    m_document->setDocumentMargin(0);
    if (m_black)
        makeBlack(*m_document);
    else
        restoreDocumentColours(*m_document);
    // With a 600 dpi printer and a 96 dpi view the scale is 6.25, so an area 4000 printer pixels
    // wide is laid out 640 wide and lines keep their proportion to the font.
    m_scale = printer.resolution() / qreal(m_source->logicalDpiY());
    const QRect area = printArea(printer);
    m_document->setTextWidth(area.width() / m_scale);
    m_document->setPageSize(QSizeF(area.width() / m_scale, area.height() / m_scale));
    // An empty document still counts as one page, so emptiness is asked of the view to avoid
    // printing a blank sheet.
    m_pages = m_source->isEmpty() ? 0 : m_document->pageCount();
    return m_pages;
}

// The view may show the document's colours lifted for its dark background; paper is white,
// and takes them as the document has them.
void RichPrint::restoreDocumentColours(QTextDocument& document) const {
    QTextCursor cursor(&document);
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            QTextCharFormat f = it.fragment().charFormat();
            const QVariant own = f.property(documentColourProperty);
            // Text that carries no document colour, or already shows it, is left alone.
            if (!own.isValid() || f.foreground().color() == own.value<QColor>())
                continue;
            f.setForeground(own.value<QColor>());
            cursor.setPosition(it.fragment().position());
            cursor.setPosition(it.fragment().position() + it.fragment().length(),
                               QTextCursor::KeepAnchor);
            cursor.setCharFormat(f);
        }
    }
}

void RichPrint::makeBlack(QTextDocument& document) const {
    struct Edit {
        int position, length;
        QTextCharFormat format;
    };
    // Edits are gathered first and applied after the walk, because a format change can join
    // neighbouring fragments while the iterator stands on them.
    std::vector<Edit> edits;
    QTextCursor cursor(&document);
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            QTextCharFormat f = it.fragment().charFormat();
            f.setForeground(Qt::black);
            f.clearBackground();
            // An underline can have a colour of its own, which black text alone would not change.
            f.setUnderlineColor(Qt::black);
            edits.push_back({it.fragment().position(), it.fragment().length(), f});
        }
        if (b.blockFormat().hasProperty(QTextFormat::BackgroundBrush)) {
            QTextBlockFormat bf = b.blockFormat();
            bf.clearBackground();
            cursor.setPosition(b.position());
            cursor.setBlockFormat(bf);
        }
    }
    // The stored positions still hold here, since only formats have changed and no text was added
    // or removed.
    for (const Edit& e : edits) {
        cursor.setPosition(e.position);
        cursor.setPosition(e.position + e.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(e.format);
    }
    blackenFrames(document.rootFrame());
}

// Frame and table backgrounds go, borders turn black, nested tables included.
void RichPrint::blackenFrames(QTextFrame* frame) const {
    QTextFrameFormat ff = frame->frameFormat();
    if (ff.hasProperty(QTextFormat::BackgroundBrush)) {
        ff.clearBackground();
        frame->setFrameFormat(ff);
    }
    if (auto* table = qobject_cast<QTextTable*>(frame)) {
        QTextTableFormat tf = table->format();
        tf.setBorderBrush(Qt::black);
        tf.clearBackground();
        table->setFormat(tf);
        for (int r = 0; r < table->rows(); ++r) {
            for (int c = 0; c < table->columns(); ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                // A merged cell is returned for every place it covers: one spanning columns 0 and
                // 1 comes back for column 1 with column() 0, and is handled only at its first
                // place.
                if (cell.row() != r || cell.column() != c)
                    continue; // covered by a merged cell
                QTextTableCellFormat cf = cell.format().toTableCellFormat();
                cf.clearBackground();
                cf.setBorderBrush(Qt::black);
                cell.setFormat(cf);
            }
        }
    }
    for (QTextFrame* child : frame->childFrames())
        blackenFrames(child);
}

bool RichPrint::print(QPrinter& printer, const QString& title, int copies, bool collate) {
    return printPages(printer, 1, m_pages, title, copies, collate);
}

bool RichPrint::printPages(QPrinter& printer, int from, int to, const QString& title, int copies,
                           bool collate) {
    if (!m_document || m_pages == 0)
        return false;
    // The range is cut to the pages there are: of 10 pages, 0 to 99 becomes 1 to 10, while 12 to
    // 15 becomes 12 to 10 and is refused before the printer is touched.
    from = qMax(1, from);
    to = qMin(m_pages, to);
    copies = qMax(1, copies);
    if (from > to)
        return false;
    printer.setDocName(title);
    // Copies are made here, so a printer that copies by itself must not copy again.
    printer.setCopyCount(1);
    printer.setFullPage(true);
    // For pages 1 and 2 in two copies the order is 1, 2, 1, 2 when collated and 1, 1, 2, 2 when
    // not.
    std::vector<int> order;
    for (int c = 0; c < (collate ? copies : 1); ++c) {
        for (int page = from; page <= to; ++page) {
            for (int k = 0; k < (collate ? 1 : copies); ++k)
                order.push_back(page);
        }
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect area = printArea(printer);
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Beginning the painter already opens the first page, so a new one is asked for only
        // between pages.
        if (i > 0)
            printer.newPage();
        drawPage(painter, order[i], area);
    }
    return painter.end();
}

void RichPrint::drawPage(QPainter& painter, int page, const QRect& area) const {
    // Runs before the text, so the text lies on top, and works in printer pixels. Saving and
    // restoring keeps its painter changes away from the text.
    if (m_prepaint) {
        painter.save();
        m_prepaint(painter, page, area);
        painter.restore();
    }
    painter.save();
    const QSizeF size = m_document->pageSize();
    // The layout is one tall strip of pages: at a height of 900, page 3 covers 1800 to 2700.
    const QRectF pageRect(0, (page - 1) * size.height(), size.width(), size.height());
    // The order matters: the margin offset is in printer pixels and comes before the scale, the
    // shift to the page is in layout units and comes after it.
    painter.translate(area.topLeft());
    painter.scale(m_scale, m_scale);
    painter.translate(0, -pageRect.top());
    // Keeps the neighbouring pages of the strip from showing in the margins.
    painter.setClipRect(pageRect);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = pageRect;
    // Text without a colour of its own takes the palette's, which on a dark theme could be too
    // light for paper.
    ctx.palette.setColor(QPalette::Text, Qt::black);
    m_document->documentLayout()->draw(&painter, ctx);
    painter.restore();
}
