// The rich-text view driven for real, offscreen: loading, margins, scrolling by keys, selection
// by mouse, search, links (scan, hover, click), the signals the windows use, and the background.
#include "widgets/RichView.h"

#include "RtfTestSupport.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Drives a shown RichView the way a user would and checks the result from outside, through scroll
// positions, selected text, emitted signals and grabbed pixels. Tests feed RTF through load() and
// ask pointOf() where a piece of text now stands in the viewport, then send keys and mouse events
// there. Such a point holds only for the current layout and scroll position, so it has to be taken
// after loading and scrolling. The long-document tests also depend on how far the layout has come:
// some calls finish it as a side effect, so the order of their checks matters.
std::string manyLines(int n) {
    std::string body;
    for (int i = 0; i < n; ++i)
        body += "Radek " + std::to_string(i) + "\\par ";
    return rtftest::itemDocument(body);
}

class RichViewTest : public testing::Test {
protected:
    void SetUp() override {
        view.resize(300, 200);
        // The first two values are the horizontal margins and the last two the vertical ones. The
        // tests below rely on these numbers: the text is 5 + 15 = 20 narrower than the viewport,
        // and 5 + 5 is added to its height.
        view.setMargins(5, 15, 5, 5);
        view.show();
        // Widths and points are measured on the viewport, so the window has to be up first. A
        // fatal failure here makes gtest skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    void load(const std::string& rtf) {
        view.loadRtf(rtf);
        view.format();
    }
    // The viewport point at the middle of the first occurrence of text.
    QPoint pointOf(const QString& text) {
        // Finds only the first occurrence, so the text passed in must be unique or come first in
        // the document.
        const QTextCursor c = view.document()->find(text);
        EXPECT_FALSE(c.isNull()) << text.toStdString();
        const QTextBlock block = c.block();
        const QRectF br = view.document()->documentLayout()->blockBoundingRect(block);
        // Line and cursor positions count from the start of the block, those of the cursor from
        // the start of the document, hence the subtraction.
        const QTextLine line =
            block.layout()->lineForTextPosition(c.selectionStart() - block.position());
        const qreal x1 = line.cursorToX(c.selectionStart() - block.position());
        const qreal x2 = line.cursorToX(c.selectionEnd() - block.position());
        // From layout to viewport coordinates: add the margin, take off the scroll position. A
        // line whose middle is at 500 in the layout, with a top margin of 5 and the view scrolled
        // to 480, is at 25 in the viewport.
        return QPoint(int(br.left() + (x1 + x2) / 2) + view.margins().left() -
                          view.horizontalScrollBar()->value(),
                      int(br.top() + line.y() + line.height() / 2) + view.margins().top() -
                          view.verticalScrollBar()->value());
    }
    // Grabs the viewport alone, without scroll bars, so the image starts at the same origin as the
    // points from pointOf().
    QImage grab() { return view.viewport()->grab().toImage(); }

    RichView view;
};

TEST_F(RichViewTest, LoadsTheDocumentAndLaysItOutWithinTheMargins) {
    // \'ec is a single byte in code page 1250, the letter ě, and \cf3 switches the colour in the
    // middle of the line.
    load(rtftest::itemDocument("Ahoj {\\cf3 sv\\'ecte}\\par"));
    // The closing \par must not leave an empty paragraph behind, or the plain text would end in a
    // newline.
    EXPECT_EQ(view.document()->toPlainText(), QStringLiteral("Ahoj světe"));
    EXPECT_EQ(view.document()->textWidth(), view.viewport()->width() - 20);
    EXPECT_FALSE(view.isEmpty());
    // The \cf3 run differs in colour from the text before it, so the two cannot share a style.
    EXPECT_GE(view.styles().count(), 2);
    view.clear();
    EXPECT_TRUE(view.isEmpty());
}

TEST(RichViewHidden, LoadingBeforeShowingLaysOutAtTheViewsWidth) {
    RichView view;
    view.resize(300, 200);
    view.setMargins(5, 15, 5, 5);
    view.loadRtf(rtftest::itemDocument("some words that wrap\\par"));
    // Not shown yet, the view lays out at its full width: 300 - 20 = 280. Once shown, the
    // viewport's real width counts.
    EXPECT_EQ(view.document()->textWidth(), 280);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.document()->textWidth(), view.viewport()->width() - 20);
}

TEST_F(RichViewTest, ShortTextDoesNotScroll) {
    load(rtftest::itemDocument("short\\par"));
    EXPECT_EQ(view.maxVerticalScrollPosition(), 0);
}

TEST_F(RichViewTest, ScrollPositionsAndKeys) {
    load(manyLines(200));
    const int max = view.maxVerticalScrollPosition();
    // Makes sure that the positions 100 and 500 used below are inside the range and are not cut
    // down to the maximum.
    ASSERT_GT(max, 1000);
    view.setVerticalScrollPosition(100);
    EXPECT_EQ(view.verticalScrollPosition(), 100);
    view.scrollTo(0);
    EXPECT_EQ(view.verticalScrollPosition(), 0);

    // The steps build on each other: each key starts from where the one before left the view, so
    // their order matters. An arrow key moves by 16, and a page is the viewport height less 16, so
    // a strip of the old page stays in sight: 184 for a viewport 200 high.
    const struct {
        Qt::Key key;
        int expected; // -1: somewhere strictly between the start and the previous position
    } steps[] = {{Qt::Key_End, max},
                 {Qt::Key_Home, 0},
                 {Qt::Key_Down, 16},
                 {Qt::Key_Up, 0},
                 {Qt::Key_PageDown, view.viewport()->height() - 16}};
    for (const auto& s : steps) {
        QTest::keyClick(&view, s.key);
        EXPECT_EQ(view.verticalScrollPosition(), s.expected) << s.key;
    }
    // More than a page from the top, so Page Up moves a full page instead of stopping at 0.
    view.setVerticalScrollPosition(500);
    QTest::keyClick(&view, Qt::Key_PageUp);
    EXPECT_EQ(view.verticalScrollPosition(), 500 - (view.viewport()->height() - 16));
}

// A document far longer than the view: format() lays out only its first screen, and Qt lays out
// the rest in the event loop, which these tests do not run unless they say so. Its first lines
// are long and the rest short, so the scroll range estimated from the first screen falls far
// short: whatever scrolls down must lay the document out first.
class RichViewLongTest : public RichViewTest {
protected:
    void SetUp() override {
        RichViewTest::SetUp();
        load(longDocument());
    }
    // The tail is RTF put after the 3040 paragraphs, in the part that is not laid out at first.
    static std::string longDocument(const std::string& tail = {}) {
        std::string body;
        for (int i = 0; i < 40; ++i)
            body += "Dlouhy radek " + std::string(45, 'x') + "\\par ";
        for (int i = 0; i < 3000; ++i)
            body += "Radek " + std::to_string(i) + "\\par ";
        return rtftest::itemDocument(body + tail);
    }
    // A block has no lines until it has been laid out.
    static bool laidOut(const QTextBlock& b) { return b.layout() && b.layout()->lineCount() > 0; }
    // The layout runs from the top down, so once the last block has lines the whole document has
    // them.
    bool finished() const { return laidOut(view.document()->lastBlock()); }
    // The scroll maximum of the document laid out whole, from a copy, so the view's own
    // layout is left as it is.
    int exactMax() const {
        const std::unique_ptr<QTextDocument> copy(view.document()->clone());
        // The height must be that of the text alone; the view's own vertical margins are added
        // below.
        copy->setDocumentMargin(0);
        // The same width breaks the lines in the same places, without which the heights could not
        // be compared.
        copy->setTextWidth(view.document()->textWidth());
        // Asking for the size makes Qt finish the layout of the copy.
        const qreal height = copy->documentLayout()->documentSize().height();
        // Rounded up so that the last fraction of a pixel can still be scrolled to: a height of
        // 1000.2 in a viewport 200 high gives 1001 + 10 - 200 = 811.
        return qCeil(height) + 5 + 5 - view.viewport()->height();
    }
};

TEST_F(RichViewLongTest, FormatLaysOutTheFirstScreenAndTheMaximumIsExact) {
    EXPECT_TRUE(laidOut(view.document()->firstBlock()));
    EXPECT_FALSE(finished());
    const int exact = exactMax();
    ASSERT_GT(exact, 20000);
    // Reads the scroll bar itself, and before maxVerticalScrollPosition() is called, since that
    // call finishes the layout and the estimate would be gone.
    EXPECT_GT(view.verticalScrollBar()->maximum(), 0);
    EXPECT_LT(view.verticalScrollBar()->maximum(), exact) << "the estimate falls short";
    EXPECT_EQ(view.maxVerticalScrollPosition(), exact);
    EXPECT_TRUE(finished());
    EXPECT_EQ(view.verticalScrollBar()->maximum(), exact);
}

TEST_F(RichViewLongTest, ScrollingBeforeTheLayoutIsDoneLandsExactlyThere) {
    const int exact = exactMax();
    const struct {
        const char* how;
        std::function<void()> act;
        int expected;
    } cases[] = {
        {"setVerticalScrollPosition", [&] { view.setVerticalScrollPosition(30000); }, 30000},
        {"scrollTo", [&] { view.scrollTo(exact - 3); }, exact - 3},
        {"End key", [&] { QTest::keyClick(&view, Qt::Key_End); }, exact},
        {"scroll position past the end", [&] { view.setVerticalScrollPosition(exact + 500); },
         exact},
    };
    for (const auto& c : cases) {
        // Every case needs a fresh document, because the one before has laid out some or all of
        // it. The assertion after loading proves that the case starts unfinished.
        view.clear();
        load(longDocument());
        ASSERT_FALSE(finished()) << c.how;
        c.act();
        EXPECT_EQ(view.verticalScrollPosition(), c.expected) << c.how;
    }
}

TEST_F(RichViewLongTest, PageDownNearTheLaidOutEndKeepsGoing) {
    view.setVerticalScrollPosition(1000);
    for (int i = 0; i < 200; ++i)
        QTest::keyClick(&view, Qt::Key_PageDown);
    // No key press may be cut short by a range that is still an estimate. With a viewport 200 high
    // this is 1000 + 200 * 184 = 37800.
    EXPECT_EQ(view.verticalScrollPosition(), 1000 + 200 * (view.viewport()->height() - 16));
}

TEST_F(RichViewLongTest, SearchFarDownShowsTheHit) {
    // The flags are match case, whole word and downwards, in that order.
    EXPECT_TRUE(view.searchText(QStringLiteral("Radek 2998"), true, true, true));
    EXPECT_EQ(view.selectedText(), QStringLiteral("Radek 2998"));
    // pointOf() takes off the scroll position, so the point is inside the viewport only if the
    // search has scrolled to the hit.
    EXPECT_TRUE(view.viewport()->rect().contains(pointOf(QStringLiteral("Radek 2998"))));
}

TEST_F(RichViewLongTest, TheRangeBecomesExactWhenTheLayoutFinishesInTheBackground) {
    const int exact = exactMax();
    // Waiting runs the event loop, where Qt carries on with the layout. The maximum must not be
    // asked of the view here, as that would finish the layout at once.
    ASSERT_TRUE(QTest::qWaitFor([this] { return finished(); }, 10000));
    // The layout reports its final size from a timer of its own.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return view.verticalScrollBar()->maximum() == exact; }, 10000));
}

TEST_F(RichViewLongTest, ALinkAtTheEndIsFoundWithoutLayingOutTheWhole) {
    view.clear();
    load(longDocument("more at www.example.cz\\par "));
    // One callback serves both scanUrls() and clearHypertext(), since the link flag is passed on
    // to linkVariant().
    const auto event = [this](int s, bool link) { return view.styles().linkVariant(s, link); };
    EXPECT_FALSE(view.clearHypertext(event));
    ASSERT_TRUE(view.scanUrls(event));
    // Checked before the scrolling below, which asks for the maximum and so finishes the layout.
    EXPECT_FALSE(finished());
    EXPECT_TRUE(laidOut(view.document()->firstBlock()));
    view.scrollTo(view.maxVerticalScrollPosition());
    EXPECT_EQ(view.linkAt(pointOf(QStringLiteral("example"))), QStringLiteral("www.example.cz"));
    EXPECT_TRUE(view.clearHypertext(event));
    EXPECT_TRUE(view.linkAt(pointOf(QStringLiteral("example"))).isEmpty());
}

TEST_F(RichViewLongTest, ResizingLaysOutAgainAtTheNewWidth) {
    (void)view.maxVerticalScrollPosition();
    // The layout was finished just above, so finding it unfinished afterwards shows that the
    // resize started it anew.
    view.resize(200, 200);
    EXPECT_EQ(view.document()->textWidth(), view.viewport()->width() - 20);
    EXPECT_FALSE(finished());
    // exactMax() takes the text width from the view, so it already reckons with the new one.
    EXPECT_EQ(view.maxVerticalScrollPosition(), exactMax());
}

TEST_F(RichViewTest, MouseDragSelectsAndDoubleClickSelectsAWord) {
    load(rtftest::itemDocument("alpha beta gamma\\par delta\\par"));
    EXPECT_FALSE(view.selectionExists());
    QSignalSpy doubles(&view, &RichView::doubleClicked);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, pointOf(QStringLiteral("beta")));
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(view.selectedText(), QStringLiteral("beta"));

    // Left of the word's middle by enough to start the selection before its first letter.
    const QPoint from = pointOf(QStringLiteral("alpha")) - QPoint(20, 0);
    const QPoint to = pointOf(QStringLiteral("delta"));
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
    // Built by hand to carry the held left button, which is what makes the move a drag. The button
    // argument is NoButton, as a move itself presses nothing.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), view.viewport()->mapToGlobal(QPointF(to)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
    EXPECT_TRUE(view.selectionExists());
    // Paragraphs are joined by a newline here, not by the U+2029 that QTextCursor gives. The drag
    // ends in the middle of "delta", on its third letter, which may or may not be included, so
    // only "de" is required.
    EXPECT_TRUE(view.selectedText().startsWith(QStringLiteral("alpha beta gamma\nde")))
        << view.selectedText().toStdString();
    view.deselect();
    EXPECT_FALSE(view.selectionExists());
}

struct SearchCase {
    const char* name;
    bool matchCase;
    bool wholeWord;
    bool down;
    std::vector<int> hits; // selection starts, in order, until nothing more is found
};

// gtest finds this by the argument's type, so it must stay in the same namespace as SearchCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

class RichViewSearch : public RichViewTest, public testing::WithParamInterface<SearchCase> {};

// "Abc abc xabc ABC": words at 0, 4, 9 (inside "xabc") and 13.
TEST_P(RichViewSearch, ContinuesFromTheSelectionAndSelectsTheHit) {
    load("{\\rtf1 Abc abc xabc ABC}");
    const SearchCase& c = GetParam();
    if (!c.down) { // upwards from a selection of the last word
        ASSERT_TRUE(view.searchText(QStringLiteral("ABC"), true, true, true));
    }
    std::vector<int> hits;
    // At most four hits are expected; the limit of 10 ends the loop should the search ever wrap
    // round or find the same hit again.
    while (hits.size() < 10 &&
           view.searchText(QStringLiteral("abc"), c.matchCase, c.wholeWord, c.down)) {
        // Without match case the hit may be "Abc" or "ABC", so it is compared regardless of case.
        EXPECT_EQ(view.selectedText().compare(QStringLiteral("abc"), Qt::CaseInsensitive), 0);
        hits.push_back(view.selection().selectionStart());
    }
    EXPECT_EQ(hits, c.hits);
}

// Match case drops 0 and 13, whole word drops 9, and both together leave only 4. The upward search
// lacks 13 because that word is the selection it starts from.
INSTANTIATE_TEST_SUITE_P(
    Options, RichViewSearch,
    testing::Values(SearchCase{"any case, down", false, false, true, {0, 4, 9, 13}},
                    SearchCase{"match case", true, false, true, {4, 9}},
                    SearchCase{"whole word", false, true, true, {0, 4, 13}},
                    SearchCase{"both", true, true, true, {4}},
                    SearchCase{"up from the end", false, false, false, {9, 4, 0}}));

TEST_F(RichViewTest, SearchFindsTextInATableCellAndScrollsToIt) {
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < 80; ++i)
        rtf += "line\\par ";
    rtf += "\\trowd\\cellx2000\\cellx4000\\intbl one\\cell hidden treasure\\cell\\row}";
    load(rtf);
    ASSERT_EQ(view.verticalScrollPosition(), 0);
    EXPECT_TRUE(view.searchText(QStringLiteral("treasure"), false, false, true));
    EXPECT_EQ(view.selectedText(), QStringLiteral("treasure"));
    EXPECT_GT(view.verticalScrollPosition(), 0);
    const QPoint p = pointOf(QStringLiteral("treasure"));
    EXPECT_TRUE(view.viewport()->rect().contains(p));
    // The search goes on from the selected hit and does not wrap round, so the only occurrence is
    // not found twice.
    EXPECT_FALSE(view.searchText(QStringLiteral("treasure"), false, false, true));
}

TEST_F(RichViewTest, ScannedLinkIsClickedAndTurnsRedUnderTheMouse) {
    load(rtftest::itemDocument("see www.example.cz now\\par"));
    ASSERT_TRUE(
        view.scanUrls([this](int s, bool link) { return view.styles().linkVariant(s, link); }));
    // Laid out again after the scan, so that the points below come from the final layout.
    view.format();
    const QPoint at = pointOf(QStringLiteral("example"));
    EXPECT_EQ(view.linkAt(at), QStringLiteral("www.example.cz"));
    EXPECT_TRUE(view.linkAt(pointOf(QStringLiteral("now"))).isEmpty());

    // Looks for the exact colour; a single pixel of it is enough.
    const auto hasColour = [](const QImage& img, QColor c) {
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                if (img.pixelColor(x, y) == c)
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(hasColour(grab(), QColor(0, 255, 255)));
    // Has to come before the mouse moves: it shows that the red seen later comes from hovering.
    EXPECT_FALSE(hasColour(grab(), QColor(255, 0, 0)));
    QTest::mouseMove(view.viewport(), at);
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(hasColour(grab(), QColor(255, 0, 0)));

    QSignalSpy clicks(&view, &RichView::linkClicked);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toString(), QStringLiteral("www.example.cz"));
    // A click on plain text emits nothing, so the count stays at 1.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, pointOf(QStringLiteral("now")));
    EXPECT_EQ(clicks.count(), 1);
}

// A link whose style names no colour of its own under the mouse takes the style sheet's (the
// help window's fuchsia); without one it keeps its colour.
TEST_F(RichViewTest, ALinkWithoutItsOwnHoverColourTakesTheSheets) {
    // The link comes from the RTF field itself, so no scan is needed.
    load(rtftest::itemDocument(
        "see {\\field{\\*\\fldinst HYPERLINK \"http://example.cz\"}{\\fldrslt here}} now\\par"));
    const QPoint at = pointOf(QStringLiteral("here"));
    ASSERT_FALSE(view.linkAt(at).isEmpty());
    // Small text is antialiased: near the colour, not the colour itself.
    const auto count = [](const QImage& img, QColor c) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                const QColor p = img.pixelColor(x, y);
                // Adds 1 when the three channel differences sum to less than 40. Against fuchsia,
                // (240, 10, 250) gives 15 + 10 + 5 = 30 and counts; (230, 10, 250) gives 40 and
                // does not.
                n += std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) +
                         std::abs(p.blue() - c.blue()) <
                     40;
            }
        }
        return n;
    };
    const QColor fuchsia(255, 0, 255);
    QTest::mouseMove(view.viewport(), at);
    EXPECT_EQ(count(grab(), fuchsia), 0) << "no colour of the sheet's";
    // The mouse leaves the link before the colour is set, so the next count shows that setting it
    // alone does not recolour the link.
    QTest::mouseMove(view.viewport(), pointOf(QStringLiteral("now")));
    view.styles().setHoverColour(fuchsia);
    EXPECT_EQ(count(grab(), fuchsia), 0) << "not under the mouse";
    QTest::mouseMove(view.viewport(), at);
    EXPECT_GT(count(grab(), fuchsia), 0);
}

TEST_F(RichViewTest, ClearHypertextReportsWhetherAnythingChanged) {
    load(rtftest::itemDocument("www.a.cz\\par"));
    const auto event = [this](int s, bool link) { return view.styles().linkVariant(s, link); };
    EXPECT_FALSE(view.clearHypertext(event));
    EXPECT_TRUE(view.scanUrls(event));
    // The address is a link already, so a second scan changes nothing and says so.
    EXPECT_FALSE(view.scanUrls(event));
    EXPECT_TRUE(view.clearHypertext(event));
    EXPECT_TRUE(view.linkAt(pointOf(QStringLiteral("www"))).isEmpty());
}

TEST_F(RichViewTest, KeysAndMouseButtonsComeOutAsSignals) {
    load(rtftest::itemDocument("text\\par"));
    QSignalSpy keys(&view, &RichView::keyPressed);
    QTest::keyClick(&view, Qt::Key_A);
    QTest::keyClick(&view, Qt::Key_Escape);
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClick(&view, Qt::Key_S, Qt::ControlModifier);
    // Sends the letter as text with no known key code, so the signal has to take its character
    // from the text.
    QTest::sendKeyEvent(QTest::Click, &view, Qt::Key_unknown, QStringLiteral("ř"), Qt::NoModifier);
    // Each click is a press and a release, so five signals for five clicks mean that releases emit
    // none. Fatal, as the loop below reads five entries.
    ASSERT_EQ(keys.count(), 5);
    // Control with a letter gives its control character: S is the 19th letter, hence 19. Escape is
    // 27 and Return 13.
    const QChar expected[] = {u'a', QChar(27), QChar(13), QChar(19), u'ř'};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(keys.at(i).at(0).value<QChar>(), expected[i]) << i;

    QSignalSpy down(&view, &RichView::rightButtonPressed);
    QSignalSpy click(&view, &RichView::rightClicked);
    QSignalSpy moves(&view, &RichView::mouseMoved);
    QTest::mousePress(view.viewport(), Qt::RightButton, {}, QPoint(10, 10));
    // The press and the finished click are separate signals: the first comes at once, the second
    // only on release.
    EXPECT_EQ(down.count(), 1);
    EXPECT_EQ(click.count(), 0);
    QTest::mouseRelease(view.viewport(), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(click.count(), 1);
    QTest::mouseMove(view.viewport(), QPoint(40, 30));
    // More than one move may arrive, so only the last is compared; fatal because last() needs an
    // entry.
    ASSERT_GE(moves.count(), 1);
    EXPECT_EQ(moves.last().at(0).toPoint(), QPoint(40, 30));
}

TEST_F(RichViewTest, BackgroundColourAndCentredPicture) {
    load(rtftest::itemDocument("x\\par"));
    QPixmap picture(20, 20);
    picture.fill(QColor(0, 0, 200));
    view.setBackgroundPicture(picture);
    view.setBackgroundStyle(RichView::BackgroundStyle::Centered);
    const QPoint centre = view.viewport()->rect().center();
    QImage img = grab();
    EXPECT_EQ(img.pixelColor(centre), QColor(0, 0, 200));
    // The picture reaches about 10 pixels from the centre, so 30 away the background colour shows,
    // black until one is set.
    EXPECT_EQ(img.pixelColor(centre + QPoint(30, 30)), QColor(Qt::black));
    // With no style the picture, though still set, is not drawn, and the centre takes the new
    // background colour.
    view.setBackgroundStyle(RichView::BackgroundStyle::None);
    view.setBackgroundColour(Qt::white);
    img = grab();
    EXPECT_EQ(img.pixelColor(centre), QColor(Qt::white));
}

} // namespace
