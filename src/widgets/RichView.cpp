/*
 * Shows rich text read from RTF in a scrolling viewport, with zoom, links, selection, search and a
 * backdrop behind the text. The document is laid out lazily from the top: code that scrolls or
 * jumps first lays it out as far as it needs, then refreshes the scroll bars, whose range is an
 * estimate until the last block is reached. Painting and hit testing share one mapping between
 * viewport pixels and document units, made of margins, scroll position and scale. Hover, keyboard
 * link and selection are held as document positions, so loading or clearing resets them together
 * with the text.
 */
#include "widgets/RichView.h"

#include "richtext/ReadableColours.h"
#include "richtext/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWheelEvent>

namespace {

// Pixels per arrow-key step, and also the strip of old text that stays in sight after a page step.
constexpr int lineStep = 16;

QTextDocument::FindFlags findFlags(bool matchCase, bool wholeWord, bool down) {
    QTextDocument::FindFlags flags;
    if (matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (wholeWord)
        flags |= QTextDocument::FindWholeWords;
    if (!down)
        flags |= QTextDocument::FindBackward;
    return flags;
}

} // namespace

RichView::RichView(QWidget* parent)
    : QAbstractScrollArea(parent), m_document(std::make_unique<QTextDocument>()) {
    // The view adds its own margins in m_margins, in viewport pixels, so the document must bring
    // none of its own.
    m_document->setDocumentMargin(0);
    m_selection = QTextCursor(m_document.get());
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    // Without tracking, move events arrive only while a button is down, and links would not light
    // up under a passing mouse.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(lineStep);
    horizontalScrollBar()->setSingleStep(lineStep);
    // Lazy layout goes on in the background; each size it reports corrects the estimated scroll
    // range.
    connect(m_document->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &RichView::onDocumentSizeChanged);
    // The overload without arguments repaints the whole viewport. The layout's own rectangle is in
    // document units and would need margins, scroll position and scale applied first.
    connect(m_document->documentLayout(), &QAbstractTextDocumentLayout::update, viewport(),
            qOverload<>(&QWidget::update));
}

RichView::~RichView() = default;

void RichView::clear() {
    // These ranges are positions in the old text, so they go before the text does; a leftover one
    // would make paintEvent select positions that may no longer exist.
    m_hover = {};
    m_keyboardLink = {};
    m_pressedLink.clear();
    m_document->clear();
    m_selection = QTextCursor(m_document.get());
    updateScrollBars();
    viewport()->update();
}

void RichView::loadRtf(std::string_view rtf) {
    RtfReadOptions options;
    options.defaultColour = defaultTextColour();
    options.dpi = logicalDpiY();
    // Formats met in the text pass through the style sheet, so what the reader uses is what
    // m_styles hands back.
    options.adoptFormat = [this](const QTextCharFormat& f) { return m_styles.adopt(f); };
    // Colours are lifted as they are read; what a table cell's background needs, the pass
    // after reading does.
    const ReadableColours::Backdrop behind = backdrop();
    // Text with a background of its own is judged against that colour; other text is judged
    // against the view's backdrop.
    if (m_readableColours)
        options.documentColour = [behind](const QColor& colour, const QColor& background) {
            return ReadableColours::lifted(
                colour, background.isValid() ? ReadableColours::Backdrop::of(background) : behind);
        };
    m_hover = {};
    m_keyboardLink = {};
    m_pressedLink.clear();
    RtfReader(options).read(rtf, *m_document);
    m_document->setDocumentMargin(0);
    m_selection = QTextCursor(m_document.get());
    if (m_readableColours)
        liftColours();
    format();
}

void RichView::format() {
    // A view not yet shown has no viewport geometry; its own size is the best guess, and
    // showing it formats again.
    const int outer = isVisible() ? viewport()->width() : contentsRect().width();
    // The width is in document units: a 640 pixel viewport with 10 pixel side margins at scale 2
    // gives 620 / 2 = 310. The floor of 1 keeps it positive, since Qt takes -1 to mean no width
    // limit at all.
    const qreal width = qMax(1, outer - m_margins.left() - m_margins.right()) / scale();
    // The document lays itself out again after every change; a new width starts it afresh.
    if (m_document->textWidth() != width)
        m_document->setTextWidth(width);
    // Only the part down to the bottom of the view is laid out here, which keeps loading and
    // resizing a long document quick.
    layOutTo(verticalScrollBar()->value() + viewport()->height());
    updateScrollBars();
    viewport()->update();
}

bool RichView::isEmpty() const {
    return m_document->isEmpty();
}

void RichView::setMargins(int left, int right, int top, int bottom) {
    // QMargins takes left, top, right, bottom, which is not the order of this method's parameters.
    m_margins = QMargins(left, top, right, bottom);
    format();
}

void RichView::setBackgroundColour(const QColor& colour) {
    m_background = colour;
    viewport()->update();
}

void RichView::setBackgroundPicture(const QPixmap& picture) {
    m_picture = picture;
    if (m_readableColours && !isEmpty())
        liftColours();
    viewport()->update();
}

void RichView::setZoom(int percent) {
    percent = qBound(50, percent, 300);
    if (percent == m_zoomPercent)
        return;
    // The line at the top of the view stays there.
    const qreal top = qMax(0, verticalScrollBar()->value() - m_margins.top()) / scale();
    m_zoomPercent = percent;
    // The next mouse move looks the link up again, as the text under the pointer has shifted.
    m_hover = {};
    format();
    setVerticalScrollPosition(top > 0 ? qRound(top * scale()) + m_margins.top() : 0);
    viewport()->update();
}

ReadableColours::Backdrop RichView::backdrop() const {
    // Worked out once for each background, not for every document shown over it.
    const bool picture = m_backgroundStyle == BackgroundStyle::Centered && !m_picture.isNull();
    // The key holds everything the result depends on: the colour, and the picture only when it is
    // really drawn. A pixmap's cacheKey changes with its contents, so a new picture misses the
    // cache.
    const auto key = std::make_tuple(m_background.rgba(), picture ? m_picture.cacheKey() : 0);
    if (!m_backdrop || m_backdropKey != key) {
        m_backdrop =
            ReadableColours::Backdrop::of(m_background, picture ? m_picture.toImage() : QImage());
        m_backdropKey = key;
    }
    return *m_backdrop;
}

// Rewrites text colours that read badly over the backdrop. The layout is off during the edits for
// the reason given in applyEdits. It doesn't ask for a repaint itself; both callers do so
// afterwards.
void RichView::liftColours() {
    const auto edits = ReadableColours::liftEdits(*m_document, backdrop(), m_styles);
    if (edits.empty())
        return;
    m_document->setLayoutEnabled(false);
    Hypertext::applyEdits(*m_document, edits);
    m_document->setLayoutEnabled(true);
    layOutTo(verticalScrollBar()->value() + viewport()->height());
    updateScrollBars();
}

void RichView::setBackgroundStyle(BackgroundStyle style) {
    m_backgroundStyle = style;
    viewport()->update();
}

int RichView::verticalScrollPosition() const {
    return verticalScrollBar()->value();
}

void RichView::setVerticalScrollPosition(int y) {
    // The layout must come before setValue, because a scroll bar clamps its value to the current
    // range and would stop short of a place not yet laid out.
    layOutTo(y + viewport()->height());
    updateScrollBars();
    verticalScrollBar()->setValue(y);
}

void RichView::scrollTo(int y) {
    setVerticalScrollPosition(y);
}

int RichView::maxVerticalScrollPosition() const {
    // Callers step towards it and start again at 0, so it must not be an estimate.
    finishLayout();
    return verticalScrollBar()->maximum();
}

// ---- layout

bool RichView::layoutFinished() const {
    // Qt lays a document out from the top down, and the last block is the last laid out.
    const QTextLayout* last = m_document->lastBlock().layout();
    return last && last->lineCount() > 0;
}

// Takes y in scroll coordinates, that is, scaled pixels with the top margin included, and makes
// sure the text above it has its lines. With top margin 10 and scale 2, y = 410 reaches down to
// 200 document units. Once the layout is finished it costs nothing.
void RichView::layOutTo(int y) const {
    // Hit testing a point lays the document out down to it and no further.
    if (!layoutFinished())
        m_document->documentLayout()->hitTest(QPointF(0, (y - m_margins.top()) / scale()),
                                              Qt::FuzzyHit);
}

void RichView::finishLayout() const {
    (void)m_document->documentLayout()->documentSize();
    // The layout reports a finished size later, from a timer; the range is needed now.
    updateScrollBars();
}

// Returns an invalid block when not even the first one has lines yet, which estimatedHeight checks
// for.
QTextBlock RichView::lastLaidOutBlock() const {
    const auto laidOut = [](const QTextBlock& b) {
        return b.layout() && b.layout()->lineCount() > 0;
    };
    // The blocks laid out so far are the first ones, so the last of them is found by halving.
    int low = 0;
    int high = m_document->blockCount() - 1;
    if (!laidOut(m_document->firstBlock()))
        return {};
    while (low < high) {
        // The middle is rounded up so that the loop ends. With low 3 and high 4 it tries 4, then
        // sets low to 4 or high to 3; rounded down, it would try 3 and could leave low at 3
        // forever.
        const int middle = low + (high - low + 1) / 2;
        if (laidOut(m_document->findBlockByNumber(middle)))
            low = middle;
        else
            high = middle - 1;
    }
    return m_document->findBlockByNumber(low);
}

qreal RichView::estimatedHeight() const {
    // The rest of the document is taken to be as tall per character as the part laid out.
    const QTextBlock last = lastLaidOutBlock();
    if (!last.isValid())
        return m_laidOutSize.height();
    // The reported size arrives by signal and can lag behind the blocks already laid out, so the
    // larger of the two counts.
    const qreal height = qMax(m_laidOutSize.height(),
                              m_document->documentLayout()->blockBoundingRect(last).bottom());
    // If 2000 of 10000 characters take up 500 units, the whole is taken to be 500 * 10000 / 2000 =
    // 2500 units tall.
    const int laidOutChars = last.position() + last.length();
    return height * m_document->characterCount() / qMax(1, laidOutChars);
}

void RichView::onDocumentSizeChanged(const QSizeF& size) {
    m_laidOutSize = size;
    updateScrollBars();
}

// Sets both ranges from the document's size in scaled pixels plus margins. Since setRange clamps
// the current value, a caller that wants to scroll further must extend the layout and call this
// before setting the position.
void RichView::updateScrollBars() const {
    const bool finished = layoutFinished();
    // documentSize is asked for only when the layout is finished; earlier it would force the rest
    // of the layout and undo the gain of doing it lazily.
    const QSizeF size =
        finished ? m_document->documentLayout()->documentSize()
                 : QSizeF(qMax(m_laidOutSize.width(), m_document->textWidth()), estimatedHeight());
    const QSize view = viewport()->size();
    const int height = qCeil(size.height() * scale()) + m_margins.top() + m_margins.bottom();
    const int width = qCeil(size.width() * scale()) + m_margins.left() + m_margins.right();
    verticalScrollBar()->setRange(0, qMax(0, height - view.height()));
    // A page moves one line less than the view: 400 pixels of height give a step of 384, so the
    // last line read stays visible.
    verticalScrollBar()->setPageStep(qMax(1, view.height() - lineStep));
    horizontalScrollBar()->setRange(0, qMax(0, width - view.width()));
    horizontalScrollBar()->setPageStep(qMax(1, view.width()));
}

// ---- painting

QColor RichView::defaultTextColour() const {
    // The style sheet's first format decides when it sets a colour; otherwise the widget's palette
    // does. loadRtf and paintEvent both ask here, so reading and drawing agree on the default.
    if (m_styles.count() > 0 && m_styles.format(0).hasProperty(QTextFormat::ForegroundBrush))
        return m_styles.format(0).foreground().color();
    return palette().color(QPalette::Text);
}

void RichView::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    p.fillRect(event->rect(), m_background);
    if (m_backgroundStyle == BackgroundStyle::Centered && !m_picture.isNull()) {
        // Logical size, so the picture keeps its size on high-density screens.
        const QSizeF size = m_picture.deviceIndependentSize();
        const QPointF at((viewport()->width() - size.width()) / 2,
                         (viewport()->height() - size.height()) / 2);
        p.drawPixmap(QRectF(at, size), m_picture, m_picture.rect());
    }
    // The picture above is placed by the viewport alone and stays put, while the text moves by
    // this offset as it scrolls.
    const QPointF offset(m_margins.left() - horizontalScrollBar()->value(),
                         m_margins.top() - verticalScrollBar()->value());
    // Translating before scaling keeps the offset in viewport pixels, as the margins and scroll
    // bars are.
    p.translate(offset);
    p.scale(scale(), scale());
    QAbstractTextDocumentLayout::PaintContext ctx;
    // The damaged area is taken back through the same mapping, since the layout expects its clip
    // in document units and uses it to skip blocks out of sight.
    const QRectF clip = QRectF(event->rect()).translated(-offset);
    ctx.clip = QRectF(clip.topLeft() / scale(), clip.size() / scale());
    ctx.palette = palette();
    ctx.palette.setColor(QPalette::Text, defaultTextColour());
    if (m_selection.hasSelection()) {
        QTextCharFormat f;
        f.setBackground(palette().brush(QPalette::Highlight));
        f.setForeground(palette().brush(QPalette::HighlightedText));
        ctx.selections.append({m_selection, f});
    }
    // A link's own hover colour goes before the style sheet's; with neither valid, the link is
    // drawn unchanged.
    const QVariant ownHover = m_hover.format.property(TextStyleSheet::hoverColourProperty);
    const QColor hover = ownHover.isValid() ? ownHover.value<QColor>() : m_styles.hoverColour();
    if (m_hover.start >= 0 && hover.isValid()) {
        QTextCursor c(m_document.get());
        c.setPosition(m_hover.start);
        c.setPosition(m_hover.end, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setForeground(hover);
        ctx.selections.append({c, f});
    }
    m_document->documentLayout()->draw(&p, ctx);
}

void RichView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    format();
}

void RichView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    format();
}

void RichView::scrollContentsBy(int, int) {
    // Replaces the base behaviour. The backdrop does not move with the text, so shifting the old
    // pixels would drag the picture along; everything is redrawn.
    viewport()->update();
}

// ---- positions and links

QPointF RichView::toDocument(QPoint viewportPos) const {
    return QPointF(viewportPos.x() - m_margins.left() + horizontalScrollBar()->value(),
                   viewportPos.y() - m_margins.top() + verticalScrollBar()->value()) /
           scale();
}

int RichView::positionAt(QPoint viewportPos) const {
    // A fuzzy hit finds the nearest position, so clicks and drags in the margins or past a line's
    // end still select. A miss counts as the start of the text.
    const int pos = m_document->documentLayout()->hitTest(toDocument(viewportPos), Qt::FuzzyHit);
    return pos < 0 ? 0 : pos;
}

RichView::LinkRange RichView::linkRangeAt(QPoint viewportPos) const {
    // An exact hit is needed here: blank space beside a link must not act as the link.
    const int pos = m_document->documentLayout()->hitTest(toDocument(viewportPos), Qt::ExactHit);
    if (pos < 0)
        return {};
    const QTextBlock block = m_document->findBlock(pos);
    LinkRange range;
    // One link may be split into several fragments, for instance by a bold word, so neighbours
    // with the same target are joined. Fragments 10 to 14 and 14 to 20 with one target give 10 to
    // 20 for a hit at 16. The walk stops once a finished range reaches past the position; the
    // format kept is that of the first fragment.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const QTextCharFormat format = f.charFormat();
        const bool link = format.isAnchor() && !format.anchorHref().isEmpty();
        const bool same = link && range.start >= 0 && format.anchorHref() == range.target &&
                          f.position() == range.end;
        if (same) {
            range.end = f.position() + f.length();
        } else if (range.start >= 0 && range.end > pos) {
            break;
        } else if (link) {
            range = LinkRange{f.position(), f.position() + f.length(), format.anchorHref(), format};
        } else {
            range = {};
        }
    }
    if (range.start < 0 || pos < range.start || pos >= range.end)
        return {};
    return range;
}

QString RichView::linkAt(QPoint viewportPos) const {
    return linkRangeAt(viewportPos).target;
}

std::vector<RichView::LinkRange> RichView::links() const {
    std::vector<LinkRange> all;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat format = f.charFormat();
            if (!format.isAnchor() || format.anchorHref().isEmpty())
                continue;
            // Joins fragments as linkRangeAt does. Links in neighbouring blocks stay apart even
            // with the same target, because the block separator takes up a position between them.
            if (!all.empty() && all.back().end == f.position() &&
                all.back().target == format.anchorHref())
                all.back().end = f.position() + f.length();
            else
                all.push_back(
                    {f.position(), f.position() + f.length(), format.anchorHref(), format});
        }
    }
    return all;
}

bool RichView::keyboardLinkSelected() const {
    // The keyboard link counts only while the selection still covers exactly its range, so
    // selecting anything else drops it without further bookkeeping.
    return m_keyboardLink.start >= 0 && m_selection.selectionStart() == m_keyboardLink.start &&
           m_selection.selectionEnd() == m_keyboardLink.end;
}

QString RichView::keyboardLink() const {
    return keyboardLinkSelected() ? m_keyboardLink.target : QString();
}

// Moves to the nearest link after or before the current one. With links starting at 5, 40 and 90,
// going on from 40 gives 90 and going back gives 5. With none chosen, from is -1, and the step
// starts at the first or the last link.
bool RichView::stepKeyboardLink(bool forward) {
    const std::vector<LinkRange> all = links();
    const int from = keyboardLinkSelected() ? m_keyboardLink.start : -1;
    const LinkRange* to = nullptr;
    if (forward) {
        for (const LinkRange& l : all) {
            if (l.start > from) {
                to = &l;
                break;
            }
        }
    } else {
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (from < 0 || it->start < from) {
                to = &*it;
                break;
            }
        }
    }
    // Past the last link in either direction the choice is forgotten, and false lets
    // focusNextPrevChild pass the focus on.
    if (!to) {
        if (keyboardLinkSelected())
            deselect();
        m_keyboardLink = {};
        return false;
    }
    m_keyboardLink = *to;
    // The selection must match the link's range exactly, or keyboardLinkSelected would not
    // recognise it.
    m_selection.setPosition(to->start);
    m_selection.setPosition(to->end, QTextCursor::KeepAnchor);
    ensureVisible(m_selection);
    viewport()->update();
    return true;
}

bool RichView::focusNextPrevChild(bool next) {
    // Tab goes through the text's links before it leaves the view, as in a web page.
    if (hasFocus() && stepKeyboardLink(next))
        return true;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void RichView::focusOutEvent(QFocusEvent* event) {
    // Leaving by Tab starts the links from the first one next time.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        m_keyboardLink = {};
    QAbstractScrollArea::focusOutEvent(event);
}

void RichView::setHover(const LinkRange& link) {
    // Comparing positions is enough to avoid a repaint on every mouse move over one link. It also
    // means that m_hover has to be reset when the text under it changes.
    if (link.start == m_hover.start && link.end == m_hover.end)
        return;
    m_hover = link;
    if (link.start >= 0) {
        const QVariant shape = link.format.property(TextStyleSheet::cursorProperty);
        viewport()->setCursor(shape.isValid() ? Qt::CursorShape(shape.toInt())
                                              : Qt::PointingHandCursor);
    } else {
        viewport()->unsetCursor();
    }
    viewport()->update();
}

// ---- selection and search

QString RichView::selectedText() const {
    QString text = m_selection.selectedText();
    // Qt returns a selection with Unicode separators between paragraphs and lines, and a
    // placeholder character for each picture; plain text wants newlines and no placeholders.
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

void RichView::selectAll() {
    m_selection.select(QTextCursor::Document);
    viewport()->update();
}

void RichView::deselect() {
    m_selection.clearSelection();
    viewport()->update();
}

void RichView::select(int start, int end) {
    // The character count includes the final paragraph separator, so a text of 10 characters
    // counts 11 and 10 is its last valid cursor position. Both ends are clamped to that.
    const int last = qMax(0, m_document->characterCount() - 1);
    m_selection = QTextCursor(m_document.get());
    m_selection.setPosition(qBound(0, start, last));
    m_selection.setPosition(qBound(0, end, last), QTextCursor::KeepAnchor);
    // A selection out of sight comes into view a third of the way down, with the lines that
    // lead to it above.
    const QRectF r = rectOf(m_selection.selectionStart());
    updateScrollBars();
    QScrollBar* v = verticalScrollBar();
    const int top = int(r.top()) + m_margins.top();
    // With a view 300 pixels high, a match at 900 scrolls to 800. A match already in sight leaves
    // the scroll position alone.
    if (top < v->value() || qCeil(r.bottom()) + m_margins.top() > v->value() + viewport()->height())
        v->setValue(top - viewport()->height() / 3);
    ensureVisible(m_selection);
    viewport()->update();
}

bool RichView::searchText(const QString& text, bool matchCase, bool wholeWord, bool down) {
    if (text.isEmpty())
        return false;
    const QTextCursor found =
        m_document->find(text, m_selection, findFlags(matchCase, wholeWord, down));
    if (found.isNull())
        return false;
    m_selection = found;
    ensureVisible(found);
    viewport()->update();
    return true;
}

// Gives a strip one pixel wide at the position, in scaled pixels without the view's margins;
// callers add those. Where the block has no line for the position, the whole block's rectangle
// stands in.
QRectF RichView::rectOf(int position) const {
    const QTextBlock block = m_document->findBlock(position);
    const QRectF blockRect = m_document->documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    const QTextLine line =
        layout ? layout->lineForTextPosition(position - block.position()) : QTextLine();
    const qreal s = scale();
    if (!line.isValid())
        return QRectF(blockRect.topLeft() * s, blockRect.size() * s);
    const qreal x = line.cursorToX(position - block.position());
    return QRectF((blockRect.left() + x) * s, (blockRect.top() + line.y()) * s, 1,
                  line.height() * s);
}

void RichView::ensureVisible(const QTextCursor& cursor) {
    const QRectF r = rectOf(cursor.selectionStart()).united(rectOf(cursor.selectionEnd()));
    const int top = int(r.top()) + m_margins.top();
    const int bottom = qCeil(r.bottom()) + m_margins.top();
    const int height = viewport()->height();
    // Finding the rectangle laid the document out down to it; the range must now reach it.
    updateScrollBars();
    QScrollBar* v = verticalScrollBar();
    // A range below the view is brought to its bottom edge: in a 300 pixel view, 500 to 520
    // scrolls to 220. One taller than the view, say 500 to 900, shows its top at 500 instead.
    if (top < v->value())
        v->setValue(top);
    else if (bottom > v->value() + height)
        v->setValue(qMin(top, bottom - height));
    const int left = int(r.left()) + m_margins.left();
    QScrollBar* h = horizontalScrollBar();
    if (left < h->value() || left > h->value() + viewport()->width())
        h->setValue(qMax(0, left - viewport()->width() / 2));
}

// ---- styles and links

void RichView::applyStyles() {
    m_styles.applyTo(*m_document);
    viewport()->update();
}

bool RichView::clearHypertext(const Hypertext::StyleEvent& event) {
    const bool changed = applyEdits(Hypertext::clearEdits(*m_document, m_styles, event));
    // The remembered link may just have lost its format, so it is looked up afresh on the next
    // mouse move.
    if (changed)
        m_hover = {};
    return changed;
}

bool RichView::scanUrls(const Hypertext::StyleEvent& event) {
    return applyEdits(Hypertext::scanEdits(*m_document, m_styles, event));
}

bool RichView::applyEdits(const std::vector<Hypertext::Edit>& edits) {
    // Leaving early matters, as going on would throw away a layout that is still good. The result
    // tells callers whether the text changed.
    if (edits.empty())
        return false;
    // Qt lays a document out down to an edit at once; a link found at the end of a long item
    // would cost the whole layout. With the layout off meanwhile, it starts again from the
    // top, lazily, as after loading.
    m_document->setLayoutEnabled(false);
    Hypertext::applyEdits(*m_document, edits);
    m_document->setLayoutEnabled(true);
    layOutTo(verticalScrollBar()->value() + viewport()->height());
    updateScrollBars();
    viewport()->update();
    return true;
}

// ---- keyboard

void RichView::keyPressEvent(QKeyEvent* event) {
    QString text = event->text();
    // Ctrl with a letter is the letter's control character (Ctrl+S is 19), as windows expect.
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Alt is left out because AltGr arrives as Ctrl with Alt on Windows, and the character typed
    // with it must be kept.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && event->key() >= Qt::Key_A &&
        event->key() <= Qt::Key_Z)
        text = QChar(event->key() - Qt::Key_A + 1);
    // Copy and select all are dealt with before keyPressed is emitted, so listeners never see
    // their control characters.
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
        return;
    }
    const bool press = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                       event->key() == Qt::Key_Space;
    if (press && !(mods & (Qt::ControlModifier | Qt::AltModifier)) && keyboardLinkSelected()) {
        // A link chosen with Tab takes the key instead of the window.
        event->accept();
        // A held key is swallowed but opens the link only once.
        if (!event->isAutoRepeat())
            emit linkClicked(m_keyboardLink.target);
        return;
    }
    if (!text.isEmpty())
        emit keyPressed(text.front());
    // A key can be both reported and used to scroll. One that does not scroll is ignored, so that
    // Qt offers it to the parent widget.
    if (handleNavigationKey(event))
        event->accept();
    else
        event->ignore();
}

bool RichView::handleNavigationKey(QKeyEvent* event) {
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    // Moving down needs the document laid out as far as the move goes.
    const auto layOutBelow = [this, v](int step) {
        // Without this the step would be cut off at a range that is only estimated.
        layOutTo(v->value() + step + viewport()->height());
        updateScrollBars();
    };
    switch (event->key()) {
    case Qt::Key_Up:
        v->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return true;
    case Qt::Key_Down:
        layOutBelow(v->singleStep());
        v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return true;
    case Qt::Key_PageUp:
        v->triggerAction(QAbstractSlider::SliderPageStepSub);
        return true;
    case Qt::Key_PageDown:
        layOutBelow(v->pageStep());
        v->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return true;
    case Qt::Key_Home:
        v->triggerAction(QAbstractSlider::SliderToMinimum);
        return true;
    case Qt::Key_End:
        // The end must be the real one, so this is the one key that lays out the whole document.
        finishLayout();
        v->triggerAction(QAbstractSlider::SliderToMaximum);
        return true;
    case Qt::Key_Left:
        h->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return true;
    case Qt::Key_Right:
        h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return true;
    default:
        return false;
    }
}

void RichView::copySelection() const {
    if (m_selection.hasSelection())
        QApplication::clipboard()->setText(selectedText());
}

// ---- mouse

void RichView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        m_rightPressed = true;
        emit rightButtonPressed(pos);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_pressPos = pos;
    // A press on a link starts no selection; the release decides whether it was a click.
    m_pressedLink = linkAt(pos);
    if (!m_pressedLink.isEmpty())
        return;
    const int at = positionAt(pos);
    // With Shift the anchor stays, and the selection is extended from it to the click.
    if (event->modifiers() & Qt::ShiftModifier)
        m_selection.setPosition(at, QTextCursor::KeepAnchor);
    else
        m_selection.setPosition(at);
    m_selecting = true;
    viewport()->update();
}

void RichView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (m_selecting && (event->buttons() & Qt::LeftButton)) {
        m_selection.setPosition(positionAt(pos), QTextCursor::KeepAnchor);
        // Dragging beyond the top or bottom edge scrolls one line for each move event.
        if (pos.y() < 0)
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        else if (pos.y() > viewport()->height())
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        viewport()->update();
    }
    setHover(linkRangeAt(pos));
    emit mouseMoved(pos);
}

void RichView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        // A right release counts as a click only if the press came to this view too.
        if (m_rightPressed)
            emit rightClicked(pos);
        m_rightPressed = false;
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_selecting = false;
    // The pressed link is taken and cleared in one step, so it can serve one release at most.
    const QString pressed = std::exchange(m_pressedLink, QString());
    // A click needs the release on a link with the same target and less movement than Qt's drag
    // distance.
    const bool moved = (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance();
    if (!pressed.isEmpty() && !moved && linkAt(pos) == pressed)
        emit linkClicked(pressed);
}

void RichView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        m_selection.setPosition(positionAt(pos));
        m_selection.select(QTextCursor::WordUnderCursor);
        viewport()->update();
    }
    emit doubleClicked(pos);
}

void RichView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // A wheel's notch is 120; a touchpad's small deltas add up to one.
    m_wheelSteps += event->angleDelta().y();
    while (qAbs(m_wheelSteps) >= 120) {
        const int step = m_wheelSteps > 0 ? 1 : -1;
        m_wheelSteps -= 120 * step;
        emit zoomStepRequested(step);
    }
    event->accept();
}

void RichView::leaveEvent(QEvent* event) {
    // No move event follows once the mouse is outside, so the highlight and link cursor are taken
    // back here.
    setHover({});
    QAbstractScrollArea::leaveEvent(event);
}
