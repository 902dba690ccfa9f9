#pragma once

#include <QMarginsF>
#include <QRect>
#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class QTextDocument;
class QTextFrame;
class RichView;

// Prints a rich-text view's document: lays a copy of it out on the pages of a printer (the
// paper less the margins, 20 mm each by default) and draws a range of pages, calling the page
// callback before each page's text. The copy is laid out at the view's resolution and drawn
// scaled to the printer's, so text, indents and pictures keep their size on paper.
class RichPrint {
public:
    // Called with the painter in printer pixels, the page number (from 1) and the print area
    // (the paper less the margins) in printer pixels.
    using PagePrepaint = std::function<void(QPainter&, int page, const QRect& printArea)>;

    RichPrint();
    ~RichPrint();

    void assignSource(const RichView* view) { m_source = view; }
    void setMarginsMm(const QMarginsF& margins) { m_marginsMm = margins; }
    void setPagePrepaint(PagePrepaint prepaint) { m_prepaint = std::move(prepaint); }
    // Every text, link and table border black, and no text backgrounds. Otherwise text prints
    // in the colours its document gave it, also where the view shows them lifted.
    void setBlackText(bool black) { m_black = black; }

    // Lays the source out on the printer's pages; returns the page count (0 without a source).
    int formatPages(QPrinter& printer);
    int pagesCount() const { return m_pages; }
    QRect printArea(const QPrinter& printer) const;

    // Print every page, or pages from..to (from 1); copies are made here, collated or not.
    // False when nothing could be printed.
    bool print(QPrinter& printer, const QString& title, int copies, bool collate);
    bool printPages(QPrinter& printer, int from, int to, const QString& title, int copies,
                    bool collate);

private:
    void makeBlack(QTextDocument& document) const;
    void restoreDocumentColours(QTextDocument& document) const;
    void blackenFrames(QTextFrame* frame) const;
    void drawPage(QPainter& painter, int page, const QRect& area) const;

    const RichView* m_source = nullptr;
    std::unique_ptr<QTextDocument> m_document;
    QMarginsF m_marginsMm{20, 20, 20, 20};
    PagePrepaint m_prepaint;
    bool m_black = false;
    int m_pages = 0;
    qreal m_scale = 1;
};
