// Printing a view's document to PDF and reading the pages back with poppler's tools: page
// count, ranges, copies, the page callback's print area, pictures, and black text on request.
#include "widgets/RichPrint.h"

#include "RtfTestSupport.h"
#include "widgets/RichView.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives the program's standard output, or an empty string if it cannot start, runs past 60 seconds
// or exits with an error. A missing tool therefore shows up as missing pages or images in the
// checks.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Prints a RichView through RichPrint into a PDF in a temporary folder and reads the result back
// with outside tools. SetUp ties the view to the printer object; a test then loads a document,
// prepares a QPrinter, calls formatPages and prints. The prepaint callback stamps a page number on
// the paper and collects the areas it was given, which the tests compare with what they read back.
class RichPrintTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        view.resize(585, 320);
        print.assignSource(&view);
        print.setPagePrepaint([this](QPainter& p, int page, const QRect& area) {
            areas.append(area);
            p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
            // The header goes 100 pixels above the print area, into the margin. At 300 dpi the 20
            // mm margin is 236 pixels, so the text stays on the paper and clear of the document's
            // lines.
            p.drawText(area.left(), area.top() - 100,
                       QStringLiteral("Stránka %1 z %2").arg(page).arg(print.pagesCount()));
        });
    }
    // A printer writing a PDF at a modest resolution, so tests stay quick.
    void preparePrinter(QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf());
        printer.setPageSize(QPageSize(QPageSize::A4));
        // Replaces the resolution that the printer's mode brought along; the margin arithmetic in
        // the tests counts on 300.
        printer.setResolution(300);
    }
    // One path for all prints of a test, so pageTexts sees the latest one and must be called
    // before the next.
    QString pdf() const { return dir.filePath(QStringLiteral("out.pdf")); }
    // pdftotext ends each page with a form feed, so the split leaves an empty part after the last
    // page, which is skipped. A page with no output at all would be skipped too, shifting the
    // indexes; the stamped header prevents that.
    QStringList pageTexts() const {
        return run(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), pdf(), QStringLiteral("-")})
            .split(u'\f', Qt::SkipEmptyParts);
    }
    void loadLines(int n, const std::string& extra = {}) {
        std::string body;
        for (int i = 1; i <= n; ++i)
            body += "Radek " + std::to_string(i) + "\\par ";
        view.loadRtf(rtftest::itemDocument(body + extra));
    }

    QTemporaryDir dir;
    RichView view;
    RichPrint print;
    QList<QRect> areas;
};

TEST_F(RichPrintTest, AllPagesWithTheCallbackBeforeEachPage) {
    loadLines(150);
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    const int pages = print.formatPages(printer);
    ASSERT_GE(pages, 2);
    ASSERT_TRUE(print.print(printer, QStringLiteral("Brindlemar"), 1, true));
    const QStringList texts = pageTexts();
    ASSERT_EQ(texts.size(), pages);
    for (int i = 0; i < pages; ++i) {
        EXPECT_TRUE(texts[i].contains(QStringLiteral("Stránka %1 z %2").arg(i + 1).arg(pages)))
            << i;
    }
    // The line break keeps "Radek 10" and its like from matching.
    EXPECT_TRUE(texts.front().contains(QStringLiteral("Radek 1\n")));
    EXPECT_TRUE(texts.back().contains(QStringLiteral("Radek 150")));
    // Every line is printed once, on one of the pages.
    EXPECT_EQ(texts.join(QString()).count(QStringLiteral("Radek 77\n")), 1);

    // The paper less 20 mm on every side, in printer pixels.
    const int mm20 = qRound(20 / 25.4 * 300);
    const QRect paper = printer.pageLayout().fullRectPixels(300);
    // One area per page also shows that formatPages, called earlier, did not run the callback.
    ASSERT_EQ(areas.size(), pages);
    EXPECT_EQ(areas.front(), paper.adjusted(mm20, mm20, -mm20, -mm20));
}

TEST_F(RichPrintTest, RangesAndCopies) {
    loadLines(150);
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    const int pages = print.formatPages(printer);
    ASSERT_GE(pages, 2);
    const auto pageNumbers = [this] {
        QList<int> numbers;
        for (const QString& t : pageTexts()) {
            // "Stránka " is 8 characters long, so the one character after it is the page number's
            // first digit, enough for pages 1 and 2. A page without the header gives -1 and fails
            // the comparison.
            const qsizetype at = t.indexOf(QStringLiteral("Stránka "));
            numbers.append(at < 0 ? -1 : t.mid(at + 8, 1).toInt());
        }
        return numbers;
    };
    ASSERT_TRUE(print.printPages(printer, 2, 2, QStringLiteral("Brindlemar"), 1, true));
    // The header carries the page's number in the document, not its place in the printout, so a
    // lone second page still says 2.
    EXPECT_EQ(pageNumbers(), QList<int>{2});
    // The last argument chooses how copies are ordered: true repeats the whole range (1, 2, 1, 2),
    // false repeats each page in turn (1, 1, 2, 2).
    ASSERT_TRUE(print.printPages(printer, 1, 2, QStringLiteral("Brindlemar"), 2, true));
    EXPECT_EQ(pageNumbers(), (QList<int>{1, 2, 1, 2}));
    ASSERT_TRUE(print.printPages(printer, 1, 2, QStringLiteral("Brindlemar"), 2, false));
    EXPECT_EQ(pageNumbers(), (QList<int>{1, 1, 2, 2}));
    // A range that starts past the last page is refused: with 2 pages this asks for 5 to 7.
    EXPECT_FALSE(print.printPages(printer, 3 + pages, 5 + pages, QStringLiteral("x"), 1, true));
}

TEST_F(RichPrintTest, AnEmptyViewHasNoPages) {
    QPrinter printer;
    preparePrinter(printer);
    EXPECT_EQ(print.formatPages(printer), 0);
    EXPECT_FALSE(print.print(printer, QStringLiteral("Brindlemar"), 1, true));
}

TEST_F(RichPrintTest, PicturesArePrinted) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The goal sizes are in twips, 1440 to the inch, so the 8 by 8 pixel picture is scaled to half
    // an inch square.
    view.loadRtf("{\\rtf1 before{\\pict\\pngblip\\picwgoal720\\pichgoal720 " +
                 png.toHex().toStdString() + "}after\\par}");
    QPrinter printer;
    preparePrinter(printer);
    ASSERT_EQ(print.formatPages(printer), 1);
    ASSERT_TRUE(print.print(printer, QStringLiteral("Brindlemar"), 1, true));
    const QStringList images =
        run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf()}).split(u'\n');
    // A header of two lines, then one line per image.
    EXPECT_GE(images.size(), 3);
    // The third line is the first picture's row, and its type column reads "image". The size is
    // tested again because the expectation above does not stop the test, and the index would be
    // out of range if the tool gave nothing.
    EXPECT_TRUE(images.size() > 2 && images[2].contains(QStringLiteral("image")));
}

// Share of the page's pixels that are coloured (not grey), read back through pdftoppm.
double colouredShare(const QString& pdfPath, const QString& stem) {
    // With -singlefile the output is named exactly stem.png, with no page number added, and holds
    // one page.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"),
         QStringLiteral("-singlefile"), pdfPath, stem});
    const QImage page(stem + QStringLiteral(".png"));
    // -1 fails both the "more than 0.001" and the "exactly 0" check, so a page that could not be
    // rendered never passes for a black one.
    if (page.isNull())
        return -1;
    int coloured = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // Grey has equal channels, so smoothed edges of black letters do not count, while pure
            // yellow (255, 255, 0) differs from blue by 255. The margin of 40 absorbs small
            // rounding differences.
            if (qAbs(c.red() - c.blue()) > 40 || qAbs(c.green() - c.blue()) > 40)
                ++coloured;
        }
    }
    return double(coloured) / (page.width() * page.height());
}

TEST_F(RichPrintTest, BlackTextOnRequest) {
    view.loadRtf(rtftest::itemDocument("{\\fs72\\cf3 YELLOW YELLOW YELLOW\\par\\cf6 RED RED "
                                       "RED\\par\\cf1 GREEN GREEN GREEN}\\par"));
    print.setPagePrepaint({});
    QPrinter printer;
    preparePrinter(printer);
    ASSERT_EQ(print.formatPages(printer), 1);
    ASSERT_TRUE(print.print(printer, QStringLiteral("Brindlemar"), 1, true));
    // At 40 dpi an A4 page has about 155000 pixels, so this asks for some 155 coloured ones.
    EXPECT_GT(colouredShare(pdf(), dir.filePath(QStringLiteral("colour"))), 0.001);

    print.setBlackText(true);
    ASSERT_EQ(print.formatPages(printer), 1);
    ASSERT_TRUE(print.print(printer, QStringLiteral("Brindlemar"), 1, true));
    // An exact comparison is sound here: a count of zero divided by the page's area is exactly 0.
    EXPECT_EQ(colouredShare(pdf(), dir.filePath(QStringLiteral("black"))), 0.0);
    // The words must still be there, or a blank page would satisfy the check above.
    EXPECT_TRUE(pageTexts().front().contains(QStringLiteral("YELLOW YELLOW")));
}

// The view lifts a navy the document brings for its black background; paper gets the navy.
TEST_F(RichPrintTest, PaperGetsTheDocumentsOwnColours) {
    view.setReadableColours(true);
    view.loadRtf(std::string_view("{\\rtf1{\\colortbl;\\red0\\green0\\blue128;}\\fs96\\cf1 "
                                  "NAVY NAVY\\par}"));
    QTextCursor shown = view.document()->find(QStringLiteral("NAVY"));
    // A cursor reports the format of the character before it, so it is placed one past the start
    // of the match to read the colour of the "N".
    shown.setPosition(shown.selectionStart() + 1);
    // The document's navy (0, 0, 128) has a lightness of 64, so a value above 128 means the view
    // did change it.
    EXPECT_GT(shown.charFormat().foreground().color().lightness(), 128) << "lifted on screen";
    print.setPagePrepaint({});
    QPrinter printer;
    preparePrinter(printer);
    ASSERT_EQ(print.formatPages(printer), 1);
    ASSERT_TRUE(print.print(printer, QStringLiteral("Brindlemar"), 1, true));
    const QString base = dir.filePath(QStringLiteral("navy"));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
         QStringLiteral("-singlefile"), pdf(), base});
    const QImage page(base + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    int navy = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // The comparison adds 1 or 0. Navy's blue of 128 lies inside the 90 to 170 band; edge
            // pixels blended with the white paper gain red and green and drop out, so the count
            // comes from the solid strokes of the 48-point letters.
            navy += c.blue() > 90 && c.blue() < 170 && c.red() < 40 && c.green() < 40;
        }
    EXPECT_GT(navy, 50) << "the letters' own navy on white";
}

} // namespace
