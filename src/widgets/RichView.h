#pragma once

#include "richtext/Hypertext.h"
#include "richtext/ReadableColours.h"
#include "richtext/TextStyleSheet.h"

#include <QAbstractScrollArea>
#include <QMargins>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

class QTextDocument;

// A read-only rich-text view: shows a document read from RTF over a background colour and an
// optional centred picture, with margins, scrolling by mouse wheel and keyboard, mouse
// selection, text search and links. Events the windows handle themselves (keys, right button,
// double click, mouse moves, link clicks) come out as signals. Scroll positions are pixels.
//
// Formatting lays out only what is on screen; the rest of a long document is laid out by Qt in
// the event loop. Until then the scroll range is an estimate from the part laid out so far,
// refined as the layout proceeds. Whatever needs a position below the laid-out part (scrolling
// there, the scroll maximum, the End key, search hits) lays the document out that far first.
class RichView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class BackgroundStyle { None, Centered };

    explicit RichView(QWidget* parent = nullptr);
    ~RichView() override;

    // Content. loadRtf() replaces the document; the reader's formats become text styles of
    // styles() (appended when no equal style exists).
    void clear();
    void loadRtf(std::string_view rtf);
    void loadRtf(const QByteArray& rtf) {
        loadRtf(std::string_view(rtf.constData(), std::size_t(rtf.size())));
    }
    // Lays the document out at the view's width: the first screen now, the rest later.
    void format();
    bool isEmpty() const;
    QTextDocument* document() const { return m_document.get(); }

    void setMargins(int left, int right, int top, int bottom);
    QMargins margins() const { return m_margins; }
    void setBackgroundColour(const QColor& colour);
    QColor backgroundColour() const { return m_background; }
    void setBackgroundPicture(const QPixmap& picture);
    const QPixmap& backgroundPicture() const { return m_picture; }
    void setBackgroundStyle(BackgroundStyle style);
    BackgroundStyle backgroundStyle() const { return m_backgroundStyle; }

    // The text drawn larger or smaller, 100 for its own size; margins and scroll steps stay in
    // screen pixels, and positions in the document are not changed by it.
    void setZoom(int percent);
    int zoom() const { return m_zoomPercent; }

    // Text colours the document brings are lifted to a readable contrast against what lies
    // behind them (ReadableColours): the background colour and picture, or the text's own
    // background or its table cell's. Off by default; applies to documents loaded afterwards
    // and again when the background picture changes.
    void setReadableColours(bool on) { m_readableColours = on; }
    bool readableColours() const { return m_readableColours; }

    int verticalScrollPosition() const;
    void setVerticalScrollPosition(int y);
    // Scrolls so that document position y (pixels from the top) is at the top of the view.
    void scrollTo(int y);
    // The exact maximum: the whole document is laid out first.
    int maxVerticalScrollPosition() const;

    bool selectionExists() const { return m_selection.hasSelection(); }
    QTextCursor selection() const { return m_selection; }
    // Paragraphs and line breaks of the selection are separated by "\n".
    QString selectedText() const;
    void selectAll();
    // Selects document positions [start, end) and scrolls them into view.
    void select(int start, int end);
    void deselect();
    // Searches from the current selection on (or back) and selects the hit.
    bool searchText(const QString& text, bool matchCase, bool wholeWord, bool down);

    TextStyleSheet& styles() { return m_styles; }
    const TextStyleSheet& styles() const { return m_styles; }
    // Re-applies every run's style after the style sheet changed.
    void applyStyles();
    bool clearHypertext(const Hypertext::StyleEvent& event);
    bool scanUrls(const Hypertext::StyleEvent& event);
    // The link target at a point of the viewport, or an empty text.
    QString linkAt(QPoint viewportPos) const;
    // The link chosen with Tab or Shift+Tab (selected, so it shows), or an empty text. Enter
    // or Space opens it as a click would; Tab past the last link leaves the view.
    QString keyboardLink() const;

signals:
    // A link was clicked: its address (for a link found in the text, the text itself).
    void linkClicked(const QString& target);
    void keyPressed(QChar character);
    void rightButtonPressed(QPoint pos);
    void rightClicked(QPoint pos);
    void doubleClicked(QPoint pos);
    void mouseMoved(QPoint pos);
    // Ctrl and the mouse wheel: +1 for a step larger, -1 for a step smaller.
    void zoomStepRequested(int step);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct LinkRange {
        int start = -1;
        int end = -1;
        QString target;
        QTextCharFormat format;
    };

    QPointF toDocument(QPoint viewportPos) const;
    int positionAt(QPoint viewportPos) const;
    LinkRange linkRangeAt(QPoint viewportPos) const;
    // Every link of the document, in reading order; neighbouring pieces of one link as one.
    std::vector<LinkRange> links() const;
    bool stepKeyboardLink(bool forward);
    bool keyboardLinkSelected() const;
    void setHover(const LinkRange& link);
    bool applyEdits(const std::vector<Hypertext::Edit>& edits);
    void onDocumentSizeChanged(const QSizeF& size);
    // The scroll bars only change range and step; the widget as such is left alone, so const
    // callers may refresh them after laying out more of the document.
    void updateScrollBars() const;
    bool layoutFinished() const;
    // Lays the document out at least down to y, in scroll positions (the top margin included).
    void layOutTo(int y) const;
    void finishLayout() const;
    QTextBlock lastLaidOutBlock() const;
    qreal estimatedHeight() const;
    void ensureVisible(const QTextCursor& cursor);
    QRectF rectOf(int position) const;
    bool handleNavigationKey(QKeyEvent* event);
    void copySelection() const;
    QColor defaultTextColour() const;
    qreal scale() const { return m_zoomPercent / 100.0; }
    ReadableColours::Backdrop backdrop() const;
    void liftColours();

    std::unique_ptr<QTextDocument> m_document;
    // The size of the part laid out so far, as the layout last reported it.
    QSizeF m_laidOutSize;
    TextStyleSheet m_styles;
    QMargins m_margins{5, 15, 5, 5};
    QColor m_background = Qt::black;
    QPixmap m_picture;
    BackgroundStyle m_backgroundStyle = BackgroundStyle::Centered;
    QTextCursor m_selection;
    LinkRange m_hover;
    LinkRange m_keyboardLink;
    QString m_pressedLink;
    QPoint m_pressPos;
    bool m_selecting = false;
    bool m_rightPressed = false;
    int m_zoomPercent = 100;
    bool m_readableColours = false;
    int m_wheelSteps = 0; // eighths of a degree turned with Ctrl held, towards the next step
    mutable std::optional<ReadableColours::Backdrop> m_backdrop;
    mutable std::tuple<QRgb, qint64> m_backdropKey{};
};
